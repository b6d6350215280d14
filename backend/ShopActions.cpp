/*
 * Answers a signed-in player's shop and ship requests: buying, repairing, choosing a ship, storing
 * its items and wear, and converting ingots. Register files each handler under a text key, and
 * each handler passes its work to Purchase, which finds the player, opens a transaction and keeps
 * the changes only if the answer is a success. A handler can therefore write in several steps and
 * return a failure at any point. The usual order is to read the fields, load the owned ship and
 * the catalogue entry, check the rules, take the gold, then write. Prices come from the server's
 * own tables, never from the request.
 */
#include "backend/ShopActions.h"

#include "backend/TextRules.h"

namespace backend
{

namespace
{
// First half of each table key; a "?" and the action name follow it.
constexpr const char* SCRIPT = "VarnholtShopTransaction";
// The same rate serves experience, despite the name: 3 ingots are worth 30000 of either.
constexpr std::int64_t GOLD_PER_INGOT = 10000;
// Bounds the multiplication by the rate: at most 100000 * 10000 = 1000000000, far inside 64 bits.
constexpr std::int64_t MAX_INGOTS_USED = 100000;

// One owned_ships row in memory, a snapshot: changing it stores nothing.
struct OwnedShip
{
    // Earned by this ship alone; the account's global_xp is separate and decides which ships can
    // be bought.
    std::int64_t experience = 0;
    std::int64_t condition = 100;
    // Indexed by statistic number, 1 to 8, matching columns u1 to u8; slot 0 stays unused so no
    // offset is needed.
    int levels[9] = {};
};

// Loads a ship only if this account owns it, which makes it the ownership check for the handlers
// as well. An empty result stands for a failed query as much as for a missing row, and callers
// answer both as an unknown ship.
std::optional<OwnedShip> FindOwned(BackendContext& context, std::int64_t accountId, std::int64_t entityId)
{
    auto rows = context.Store().Query("SELECT experience, condition_of_use, u1, u2, u3, u4, u5, u6, u7, u8"
                                      " FROM owned_ships WHERE account_id = ? AND entity_id = ?",
                                      {accountId, entityId});
    if (!rows || rows->empty())
        return std::nullopt;
    OwnedShip ship;
    // The store returns text. A value that does not parse within the given range falls back to 0,
    // the least favourable figure for the player.
    ship.experience = TextRules::ParseInteger((*rows)[0][0], 0, INT64_MAX).value_or(0);
    ship.condition = TextRules::ParseInteger((*rows)[0][1], INT64_MIN, INT64_MAX).value_or(0);
    // Two columns come before u1, so statistic s sits at index 1 + s: u3 is column 4. Levels
    // outside 0 to 4 are read as 0.
    for (int s = 1; s <= 8; ++s)
        ship.levels[s] = static_cast<int>(TextRules::ParseInteger((*rows)[0][1 + s], 0, 4).value_or(0));
    return ship;
}

// Takes gold and adds it to the lifetime total in one step. Must run inside Purchase's
// transaction, so that the payment is undone if the goods can't be stored. The price must not be
// negative, since subtracting it would add gold.
bool Spend(BackendContext& context, std::int64_t accountId, std::int64_t price)
{
    // Check and subtraction share one statement, so the balance can't change between them. With
    // 500 gold and a price of 600 the WHERE clause matches no row and nothing is taken.
    const auto changed = context.Store().Execute(
        "UPDATE accounts SET gold = gold - ?, gold_spent = gold_spent + ? WHERE id = ? AND gold >= ?",
        {price, price, accountId, price});
    // One changed row means paid. Zero rows (too little gold or no such account) and a failed
    // statement both give false.
    return changed && *changed == 1;
}

// Runs a purchase in one transaction: `work` answers, and the answer decides whether the changes stay.
Answer Purchase(BackendContext& context, const ActionRequest& request, const std::function<Answer(const Player&)>& work)
{
    // Holds either the player or a ready refusal. A refusal leaves before a transaction is opened,
    // so `work` can rely on a valid player.
    auto session = context.RequirePlayer(request);
    if (auto* refusal = std::get_if<Answer>(&session))
        return refusal->WithInteger(0);
    // Lives outside the callback because the transaction carries back only a bool; it stays empty
    // if the callback never ran.
    std::optional<Answer> answer;
    const bool committed = context.Store().Transaction(
        [&]
        {
            answer = work(std::get<Player>(session));
            return answer->IsSuccess();
        });
    // Checked before `committed`: a refused purchase is also not committed, and testing that first
    // would replace the real reason, such as too little gold, with a general server error.
    if (answer && !answer->IsSuccess())
        return *answer;
    // A success is passed on only after the commit went through; otherwise the player would be
    // told of a purchase that was not kept.
    return committed && answer ? *answer : Answer::Failure(keys::SERVER_ERROR).WithInteger(0);
}

// Restores a ship to full condition for a price worked out from its stored wear, and answers with
// the gold taken.
Answer RepairShip(BackendContext& context, const ActionRequest& request)
{
    return Purchase(context, request,
                    [&](const Player& player)
                    {
                        const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
                        if (!entity)
                            return Answer::Failure(keys::PARAMETER_MISSING).WithInteger(0);
                        const auto ship = FindOwned(context, player.id, *entity);
                        if (!ship)
                            return Answer::Failure(keys::UNKNOWN_SHIP).WithInteger(0);
                        // GoldCost may be left out, and then no comparison is made. If it is
                        // present but not a number in range, parsing gives an empty optional,
                        // which never equals the cost, so it is refused like a wrong figure.
                        const std::int64_t cost = Catalogue::RepairCost(ship->condition);
                        // The client shows its own figure; a different one means a stale screen or a forged form.
                        if (const auto asked = request.Field("GoldCost");
                            asked && TextRules::ParseInteger(*asked, 0, MAX_AMOUNT) != cost)
                            return Answer::Failure(keys::INVALID_TRANSACTION).WithInteger(0);
                        // Nothing to repair. Without this stop a zero cost would pass Spend as a
                        // paid repair.
                        if (cost <= 0)
                            return Answer::Failure(keys::INVALID_TRANSACTION).WithInteger(0);
                        if (!Spend(context, player.id, cost))
                            return Answer::Failure(keys::NOT_ENOUGH_GOLD).WithInteger(0);
                        context.Store().Execute(
                            "UPDATE owned_ships SET condition_of_use = 100 WHERE account_id = ? AND entity_id = ?",
                            {player.id, *entity});
                        return Answer::Success().WithInteger(cost);
                    });
}

// Costs nothing, but goes through Purchase for its session check and transaction. The answer
// carries the chosen ship's id where the buying handlers carry a price.
Answer ChooseCurrentShip(BackendContext& context, const ActionRequest& request)
{
    return Purchase(
        context, request,
        [&](const Player& player)
        {
            const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
            if (!entity)
                return Answer::Failure(keys::PARAMETER_MISSING);
            // Without this check, current_ship could point at a ship the account has no row for.
            if (!FindOwned(context, player.id, *entity))
                return Answer::Failure(keys::UNKNOWN_SHIP);
            if (!context.Store().Execute("UPDATE accounts SET current_ship = ? WHERE id = ?", {*entity, player.id}))
                return Answer::Failure(keys::SERVER_ERROR);
            return Answer::Success().WithInteger(*entity);
        });
}

// Sells a ship once per account. All checks come before the payment, and the payment before the
// insert, so each refusal names its own cause.
Answer BuyShip(BackendContext& context, const ActionRequest& request)
{
    return Purchase(context, request,
                    [&](const Player& player)
                    {
                        const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
                        if (!entity)
                            return Answer::Failure(keys::PARAMETER_MISSING).WithInteger(0);
                        const auto* ship = context.Tables().FindShip(*entity);
                        // A ship priced at 0 or 1 counts as not for sale and gets the same answer
                        // as an id that does not exist.
                        if (!ship || !ship->forPlayers || ship->goldCost < 2)
                            return Answer::Failure(keys::UNKNOWN_SHIP).WithInteger(0);
                        // owned_ships allows one row per account and ship, so a second purchase
                        // would otherwise end in a failed insert and a vague server error.
                        if (FindOwned(context, player.id, *entity))
                            return Answer::Failure(keys::ALREADY_OWNED).WithInteger(0);
                        // Account-wide experience, read fresh from the database; if it can't be
                        // read it counts as 0, which gives the lowest level rather than a free
                        // pass.
                        const auto xp =
                            context.QueryInt("SELECT global_xp FROM accounts WHERE id = ?", {player.id}).value_or(0);
                        if (context.Tables().PlayerLevel(xp) < ship->levelUnlocked)
                            return Answer::Failure(keys::LEVEL_TOO_LOW).WithInteger(0);
                        if (!Spend(context, player.id, ship->goldCost))
                            return Answer::Failure(keys::NOT_ENOUGH_GOLD).WithInteger(0);
                        // The insert names only the two ids and relies on the column defaults for
                        // the rest: condition 100, experience 0 and upgrades at 0. The mail is
                        // part of the deal: if it can't be sent, the failure answer takes back
                        // both the ship and the gold.
                        if (!context.Store().Execute("INSERT INTO owned_ships (account_id, entity_id) VALUES (?, ?)",
                                                     {player.id, *entity}) ||
                            !context.SendMail(player.id, 0, "Varnholt", "A new ship waits in your lair.", 0,
                                              "NewShipInLair", *entity))
                            return Answer::Failure(keys::SERVER_ERROR).WithInteger(0);
                        return Answer::Success().WithInteger(ship->goldCost);
                    });
}

// Sells the next level of one statistic for one ship. The level reached depends on the ship's own
// experience, not the account's.
Answer BuyUpgrade(BackendContext& context, const ActionRequest& request)
{
    return Purchase(context, request,
                    [&](const Player& player)
                    {
                        const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
                        const auto upgrade = BackendContext::IntField(request, "UpgradeEntityID", 100102101, 100102804);
                        if (!entity || !upgrade)
                            return Answer::Failure(keys::PARAMETER_MISSING).WithInteger(0);
                        // The id itself holds the statistic and the level. For 100102304, dividing
                        // by 100 gives 1001023, whose last digit is statistic 3, and the remainder
                        // by 100 is level 4.
                        const int stat = static_cast<int>(*upgrade / 100 % 10);
                        const int level = static_cast<int>(*upgrade % 100);
                        // The range check on the field still lets through ids such as 100102105
                        // (level 5) or 100102200 (level 0). This test drops them, and it also
                        // keeps `stat` inside the bounds of `levels` and UPDATES.
                        if (stat < 1 || stat > 8 || level < 1 || level > 4)
                            return Answer::Failure(keys::INVALID_TRANSACTION).WithInteger(0);
                        // Both are needed: the row gives the levels and experience so far, the
                        // catalogue entry gives the tier and the base price.
                        const auto owned = FindOwned(context, player.id, *entity);
                        const auto* ship = context.Tables().FindShip(*entity);
                        if (!owned || !ship)
                            return Answer::Failure(keys::UNKNOWN_SHIP).WithInteger(0);
                        // Levels are bought one at a time, never skipped or bought twice.
                        if (owned->levels[stat] + 1 != level)
                            return Answer::Failure(keys::INVALID_TRANSACTION).WithInteger(0);
                        // Having the previous level is not enough; the ship must also have sailed
                        // to at least the level of the upgrade.
                        if (context.Tables().ShipLevel(owned->experience, ship->tier) < level)
                            return Answer::Failure(keys::LEVEL_TOO_LOW).WithInteger(0);
                        const std::int64_t price = Catalogue::UpgradePrice(level, ship->goldCost);
                        if (!Spend(context, player.id, price))
                            return Answer::Failure(keys::NOT_ENOUGH_GOLD).WithInteger(0);
                        // The column name comes from this fixed list, never from the request.
                        static constexpr const char* UPDATES[] = {
                            "",
                            "UPDATE owned_ships SET u1 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u2 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u3 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u4 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u5 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u6 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u7 = ? WHERE account_id = ? AND entity_id = ?",
                            "UPDATE owned_ships SET u8 = ? WHERE account_id = ? AND entity_id = ?"};
                        // `stat` is used as the index directly, and being at least 1 it never
                        // picks the first entry.
                        if (!context.Store().Execute(UPDATES[stat], {std::int64_t{level}, player.id, *entity}))
                            return Answer::Failure(keys::SERVER_ERROR).WithInteger(0);
                        return Answer::Success().WithInteger(price);
                    });
}

// Stack size with its upgrade (statistic 5 adds one per level).
int StackLimit(const Catalogue::Ship& ship, const OwnedShip& owned)
{
    // A base stack of 3 with statistic 5 at level 2 gives 5. Levels end at 4, so the upgrade adds
    // at most 4.
    return ship.itemStack + owned.levels[5];
}

// Buys a single unit of one item for one ship. Room is checked in two ways: a kind already aboard
// needs space in its stack, a new kind needs a free slot in its family.
Answer BuyItem(BackendContext& context, const ActionRequest& request)
{
    return Purchase(
        context, request,
        [&](const Player& player)
        {
            const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
            const auto itemId = BackendContext::IntField(request, "ConsumableEntityID", 0, INT64_MAX);
            if (!entity || !itemId)
                return Answer::Failure(keys::PARAMETER_MISSING).WithInteger(0);
            const auto* item = context.Tables().FindItem(*itemId);
            if (!item)
                return Answer::Failure(keys::UNKNOWN_ITEM).WithInteger(0);
            const auto owned = FindOwned(context, player.id, *entity);
            const auto* ship = context.Tables().FindShip(*entity);
            if (!owned || !ship)
                return Answer::Failure(keys::UNKNOWN_SHIP).WithInteger(0);
            // No row and a row holding 0 mean the same here: the kind is not aboard.
            const auto count = context
                                   .QueryInt("SELECT item_count FROM ship_items WHERE account_id = ? AND entity_id = ?"
                                             " AND item_id = ?",
                                             {player.id, *entity, *itemId})
                                   .value_or(0);
            if (count > 0)
            {
                // The limit is the highest count allowed after buying: with a limit of 5, a count
                // of 4 may grow to 5, and a count of 5 is refused.
                if (count >= StackLimit(*ship, *owned))
                    return Answer::Failure(keys::STORAGE_FULL).WithInteger(0);
            }
            else
            {
                // Kinds of the same family (weapons or powers) share half the slots.
                const auto kinds =
                    context
                        .QueryInt("SELECT COUNT(*) FROM ship_items WHERE account_id = ? AND entity_id = ?"
                                  " AND item_count > 0 AND item_id / 100 = ?",
                                  {player.id, *entity, *itemId / 100})
                        .value_or(INT64_MAX);
                // Dividing the id by 100 gives the family, so 100101103 and 100101105 both fall
                // under 1001011. With 6 slots each family has 3: two kinds aboard leave room,
                // three do not. An odd number rounds down, 5 slots giving 2. If the count can't be
                // read it becomes the largest integer, which refuses the sale.
                if (kinds >= ship->itemSlots / 2)
                    return Answer::Failure(keys::STORAGE_FULL).WithInteger(0);
            }
            if (!Spend(context, player.id, item->goldCost))
                return Answer::Failure(keys::NOT_ENOUGH_GOLD).WithInteger(0);
            // Delete and insert together set the count whether or not a row existed; the insert
            // alone would break the primary key when one does. The unit just bought is the + 1.
            if (!context.Store().Execute(
                    "DELETE FROM ship_items WHERE account_id = ? AND entity_id = ? AND item_id = ?",
                    {player.id, *entity, *itemId}) ||
                !context.Store().Execute(
                    "INSERT INTO ship_items (account_id, entity_id, item_id, item_count) VALUES (?, ?, ?, ?)",
                    {player.id, *entity, *itemId, count + 1}))
                return Answer::Failure(keys::SERVER_ERROR).WithInteger(0);
            return Answer::Success().WithInteger(item->goldCost);
        });
}

// Replaces the stored counts for six weapon kinds and six power kinds with those in the request.
// All twelve id and value pairs must be present, with 0 for a kind that is not aboard. Rows are
// written while later pairs are still unchecked, which works because a failure further on undoes
// the earlier ones.
Answer UpdateShipItems(BackendContext& context, const ActionRequest& request)
{
    return Purchase(
        context, request,
        [&](const Player& player)
        {
            const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
            if (!entity)
                return Answer::Failure(keys::PARAMETER_MISSING);
            const auto owned = FindOwned(context, player.id, *entity);
            const auto* ship = context.Tables().FindShip(*entity);
            if (!owned || !ship)
                return Answer::Failure(keys::UNKNOWN_SHIP);
            // Items are spent at sea and picked up from wrecks there, so a count may go either way,
            // but never past what the hold takes: the stack size per kind, and half the slots per
            // family (weapons or powers).
            const int limit = StackLimit(*ship, *owned);
            for (int family = 0; family < 2; ++family)
            {
                const char* itemField = family == 0 ? "WeaponItem" : "PowerItem";
                const char* valueField = family == 0 ? "Weaponvalue" : "Powervalue";
                const std::int64_t base = family == 0 ? 100101100 : 100101200;
                // Starts again at 0 for each family, as weapons and powers have separate halves of
                // the slots.
                int kinds = 0;
                for (int k = 1; k <= 6; ++k)
                {
                    const auto id = BackendContext::IntField(request, itemField + std::to_string(k), 0, INT64_MAX);
                    const auto value = BackendContext::IntField(request, valueField + std::to_string(k), 0, 1000);
                    // Pair k must name exactly the k-th id of its family, so weapon 3 is
                    // 100101103. This rules out foreign items and the same item sent twice.
                    if (!id || !value || *id != base + k)
                        return Answer::Failure(keys::PARAMETER_MISSING);
                    if (*value > limit)
                        return Answer::Failure(keys::INVALID_TRANSACTION);
                    // The count rises only for values above 0, because && stops early otherwise.
                    // With 6 slots the fourth filled kind is refused.
                    if (*value > 0 && ++kinds > ship->itemSlots / 2)
                        return Answer::Failure(keys::INVALID_TRANSACTION);
                    // A value of 0 is stored as a row too, which is why BuyItem counts only rows
                    // with item_count above 0.
                    if (!context.Store().Execute(
                            "DELETE FROM ship_items WHERE account_id = ? AND entity_id = ? AND item_id = ?",
                            {player.id, *entity, *id}) ||
                        !context.Store().Execute("INSERT INTO ship_items (account_id, entity_id, item_id, item_count)"
                                                 " VALUES (?, ?, ?, ?)",
                                                 {player.id, *entity, *id, *value}))
                        return Answer::Failure(keys::SERVER_ERROR);
                }
            }
            return Answer::Success();
        });
}

// Stores the wear a ship brings back and answers with the value kept, which may differ from the
// one sent.
Answer UpdateCondition(BackendContext& context, const ActionRequest& request)
{
    return Purchase(
        context, request,
        [&](const Player& player)
        {
            const auto entity = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
            // Damage may go past the bottom, so negative reports are accepted and later raised to
            // 0. A value above 100 or below -1000 is refused as a missing parameter.
            const auto condition = BackendContext::IntField(request, "ConditionOfUse", -1000, 100);
            if (!entity || !condition)
                return Answer::Failure(keys::PARAMETER_MISSING);
            // The stored condition is the ceiling: from 80, a report of 60 stores 60, a report of
            // 95 keeps 80, and a report of -20 stores 0.
            const auto owned = FindOwned(context, player.id, *entity);
            if (!owned)
                return Answer::Failure(keys::UNKNOWN_SHIP);
            // Battles only wear a ship down (repairs are paid for), and the always-available ship never wears.
            const std::int64_t stored = *entity == ALWAYS_AVAILABLE_SHIP_ID
                                            ? 100
                                            : std::min(owned->condition, std::max<std::int64_t>(0, *condition));
            context.Store().Execute(
                "UPDATE owned_ships SET condition_of_use = ? WHERE account_id = ? AND entity_id = ?",
                {stored, player.id, *entity});
            // A wrecked ship can't stay the current one, so the player falls back to the
            // always-available ship. The last condition limits this to the wrecked ship; if
            // another is current, it is left alone.
            if (stored == 0)
                context.Store().Execute("UPDATE accounts SET current_ship = ? WHERE id = ? AND current_ship = ?",
                                        {ALWAYS_AVAILABLE_SHIP_ID, player.id, *entity});
            return Answer::Success().WithInteger(stored);
        });
}

// Turns ingots into experience or gold. The client sends both the ingots and the gain, and the
// gain must match the fixed rate exactly, so the request can't set its own price.
Answer AddIngotUsed(BackendContext& context, const ActionRequest& request)
{
    return Purchase(
        context, request,
        [&](const Player& player)
        {
            const auto used = BackendContext::IntField(request, "IngotUsed", 1, MAX_INGOTS_USED);
            const auto xp = BackendContext::IntField(request, "ExperienceGained", 0, MAX_AMOUNT);
            const auto gold = BackendContext::IntField(request, "GoldGained", 0, MAX_AMOUNT);
            if (!used || !xp || !gold)
                return Answer::Failure(keys::INVALID_TRANSACTION);
            // One conversion at the fixed rate, into experience or into gold.
            const std::int64_t worth = *used * GOLD_PER_INGOT;
            // For 3 ingots, either 30000 experience and 0 gold or the reverse passes; a split of
            // 15000 each does not. As at least one ingot is used, `worth` is above 0 and both
            // cases can't hold at once.
            const bool intoXp = *xp == worth && *gold == 0;
            const bool intoGold = *gold == worth && *xp == 0;
            if (!intoXp && !intoGold)
                return Answer::Failure(keys::INVALID_TRANSACTION);
            // As in Spend, the balance test and the subtraction are one statement. Both gains can
            // be added blindly because one of them is 0.
            const auto changed = context.Store().Execute(
                "UPDATE accounts SET ingots = ingots - ?, global_xp = global_xp + ?, gold = gold + ? WHERE id = ? AND"
                " ingots >= ?",
                {*used, *xp, *gold, player.id, *used});
            if (!changed || *changed != 1)
                return Answer::Failure(keys::NOT_ENOUGH_INGOTS);
            // The ingots are written as a positive number here and in AddIngotBuy alike; only
            // `kind` tells spending from receiving.
            context.Store().Execute("INSERT INTO transactions (account_id, kind, ingots, experience, gold, reference,"
                                    " created) VALUES (?, 'used', ?, ?, ?, '', ?)",
                                    {player.id, *used, *xp, *gold, context.Now()});
            return Answer::Success().WithInteger(*used);
        });
}

// Credits the ingots of a pack on a development server; elsewhere it refuses before reading any
// field.
Answer AddIngotBuy(BackendContext& context, const ActionRequest& request)
{
    return Purchase(context, request,
                    [&](const Player& player)
                    {
                        // There is no store receipt to check, so only a development server hands out ingots.
                        if (!context.Config().devMode)
                            return Answer::Failure(keys::ACTION_DISABLED).WithInteger(0);
                        const auto pack = BackendContext::IntField(request, "EntityID", 0, INT64_MAX);
                        // The amount is looked up by pack id and never taken from the request. A
                        // missing field and an unknown pack both end up empty and share one
                        // refusal.
                        const auto ingots = pack ? context.Tables().PackIngots(*pack) : std::nullopt;
                        if (!ingots)
                            return Answer::Failure(keys::INVALID_TRANSACTION).WithInteger(0);
                        // The balance and its record stand or fall together, with the pack id kept
                        // as text in `reference`.
                        if (!context.Store().Execute("UPDATE accounts SET ingots = ingots + ? WHERE id = ?",
                                                     {*ingots, player.id}) ||
                            !context.Store().Execute(
                                "INSERT INTO transactions (account_id, kind, ingots, experience, gold, reference,"
                                " created) VALUES (?, 'unverified test purchase', ?, 0, 0, ?, ?)",
                                {player.id, *ingots, std::to_string(*pack), context.Now()}))
                            return Answer::Failure(keys::SERVER_ERROR).WithInteger(0);
                        return Answer::Success().WithInteger(*ingots);
                    });
}
} // namespace

// Must run before requests are looked up in the table. The stored functions refer to `context`,
// which therefore has to outlive the table.
void ShopActions::Register(BackendContext& context, ActionTable& table)
{
    auto add = [&](const char* action, Answer (*handler)(BackendContext&, const ActionRequest&))
    {
        // `handler` is captured by value because it is a parameter of `add` and is gone once that
        // returns. Assigning through [] replaces an entry already stored under the same key.
        table[std::string(SCRIPT) + "?" + action] = [&context, handler](const ActionRequest& r)
        { return handler(context, r); };
    };
    // Requests are matched on these strings, not on the function names, and the two differ for the
    // last handlers. A function can be renamed freely; a changed string cuts off the clients that
    // send it.
    add("RepairShip", RepairShip);
    add("ChooseCurrentShip", ChooseCurrentShip);
    add("BuyShip", BuyShip);
    add("BuyUpgrade", BuyUpgrade);
    add("BuyItem", BuyItem);
    add("UpdateShipItems", UpdateShipItems);
    add("UpdateCurrentShipConditionOfUse", UpdateCondition);
    add("AddIngotUsedTransaction", AddIngotUsed);
    add("AddIngotBuyTransaction", AddIngotBuy);
}

} // namespace backend
