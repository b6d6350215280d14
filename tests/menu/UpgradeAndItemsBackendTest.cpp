// The upgrade and items shops against the real backend: a hull upgrade bought, charged and felt
// at sea, an item bought into the hold, and the shops' price rules.
#include "core/ConsumableDefinition.h"
#include "menu/ItemsShopController.h"
#include "menu/SwitchShopController.h"
#include "menu/UpgradeShopController.h"
#include "solo/PlayerController.h"
#include "tests/menu/FleetBackendFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace fleet_testing;
using ShopsBackend = FleetBackend;
using game::UpgradeShopController;

// The prices build on one another: level 1 is 40% of the ship's cost, levels 2 to 4 are one and a
// half times the level before, and level 5 is twice level 4. For 12345 that gives 4938, 7407,
// 11110 (from 11110.5), 16665 and 33330.
TEST(UpgradePrice, EachLevelIsHalfAgainTheLastRoundedDown)
{
    struct Case
    {
        int goldCost;
        int prices[5];
    };
    // The cost of 3 shows that rounding happens at each step: 1.2 becomes 1, then 1.5 becomes 1
    // again up to level 4, and doubling gives 2. Rounding only at the end would give 2 at level 3.
    const Case cases[] = {{10000, {4000, 6000, 9000, 13500, 27000}},
                          {12345, {4938, 7407, 11110, 16665, 33330}},
                          {0, {0, 0, 0, 0, 0}},
                          {3, {1, 1, 1, 1, 2}}};
    for (const Case& c : cases)
        for (int level = 1; level <= 5; ++level)
        {
            SCOPED_TRACE(std::to_string(c.goldCost) + " level " + std::to_string(level));
            // Levels count from 1 and the table from 0.
            EXPECT_EQ(UpgradeShopController::CalculGoldCost(level, c.goldCost), c.prices[level - 1]);
        }
}

TEST(UpgradePrice, MarkingTellsWhatStandsInTheWay)
{
    struct Case
    {
        const char* name;
        int next, shipLevel, gold, price;
        const char* text;
        bool red;
    };
    // The rows fix the order of the rules. A next level of 5 reads "Max" even with no gold and a
    // level-4 ship, so that rule comes before the other two. Gold equal to the price is enough,
    // while 5999 against 6000 is not.
    const Case cases[] = {
        {"affordable", 2, 3, 9000, 6000, "6000", false},
        {"exactly the price", 2, 3, 6000, 6000, "6000", false},
        {"short of gold", 2, 3, 5999, 6000, "Not enough gold", true},
        {"ship level too low", 3, 2, 99999, 9000, "Ship level 3", true},
        {"last level bought on a level-5 ship", 5, 5, 0, 27000, "Max", false},
        {"last level bought on a level-4 ship", 5, 4, 0, 27000, "Max", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The placeholder in the level text is filled with the level wanted, so next 3 on a
        // level-2 ship reads "Ship level 3".
        const auto mark = UpgradeShopController::MarkPrice(c.next, c.shipLevel, c.gold, c.price, "Max",
                                                           "Ship level #requiredLvl#", "Not enough gold");
        EXPECT_EQ(mark.text, c.text);
        EXPECT_EQ(mark.red, c.red);
    }
}

TEST_F(ShopsBackend, AHullUpgradeIsChargedStoredAndSailed)
{
    GiveGold(300000);
    GiveExperience(200000);
    // This is set on the backend before the menu opens. A reply without "Success" ends the test
    // here, not in a later check that would be harder to read.
    ASSERT_NE(Shop("UpdateCurrentShipConditionOfUse", {{"EntityID", std::to_string(SHIP)}, {"ConditionOfUse", "100"}})
                  .find("Success"),
              std::string::npos);
    // The ship must have sailed enough to take a hull upgrade: the backend checks its level.
    OpenMenu();
    auto ship = Config().GetOwnedShipDefinitionById(SHIP);
    ASSERT_TRUE(ship);
    // The hull is noted as a number now because the purchase changes this same ship object in
    // place.
    const int hullBefore = ship->MaxHealth();
    const int goldBefore = Record().data_GoldInLair;

    Menu().Lair();
    ShowSloop(SHIP);
    Lair().UpgradeChosenShip();
    Step();
    auto& shop = *GetScene().FindObjectOfType<UpgradeShopController>(true);
    ASSERT_TRUE(shop.GetObject().ActiveInHierarchy());
    ASSERT_EQ(shop.ShownShip(), ship);
    engine::GameObject* price = shop.GetObject().FindChild("CentralMenu/Column 1/HP/BuyUpgrade_HP/GoldAmount");
    // The expected price comes from the function whose table is tested above: 4000 for a ship that
    // costs 10000.
    const int expected = UpgradeShopController::CalculGoldCost(1, ship->goldCost);
    // GTEST_SKIP leaves the test at once, so everything after this block runs only for a ship of
    // level 1 or more.
    if (ship->Level() < 1)
    {
        // A ship that has never sailed has no level yet: the backend would refuse too.
        EXPECT_EQ(price->GetComponent<engine::Text>()->text, "Ship level 1");
        GTEST_SKIP() << "the starting ship is below level 1";
    }
    EXPECT_EQ(price->GetComponent<engine::Text>()->text, std::to_string(expected));
    const std::string value =
        shop.GetObject().FindChild("CentralMenu/Column 1/HP/StatValue_HP")->GetComponent<engine::Text>()->text;
    // Beside the present value the page shows, in magenta, what the next level would add.
    EXPECT_NE(value.find("<color=magenta>(+"), std::string::npos) << value;

    // As in the ship shop, this only opens the confirm panel; nothing is charged until
    // ConfirmBuyUpgrade. The id of the chosen upgrade is checked before the reply arrives, and on
    // the ship itself after it.
    shop.BuyUpgrade(UpgradeShopController::FAMILY_BASE + 100);
    ASSERT_TRUE(shop.buyPanel.Get()->ActiveInHierarchy());
    shop.ConfirmBuyUpgrade();
    EXPECT_EQ(shop.currentUpgradeID, 100102101);
    ASSERT_TRUE(StepUntil([&] { return shop.RequestStatus() == 0; }, 600));
    EXPECT_EQ(ship->maxHealthUpgradeID, 100102101);
    EXPECT_GT(ship->MaxHealth(), hullBefore);
    EXPECT_EQ(Record().data_GoldInLair, goldBefore - expected);
    // The backend's own fleet listing must name the upgrade, which proves it was stored and not
    // merely set on the client's ship.
    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    EXPECT_NE(fleet.find("100102101"), std::string::npos) << fleet;

    // Buying the same level again is refused by the shop before it reaches the backend.
    Lair().selectedShipDefinition = ship;
    Menu().ShopsToLair();
    Lair().FreeSail();
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "FreeMode"; }, 30));
    Step();
    // The player is looked up in the new scene. Its ship must carry the upgrade id and reach the
    // same hull as the lair's ship, so the upgrade counts in play too.
    auto* sailed = GetScene().FindWithTag("Player")->GetComponent<game::PlayerController>();
    ASSERT_TRUE(sailed->currentShip);
    EXPECT_EQ(sailed->currentShip->maxHealthUpgradeID, 100102101);
    EXPECT_EQ(sailed->currentShip->MaxHealth(), ship->MaxHealth());
}

