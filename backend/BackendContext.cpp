/*
 * Gives the action handlers their shared services: the clock, session checks, rate limiting,
 * integer fields and mail. OpenSession hands out a token, and later requests bring it back to
 * RequirePlayer, which finds the account through the token's hash. Sessions and rate counters live
 * in the database, not in this object, and both are timed with Now.
 */
#include "backend/BackendContext.h"

#include "backend/Crypto.h"
#include "backend/Storage.h"
#include "backend/TextRules.h"

#include <chrono>

namespace backend
{

namespace
{
constexpr std::size_t TOKEN_BYTES = 32;
constexpr std::size_t MAIL_SUBJECT_MAX = 64;
constexpr std::size_t MAIL_MESSAGE_MAX = 500;
} // namespace

BackendContext::BackendContext(Storage& storage, const Catalogue& catalogue, BackendConfig config)
    : storage_(storage), catalogue_(catalogue), config_(std::move(config))
{
}

std::int64_t BackendContext::Now() const
{
    if (config_.clock)
        return config_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A failed query, an unknown token and an expired one all end in the same key, so the caller
// cannot tell them apart. The join also means that a session whose account row is gone finds
// nobody.
std::variant<Player, Answer> BackendContext::RequirePlayer(const ActionRequest& request)
{
    const auto token = request.Field("SessionToken");
    if (!token || token->empty())
        return Answer::Failure(keys::SESSION_INVALID);
    const std::string tokenHash = Crypto::Hex(Crypto::Sha256(*token));
    auto rows = storage_.Query("SELECT a.id, a.email, a.nick FROM sessions s JOIN accounts a ON a.id = s.account_id"
                               " WHERE s.token_hash = ? AND s.expires > ?",
                               {tokenHash, Now()});
    if (!rows || rows->empty())
        return Answer::Failure(keys::SESSION_INVALID);
    Player player{TextRules::ParseInteger((*rows)[0][0], 0, INT64_MAX).value_or(0), (*rows)[0][1], (*rows)[0][2]};
    // A session speaks for its own account only.
    if (const auto email = request.Field("AccountEmail"); !email || TextRules::NormalEmail(*email) != player.email)
        return Answer::Failure(keys::SESSION_INVALID);
    return player;
}

// The return value is the one place where the plain token appears, so it cannot be looked up again
// later.
std::optional<std::string> BackendContext::OpenSession(std::int64_t accountId)
{
    // Drawn before the old sessions are deleted, so a failure here leaves them in place.
    auto bytes = Crypto::RandomBytes(TOKEN_BYTES);
    if (!bytes)
        return std::nullopt;
    std::string token = Crypto::Hex(*bytes);
    // A new login ends the account's older sessions: a token taken from an earlier one stops working.
    storage_.Execute("DELETE FROM sessions WHERE account_id = ? OR expires <= ?", {accountId, Now()});
    if (!storage_.Execute("INSERT INTO sessions (token_hash, account_id, expires) VALUES (?, ?, ?)",
                          {Crypto::Hex(Crypto::Sha256(token)), accountId, Now() + config_.sessionSeconds}))
        return std::nullopt;
    return token;
}

// Windows are fixed, not sliding: the first hit opens one and later hits do not extend it. With a
// limit of 5, hits 1 to 5 pass and the sixth is refused, though it is still counted. A storage
// failure also answers false, so the caller refuses when the count is unknown.
bool BackendContext::WithinRate(const std::string& bucket, int limit)
{
    bool within = false;
    const bool stored = storage_.Transaction(
        [&]
        {
            // Set again on each run of the lambda, so no result from an earlier run can remain.
            within = false;
            auto rows = storage_.Query("SELECT window_start, hits FROM rate_limits WHERE bucket = ?", {bucket});
            if (!rows)
                return false;
            const std::int64_t now = Now();
            // With a window of 900 seconds opened at 1000, a hit at 1899 still counts in it and
            // one at 1900 opens a new one.
            if (rows->empty() ||
                now - TextRules::ParseInteger((*rows)[0][0], 0, INT64_MAX).value_or(0) >= config_.rateWindowSeconds)
            {
                within = true;
                // Delete and insert serve both cases, a bucket never seen and one whose window has
                // ended.
                return storage_.Execute("DELETE FROM rate_limits WHERE bucket = ?", {bucket}) &&
                       storage_.Execute("INSERT INTO rate_limits (bucket, window_start, hits) VALUES (?, ?, 1)",
                                        {bucket, now});
            }
            const auto hits = TextRules::ParseInteger((*rows)[0][1], 0, INT64_MAX).value_or(0) + 1;
            within = hits <= limit;
            return storage_.Execute("UPDATE rate_limits SET hits = ? WHERE bucket = ?", {hits, bucket}).has_value();
        });
    return stored && within;
}

// An absent field and one that ParseInteger refuses both give nullopt.
std::optional<std::int64_t> BackendContext::IntField(const ActionRequest& request, std::string_view name,
                                                     std::int64_t minimum, std::int64_t maximum)
{
    const auto text = request.Field(name);
    if (!text)
        return std::nullopt;
    return TextRules::ParseInteger(*text, minimum, maximum);
}

bool BackendContext::SendMail(std::int64_t toAccount, std::int64_t fromAccount, std::string_view subject,
                              std::string_view message, std::int64_t parentId, const std::string& type,
                              std::int64_t entityId)
{
    return storage_
        .Execute("INSERT INTO mails (to_account, from_account, subject, message, parent_id, mail_type, entity_id,"
                 " created) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                 {toAccount, fromAccount, TextRules::Clean(subject, MAIL_SUBJECT_MAX),
                  TextRules::Clean(message, MAIL_MESSAGE_MAX), parentId, type, entityId, Now()})
        .has_value();
}

// Reads the first column of the first row. A failed query, an empty result and a value that is no
// integer all give nullopt.
std::optional<std::int64_t> BackendContext::QueryInt(std::string_view sql, const std::vector<SqlValue>& params)
{
    auto rows = storage_.Query(sql, params);
    if (!rows || rows->empty() || (*rows)[0].empty())
        return std::nullopt;
    return TextRules::ParseInteger((*rows)[0][0], INT64_MIN, INT64_MAX);
}

} // namespace backend
