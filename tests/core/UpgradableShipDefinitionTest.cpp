/*
 * Checks the ship definition that joins a catalogue ship with eight upgrades, a condition and a
 * storage of weapons and powers. The fixture fills the item catalogue and adds an example ship
 * before any definition is built on them. The tests take such a ship through statistics, price,
 * repair, experience and storage, then write it as one id string and read it back. The
 * configuration reached through Config() holds the catalogue, the ship in play and the highest
 * level, so tests that need other conditions change it before they build, wear out or read a ship.
 */
#include "core/UpgradableShipDefinition.h"

#include "CoreFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

using engine::LogLevel;
using game::UpgradableShipDefinition;

// The example ship's catalogue id, which also opens its global id string.
constexpr int SHIP = 100100301;

class OwnedShipFixture : public core_tests::CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        FillConsumables();
        AddExampleShip(SHIP);
    }
    // Every upgrade of the ship at level 2, as the backend lists it.
    UpgradableShipDefinition Level2Ship(int condition = 100)
    {
        // In an upgrade id the last two digits are the level and the digit before them is the
        // statistic, so 100102302 is statistic 3 at level 2. The ids are passed in the order of
        // statistics 1 to 8.
        return UpgradableShipDefinition(SHIP, 3, 0, condition, 100102102, 100102202, 100102302, 100102402, 100102502,
                                        100102602, 100102702, 100102802);
    }
};

// Speed shows the arithmetic: the base of 3.5 gains 5 percent per level, so level 2 gives 3.5 *
// 1.10 = 3.85, displayed as 110. Maximum health rises from 200 at level 0 to 300.
TEST_F(OwnedShipFixture, BuildStatsWorkedExample)
{
    UpgradableShipDefinition ship = Level2Ship();
    EXPECT_EQ(ship.MaxHealth(), 300);
    EXPECT_EQ(ship.health, 300);
    EXPECT_EQ(ship.MaxShield(), 150);
    EXPECT_EQ(ship.shield, 40); // the catalogue's starting armour, not the upgraded maximum
    EXPECT_FLOAT_EQ(ship.Speed(), 3.85f);
    EXPECT_EQ(ship.TurningRadius(), 99);
    EXPECT_FLOAT_EQ(ship.ReloadSpeed(), 2.4f);
    EXPECT_FLOAT_EQ(ship.RepairSpeed(), 4.8f);
    EXPECT_EQ(ship.ItemStackNumber(), 3);
    EXPECT_EQ(ship.CannonNumber(), 10);
    EXPECT_FLOAT_EQ(ship.speedForDisplay, 110.0f);
    EXPECT_FLOAT_EQ(ship.reloadSpeedForDisplay, 120.0f);
    EXPECT_FLOAT_EQ(ship.repairSpeedForDisplay, 60.0f);
    EXPECT_EQ(ship.maxHealthEver, 250);
    EXPECT_EQ(ship.maxShieldEver, 120);
    EXPECT_EQ(ship.entityKeyword, "BoatTest");
    EXPECT_EQ(ship.entityName, "Test ship");
    EXPECT_EQ(ship.spriteName, "Pirate_Test_01");
    EXPECT_EQ(ship.type, game::ShipDefinition::ShipType::Corvette);
    EXPECT_EQ(ship.goldCost, 60000); // an owned ship keeps the catalogue price
    EXPECT_TRUE(ship.lockedInCurrentGame);
    EXPECT_EQ(ship.StoreType(), UpgradableShipDefinition::StoreShipType::Owned);
}

// The second argument is the level given to the upgrades, so this copy reaches the same 300 health
// as Level2Ship. The price is 60000 / 10.
TEST_F(OwnedShipFixture, RentCopyCostsATenthAndStartsNew)
{
    const UpgradableShipDefinition rent(SHIP, 2);
    EXPECT_EQ(rent.goldCost, 6000);
    EXPECT_EQ(rent.StoreType(), UpgradableShipDefinition::StoreShipType::Rent);
    EXPECT_EQ(rent.ConditionOfUse(), 100);
    EXPECT_EQ(rent.speedUpgradeID, 100102302);
    EXPECT_EQ(rent.repairSpeedUpgradeID, 100102802);
    EXPECT_EQ(rent.MaxHealth(), 300);
    EXPECT_TRUE(rent.StorageWeaponItemList.empty());
}

