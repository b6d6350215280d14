/*
 * Answers the player-facing actions: profiles, owned ships, run results, the highscore list and
 * the avatar. Handlers for an account use RequirePlayer, which yields either a Player or the
 * refusal to send back. A run result passes ReadResult, WithinRunEarnings, the rate limit and
 * ClaimRunTime before it is credited. AddScore writes the highscores that DisplayScore reads, and
 * UpdateProfilData fills the solo_stats that DisplayProfil shows. Register puts each handler in
 * the table under "Varnholt?" and its action name.
 */
#include "backend/PlayerActions.h"

#include "backend/TextRules.h"

#include <array>

namespace backend
{

namespace
{
constexpr const char* SCRIPT = "Varnholt";
// A run can earn only so much; larger figures are refused rather than trusted.
constexpr std::int64_t MAX_RUN_EXPERIENCE = 200000;
constexpr std::int64_t MAX_RUN_GOLD = 500000;
constexpr std::int64_t MAX_RUN_SECONDS = 24 * 3600;
constexpr std::int64_t MAX_RUN_COUNT = 100000;
constexpr std::int64_t MAX_MULTIPLIER = 1000;
// The most a captain can bank or learn per second of a run, with room for a lucky one.
constexpr std::int64_t MAX_GOLD_PER_SECOND = 1000;
constexpr std::int64_t MAX_EXPERIENCE_PER_SECOND = 100;
constexpr int AVATAR_COUNT = 20;
constexpr int TOP_ROWS = 10;
constexpr int COMPLETE_ROWS = 1000;
constexpr const char* GUEST_PREFIX = "Guest_";
constexpr const char* EMPTY_STATISTICS = "||||||||||||";

std::string Int(std::int64_t v)
{
    return std::to_string(v);
}

Answer DisplayProfil(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    auto rows = context.Store().Query(
        "SELECT s.time_passed, s.kill_pirates, s.kill_merchants, s.kill_guards, s.deaths, s.cannons, s.hits,"
        " s.buildings, s.casualties, s.best_multiplier, a.global_xp, a.gold, s.best_gold_run"
        " FROM solo_stats s JOIN accounts a ON a.id = s.account_id WHERE s.account_id = ?",
        {player.id});
    if (!rows)
        return Answer::Failure(keys::SERVER_ERROR);
    // The solo_stats row is made by the first solo result, so a player without one, even after
    // online games, gets the empty row.
    if (rows->empty())
        return Answer::Rows({{std::string(EMPTY_STATISTICS)}});
    auto row = (*rows)[0];
    // Column 10 holds global_xp; the level it amounts to is sent in its place.
    row[10] = Int(context.Tables().PlayerLevel(TextRules::ParseInteger(row[10], 0, INT64_MAX).value_or(0)));
    return Answer::Rows({row});
}

Answer DisplayOnlineProfil(BackendContext& context, const ActionRequest& request)
{
    // A guest asks with an empty e-mail and gets no row.
    if (request.Field("AccountEmail").value_or("").empty() && !request.Field("SessionToken"))
        return Answer::Rows({});
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    auto rows = context.Store().Query("SELECT id, nick, avatar, current_ship, global_xp, ingots, gold, money_spent,"
                                      " games, online_games, solo_games, gold_spent FROM accounts WHERE id = ?",
                                      {player.id});
    if (!rows || rows->empty())
        return Answer::Failure(keys::SERVER_ERROR);
    const auto& r = (*rows)[0];
    const auto xp = TextRules::ParseInteger(r[4], 0, INT64_MAX).value_or(0);
    // Fourteen fields come from twelve columns: the level goes in before the raw experience, and a
    // constant "0" after it. Position is the only label a field has, so an added column must not
    // shift the others.
    return Answer::Rows({{r[0], r[1], r[2], r[3], Int(context.Tables().PlayerLevel(xp)), r[4], "0", r[5], r[6], r[7],
                          r[8], r[9], r[10], r[11]}});
}

Answer DisplayOwnedShip(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    auto ships = context.Store().Query("SELECT entity_id, experience, condition_of_use, u1, u2, u3, u4, u5, u6, u7, u8"
                                       " FROM owned_ships WHERE account_id = ? ORDER BY entity_id",
                                       {player.id});
    // All items are fetched at once and matched to their ships below, which spares a query per
    // ship.
    auto items = context.Store().Query(
        "SELECT entity_id, item_id, item_count FROM ship_items WHERE account_id = ? AND item_count > 0"
        " ORDER BY entity_id, item_id",
        {player.id});
    if (!ships || !items)
        return Answer::Failure(keys::SERVER_ERROR);
    std::vector<std::vector<std::string>> rows;
    for (const auto& s : *ships)
    {
        const auto id = TextRules::ParseInteger(s[0], 0, INT64_MAX).value_or(0);
        const auto* ship = context.Tables().FindShip(id);
        const auto xp = TextRules::ParseInteger(s[1], 0, INT64_MAX).value_or(0);
        std::string upgrades;
        // Columns 3 to 10 are u1 to u8, hence 2 + stat. Stat 3 at level 2 gives 100102000 + 300 +
        // 2 = 100102302; a value that ParseInteger does not accept counts as level 0.
        for (int stat = 1; stat <= 8; ++stat)
            upgrades += (stat > 1 ? "," : "") +
                        Int(100102000 + 100 * stat + TextRules::ParseInteger(s[2 + stat], 0, 4).value_or(0));
        std::string storage;
        for (const auto& item : *items)
            if (item[0] == s[0])
                storage += (storage.empty() ? "" : ",") + item[1] + ":" + item[2];
        // The client stops reading at an empty storage list, so an empty hold is sent as one empty entry.
        if (storage.empty())
            storage = "100101101:0";
        // A ship missing from the tables is levelled as tier 1, so it is still listed.
        rows.push_back(
            {s[0], s[0], Int(context.Tables().ShipLevel(xp, ship ? ship->tier : 1)), upgrades, storage, s[1], s[2]});
    }
    return Answer::Rows(std::move(rows));
}

// The shared result form: which fields, and how far each may go.
struct ResultField
{
    const char* name;
    std::int64_t maximum;
};
// The order is a contract: ReadResult fills its array by position and the handlers read it by
// number, such as 0 for the seconds, 9 for experience, 12 for gold in the lair and 13 for gold in
// one run. A new field belongs at the end, with the array sizes raised in step.
constexpr std::array<ResultField, 14> RESULT_FIELDS = {{{"data_TimePassed", MAX_RUN_SECONDS},
                                                        {"data_KillPirates", MAX_RUN_COUNT},
                                                        {"data_KillMerchants", MAX_RUN_COUNT},
                                                        {"data_KillGuards", MAX_RUN_COUNT},
                                                        {"data_Deaths", MAX_RUN_COUNT},
                                                        {"data_Cannons", MAX_RUN_COUNT},
                                                        {"data_Hits", MAX_RUN_COUNT},
                                                        {"data_HitMiss", MAX_RUN_COUNT},
                                                        {"data_BuildingShooted", MAX_RUN_COUNT},
                                                        {"data_ExperienceGain", MAX_RUN_EXPERIENCE},
                                                        {"data_CasualtiesKilled", MAX_RUN_COUNT},
                                                        {"data_Multiplier", MAX_MULTIPLIER},
                                                        {"data_GoldInLair", MAX_RUN_GOLD},
                                                        {"data_GoldInOneRun", MAX_RUN_GOLD}}};

std::optional<std::array<std::int64_t, 14>> ReadResult(const ActionRequest& request)
{
    std::array<std::int64_t, 14> values{};
    for (std::size_t i = 0; i < RESULT_FIELDS.size(); ++i)
    {
        // All or nothing: one field without an accepted value voids the whole form, so the
        // handlers need no check of their own on single values. The maximum also bounds the
        // seconds that WithinRunEarnings multiplies.
        auto value = BackendContext::IntField(request, RESULT_FIELDS[i].name, 0, RESULT_FIELDS[i].maximum);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// What a run of `seconds` can have earned; the client rounds its time down, hence the extra second.
bool WithinRunEarnings(std::int64_t seconds, std::int64_t gold, std::int64_t experience)
{
    // A run of 59 seconds may bring up to 1000 * 60 = 60000 gold and 100 * 60 = 6000 experience.
    // In long runs the fixed maximums of the form take over: for gold from 499 seconds, for
    // experience from 1999.
    return gold <= MAX_GOLD_PER_SECOND * (seconds + 1) && experience <= MAX_EXPERIENCE_PER_SECOND * (seconds + 1);
}

// A run ends now and lasted `seconds`, so it began no earlier than the owner's previous run ended (less
// some slack for clocks and the trip): runs cannot be claimed faster than time passes. Records this run.
bool ClaimRunTime(BackendContext& context, const std::string& owner, std::int64_t seconds)
{
    auto& store = context.Store();
    const std::int64_t now = context.Now();
    bool fits = false;
    const bool stored = store.Transaction(
        [&]
        {
            // The work may run again when the store replays a transaction, so the result of an
            // earlier try is cleared first.
            fits = false;
            const auto lastEnd = context.QueryInt("SELECT last_end FROM result_clock WHERE owner = ?", {owner});
            // With last_end 1000, a slack of 60 and a run of 300 seconds, a claim at 1250 began at
            // 950 and passes, as 950 >= 940; at 1230 it began at 930 and is refused. An owner
            // without a previous run passes.
            fits = !lastEnd || now - seconds >= *lastEnd - context.Config().resultSlackSeconds;
            if (!fits)
                return false;
            // Delete and insert together replace the owner's row whether or not there was one, and
            // keep one row per owner.
            return store.Execute("DELETE FROM result_clock WHERE owner = ?", {owner}) &&
                   store.Execute("INSERT INTO result_clock (owner, last_end) VALUES (?, ?)", {owner, now});
        });
    return stored && fits;
}

bool IsSoloCategory(std::string_view category)
{
    return category == "GoldenRunSolo" || category == "ChallengeSolo" || category == "TryShipSolo" ||
           category == "FreeModeSolo";
}

bool AddScore(BackendContext& context, const std::string& name, std::int64_t score, std::int64_t time,
              const std::string& category)
{
    return context.Store()
        .Execute("INSERT INTO highscores (name, score, time_run, category, created) VALUES (?, ?, ?, ?, ?)",
                 {name, score, time, category, context.Now()})
        .has_value();
}

Answer UpdateProfilData(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const Player& player = std::get<Player>(session);
    const auto category = request.Field("data_SaveGameCategory");
    const auto v = ReadResult(request);
    if (!category || !v)
        return Answer::Failure(keys::PARAMETER_MISSING);
    const bool solo = IsSoloCategory(*category);
    const bool online = *category == "FFA" || *category == "GoldenRun" || *category == "TDM";
    if (!solo && !online)
        return Answer::Failure(keys::PARAMETER_MISSING);
    // Solo runs bank the gold in the lair; online games send a field of their own, which is
    // required and replaces it.
    std::int64_t gold = (*v)[12];
    if (online)
    {
        auto gain = BackendContext::IntField(request, "data_GoldGain", 0, MAX_RUN_GOLD);
        if (!gain)
            return Answer::Failure(keys::PARAMETER_MISSING);
        gold = *gain;
    }
    // A missing entity becomes 0, which means no ship to credit; one that is sent but not accepted
    // refuses the request.
    const auto entity = request.Field("data_EntityID")
                            ? BackendContext::IntField(request, "data_EntityID", 0, INT64_MAX)
                            : std::optional<std::int64_t>(0);
    if (!entity)
        return Answer::Failure(keys::PARAMETER_MISSING);
    if (!WithinRunEarnings((*v)[0], gold, (*v)[9]))
        return Answer::Failure(keys::INVALID_TRANSACTION);
    const std::string owner = "account:" + std::to_string(player.id);
    // Comes after the form checks, so a malformed result does not use up the owner's allowance.
    if (!context.WithinRate("result:" + owner, context.Config().resultLimit))
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    auto& store = context.Store();
    bool claimed = false;
    const bool ok = store.Transaction(
        [&]
        {
            // The claim comes first in the same transaction as the credit, so nothing is added for
            // a run that does not fit in time.
            claimed = ClaimRunTime(context, owner, (*v)[0]);
            if (!claimed)
                return false;
            // The flags turn into 1 and 0, so games and exactly one of solo_games and online_games
            // go up by one.
            if (!store.Execute("UPDATE accounts SET global_xp = global_xp + ?, gold = gold + ?, games = games + 1,"
                               " solo_games = solo_games + ?, online_games = online_games + ? WHERE id = ?",
                               {(*v)[9], gold, std::int64_t{solo}, std::int64_t{online}, player.id}))
                return false;
            // The account id in the condition limits the gain to the player's own ship.
            if (*entity != 0 && !store.Execute("UPDATE owned_ships SET experience = experience + ? WHERE account_id = ?"
                                               " AND entity_id = ?",
                                               {(*v)[9], player.id, *entity}))
                return false;
            if (!solo)
                return true;
            // Makes a row of zeros before the first solo result; without it the update below would
            // match nothing and the figures would be lost.
            if (!store.Execute(
                    "INSERT INTO solo_stats (account_id, time_passed, kill_pirates, kill_merchants, kill_guards,"
                    " deaths, cannons, hits, buildings, casualties, best_multiplier, best_gold_run)"
                    " SELECT ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 WHERE NOT EXISTS"
                    " (SELECT 1 FROM solo_stats WHERE account_id = ?)",
                    {player.id, player.id}))
                return false;
            // The multiplier and the best run are passed twice, once to compare and once to store:
            // a stored 5 becomes 8 against a new 8 and stays 5 against a new 3. Value 7,
            // data_HitMiss, has no column here, so the list goes from 6 to 8.
            if (!store.Execute(
                    "UPDATE solo_stats SET time_passed = time_passed + ?, kill_pirates = kill_pirates + ?,"
                    " kill_merchants = kill_merchants + ?, kill_guards = kill_guards + ?, deaths = deaths + ?,"
                    " cannons = cannons + ?, hits = hits + ?, buildings = buildings + ?,"
                    " casualties = casualties + ?,"
                    " best_multiplier = CASE WHEN best_multiplier > ? THEN best_multiplier ELSE ? END,"
                    " best_gold_run = CASE WHEN best_gold_run > ? THEN best_gold_run ELSE ? END"
                    " WHERE account_id = ?",
                    {(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5], (*v)[6], (*v)[8], (*v)[10], (*v)[11],
                     (*v)[11], (*v)[13], (*v)[13], player.id}))
                return false;
            // Only this category enters the highscores, with the lair gold as the score; a failed
            // insert fails the transaction.
            return *category != "GoldenRunSolo" || AddScore(context, player.nick, (*v)[12], (*v)[0], "GoldenRunSolo");
        });
    // Tested before ok, since a refused claim also makes the transaction fail and would otherwise
    // read as a server error.
    if (!claimed)
        return Answer::Failure(keys::INVALID_TRANSACTION);
    return ok ? Answer::Success() : Answer::Failure(keys::SERVER_ERROR);
}

Answer UpdateGuestData(BackendContext& context, const ActionRequest& request)
{
    const auto name = request.Field("AccountPlayerName");
    const auto category = request.Field("data_SaveGameCategory");
    const auto v = ReadResult(request);
    if (!name || !category || !v || !IsSoloCategory(*category))
        return Answer::Failure(keys::PARAMETER_MISSING);
    // Guests only ever appear under a guest name, so none can pass for a registered captain.
    std::string guest = TextRules::Clean(*name, 32);
    // "Bob" becomes "Guest_Bob", while "Guest_Bob" stays as it is and does not get the prefix
    // twice.
    if (guest.rfind(GUEST_PREFIX, 0) != 0)
        guest = GUEST_PREFIX + guest;
    // The other solo categories are accepted but store nothing, as there is no account to credit.
    if (*category != "GoldenRunSolo")
        return Answer::Success();
    // Guests have no account: their address stands in for it.
    const std::string owner = "guest:" + request.Peer();
    if (!WithinRunEarnings((*v)[0], (*v)[12], (*v)[9]))
        return Answer::Failure(keys::INVALID_TRANSACTION);
    if (!context.WithinRate("result:" + owner, context.Config().resultLimit))
        return Answer::Failure(keys::TOO_MANY_ATTEMPTS);
    if (!ClaimRunTime(context, owner, (*v)[0]))
        return Answer::Failure(keys::INVALID_TRANSACTION);
    return AddScore(context, guest, (*v)[12], (*v)[0], "GoldenRunSolo") ? Answer::Success()
                                                                        : Answer::Failure(keys::SERVER_ERROR);
}

Answer DisplayScore(BackendContext& context, const ActionRequest& request)
{
    const bool complete = request.Field("ListType").value_or("") == "complete";
    // Ties go to the shorter run, then to the lower id, which keeps the order the same from call
    // to call.
    auto rows = context.Store().Query("SELECT name, score, time_run FROM highscores ORDER BY score DESC, time_run ASC,"
                                      " id ASC LIMIT ?",
                                      {std::int64_t{complete ? COMPLETE_ROWS : TOP_ROWS}});
    if (!rows)
        return Answer::Failure(keys::SERVER_ERROR);
    return Answer::Rows(std::move(*rows));
}

Answer ChangePlayerIcon(BackendContext& context, const ActionRequest& request)
{
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return *refusal;
    const auto avatar = BackendContext::IntField(request, "AvatarID", 1, AVATAR_COUNT);
    if (!avatar)
        return Answer::Failure(keys::PARAMETER_MISSING);
    if (!context.Store().Execute("UPDATE accounts SET avatar = ? WHERE id = ?",
                                 {*avatar, std::get<Player>(session).id}))
        return Answer::Failure(keys::SERVER_ERROR);
    return Answer::Success().WithInteger(*avatar);
}
} // namespace

void PlayerActions::Register(BackendContext& context, ActionTable& table)
{
    // The handler pointer is copied into the stored function, because the parameter of add is gone
    // by the time it runs; the context is only referred to and must outlive the table.
    auto add = [&](const char* action, Answer (*handler)(BackendContext&, const ActionRequest&))
    {
        table[std::string(SCRIPT) + "?" + action] = [&context, handler](const ActionRequest& r)
        { return handler(context, r); };
    };
    add("DisplayProfil", DisplayProfil);
    add("DisplayOnlineProfil", DisplayOnlineProfil);
    add("DisplayOwnedShip", DisplayOwnedShip);
    add("UpdateProfilData", UpdateProfilData);
    add("UpdateGuestData", UpdateGuestData);
    add("DisplayScore", DisplayScore);
    add("ChangePlayerIcon", ChangePlayerIcon);
}

} // namespace backend