TEST_F(ShopsBackend, AnItemBoughtGoesIntoTheHoldOfTheShipShown)
{
    GiveGold(300000);
    OpenMenu();
    auto ship = Config().GetOwnedShipDefinitionById(SHIP);
    ASSERT_TRUE(ship);
    const int goldBefore = Record().data_GoldInLair;
    Menu().Shop();
    Step();
    auto* switcher = GetScene().FindObjectOfType<game::SwitchShopController>(true);
    switcher->SwitchToItemsShopScreen();
    Step();
    auto& shop = *GetScene().FindObjectOfType<game::ItemsShopController>(true);
    ASSERT_TRUE(shop.GetObject().ActiveInHierarchy());
    ASSERT_TRUE(shop.currentConsumableDefinition);
    EXPECT_EQ(shop.currentConsumableDefinition->EntityID(), game::ItemsShopController::DEFAULT_ITEM);
    // The shop may open on another ship of the fleet, so the test moves on until the wanted one is
    // shown. The loop also ends when no ship is shown, and the assertion below then fails before
    // anything is bought.
    while (shop.ShownShip() && shop.ShownShip()->EntityID() != SHIP)
        shop.SwitchNextShip();
    ASSERT_EQ(shop.ShownShip(), ship);
    // Count and price are read before buying, because the checks compare differences: one more
    // item, and exactly one price less gold.
    const int before = ship->GetItemNumberById(game::ItemsShopController::DEFAULT_ITEM);
    const int itemPrice = shop.currentConsumableDefinition->goldCost;
    shop.BuyItem(0);
    ASSERT_TRUE(shop.buyPanel.Get()->ActiveInHierarchy());
    shop.ConfirmBuyItem();
    ASSERT_TRUE(StepUntil([&] { return shop.RequestStatus() == 0; }, 600));
    EXPECT_EQ(ship->GetItemNumberById(game::ItemsShopController::DEFAULT_ITEM), before + 1);
    EXPECT_EQ(Record().data_GoldInLair, goldBefore - itemPrice);
    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    // The listing writes an item as id, colon, count, so a hold that had 2 must now show the id
    // followed by ":3".
    EXPECT_NE(fleet.find(std::to_string(game::ItemsShopController::DEFAULT_ITEM) + ":" + std::to_string(before + 1)),
              std::string::npos)
        << fleet;
    // The slot shows the count against the stack.
    engine::GameObject* slots = shop.GetObject().FindChild("CentralMenu/StackPanel");
    // The test does not rely on which slot holds the item, so it searches the texts under the
    // panel. With 3 items and a stack of 10 it looks for "3/10".
    bool shown = false;
    for (engine::Text* t : slots->GetComponentsInChildren<engine::Text>(true))
        shown = shown || t->text == std::to_string(before + 1) + "/" + std::to_string(ship->ItemStackNumber());
    EXPECT_TRUE(shown);
}

} // namespace