// The cost is 29 for each point missing from 100: at 57 that is 43 * 29 = 1247. The condition is
// not clamped here, so -10 is charged as 110 missing points.
TEST_F(OwnedShipFixture, RepairCostTable)
{
    struct Case
    {
        int condition;
        int cost;
    };
    // Above 100 the cost turns negative; the backend checks what it charges.
    const Case cases[] = {{57, 1247}, {100, 0}, {0, 2900}, {99, 29}, {1, 2871}, {-10, 3190}, {120, -580}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.condition);
        UpgradableShipDefinition ship = Level2Ship();
        ship.SetConditionOfUse(c.condition);
        EXPECT_EQ(ship.GetRepairCost(), c.cost);
    }
}

// A condition of zero or less on the ship in play makes the configuration switch to the always
// available ship, if the fleet holds it. That ship never wears out: dropping it to -20 puts it
// back to 100.
TEST_F(OwnedShipFixture, WornOutSailedShipGivesWayToTheAlwaysAvailableShip)
{
    auto spare = std::make_shared<UpgradableShipDefinition>(UpgradableShipDefinition::ALWAYS_AVAILABLE_SHIP_ID, 0);
    auto sailed = std::make_shared<UpgradableShipDefinition>(Level2Ship());
    Config().ownedShipDefinitionList = {sailed, spare};
    Config().CurrentShipInGame = sailed;

    // Five is still seaworthy; the switch happens at 0 and not at some low threshold.
    sailed->SetConditionOfUse(5);
    EXPECT_EQ(Config().CurrentShipInGame, sailed);
    sailed->SetConditionOfUse(0);
    EXPECT_EQ(Config().CurrentShipInGame, spare);

    spare->SetConditionOfUse(-20);
    EXPECT_EQ(spare->ConditionOfUse(), 100);
    EXPECT_EQ(Config().CurrentShipInGame, spare);

    // Without the spare in the fleet there is no ship left to sail.
    Config().ownedShipDefinitionList = {sailed};
    Config().CurrentShipInGame = sailed;
    sailed->SetConditionOfUse(-1);
    // The current ship becomes null in this case, so code that reads it after wear has to allow
    // for that.
    EXPECT_FALSE(Config().CurrentShipInGame);
}

// UpgradeStat only records the new id under the statistic it names. The figures stay as they were
// until BuildStats runs, so a caller needs both calls, in this order.
TEST_F(OwnedShipFixture, UpgradeStatStoresButDoesNotRebuild)
{
    UpgradableShipDefinition ship(SHIP, 0);
    const float speed = ship.Speed();
    ship.UpgradeStat(100102305);
    EXPECT_EQ(ship.speedUpgradeID, 100102305);
    EXPECT_FLOAT_EQ(ship.Speed(), speed);
    ship.BuildStats();
    // Level 5 at 5 percent per level gives a factor of 1.25.
    EXPECT_FLOAT_EQ(ship.Speed(), 3.5f * 1.25f);
    ship.UpgradeStat(100102905); // no statistic 9
    // Statistic 0 does not exist either. The string below shows that both ids were ignored, since
    // speed alone differs from level 0.
    ship.UpgradeStat(100102003);
    EXPECT_EQ(ship.GetUniqueGlobalId(),
              "100100301/100102100/100102200/100102305/100102400/100102500/100102600/100102700/100102800||");
    EXPECT_EQ(UpgradableShipDefinition::GetUpgradeLevelByID(100102607), 7);
}

// Levels start where the spans before them end. In tier 1, level 2 covers 4500 to 11499, because
// 4500 + 7000 = 11500, and level 5 begins at 37000. Reaching level 5 reports its span as already
// full, 20500 of 20500, and more experience changes nothing.
TEST_F(OwnedShipFixture, ShipLevelsFollowTheTierCurve)
{
    struct Case
    {
        int tier;
        int experience;
        int level;
        int inside;
        int span;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 4500},          {1, 4499, 1, 4499, 4500},    {1, 4500, 2, 0, 7000},
        {1, 36999, 4, 14999, 15000}, {1, 37000, 5, 20500, 20500}, {1, 500000, 5, 20500, 20500},
        {2, 74499, 1, 74499, 74500}, {2, 74500, 2, 0, 87000},     {2, 376999, 4, 114999, 115000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("tier " + std::to_string(c.tier) + " xp " + std::to_string(c.experience));
        // The fixture has already added this ship, so the catalogue is emptied before the same id
        // is added with another tier.
        Config().shipDefinitionList.clear();
        AddExampleShip(SHIP, 4, c.tier);
        UpgradableShipDefinition ship = Level2Ship();
        ship.SetExperienceGain(c.experience);
        EXPECT_EQ(ship.Level(), c.level);
        EXPECT_EQ(ship.ExperienceGainForCurrentLevel(), c.inside);
        EXPECT_EQ(ship.ExperienceForReachLevelRequired(), c.span);
    }
}

