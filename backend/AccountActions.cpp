/*
 * Answers the game client's account calls: a handler reads its fields from an ActionRequest, works
 * on the database through BackendContext and returns an Answer. Sign-up stores an account and
 * issues a code. AccountWithValidCode checks such a code for both ValidateEmail and
 * ValidateTemporaryCode, and the latter leaves a grant that RecordNewPassword must find before it
 * changes the key. Login opens a session, while DeleteAccount and UpdateOnlineStatus require one.
 * Codes, login failures and grants live in tables, so the handlers keep no state of their own
 * between calls.
 */
#include "backend/AccountActions.h"

#include "backend/Crypto.h"
#include "backend/ServerLog.h"
#include "backend/TextRules.h"

#include <utility>
#include <variant>

namespace backend
{

namespace
{
constexpr const char* SCRIPT = "VarnholtLogin";
// Login repeats the client's derivation with this count and the length below. Both must match what
// the client used when the key was made, or existing passwords stop matching.
constexpr int CLIENT_ITERATIONS = 1000; // the client's own key derivation
constexpr std::size_t CLIENT_KEY_BYTES = 20;
constexpr std::size_t HASH_BYTES = 32;
constexpr std::size_t SERVER_SALT_BYTES = 16;
constexpr int CODE_DIGITS = 6;
constexpr int CODE_SECONDS = 15 * 60;
constexpr int CODE_TRIES = 5;
constexpr int RESET_SECONDS = 10 * 60;
constexpr std::size_t PRESENCE_MAX = 64;
// Login refuses a longer password before it spends any derivation on it.
constexpr std::size_t PASSWORD_MAX = 256;
constexpr const char* VALIDATE_ACTION = "ValidateEmailByTemporaryCode";

// An accounts row with its columns decoded. The key hash and its salt become bytes, but clientSalt
// stays the Base64 text the client sent, because Login both decodes it and hands it back
// unchanged.
struct StoredAccount
{
    std::int64_t id = 0;
    std::string nick;
    Bytes keyHash;
    Bytes hashSalt;
    std::string clientSalt;
    bool validated = false;
};

// The match is on the exact e-mail text, so callers pass the form EmailField returns, which is
// also the form sign-up stores. A failed query gives nothing, just as an unknown e-mail does, and
// callers cannot tell the two apart.
std::optional<StoredAccount> FindAccount(BackendContext& context, const std::string& email)
{
    auto rows = context.Store().Query(
        "SELECT id, nick, key_hash, hash_salt, client_salt, validated FROM accounts WHERE email = ?", {email});
    if (!rows || rows->empty())
        return std::nullopt;
    const auto& r = (*rows)[0];
    StoredAccount account;
    // A column that does not parse becomes 0 or empty bytes instead of an error, so the account
    // still counts as found.
    account.id = TextRules::ParseInteger(r[0], 0, INT64_MAX).value_or(0);
    account.nick = r[1];
    account.keyHash = Crypto::FromHex(r[2]).value_or(Bytes{});
    account.hashSalt = Crypto::FromHex(r[3]).value_or(Bytes{});
    account.clientSalt = r[4];
    account.validated = r[5] == "1";
    return account;
}

// The key the client derives, checked against a slow hash so a stolen database gives no key away.
struct KeyRecord
{
    // Both are hex text, as the accounts columns hold them and FindAccount decodes them.
    std::string keyHash;
    std::string hashSalt;
};
// A new salt is drawn on each call, so hashing one key twice gives two different records. Login
// has to repeat this derivation with the same iteration count and length: changing hashIterations
// in the configuration leaves records made earlier unable to match.
std::optional<KeyRecord> HashKey(const BackendContext& context, const Bytes& key)
{
    auto salt = Crypto::RandomBytes(SERVER_SALT_BYTES);
    if (!salt)
        return std::nullopt;
    return KeyRecord{Crypto::Hex(Crypto::Pbkdf2Sha256(key, *salt, context.Config().hashIterations, HASH_BYTES)),
                     Crypto::Hex(*salt)};
}

// Gives the e-mail in normal form, or nothing when it is absent, repeated or not valid. Handlers
// that answer these cases differently therefore test the raw field as well.
std::optional<std::string> EmailField(const ActionRequest& request)
{
    const auto email = request.Field("AccountEmail");
    if (!email || !TextRules::IsValidEmail(TextRules::NormalEmail(*email)))
        return std::nullopt;
    return TextRules::NormalEmail(*email);
}

// A fresh code replaces any earlier one; the outbox stands in for the mail that would carry it.
bool IssueCode(BackendContext& context, std::int64_t accountId, const std::string& email)
{
    // Code and salt are drawn before the transaction, so a failure of the random source leaves the
    // earlier code in place.
    auto code = Crypto::RandomDigits(CODE_DIGITS);
    auto salt = Crypto::RandomBytes(SERVER_SALT_BYTES);
    if (!code || !salt)
        return false;
    // The hash covers the salt's hex text followed by the code, not the raw salt bytes. CheckCode
    // joins the stored text and the given code in the same way, so the two must change together.
    const std::string saltHex = Crypto::Hex(*salt);
    // The old code, the new one and the outbox row go in as one unit. A code issued at time 1000
    // expires at 1000 + 900 = 1900.
    const bool stored = context.Store().Transaction(
        [&]
        {
            return context.Store().Execute("DELETE FROM codes WHERE account_id = ?", {accountId}) &&
                   context.Store().Execute(
                       "INSERT INTO codes (account_id, code_hash, code_salt, expires, attempts) VALUES (?, ?, ?, ?, 0)",
                       {accountId, Crypto::Hex(Crypto::Sha256(saltHex + *code)), saltHex,
                        context.Now() + CODE_SECONDS}) &&
                   context.Store().Execute("INSERT INTO outbox (email, subject, body, created) VALUES (?, ?, ?, ?)",
                                           {email, std::string("Varnholt code"), *code, context.Now()});
        });
    // The code is logged in development mode alone, and after the transaction has succeeded, so a
    // logged code is one that was stored.
    if (stored && context.Config().devMode)
        ServerLog::Info("outbox", "development code for " + ServerLog::MaskEmail(email) + ": " + *code);
    return stored;
}

// What CheckCode found. A missing code and a failed database call are both reported as Incorrect.
enum class CodeCheck
{
    Valid,
    Incorrect,
    Expired,
    TooManyTries
};

// Reading the tries, counting a wrong one and using up a right one happen in one transaction, so a burst
// of guesses cannot all read the same count.
CodeCheck CheckCode(BackendContext& context, std::int64_t accountId, std::string_view code)
{
    auto& store = context.Store();
    CodeCheck result = CodeCheck::Incorrect;
    const bool done = store.Transaction(
        [&]
        {
            // The result is set again inside the lambda, so it does not depend on an earlier run
            // of it.
            result = CodeCheck::Incorrect;
            auto rows = store.Query("SELECT code_hash, code_salt, expires, attempts FROM codes WHERE account_id = ?",
                                    {accountId});
            if (!rows)
                return false;
            // With no code on record there is nothing to count against, so the transaction ends
            // normally with Incorrect.
            if (rows->empty())
                return true;
            const auto& r = (*rows)[0];
            // An unreadable count is taken as used up, which refuses the code instead of granting
            // more tries.
            const auto attempts = TextRules::ParseInteger(r[3], 0, INT64_MAX).value_or(CODE_TRIES);
            // This comes before the comparison, so once the tries are spent even the right code is
            // refused until a new one is issued.
            if (attempts >= CODE_TRIES)
            {
                result = CodeCheck::TooManyTries;
                return true;
            }
            // The expiry moment itself is already too late: a code that expires at 1900 works at
            // 1899 and not at 1900. An unreadable expiry reads as 0 and so counts as expired.
            if (TextRules::ParseInteger(r[2], 0, INT64_MAX).value_or(0) <= context.Now())
            {
                result = CodeCheck::Expired;
                return true;
            }
            const Bytes given = Crypto::Sha256(r[1] + std::string(code));
            if (!Crypto::ConstantTimeEqual(given, Crypto::FromHex(r[0]).value_or(Bytes{})))
            {
                // The fifth wrong guess is told at once that the tries are over: it reads attempts
                // as 4, and 4 + 1 reaches CODE_TRIES. The first four, reading 0 to 3, get
                // Incorrect.
                result = attempts + 1 >= CODE_TRIES ? CodeCheck::TooManyTries : CodeCheck::Incorrect;
                return store.Execute("UPDATE codes SET attempts = attempts + 1 WHERE account_id = ?", {accountId})
                    .has_value();
            }
            // A right code is deleted as it is accepted, so it serves one validation, be it of the
            // e-mail or for a password reset.
            result = CodeCheck::Valid;
            return store.Execute("DELETE FROM codes WHERE account_id = ?", {accountId}).has_value();
        });
    // A transaction that failed must not pass as Valid, even if the comparison had succeeded,
    // because the code may not have been used up.
    return done ? result : CodeCheck::Incorrect;
}

// Meant for failed checks: Valid would fall into the default and be answered as an incorrect code.
// AccountWithValidCode calls it after ruling that out.
Answer CodeFailure(CodeCheck check)
{
    switch (check)
    {
    case CodeCheck::Expired:
        return Answer::Failure(keys::CODE_EXPIRED);
    case CodeCheck::TooManyTries:
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    default:
        return Answer::Failure(keys::CODE_INCORRECT);
    }
}

// Field checks run from cheap to costly, and the slow hash is computed before the transaction so
// that the database is not held meanwhile. The password field carries the key the client derived,
// not the password itself.
Answer CreationAccount(BackendContext& context, const ActionRequest& request)
{
    const auto email = EmailField(request);
    const auto name = request.Field("AccountPlayerName");
    const auto key = request.Field("Password");
    const auto salt = request.Field("Salt");
    // The raw e-mail field is tested here so that an absent one is reported as a missing
    // parameter, and a malformed one below as not valid.
    if (!request.Field("AccountEmail") || !name || !key || !salt)
        return Answer::Failure(keys::PARAMETER_MISSING);
    if (!email)
        return Answer::Failure(keys::EMAIL_NOT_VALID);
    if (!TextRules::IsValidPlayerName(*name))
        return Answer::Failure(keys::NAME_NOT_VALID);
    const auto keyBytes = Crypto::Base64Decode(*key);
    const auto saltBytes = Crypto::Base64Decode(*salt);
    // The key must decode to exactly 20 bytes and the salt to between 1 and 64. Any other length
    // gets the same answer as a missing field.
    if (!keyBytes || keyBytes->size() != CLIENT_KEY_BYTES || !saltBytes || saltBytes->empty() || saltBytes->size() > 64)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto record = HashKey(context, *keyBytes);
    if (!record)
        return Answer::Failure(keys::SERVER_ERROR);

    // Carries the reason out of the lambda, whose own result can say no more than that the
    // transaction did not go through.
    std::optional<Answer> refusal;
    std::int64_t accountId = 0;
    auto& store = context.Store();
    const bool ok = store.Transaction(
        [&]
        {
            refusal.reset();
            // The uniqueness checks share the transaction with the insert that relies on them. A
            // failed count reads as 1, so when the database cannot tell, the e-mail or name is
            // treated as taken.
            if (context.QueryInt("SELECT COUNT(*) FROM accounts WHERE email = ?", {*email}).value_or(1) > 0)
            {
                refusal = Answer::Failure(keys::EMAIL_ALREADY_USED);
                return false;
            }
            // Names are compared in lower case, so two captains cannot differ by capitals alone.
            // The spelling given is kept in nick for display.
            if (context.QueryInt("SELECT COUNT(*) FROM accounts WHERE nick_lower = ?", {TextRules::Lower(*name)})
                    .value_or(1) > 0)
            {
                refusal = Answer::Failure(keys::NAME_ALREADY_USED);
                return false;
            }
            // Past the highest id ever given, deleted ones included: an id names one captain for good.
            auto id = context.QueryInt(
                "INSERT INTO accounts (id, email, nick, nick_lower, key_hash, hash_salt, client_salt, current_ship,"
                " gold, created) VALUES ((SELECT COALESCE(MAX(m), 0) + 1 FROM (SELECT MAX(id) AS m FROM accounts"
                " UNION ALL SELECT MAX(id) AS m FROM retired_accounts) AS ids), ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                " RETURNING id",
                {*email, std::string(*name), TextRules::Lower(*name), record->keyHash, record->hashSalt,
                 std::string(*salt), DEFAULT_SHIP_ID, static_cast<std::int64_t>(context.Config().startingGold),
                 context.Now()});
            // With 7 the highest live id and 9 the highest retired one, the insert gives 10. With
            // both tables empty the maximum is null, COALESCE makes it 0 and the first id is 1.
            if (!id)
                return false;
            accountId = *id;
            // A new captain owns both ships from the start. If either row cannot be written the
            // sign-up as a whole fails.
            for (std::int64_t ship : {ALWAYS_AVAILABLE_SHIP_ID, DEFAULT_SHIP_ID})
                if (!store.Execute("INSERT INTO owned_ships (account_id, entity_id) VALUES (?, ?)", {accountId, ship}))
                    return false;
            return true;
        });
    // A refusal also makes the transaction return false, so it has to be looked at before ok, or a
    // taken name would be answered as a server error.
    if (refusal)
        return *refusal;
    if (!ok)
        return Answer::Failure(keys::SERVER_ERROR);
    // The account is already stored at this point, and the answer is success even if no code could
    // be issued. AskTemporaryCode can issue another.
    IssueCode(context, accountId, *email);
    ServerLog::Info("accounts", "account created for " + ServerLog::MaskEmail(*email));
    return Answer::Success(keys::ACCOUNT_CREATED);
}

// After too many failures an e-mail is not locked but slowed: one try per delay, so its owner still gets in
// while a guesser gets almost nothing. The try is counted before the password is checked.
bool LoginTryAllowed(BackendContext& context, const std::string& email)
{
    auto& store = context.Store();
    const BackendConfig& config = context.Config();
    bool allowed = false;
    const bool stored = store.Transaction(
        [&]
        {
            // Set again on each run of the lambda, so a result from an earlier run cannot leak
            // through.
            allowed = false;
            auto rows =
                store.Query("SELECT failures, window_start, last_try FROM login_failures WHERE email = ?", {email});
            if (!rows)
                return false;
            const std::int64_t now = context.Now();
            // No row means no recorded failure since the last success or expired window, so there
            // is nothing to slow down.
            if (rows->empty())
            {
                allowed = true;
                return true;
            }
            const auto& r = (*rows)[0];
            const auto failures = TextRules::ParseInteger(r[0], 0, INT64_MAX).value_or(0);
            const auto windowStart = TextRules::ParseInteger(r[1], 0, INT64_MAX).value_or(0);
            const auto lastTry = TextRules::ParseInteger(r[2], 0, INT64_MAX).value_or(0);
            // The window is counted from the first failure, since later ones leave window_start
            // alone. Once it has passed the row is removed and the count starts over.
            if (now - windowStart >= config.rateWindowSeconds)
            {
                allowed = true;
                return store.Execute("DELETE FROM login_failures WHERE email = ?", {email}).has_value();
            }
            // Suppose loginLimit is 5, the delay 30, and five failures are recorded, the last try
            // at 100. A try at 120 is refused. One at 130 is allowed and moves last_try to 130, so
            // the next must wait until 160.
            allowed = failures < config.loginLimit || now - lastTry >= config.loginDelaySeconds;
            // A refused try leaves last_try as it was, so hammering at an e-mail does not push its
            // owner's next chance further away.
            return !allowed || store.Execute("UPDATE login_failures SET last_try = ? WHERE email = ?", {now, email});
        });
    // When the database fails the try is refused, because an uncounted try would escape the limit.
    return stored && allowed;
}

// The first statement adds a row with zero failures if there is none, and the second raises the
// count, so a first failure ends at 1. An existing row keeps its window_start.
void RecordLoginFailure(BackendContext& context, const std::string& email)
{
    auto& store = context.Store();
    const std::int64_t now = context.Now();
    (void)store.Transaction(
        [&]
        {
            return store.Execute("INSERT INTO login_failures (email, failures, window_start, last_try)"
                                 " SELECT ?, 0, ?, ? WHERE NOT EXISTS (SELECT 1 FROM login_failures WHERE email = ?)",
                                 {email, now, now, email}) &&
                   store.Execute("UPDATE login_failures SET failures = failures + 1, last_try = ? WHERE email = ?",
                                 {now, email});
        });
}

// This handler receives the password itself and derives the client key from it, whereas sign-up
// and reset receive that key ready-made. The address limit is tested before the e-mail's, so a
// client over its own limit does not touch the e-mail's record.
Answer Login(BackendContext& context, const ActionRequest& request)
{
    const auto email = EmailField(request);
    const auto password = request.Field("Password");
    if (!request.Field("AccountEmail") || !password)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // One answer for an unknown e-mail and a wrong password, so the reply says nothing about who exists.
    const Answer refused = Answer::Failure(keys::LOGIN_FAILED);
    if (!email || password->size() > PASSWORD_MAX)
        return refused;
    // One client trying many e-mails is limited by its address; many clients trying one e-mail, by the e-mail.
    if (!context.WithinRate("login-address:" + request.Peer(), context.Config().loginAddressLimit) ||
        !LoginTryAllowed(context, *email))
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    const auto account = FindAccount(context, *email);
    // A stored salt that does not decode is handled like an unknown e-mail, with the same work and
    // the same refusal.
    const auto clientSalt = account ? Crypto::Base64Decode(account->clientSalt) : std::nullopt;
    // An unknown e-mail goes through the same derivations and comparison as a known one, so timing tells
    // nothing either.
    const bool known = account && clientSalt;
    // The two branches have different value categories, so the result is a temporary copy whose
    // life the reference extends. It does not point into clientSalt.
    const Bytes& saltUsed = known ? *clientSalt : Bytes(CLIENT_KEY_BYTES, 0);
    const Bytes& hashSalt = known ? account->hashSalt : Bytes(SERVER_SALT_BYTES, 0);
    const Bytes stored = known ? account->keyHash : Bytes(HASH_BYTES, 0);
    const Bytes key = Crypto::Pbkdf2Sha1(*password, saltUsed, CLIENT_ITERATIONS, CLIENT_KEY_BYTES);
    const Bytes hash = Crypto::Pbkdf2Sha256(key, hashSalt, context.Config().hashIterations, HASH_BYTES);
    const bool match = Crypto::ConstantTimeEqual(hash, stored);
    // The known flag is tested beside the match, so an unknown e-mail is refused whatever the
    // comparison says. The try is then counted for unknown e-mails too, which keeps their slowdown
    // identical.
    if (!known || !match)
    {
        RecordLoginFailure(context, *email);
        return refused;
    }
    // The right password clears the failures even when the account is not validated yet.
    context.Store().Execute("DELETE FROM login_failures WHERE email = ?", {*email});
    // Tested after the password, so the unvalidated state is revealed just to someone who knows
    // it. The answer names the action the client has to take next.
    if (!account->validated)
        return Answer::Failure(keys::EMAIL_NOT_VALIDATED).WithActionRequired(VALIDATE_ACTION);
    const auto token = context.OpenSession(account->id);
    if (!token)
        return Answer::Failure(keys::SERVER_ERROR);
    ServerLog::Info("accounts", "login of " + ServerLog::MaskEmail(*email));
    // The client gets back the derived key and its salt, the same pair it could have computed
    // itself, along with its name and the new session token.
    return Answer::Success()
        .WithTag("password", Crypto::Base64Encode(key))
        .WithTag("salt", account->clientSalt)
        .WithTag("pseudo", account->nick)
        .WithTag("SessionToken", *token);
}

// Two limits apply: one on the sender's address and one on the e-mail, so that many clients
// together cannot flood a single mailbox.
Answer AskTemporaryCode(BackendContext& context, const ActionRequest& request)
{
    const auto email = EmailField(request);
    if (!request.Field("AccountEmail"))
        return Answer::Failure(keys::PARAMETER_MISSING);
    if (!email)
        return Answer::Failure(keys::EMAIL_NOT_VALID);
    if (!context.WithinRate("code-address:" + request.Peer(), context.Config().codeAddressLimit) ||
        !context.WithinRate("code:" + *email, context.Config().codeLimit))
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    // Unknown e-mails get the same answer, so this cannot be used to probe for accounts.
    if (const auto account = FindAccount(context, *email); account && !IssueCode(context, account->id, *email))
        return Answer::Failure(keys::SERVER_ERROR);
    return Answer::Success(keys::CODE_SENT);
}

// The account whose e-mailed code the request carries, or the refusal to answer with.
std::variant<StoredAccount, Answer> AccountWithValidCode(BackendContext& context, const ActionRequest& request)
{
    // The result is not tested at once: a malformed e-mail later gets the same answer as an
    // unknown account or a wrong code. The address limit uses the same key as AskTemporaryCode, so
    // asking for codes and trying them draw on one allowance.
    const auto email = EmailField(request);
    const auto code = request.Field("Code");
    if (!request.Field("AccountEmail") || !code)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // Each code dies after a few wrong tries; this stops one client cycling through fresh codes of many accounts.
    if (!context.WithinRate("code-address:" + request.Peer(), context.Config().codeAddressLimit))
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    const auto account = email ? FindAccount(context, *email) : std::nullopt;
    if (!account)
        return Answer::Failure(keys::CODE_INCORRECT);
    if (const auto check = CheckCode(context, account->id, *code); check != CodeCheck::Valid)
        return CodeFailure(check);
    return *account;
}

// A code is used up even when the account was validated before. In that case the answer is still
// success, but no second welcome mail is sent.
Answer ValidateEmail(BackendContext& context, const ActionRequest& request)
{
    auto checked = AccountWithValidCode(context, request);
    if (Answer* refusal = std::get_if<Answer>(&checked))
        return std::move(*refusal);
    const StoredAccount* account = &std::get<StoredAccount>(checked);
    if (!account->validated)
    {
        context.Store().Execute("UPDATE accounts SET validated = 1 WHERE id = ?", {account->id});
        context.SendMail(account->id, 0, "Varnholt", "Welcome aboard, captain " + account->nick + ".", 0, "Welcome", 0);
    }
    return Answer::Success(keys::EMAIL_VALIDATED);
}

// Does not change the password itself. It trades the code for a grant that RecordNewPassword must
// redeem in a later call.
Answer ValidateTemporaryCode(BackendContext& context, const ActionRequest& request)
{
    auto checked = AccountWithValidCode(context, request);
    if (Answer* refusal = std::get_if<Answer>(&checked))
        return std::move(*refusal);
    const StoredAccount* account = &std::get<StoredAccount>(checked);
    // The old grant is removed first, so an account holds one at most and its time starts anew.
    // Granted at 1000, it expires at 1600.
    const bool granted = context.Store().Transaction(
        [&]
        {
            return context.Store().Execute("DELETE FROM reset_grants WHERE account_id = ?", {account->id}) &&
                   context.Store().Execute("INSERT INTO reset_grants (account_id, expires) VALUES (?, ?)",
                                           {account->id, context.Now() + RESET_SECONDS});
        });
    return granted ? Answer::Success(keys::CODE_VALIDATED) : Answer::Failure(keys::SERVER_ERROR);
}

// No code is sent here. The right to change the key rests on the grant ValidateTemporaryCode left,
// and an unknown e-mail is answered just like a missing grant.
Answer RecordNewPassword(BackendContext& context, const ActionRequest& request)
{
    const auto email = EmailField(request);
    const auto key = request.Field("Password");
    const auto salt = request.Field("Salt");
    if (!request.Field("AccountEmail") || !key || !salt)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto keyBytes = Crypto::Base64Decode(*key);
    const auto saltBytes = Crypto::Base64Decode(*salt);
    if (!keyBytes || keyBytes->size() != CLIENT_KEY_BYTES || !saltBytes || saltBytes->empty() || saltBytes->size() > 64)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto account = email ? FindAccount(context, *email) : std::nullopt;
    if (!account)
        return Answer::Failure(keys::RESET_NOT_AUTHORISED);
    const auto record = HashKey(context, *keyBytes);
    if (!record)
        return Answer::Failure(keys::SERVER_ERROR);
    // Kept apart from ok so that a missing or expired grant and a database failure get different
    // answers.
    bool authorised = false;
    const bool ok = context.Store().Transaction(
        [&]
        {
            // The grant is used up here whatever happens next: one validated code, one new password.
            const auto changed = context.Store().Execute(
                "DELETE FROM reset_grants WHERE account_id = ? AND expires > ?", {account->id, context.Now()});
            // Execute yields a row count, or nothing on error. Zero rows means no grant that is
            // still in time: one expiring at 1600 counts at 1599 but not at 1600.
            authorised = changed && *changed > 0;
            if (!authorised)
                return false;
            // A reset also proves the e-mail, and ends every open session.
            return context.Store().Execute(
                       "UPDATE accounts SET key_hash = ?, hash_salt = ?, client_salt = ?, validated = 1 WHERE id = ?",
                       {record->keyHash, record->hashSalt, std::string(*salt), account->id}) &&
                   context.Store().Execute("DELETE FROM sessions WHERE account_id = ?", {account->id});
        });
    if (!authorised)
        return Answer::Failure(keys::RESET_NOT_AUTHORISED);
    return ok ? Answer::Success(keys::PASSWORD_CHANGED) : Answer::Failure(keys::SERVER_ERROR);
}

// The account is taken from the session and not from a field, so a player can delete no account
// but their own.
Answer DeleteAccount(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    auto& store = context.Store();
    // The statements are chained with &&, so the first failure stops the rest. A delete that finds
    // no rows still counts as done, since what is tested is that the statement ran. The id is
    // retired in the same transaction that removes the account, because sign-up reads
    // retired_accounts to avoid giving it out again.
    const bool ok = store.Transaction(
        [&]
        {
            const std::vector<SqlValue> id{player.id};
            return store.Execute("DELETE FROM sessions WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM codes WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM reset_grants WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM solo_stats WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM presence WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM owned_ships WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM ship_items WHERE account_id = ?", id) &&
                   store.Execute("DELETE FROM mails WHERE to_account = ?", id) &&
                   store.Execute("DELETE FROM friend_requests WHERE from_account = ? OR to_account = ?",
                                 {player.id, player.id}) &&
                   store.Execute("DELETE FROM friendships WHERE account_id = ? OR friend_id = ?",
                                 {player.id, player.id}) &&
                   store.Execute("DELETE FROM login_failures WHERE email = ?", {player.email}) &&
                   store.Execute("DELETE FROM result_clock WHERE owner = ?",
                                 {"account:" + std::to_string(player.id)}) &&
                   // The name is free for another captain now: its scores must not pass to them.
                   store.Execute("DELETE FROM highscores WHERE name = ?", {player.nick}) &&
                   store.Execute("INSERT INTO retired_accounts (id, retired) VALUES (?, ?)",
                                 {player.id, context.Now()}) &&
                   store.Execute("DELETE FROM accounts WHERE id = ?", id);
        });
    if (!ok)
        return Answer::Failure(keys::SERVER_ERROR);
    ServerLog::Info("accounts", "account deleted for " + ServerLog::MaskEmail(player.email));
    return Answer::Success(keys::ACCOUNT_DELETED);
}

// Replaces the player's presence row instead of updating it, so the first report and later ones
// take the same path.
Answer UpdateOnlineStatus(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    const auto online = request.Field("OnlineStatus");
    if (!online)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // A field that is absent or repeated is stored as "None", so OnlineStatus is the one field a
    // client must send.
    auto text = [&](const char* name)
    {
        const auto value = request.Field(name);
        return TextRules::Clean(value.value_or("None"), PRESENCE_MAX);
    };
    // Online is stored as 1 for the exact text "True". Any other value, "true" included, is stored
    // as 0.
    const bool ok = context.Store().Transaction(
        [&]
        {
            return context.Store().Execute("DELETE FROM presence WHERE account_id = ?", {player.id}) &&
                   context.Store().Execute("INSERT INTO presence (account_id, online, region, room, mode, map, state,"
                                           " updated) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                           {player.id, std::int64_t{*online == "True" ? 1 : 0}, text("RegionName"),
                                            text("RoomName"), text("GameMode"), text("GameMap"), text("GameState"),
                                            context.Now()});
        });
    return ok ? Answer::Success() : Answer::Failure(keys::SERVER_ERROR);
}
} // namespace

// Keys have the form script?action, for example "VarnholtLogin?Login". The stored handlers hold
// the context by reference, so it must outlive the table.
void AccountActions::Register(BackendContext& context, ActionTable& table)
{
    auto add = [&](const char* action, Answer (*handler)(BackendContext&, const ActionRequest&))
    {
        // The handler pointer is captured by value, because the parameter is gone once add
        // returns.
        table[std::string(SCRIPT) + "?" + action] = [&context, handler](const ActionRequest& r)
        { return handler(context, r); };
    };
    add("CreationAccount", CreationAccount);
    add("Login", Login);
    add("AskTemporaryCode", AskTemporaryCode);
    add("ValidateEmailByTemporaryCode", ValidateEmail);
    add("ValidateTemporaryCode", ValidateTemporaryCode);
    add("RecordNewPassword", RecordNewPassword);
    add("DeleteAccount", DeleteAccount);
    add("UpdateOnlineStatusOnBDD", UpdateOnlineStatus);
}

} // namespace backend
