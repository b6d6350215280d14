/*
 * Answers the players' social requests: mails between players, friend requests and the friend list
 * with its online state. Register puts one handler per action into the table; a handler first
 * resolves the request to a player, then reads its fields, works on the database and returns an
 * Answer carrying either data or a failure key. Nothing is kept in memory between requests, so the
 * shared state is the tables friendships, friend_requests, mails, accounts and presence. A
 * friendship is two rows, one per direction, written together on acceptance and deleted together.
 * A request must be pending before it can be accepted, and sending one also mails the other
 * player.
 */
#include "backend/SocialActions.h"

#include "backend/TextRules.h"

namespace backend
{

namespace
{
constexpr const char* SCRIPT = "Varnholt";
// The limit itself still counts as online: with the clock at 1000, a report from 952 is online and
// one from 951 is not.
constexpr std::int64_t PRESENCE_SECONDS = 48; // a player who stopped reporting counts as offline
// A shorter message is refused, while one above the maximum is cut and still sent. Both limits
// compare size(), so they count bytes and not letters.
constexpr std::size_t MESSAGE_MIN = 2;
constexpr std::size_t MESSAGE_MAX = 500;

// Expands to statements, not to an expression: it returns from the enclosing handler when there is
// no player, and otherwise leaves `player` in scope. Use it once, at the top level of a handler
// that has a `context`. `player` refers into `session`, so it must not outlive the handler.
#define REQUIRE_PLAYER(request)                                                                                        \
    auto session = context.RequirePlayer(request);                                                                     \
    if (auto* refusal = std::get_if<Answer>(&session))                                                                 \
        return *refusal;                                                                                               \
    const Player& player = std::get<Player>(session)

// Looks at one direction only, which is enough because AcceptFriendRequest writes both rows and
// DeleteFriend removes both. A failed query counts as not friends.
bool AreFriends(BackendContext& context, std::int64_t a, std::int64_t b)
{
    return context.QueryInt("SELECT COUNT(*) FROM friendships WHERE account_id = ? AND friend_id = ?", {a, b})
               .value_or(0) > 0;
}

// Finds a validated account by nick, whatever the case typed, and returns its id with the nick as
// stored. A failed query and an unknown nick both give nothing, so callers report either as player
// not found.
std::optional<std::pair<std::int64_t, std::string>> FindByNick(BackendContext& context, std::string_view nick)
{
    auto rows = context.Store().Query("SELECT id, nick FROM accounts WHERE nick_lower = ? AND validated = 1",
                                      {TextRules::Lower(nick)});
    if (!rows || rows->empty())
        return std::nullopt;
    return std::make_pair(TextRules::ParseInteger((*rows)[0][0], 0, INT64_MAX).value_or(0), (*rows)[0][1]);
}

// Shared body of the two message actions. The right to write comes from friendship for a new
// message, and from a mail already received from that player for an answer, so an answer needs no
// friendship.
Answer Send(BackendContext& context, const ActionRequest& request, bool answering)
{
    REQUIRE_PLAYER(request);
    const auto to = BackendContext::IntField(request, "FKReceptorPlayerID", 1, INT64_MAX);
    const auto message = request.Field("Message");
    if (!to || !message)
        return Answer::Failure(keys::PARAMETER_MISSING);
    if (message->size() < MESSAGE_MIN)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // Stays 0 for a message that answers nothing; real parent ids start at 1.
    std::int64_t parent = 0;
    if (answering)
    {
        const auto parentId = BackendContext::IntField(request, "ParentId", 1, INT64_MAX);
        // One answers only a mail of one's own, received from that player.
        if (!parentId || context.QueryInt("SELECT COUNT(*) FROM mails WHERE id = ? AND to_account = ? AND"
                                          " from_account = ?",
                                          {*parentId, player.id, *to})
                                 .value_or(0) == 0)
            return Answer::Failure(keys::UNKNOWN_MAIL);
        parent = *parentId;
        // The sender may have deleted the account since; its id is never reused, so the answer has nobody to go to.
        if (context.QueryInt("SELECT COUNT(*) FROM accounts WHERE id = ?", {*to}).value_or(0) == 0)
            return Answer::Failure(keys::PLAYER_NOT_FOUND);
    }
    else if (!AreFriends(context, player.id, *to))
        return Answer::Failure(keys::NOT_FRIENDS);
    return context.SendMail(*to, player.id, player.nick, message->substr(0, MESSAGE_MAX), parent, "FriendMessage", 0)
               ? Answer::Success()
               : Answer::Failure(keys::SERVER_ERROR);
}

Answer SendMessageToFriend(BackendContext& context, const ActionRequest& request)
{
    return Send(context, request, false);
}
Answer AnswerMessageToFriend(BackendContext& context, const ActionRequest& request)
{
    return Send(context, request, true);
}

// Rows leave just as the query yields them, so the column order of the SELECT is the order of the
// reply. Newest mails come first, and erased ones stay in the table but are not listed.
Answer DisplayPlayerEmailList(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    auto rows = context.Store().Query("SELECT id, subject, message, parent_id, from_account, to_account, mail_type,"
                                      " entity_id, is_read FROM mails WHERE to_account = ? AND erased = 0"
                                      " ORDER BY id DESC",
                                      {player.id});
    if (!rows)
        return Answer::Failure(keys::SERVER_ERROR);
    return Answer::Rows(std::move(*rows));
}

// The statement passed in must take the mail id as its first parameter and the owner's id as its
// second. SQLite counts matched rows even when the value does not change, so marking the same mail
// twice succeeds both times; zero rows means no such mail for this player.
Answer MarkMail(BackendContext& context, const ActionRequest& request, const char* sql)
{
    REQUIRE_PLAYER(request);
    const auto id = BackendContext::IntField(request, "MessageID", 1, INT64_MAX);
    if (!id)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // Only the mail's owner may touch it.
    const auto changed = context.Store().Execute(sql, {*id, player.id});
    if (!changed || *changed == 0)
        return Answer::Failure(keys::UNKNOWN_MAIL);
    return Answer::Success();
}

Answer MailRead(BackendContext& context, const ActionRequest& request)
{
    return MarkMail(context, request, "UPDATE mails SET is_read = 1 WHERE id = ? AND to_account = ?");
}

Answer MailErased(BackendContext& context, const ActionRequest& request)
{
    return MarkMail(context, request, "UPDATE mails SET erased = 1 WHERE id = ? AND to_account = ?");
}

Answer RetrieveFriendList(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    // The LEFT JOIN keeps friends who have no presence row. Their presence columns arrive as empty
    // strings, so they are listed as offline. The loop below reads columns by position, so a
    // change to this list must be matched there.
    auto rows = context.Store().Query(
        "SELECT a.nick, a.id, a.avatar, a.current_ship, a.global_xp, a.ingots, a.gold, a.money_spent, a.games,"
        " a.online_games, a.solo_games, a.gold_spent, p.online, p.region, p.room, p.mode, p.map, p.state, p.updated"
        " FROM friendships f JOIN accounts a ON a.id = f.friend_id LEFT JOIN presence p ON p.account_id = a.id"
        " WHERE f.account_id = ? ORDER BY a.nick_lower",
        {player.id});
    if (!rows)
        return Answer::Failure(keys::SERVER_ERROR);
    std::vector<std::vector<std::string>> out;
    for (const auto& r : *rows)
    {
        const auto updated = TextRules::ParseInteger(r[18], 0, INT64_MAX);
        // The stored flag alone is not enough, since it stays 1 when a player vanishes without
        // signing off; the last report must also be recent.
        const bool online = r[12] == "1" && updated && context.Now() - *updated <= PRESENCE_SECONDS;
        const auto xp = TextRules::ParseInteger(r[4], 0, INT64_MAX).value_or(0);
        // Each reply row has 20 fields: these 14, then five presence fields, then the time of the
        // last report. The level is not stored but computed from the experience and inserted
        // before it, which shifts the later account columns by one.
        std::vector<std::string> row = {r[0],
                                        r[1],
                                        r[2],
                                        r[3],
                                        std::to_string(context.Tables().PlayerLevel(xp)),
                                        r[4],
                                        r[5],
                                        r[6],
                                        r[7],
                                        r[8],
                                        r[9],
                                        r[10],
                                        r[11],
                                        online ? "1" : "0"};
        // Columns 13 to 17 are region, room, mode, map and state. They are shown only for a friend
        // who is online, so a stale room never appears beside an offline flag.
        for (int i = 13; i <= 17; ++i)
            row.push_back(online && !r[i].empty() ? r[i] : "None");
        row.push_back(updated ? std::to_string(*updated) : "0");
        out.push_back(std::move(row));
    }
    return Answer::Rows(std::move(out));
}

// Changes nothing: it checks that a nick can be befriended and returns it in the owner's own
// spelling.
Answer SearchingFriendRequest(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    const auto nick = request.Field("NickName");
    if (!nick)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto found = FindByNick(context, *nick);
    if (!found)
        return Answer::Failure(keys::PLAYER_NOT_FOUND);
    if (found->first == player.id)
        return Answer::Failure(keys::CANNOT_ADD_YOURSELF);
    return Answer::Success().WithString(found->second);
}

Answer FriendRequest(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    const auto nick = request.Field("NickName");
    if (!nick)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto found = FindByNick(context, *nick);
    if (!found)
        return Answer::Failure(keys::PLAYER_NOT_FOUND);
    if (found->first == player.id)
        return Answer::Failure(keys::CANNOT_ADD_YOURSELF);
    if (AreFriends(context, player.id, found->first))
        return Answer::Failure(keys::ALREADY_FRIENDS);
    std::optional<Answer> refusal;
    // The duplicate check, the insert and the mail share one transaction, so a request never
    // exists without its mail, and two equal requests at once cannot both pass the check.
    const bool ok = context.Store().Transaction(
        [&]
        {
            refusal.reset();
            // A failed count reads as 1 and refuses, so the insert runs only after a proven zero.
            if (context
                    .QueryInt("SELECT COUNT(*) FROM friend_requests WHERE from_account = ? AND to_account = ?",
                              {player.id, found->first})
                    .value_or(1) > 0)
            {
                refusal = Answer::Failure(keys::REQUEST_ALREADY_SENT);
                return false;
            }
            return context.Store().Execute(
                       "INSERT INTO friend_requests (from_account, to_account, created) VALUES (?, ?, ?)",
                       {player.id, found->first, context.Now()}) &&
                   context.SendMail(found->first, player.id, player.nick, player.nick + " asks to be your friend.", 0,
                                    "FriendRequest", 0);
        });
    // Tested before `ok`, because a refusal also rolls the transaction back and would otherwise be
    // reported as a server error.
    if (refusal)
        return *refusal;
    return ok ? Answer::Success() : Answer::Failure(keys::SERVER_ERROR);
}

// The player is the receiver of the request and the field names its sender.
Answer AcceptFriendRequest(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    const auto from = BackendContext::IntField(request, "FuturFriendID", 1, INT64_MAX);
    if (!from)
        return Answer::Failure(keys::PARAMETER_MISSING);
    bool pending = false;
    auto& store = context.Store();
    const bool ok = store.Transaction(
        [&]
        {
            // The delete doubles as the check: a removed row proves the request existed, and a
            // second acceptance finds none. If a later step fails, the rollback restores the
            // request.
            const auto removed = store.Execute("DELETE FROM friend_requests WHERE from_account = ? AND to_account = ?",
                                               {*from, player.id});
            pending = removed && *removed > 0;
            if (!pending)
                return false;
            // Covers the case where both players asked each other. Usually there is nothing to
            // delete, and the result does not affect the outcome.
            store.Execute("DELETE FROM friend_requests WHERE from_account = ? AND to_account = ?", {player.id, *from});
            // Clearing old rows first keeps each direction single. The chain tests whether each
            // statement ran, not how many rows it touched, so deleting no friendship or erasing no
            // mail still counts as success.
            return store.Execute("DELETE FROM friendships WHERE (account_id = ? AND friend_id = ?) OR"
                                 " (account_id = ? AND friend_id = ?)",
                                 {player.id, *from, *from, player.id}) &&
                   store.Execute("INSERT INTO friendships (account_id, friend_id) VALUES (?, ?)", {player.id, *from}) &&
                   store.Execute("INSERT INTO friendships (account_id, friend_id) VALUES (?, ?)", {*from, player.id}) &&
                   store.Execute("UPDATE mails SET erased = 1 WHERE to_account = ? AND from_account = ? AND"
                                 " mail_type = 'FriendRequest'",
                                 {player.id, *from});
        });
    if (!pending)
        return Answer::Failure(keys::NO_REQUEST);
    return ok ? Answer::Success() : Answer::Failure(keys::SERVER_ERROR);
}

// Either friend can end the friendship for both, since one statement removes both directions.
// Finding even one row is enough to succeed.
Answer DeleteFriend(BackendContext& context, const ActionRequest& request)
{
    REQUIRE_PLAYER(request);
    const auto other = BackendContext::IntField(request, "PlayerAccountID", 1, INT64_MAX);
    if (!other)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const auto removed = context.Store().Execute("DELETE FROM friendships WHERE (account_id = ? AND friend_id = ?) OR"
                                                 " (account_id = ? AND friend_id = ?)",
                                                 {player.id, *other, *other, player.id});
    if (!removed || *removed == 0)
        return Answer::Failure(keys::NOT_FRIENDS);
    return Answer::Success();
}
#undef REQUIRE_PLAYER
} // namespace

void SocialActions::Register(BackendContext& context, ActionTable& table)
{
    auto add = [&](const char* action, Answer (*handler)(BackendContext&, const ActionRequest&))
    {
        // Keys join script and action, as in "Varnholt?DeleteFriend". The handler pointer is
        // copied but the context is held by reference, so the context must outlive the table.
        table[std::string(SCRIPT) + "?" + action] = [&context, handler](const ActionRequest& r)
        { return handler(context, r); };
    };
    add("SendMessageToFriend", SendMessageToFriend);
    add("AnswerMessageToFriend", AnswerMessageToFriend);
    add("DisplayPlayerEmailList", DisplayPlayerEmailList);
    add("UpdateMailStatusIsRead", MailRead);
    add("UpdateMailStatusIsErased", MailErased);
    add("RetrieveFriendList", RetrieveFriendList);
    add("SearchingFriendRequest", SearchingFriendRequest);
    add("FriendRequest", FriendRequest);
    add("AcceptFriendRequest", AcceptFriendRequest);
    add("DeleteFriend", DeleteFriend);
}

} // namespace backend