// IsItemStocable accepts a new kind only while fewer than half the slots are taken, whereas
// AddItemsInStorage goes on until all are. Both stop at the stack size, and weapons and powers
// fill separate lists.
TEST_F(OwnedShipFixture, StockingAllowsHalfTheSlotsWhileAddingAllowsAll)
{
    UpgradableShipDefinition ship = Level2Ship(); // 4 slots, stack 3
    EXPECT_TRUE(ship.AddItemsInStorage(100101101));
    EXPECT_TRUE(ship.AddItemsInStorage(100101102));
    EXPECT_FALSE(ship.IsItemStocable(100101103)); // a third kind: 2 of 4/2 taken
    EXPECT_TRUE(ship.IsItemStocable(100101101));  // another unit of a stored kind
    EXPECT_TRUE(ship.IsItemStocable(100101201));  // powers count apart
    EXPECT_TRUE(ship.AddItemsInStorage(100101103));
    EXPECT_TRUE(ship.AddItemsInStorage(100101104));
    EXPECT_FALSE(ship.AddItemsInStorage(100101105)); // all four slots taken
    EXPECT_EQ(ship.StorageWeaponItemList.size(), 4u);

    // One unit was stored at the start, so these two bring the stack to its limit of 3.
    EXPECT_TRUE(ship.AddItemsInStorage(100101101));
    EXPECT_TRUE(ship.AddItemsInStorage(100101101));
    EXPECT_FALSE(ship.AddItemsInStorage(100101101)); // stack of 3 full
    EXPECT_FALSE(ship.IsItemStocable(100101101));
    EXPECT_EQ(ship.GetItemNumberById(100101101), 3);
    EXPECT_EQ(ship.GetItemNumberById(100101106), 0);
}

TEST_F(OwnedShipFixture, UnknownItemsAreRefusedWithAWarning)
{
    UpgradableShipDefinition ship = Level2Ship();
    // Messages logged while the ship was being built must not be counted below.
    Logs().Clear();
    EXPECT_FALSE(ship.AddItemsInStorage(100101301));
    EXPECT_EQ(Logs().Count(LogLevel::Warning, {}, "Object not a consumable"), 1u);
    EXPECT_FALSE(ship.IsItemStocable(100101301));
    EXPECT_FALSE(ship.UseItemFromStorage(100101301));
    EXPECT_EQ(ship.GetItemNumberById(100101301), 0);
}

// An entry disappears with its last unit instead of staying at zero. This keeps the global id
// readable, since its reader refuses a count of 0.
TEST_F(OwnedShipFixture, UsingTheLastUnitRemovesTheEntry)
{
    UpgradableShipDefinition ship = Level2Ship();
    ASSERT_TRUE(ship.AddItemsInStorage(100101203));
    ASSERT_TRUE(ship.AddItemsInStorage(100101203));
    ASSERT_TRUE(ship.AddItemsInStorage(100101201));
    auto used = ship.UseItemFromStorage(100101203);
    ASSERT_TRUE(used);
    EXPECT_EQ(used->entityID, 100101203);
    EXPECT_TRUE(used->lockedInSaveData);
    EXPECT_EQ(ship.GetItemNumberById(100101203), 1);
    EXPECT_TRUE(ship.UseItemFromStorage(100101203));
    // Both units are gone, so the result is empty, and the other power's entry has to be
    // untouched.
    EXPECT_FALSE(ship.UseItemFromStorage(100101203));
    ASSERT_EQ(ship.StoragePowerItemList.size(), 1u);
    EXPECT_EQ(ship.StoragePowerItemList[0].first, 100101201);
}

// Items that are not carried appear with a count of 0, unlike in the global id, which names stored
// kinds only. Weapons and powers share one list here.
TEST_F(OwnedShipFixture, InventoryBodyListsEveryCatalogueItem)
{
    UpgradableShipDefinition ship = Level2Ship();
    ASSERT_TRUE(ship.AddItemsInStorage(100101202));
    EXPECT_EQ(ship.GetItemsBodyRequestForBddRefresh(),
              "100101101:0/100101201:0/100101102:0/100101202:1/100101103:0/100101203:0/"
              "100101104:0/100101204:0/100101105:0/100101205:0/100101106:0/100101206:0");
}

// ---------------------------------------------------------------- the global id string

TEST_F(OwnedShipFixture, GlobalIdRoundTrips)
{
    struct Case
    {
        const char* name;
        std::vector<int> items;
        const char* text;
    };
    const Case cases[] = {
        {"empty storage",
         {},
         "100100301/100102102/100102202/100102302/100102402/100102502/100102602/100102702/100102802||"},
        {"one weapon kind",
         {100101104, 100101104, 100101104},
         "100100301/100102102/100102202/100102302/100102402/100102502/100102602/100102702/100102802|100101104:3|"},
        {"the example",
         {100101101, 100101105, 100101101, 100101203},
         "100100301/100102102/100102202/100102302/100102402/100102502/100102602/100102702/100102802|"
         "100101101:2/100101105:1|100101203:1"},
        {"full storage",
         {100101101, 100101102, 100101103, 100101104, 100101201, 100101202, 100101203, 100101204, 100101104, 100101204},
         "100100301/100102102/100102202/100102302/100102402/100102502/100102602/100102702/100102802|"
         "100101101:1/100101102:1/100101103:1/100101104:2|100101201:1/100101202:1/100101203:1/100101204:2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        UpgradableShipDefinition ship = Level2Ship();
        for (int item : c.items)
            ASSERT_TRUE(ship.AddItemsInStorage(item));
        const std::string text = ship.GetUniqueGlobalId();
        EXPECT_EQ(text, c.text);

        const UpgradableShipDefinition copy(SHIP, text);
        EXPECT_EQ(copy.GetUniqueGlobalId(), text);
        EXPECT_EQ(copy.StorageWeaponItemList, ship.StorageWeaponItemList);
        EXPECT_EQ(copy.StoragePowerItemList, ship.StoragePowerItemList);
        EXPECT_EQ(copy.MaxHealth(), 300);
        EXPECT_EQ(copy.StoreType(), UpgradableShipDefinition::StoreShipType::Owned);
        // Level and condition are not part of the string, so a copy read from it has 0 for both,
        // while its price comes from the catalogue.
        EXPECT_EQ(copy.level, 0);
        EXPECT_EQ(copy.ConditionOfUse(), 0);
        EXPECT_EQ(copy.goldCost, 60000);

        // The static reader takes the ship id from the string itself and returns nothing on
        // failure; the constructor is told the id and always yields a ship.
        auto parsed = UpgradableShipDefinition::FromGlobalId(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->GetUniqueGlobalId(), text);
    }
}

// One bad piece refuses the whole string, with exactly one warning. The count 2000000000 still
// fits a 32-bit integer, so parsing it succeeds and the stack limit has to turn it down. That
// limit follows from the upgrades in the same string.
TEST_F(OwnedShipFixture, HostileOrMalformedGlobalIdsAreRefused)
{
    const std::string upgrades = "/100102102/100102202/100102302/100102402/100102502/100102602/100102702/100102802";
    const std::string ship = std::to_string(SHIP);
    const std::string cases[] = {
        "",
        "garbage",
        ship + upgrades,                                // no storage sections
        ship + upgrades + "|",                          // one section short
        ship + upgrades + "|||",                        // one too many
        ship + "/100102102/100102202||",                // upgrades missing
        ship + upgrades + "/100102802||",               // one upgrade too many
        ship + upgrades + "|100101101:2000000000|",     // a huge count would spin the reader
        ship + upgrades + "|100101101:99999999999999|", // does not even fit a number
        ship + upgrades + "|100101101:4|",              // more than a stack of 3
        ship + upgrades + "|100101101:0|",              // an entry is at least one unit
        ship + upgrades + "|100101101:-1|",
        ship + upgrades + "|100101199:1|", // not in the item catalogue
        ship + upgrades + "|100101201:1|", // a power among the weapons
        ship + upgrades + "||100101101:1", // a weapon among the powers
        ship + upgrades + "|100101101|",   // no count
        ship + upgrades + "|100101101:1:1|",
        ship + upgrades + "|:1|",
        ship + upgrades + "|100101101:1/|", // empty entry
        ship + upgrades + "| 100101101:1|",
        ship + upgrades + "|+100101101:1|",
        ship + upgrades + "|0x10:1|",
        ship + "/100102199/100102202/100102302/100102402/100102502/100102602/100102702/100102802||", // level 99
        ship + "/100102202/100102102/100102302/100102402/100102502/100102602/100102702/100102802||", // swapped
        ship + "/100102102/100102202/100102302/100102402/100102502/100102602/100102702/abc||",
        "100100999" + upgrades + "||", // not in the catalogue
        ship + upgrades + "|" + std::string(5000, '1') + ":1|",
    };
    for (const std::string& text : cases)
    {
        // Cut short because the last case holds more than 5000 characters.
        SCOPED_TRACE(text.substr(0, 120));
        Logs().Clear();
        EXPECT_FALSE(UpgradableShipDefinition::FromGlobalId(text));
        EXPECT_EQ(Logs().Count(LogLevel::Warning), 1u);

        // The reading constructor falls back to the plain ship: statistics of level 0, nothing stored.
        Logs().Clear();
        const UpgradableShipDefinition plain(SHIP, text);
        EXPECT_GE(Logs().Count(LogLevel::Warning), 1u);
        // The valid upgrades in some of these strings would give 300, so 200 shows that nothing
        // was taken over from a refused string.
        EXPECT_EQ(plain.MaxHealth(), 200);
        EXPECT_TRUE(plain.StorageWeaponItemList.empty());
        EXPECT_TRUE(plain.StoragePowerItemList.empty());
    }
}

// The limit applies to a single upgrade: level 6 in the first position refuses the string although
// the other seven stay at 5 or below. Raising MaxLevelForShip makes the same text readable without
// any other change.
TEST_F(OwnedShipFixture, UpgradesStopAtTheHighestShipLevel)
{
    const std::string top = "100100301/100102105/100102205/100102305/100102405/100102505/100102605/100102705/"
                            "100102805||";
    ASSERT_TRUE(UpgradableShipDefinition::FromGlobalId(top));
    const std::string above = "100100301/100102106/100102205/100102305/100102405/100102505/100102605/"
                              "100102705/100102805||";
    EXPECT_FALSE(UpgradableShipDefinition::FromGlobalId(above));
    Config().MaxLevelForShip = 6; // the backend's experience table decides
    EXPECT_TRUE(UpgradableShipDefinition::FromGlobalId(above));
}

TEST_F(OwnedShipFixture, ShipIdOfTheStringMustMatchTheAnnouncedOne)
{
    UpgradableShipDefinition other = Level2Ship();
    // The announced ship must be in the catalogue too, so that the mismatch is the only reason for
    // the fallback.
    AddExampleShip(100100302);
    const UpgradableShipDefinition copy(100100302, other.GetUniqueGlobalId());
    EXPECT_EQ(copy.entityID, 100100302);
    // Level 0 instead of the level 2 in the string, so the upgrades of another ship were not
    // applied.
    EXPECT_EQ(copy.speedUpgradeID, 100102300);
}

// Too many kinds is not treated as malformed: kinds are kept in the order of the text until the
// slots are full, and the rest are left out. A count above the stack size, in contrast, refuses
// the whole string.
TEST_F(OwnedShipFixture, KindsBeyondTheSlotsAreDroppedLikeTheFleetDownload)
{
    // The peer's ship has slots for two kinds only; the reader keeps what fits.
    Config().shipDefinitionList.clear();
    AddExampleShip(SHIP, 2);
    const std::string text = "100100301/100102102/100102202/100102302/100102402/100102502/100102602/100102702/"
                             "100102802|100101101:1/100101102:2/100101103:1|";
    auto ship = UpgradableShipDefinition::FromGlobalId(text);
    ASSERT_TRUE(ship);
    // Writing the ship out again gives a shorter string than the one read, so the round trip is
    // exact only for a ship that fits its slots.
    EXPECT_EQ(ship->GetUniqueGlobalId(), "100100301/100102102/100102202/100102302/100102402/100102502/100102602/"
                                         "100102702/100102802|100101101:1/100101102:2|");
}

} // namespace
