/*
 * Checks the game's configuration lists (ships, owned ships, rents, consumables, friends and mail)
 * and the experience curve against hand-worked figures. The fixture's helpers push shared records
 * straight into the lists held by Config(), and the queries under test then read those same lists
 * back. Results are mostly reduced to id vectors, so the order of the helper calls is part of what
 * is checked. The ship catalogue changes under some reads: a by-id lookup on an empty list fills
 * it with fallback ships, so a test must add its own ships before such a lookup. The experience
 * tests use plain TEST with static functions and need no configuration.
 */
#include "CoreFixture.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/services/Localisation.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using game::ConsumableDefinition;
using game::GameConfigurationManager;
using game::ShipDefinition;
using ShipType = ShipDefinition::ShipType;
using UserType = ShipDefinition::UserTypeAvailable;

// Reduces a mail query to its message ids in list order, so one comparison checks both the
// selection and the order. Mail records are keyed by messageID rather than entityID, hence a
// helper apart from the fixture's Ids.
std::vector<int> MailIds(const GameConfigurationManager::MailList& list)
{
    std::vector<int> ids;
    for (const auto& mail : list)
        ids.push_back(mail->messageID);
    return ids;
}

// Each builder appends to one configuration list and hands back the same shared pointer, so a test
// can go on changing the record after it is listed. Nothing checks for repeated ids, and entries
// stay in call order, which the expected vectors rely on.
class CatalogueFixture : public core_tests::CoreFixture
{
protected:
    // Adding a single ship here is enough to keep the catalogue from being empty, and so to stop
    // the fallback fill. The locked argument sets the save-data flag only; the current-game flag
    // keeps its default of true.
    std::shared_ptr<ShipDefinition> Ship(int id, ShipType type, UserType user, bool locked)
    {
        auto ship = std::make_shared<ShipDefinition>(id);
        ship->type = type;
        ship->userType = user;
        ship->lockedInSaveData = locked;
        Config().shipDefinitionList.push_back(ship);
        return ship;
    }
    // Sets only the id and type. The user type and lock flags keep their defaults, so a query that
    // returns these ships does so without the test having marked them for the player or unlocked
    // them.
    std::shared_ptr<game::UpgradableShipDefinition> Owned(int id, ShipType type)
    {
        auto ship = std::make_shared<game::UpgradableShipDefinition>();
        ship->entityID = id;
        ship->type = type;
        Config().ownedShipDefinitionList.push_back(ship);
        return ship;
    }
    // Unlike Ship, the locked argument here goes to lockedInCurrentGame, because a rent is paid
    // for per match and not kept in the save.
    std::shared_ptr<game::UpgradableShipDefinition> Rent(int id, ShipType type, UserType user, bool locked)
    {
        auto ship = std::make_shared<game::UpgradableShipDefinition>();
        ship->entityID = id;
        ship->type = type;
        ship->userType = user;
        ship->lockedInCurrentGame = locked;
        Config().shipRentDefinitionList.push_back(ship);
        return ship;
    }
    // Works for any list whose entries are pointers to something with an entityID. Order and
    // duplicates are kept, so a query that returned an entry twice would fail the comparison.
    template <class List> static std::vector<int> Ids(const List& list)
    {
        std::vector<int> ids;
        for (const auto& entry : list)
            ids.push_back(entry->entityID);
        return ids;
    }
};

// ---------------------------------------------------------------- definition records

TEST_F(CatalogueFixture, FreshRecordsAreLockedAndZero)
{
    const ShipDefinition ship(100100201);
    EXPECT_TRUE(ship.lockedInSaveData);
    EXPECT_TRUE(ship.lockedInCurrentGame);
    EXPECT_EQ(ship.ShootingDelay(), 0.0f);
    EXPECT_EQ(ship.MaxHealth(), 0);
    const ConsumableDefinition item(100101203);
    EXPECT_TRUE(item.lockedInSaveData);
    EXPECT_TRUE(item.lockedInCurrentGame);
    // Power is the default type, and also the answer given elsewhere for unknown names and ids, so
    // reading Power does not prove that a type was ever set.
    EXPECT_EQ(item.type, ConsumableDefinition::ConsumableType::Power);
}

TEST_F(CatalogueFixture, ShootingDelayInSecondsUnlessDisplayReading)
{
    ShipDefinition ship(1);
    ship.SetShootingDelay(150.0f);
    // The stored figure is scaled on reading: 150 gives 0.135 and 100 gives 0.09, which is 0.0009
    // seconds per unit.
    EXPECT_FLOAT_EQ(ship.ShootingDelay(), 0.135f);
    ship.SetShootingDelay(100.0f);
    EXPECT_FLOAT_EQ(ship.ShootingDelay(), 0.09f);
    // The switch is flipped after the delay was set, which shows the getter consults the
    // configuration on each read and the record keeps the raw figure. The same stored 100 now
    // comes back unscaled.
    Config().shipDefinitionDisplayReading = true;
    EXPECT_EQ(ship.ShootingDelay(), 100.0f);
}

TEST_F(CatalogueFixture, ShipTableUnits)
{
    // The result is a whole number and the fraction is lost: 90 gives 135, a factor of 1.5, so 7
    // would be 10.5 and comes back as 10.
    EXPECT_EQ(ShipDefinition::TurningRadiusFromTable(7), 10);
    EXPECT_EQ(ShipDefinition::TurningRadiusFromTable(90), 135);
    EXPECT_FLOAT_EQ(ShipDefinition::SpeedFromTable(100.0f), 3.5f);
    EXPECT_FLOAT_EQ(ShipDefinition::MassFromTable(150.0f), 3.0f);
    EXPECT_FLOAT_EQ(*ShipDefinition::SecondsFromTable(100.0f), 3.0f);
    // A zero in the table means no value at all, not zero seconds, so callers must test the
    // optional before they dereference it.
    EXPECT_FALSE(ShipDefinition::SecondsFromTable(0.0f).has_value());
    EXPECT_EQ(ShipDefinition::RepairCapacityFromTable(99), 19);
    EXPECT_EQ(ShipDefinition::ShipTypeFromName("Galleon"), ShipType::Galleon);
    // Ship type names are case-sensitive, and a mismatch gives an empty optional instead of a
    // default type.
    EXPECT_FALSE(ShipDefinition::ShipTypeFromName("galleon").has_value());
    EXPECT_EQ(ShipDefinition::UserTypeFromName("All"), UserType::All);
    EXPECT_EQ(ShipDefinition::CannonTypeFromName("Waves"), ShipDefinition::ShipCannonType::Waves);
}

TEST_F(CatalogueFixture, PhysicDefineSetsStartingFiguresButThePropertyDoesNot)
{
    ShipDefinition ship(1);
    // The first four figures are distinct so that a swapped argument shows up: 80 lands in health,
    // 90 in maxHealthEver and 100 in shield.
    ship.ShipPhysicDefine(80, 90, 100, 110, 75.0f, 4.9f, 135);
    EXPECT_EQ(ship.health, 80);
    EXPECT_EQ(ship.shield, 100);
    EXPECT_EQ(ship.maxHealthEver, 90);
    ship.SetMaxHealth(300);
    EXPECT_EQ(ship.MaxHealth(), 300);
    // Raising the maximum to 300 leaves the current health at 80; code that wants a full ship has
    // to set both.
    EXPECT_EQ(ship.health, 80);
}

TEST_F(CatalogueFixture, ItemTableTypeIsExact)
{
    using Type = ConsumableDefinition::ConsumableType;
    EXPECT_EQ(ConsumableDefinition::TypeFromItemTable("BulletWeapon"), Type::BulletWeapon);
    // Item types have no empty result: wrong case, like the empty name below, falls back to Power.
    // A misspelt table entry therefore passes silently as a Power item.
    EXPECT_EQ(ConsumableDefinition::TypeFromItemTable("bulletweapon"), Type::Power);
    EXPECT_EQ(ConsumableDefinition::TypeFromItemTable("Power"), Type::Power);
    EXPECT_EQ(ConsumableDefinition::TypeFromItemTable(""), Type::Power);
}

TEST_F(CatalogueFixture, NamesFollowTheLanguageAndOverwriteTheStoredText)
{
    ShipDefinition ship(1);
    ship.entityKeyword = "BoatTest";
    // This text is there to be lost. With a keyword set, reading EntityName() looks the name up in
    // the current language and writes it back over the field.
    ship.entityName = "set by a builder";
    EXPECT_EQ(ship.EntityName(), "Test ship");
    // Switching language after the first read shows that the name is looked up again each time and
    // not cached. ASSERT stops here if the language fails to load, since the French checks would
    // then mean nothing.
    ASSERT_TRUE(Game().Service<engine::Localisation>().SetLanguage("fr"));
    EXPECT_EQ(ship.EntityName(), "Navire d'essai");
    EXPECT_EQ(ship.entityName, "Navire d'essai");
    EXPECT_EQ(ship.EntityDescription(), "Fait pour les tests");

    ShipDefinition nameless(2); // no keyword: the bare ".Name" key
    EXPECT_EQ(nameless.EntityName(), "(no name)");
    EXPECT_EQ(nameless.EntityDescription(), "(no description)");
}

TEST_F(CatalogueFixture, HighestIdSortsFirst)
{
    const ShipDefinition a(100100201), b(100100103);
    // The sign is the reverse of the usual numeric order: the larger id compares as -1 and so
    // comes first.
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(b.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(a), 0);
    std::vector<std::shared_ptr<ShipDefinition>> list = {std::make_shared<ShipDefinition>(100100103),
                                                         std::make_shared<ShipDefinition>(100100406),
                                                         std::make_shared<ShipDefinition>(100100201)};
    // A negative result is turned into "goes before". Equal ids give 0, hence false both ways,
    // which std::sort needs for a valid ordering.
    std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x->CompareTo(*y) < 0; });
    EXPECT_EQ(Ids(list), (std::vector<int>{100100406, 100100201, 100100103}));
}

// ---------------------------------------------------------------- fallback catalogue

TEST_F(CatalogueFixture, EmptyCatalogueIsFilledOnceWithTheEightFallbackShips)
{
    // This lookup does the filling: the catalogue starts empty, gets the fallback ships, and is
    // then searched, so even the first call finds its ship.
    auto ship = Config().GetBddShipDefinitionById(100100201);
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->CannonNumber(), 6);
    // The ids appear in the order they were filled in, not sorted: 100100201 stands before
    // 100100103.
    EXPECT_EQ(Ids(Config().shipDefinitionList), (std::vector<int>{100100201, 100100103, 100100402, 100100403, 100100404,
                                                                  100100405, 100100406, 100100501}));
    EXPECT_EQ(Config().GetBddShipDefinitionById(100100103)->CannonNumber(), 4);
    EXPECT_EQ(Config().GetBddShipDefinitionById(100100201)->EntityID(), 100100201);
    // Further lookups have run by now, and the size is still eight because the fill happens only
    // while the list is empty.
    EXPECT_EQ(Config().shipDefinitionList.size(), 8u);

    // The table's own figures: speed 69 on 100100501, both starting figures from the hull.
    auto fast = Config().GetBddShipDefinitionById(100100501);
    EXPECT_FLOAT_EQ(fast->Speed(), 69.0f);
    EXPECT_EQ(fast->health, 500);
    EXPECT_EQ(fast->userType, UserType::NPC);
    EXPECT_EQ(ship->goldCost, 60000);
    EXPECT_EQ(ship->cannonType, ShipDefinition::ShipCannonType::AutoFire);
    // Stored names are right; read through the keyword-less property they become ".Name".
    EXPECT_EQ(ship->entityName, "Corvette");
    // This has to follow the check of the stored field. The property writes its result back, so
    // reading it first would replace "Corvette".
    EXPECT_EQ(ship->EntityName(), "(no name)");
}

TEST_F(CatalogueFixture, UnknownIdGivesNoneEvenRightAfterTheFill)
{
    // The miss still triggers the fill, as the size check after it shows. The second miss finds a
    // filled list and must not add the eight ships again.
    EXPECT_FALSE(Config().GetBddShipDefinitionById(123456789));
    EXPECT_EQ(Config().shipDefinitionList.size(), 8u);
    EXPECT_FALSE(Config().GetBddShipDefinitionById(123456789));
    EXPECT_EQ(Config().shipDefinitionList.size(), 8u);
}

TEST_F(CatalogueFixture, FilledCatalogueGetsNoFallbackAndPresenceCheckNeverFills)
{
    // The presence check answers from the list as it stands. On an empty catalogue it says no for
    // an id that the by-id lookup would have supplied from the fallback ships.
    EXPECT_FALSE(Config().IsShipDefinitionById(100100201));
    EXPECT_TRUE(Config().shipDefinitionList.empty());
    AddExampleShip(100100301);
    // A single unrelated ship is enough to switch the fallback off, so an id from the fallback set
    // is now simply missing.
    EXPECT_FALSE(Config().GetBddShipDefinitionById(100100201));
    EXPECT_EQ(Config().shipDefinitionList.size(), 1u);
}

// ---------------------------------------------------------------- filters

TEST_F(CatalogueFixture, AllIsAWildcardForTheCatalogueButNotForRents)
{
    Ship(1, ShipType::Sloop, UserType::Player, true);
    Ship(2, ShipType::Sloop, UserType::NPC, true);
    Ship(3, ShipType::Sloop, UserType::All, true);
    Ship(4, ShipType::Corvette, UserType::Player, true);
    // Ship 3 is marked All and so turns up in both the player's and the NPC's results, while 1 and
    // 2 appear in one each.
    EXPECT_EQ(Ids(Config().RetrieveSloopShipDefinitionForPlayer()), (std::vector<int>{1, 3}));
    EXPECT_EQ(Ids(Config().RetrieveSloopShipDefinitionForNPC()), (std::vector<int>{2, 3}));
    EXPECT_EQ(Ids(Config().RetrieveSloopShipDefinition()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(Config().RetrieveCorvetteShipDefinition()), (std::vector<int>{4}));
    EXPECT_TRUE(Config().RetrieveGalleonShipDefinition().empty());

    Rent(11, ShipType::Sloop, UserType::Player, true);
    Rent(12, ShipType::Sloop, UserType::All, true);
    Rent(13, ShipType::Sloop, UserType::Player, false);
    // Rents compare the user type exactly, so 12, marked All, is left out of the player's list.
    // The lock state plays no part here, which is why both 11 and 13 are returned.
    EXPECT_EQ(Ids(Config().RetrieveSloopRentShipDefinition()), (std::vector<int>{11, 13}));
    // The in-game variant keeps only rents still locked in this match, that is, those not yet paid
    // for; 13 is unlocked and drops out.
    EXPECT_EQ(Ids(Config().RetrieveSloopRentIngameShipDefinition()), (std::vector<int>{11}));
    EXPECT_EQ(Ids(Config().RetrieveRentShipDefinitionByType(ShipType::Sloop, UserType::All)), (std::vector<int>{12}));
}

TEST_F(CatalogueFixture, LockedMeansStillToBuyAndUnlockedMeansOwned)
{
    Ship(1, ShipType::Galleon, UserType::Player, true);  // to buy
    Ship(2, ShipType::Galleon, UserType::Player, false); // owned
    Ship(3, ShipType::Galleon, UserType::Player, true);  // locked but owned: in neither
    Ship(4, ShipType::Galleon, UserType::Player, false); // unlocked but not owned: in neither
    Ship(5, ShipType::Galleon, UserType::NPC, true);
    Owned(2, ShipType::Galleon);
    Owned(3, ShipType::Galleon);
    EXPECT_EQ(Ids(Config().RetrieveLockedGalleonShipDefinitionForPlayer()), (std::vector<int>{1}));
    EXPECT_EQ(Ids(Config().RetrieveUnLockedGalleonShipDefinitionForPlayer()), (std::vector<int>{2}));
    // This broader query looks only at user type and the lock flag, not at ownership, so ship 3
    // appears here although the to-buy list above leaves it out.
    EXPECT_EQ(Ids(Config().RetrieveShipDefinitionByUserTypeAndLockedStatus(UserType::Player, true)),
              (std::vector<int>{1, 3}));
}

TEST_F(CatalogueFixture, FleetQueriesShareTheirEntries)
{
    auto sloop = Owned(1, ShipType::Sloop);
    Owned(2, ShipType::Corvette);
    Owned(3, ShipType::Sloop);
    // The reference matters: plain auto would copy the list, and the push below would then never
    // reach the configuration. Callers who change this result change the player's real fleet.
    auto& fleet = Config().RetrieveUnLockedShipDefinitionForPlayer();
    EXPECT_EQ(&fleet, &Config().ownedShipDefinitionList);
    auto bought = std::make_shared<game::UpgradableShipDefinition>();
    bought->type = ShipType::Galleon;
    fleet.push_back(bought);
    EXPECT_EQ(Config().ownedShipDefinitionList.size(), 4u);

    // The per-type query builds a separate list, but its entries are the shared records
    // themselves, so editing a ship through it edits the fleet.
    const auto sloops = Config().RetrieveOwnedSloopShipDefinition();
    EXPECT_EQ(Ids(sloops), (std::vector<int>{1, 3}));
    EXPECT_EQ(sloops.front(), sloop); // the same object, not a copy
    EXPECT_EQ(Config().GetOwnedShipDefinitionById(3), Config().ownedShipDefinitionList[2]);
    EXPECT_FALSE(Config().GetOwnedShipDefinitionById(9));
}

TEST_F(CatalogueFixture, InGameShipsAreTheFleetThenTheRentsPaidForThisMatch)
{
    Owned(1, ShipType::Corvette);
    Owned(2, ShipType::Sloop);
    Rent(11, ShipType::Corvette, UserType::Player, false); // paid
    Rent(12, ShipType::Corvette, UserType::Player, true);  // not yet paid
    Rent(13, ShipType::Corvette, UserType::All, false);
    // Owned ships come first, then rents unlocked for this match. 12 is still locked, and 13 fails
    // the exact user-type match even though it is paid.
    EXPECT_EQ(Ids(Config().RetrieveCorvetteInGameShipDefinition()), (std::vector<int>{1, 11}));
    EXPECT_EQ(Ids(Config().RetrieveSloopInGameShipDefinition()), (std::vector<int>{2}));
    EXPECT_TRUE(Config().RetrieveGalleonInGameShipDefinition().empty());
}

TEST_F(CatalogueFixture, NewMatchLocksEveryCatalogueShip)
{
    // Records start out locked for the current game, so the flag is cleared first; otherwise the
    // loop would pass even if the reset did nothing.
    Ship(1, ShipType::Sloop, UserType::Player, false)->lockedInCurrentGame = false;
    Ship(2, ShipType::Corvette, UserType::NPC, false)->lockedInCurrentGame = false;
    Config().ReinitShipForNewGame();
    for (const auto& ship : Config().shipDefinitionList)
        EXPECT_TRUE(ship->lockedInCurrentGame);
}

TEST_F(CatalogueFixture, ConsumableQueries)
{
    FillConsumables();
    Config().consumableDefinitionList[0]->lockedInSaveData = false; // 100101101
    EXPECT_EQ(Config().RetrieveWeaponConsumableDefinition().size(), 6u);
    // Unlocking the first record moves it alone into the unlocked weapons, while the power queries
    // below are unaffected: all six stay locked.
    EXPECT_EQ(Ids(Config().RetrieveUnLockedWeaponConsumableDefinition()), (std::vector<int>{100101101}));
    EXPECT_EQ(Config().RetrieveLockedPowerConsumableDefinition().size(), 6u);
    EXPECT_TRUE(Config().RetrieveUnLockedPowerConsumableDefinition().empty());
    EXPECT_TRUE(Config().IsConsumableDefinitionById(100101206));
    EXPECT_EQ(Config().GetConsumableById(100101206)->entityID, 100101206);
    EXPECT_FALSE(Config().GetConsumableById(100101300));

    using Type = ConsumableDefinition::ConsumableType;
    EXPECT_EQ(Config().GetConsumableTypeById(100101104), Type::BulletWeapon);
    // An unknown id yields Power, the same as a real power item. Use IsConsumableDefinitionById or
    // GetConsumableById where the difference matters.
    EXPECT_EQ(Config().GetConsumableTypeById(999), Type::Power);
    // A repeated id answers with its last record.
    auto again = std::make_shared<ConsumableDefinition>(100101104);
    again->type = Type::Power;
    Config().consumableDefinitionList.push_back(again);
    EXPECT_EQ(Config().GetConsumableTypeById(100101104), Type::Power);
    // The record lookup stops at the first match while the type lookup keeps the last, so with a
    // repeated id the two disagree: BulletWeapon here, Power above.
    EXPECT_EQ(Config().GetConsumableById(100101104)->type, Type::BulletWeapon);
}

TEST_F(CatalogueFixture, FriendLookUps)
{
    using Friend = GameConfigurationManager::Friend;
    Config().friendList.push_back(
        std::make_shared<Friend>(7, 1, "CaptainHook", 100100201, 3, 9000, 2, 100, "0", 50, 4, 2, 2, 10, true, "today"));
    Config().friendList.push_back(
        std::make_shared<Friend>(8, 2, "Anne", 100100201, 1, 0, 0, 0, "", 0, 0, 0, 0, 0, false, ""));
    // Names match without regard to case, but the whole name must match: "ANNE" finds Anne and
    // "Ann" finds no one.
    EXPECT_EQ(Config().RetrieveFriendByPlayerName("captainhook")->playerAccountID, 7);
    EXPECT_EQ(Config().RetrieveFriendByPlayerName("ANNE")->playerAccountID, 8);
    EXPECT_FALSE(Config().RetrieveFriendByPlayerName("Ann"));
    EXPECT_EQ(Config().RetrieveFriendByPlayerId(8)->playerName, "Anne");
    EXPECT_FALSE(Config().RetrieveFriendByPlayerId(9));
    // ASSERT rather than EXPECT, because the next line indexes the result and an empty list would
    // make that undefined.
    ASSERT_EQ(Config().RetrieveOnlineFriendBy().size(), 1u);
    EXPECT_EQ(Config().RetrieveOnlineFriendBy()[0]->playerName, "CaptainHook");
    EXPECT_EQ(Config().RetrieveFriendByOnlineStatus(false)[0]->playerName, "Anne");
}

TEST_F(CatalogueFixture, MailQueriesByTypeAndReadState)
{
    using Mail = game::PlayerMailInGame;
    using Type = Mail::PlayerMailType;
    const struct
    {
        int id;
        Type type;
        // System mail is given in both read states and out of sequence, so the filters must select
        // by type and state and still keep list order: 1, 3, 6.
        bool read;
    } mails[] = {{1, Type::System, false},        {2, Type::FriendRequest, true}, {3, Type::System, true},
                 {4, Type::FriendMessage, false}, {5, Type::Gift, false},         {6, Type::System, false}};
    for (const auto& m : mails)
        Config().playerMailInGameList.push_back(
            std::make_shared<Mail>(m.id, "subject", "body", 0, 10, 20, m.type, 0, m.read));
    EXPECT_EQ(MailIds(Config().RetrieveSystemPlayerMail()), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(MailIds(Config().RetrieveUnReadSystemPlayerMail()), (std::vector<int>{1, 6}));
    EXPECT_EQ(MailIds(Config().RetrieveReadSystemPlayerMail()), (std::vector<int>{3}));
    EXPECT_EQ(MailIds(Config().RetrieveFriendRequestPlayerMail()), (std::vector<int>{2}));
    EXPECT_EQ(MailIds(Config().RetrieveReadFriendRequestPlayerMail()), (std::vector<int>{2}));
    EXPECT_TRUE(Config().RetrieveUnReadFriendRequestPlayerMail().empty());
    EXPECT_EQ(MailIds(Config().RetrieveUnReadFriendMessagePlayerMail()), (std::vector<int>{4}));
    EXPECT_TRUE(Config().RetrieveReadFriendMessagePlayerMail().empty());
    // Mail 4 sits at index 3. Comparing the pointers shows that the query hands out the stored
    // mail and not a copy.
    EXPECT_EQ(Config().RetrieveFriendMessagePlayerMail().front(), Config().playerMailInGameList[3]);

    EXPECT_EQ(Mail::GetTypeColor(Type::System), engine::Color::White());
    EXPECT_EQ(Mail::GetTypeColor(Type::NewShipInLair), (engine::Color{0.0f, 0.8f, 1.0f, 1.0f}));
    // A value outside the named types falls back to white, the same colour as system mail.
    EXPECT_EQ(Mail::GetTypeColor(static_cast<Type>(42)), engine::Color::White());
}

// ---------------------------------------------------------------- experience

TEST(ExperienceCurve, DeltasAndTotals)
{
    struct Case
    {
        int level;
        int delta;
        int total;
    };
    // Each total is the running sum of the deltas from level 2 up, for example 4500 + 7000 =
    // 11500. The deltas listed fit 500 * (level * level + 5): level 5 gives 500 * 30 = 15000.
    const Case cases[] = {{2, 4500, 4500},   {3, 7000, 11500},  {4, 10500, 22000},
                          {5, 15000, 37000}, {6, 20500, 57500}, {50, 1252500, 21584500}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(c.level), c.delta);
        EXPECT_EQ(GameConfigurationManager::GetGlobalExperienceRequiredForReachLevel(c.level), c.total);
    }
    // Level 1 is the starting point and costs nothing; lower and negative levels also give 0.
    EXPECT_EQ(GameConfigurationManager::GetGlobalExperienceRequiredForReachLevel(1), 0);
    EXPECT_EQ(GameConfigurationManager::GetGlobalExperienceRequiredForReachLevel(-5), 0);
}

TEST(ExperienceCurve, LevelEdges)
{
    struct Case
    {
        int experience;
        int maxLvl;
        int level;
        int inside;
    };
    // Rows sit on both sides of a threshold: 11499 is still level 2 with 11499 - 4500 = 6999
    // inside it, and 11500 is level 3 with 0. The maximum level caps the rest, even at the largest
    // int. A negative total stays at level 1 and its progress stays negative.
    const Case cases[] = {
        {0, 50, 1, 0},         {4499, 50, 1, 4499},     {4500, 50, 2, 0},  {11499, 50, 2, 6999},
        {11500, 50, 3, 0},     {11500, 3, 3, 0},        {999999, 3, 3, 0}, {21584499, 50, 49, 1252499},
        {21584500, 50, 50, 0}, {2147483647, 50, 50, 0}, {5000, 1, 1, 0},   {-10, 50, 1, -10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.experience) + " max " + std::to_string(c.maxLvl));
        EXPECT_EQ(GameConfigurationManager::GetLevelCurrentExperience(c.experience, c.maxLvl), c.inside);
        game::SaveData record;
        record.data_GlobalExperience = c.experience;
        // 777 is a marker that no row expects as progress, so it shows whether the function wrote
        // the field or left it alone.
        record.data_ExperienceOnCurrentLevel = 777;
        game::SaveData& back = GameConfigurationManager::GetPlayerLevelByGlobalExperience(record, c.maxLvl);
        // The record is updated in place and the same one returned, so the result lives only as
        // long as the caller's record.
        EXPECT_EQ(&back, &record);
        EXPECT_EQ(record.data_PlayerLvl, c.level);
        // At the top level the progress figure is left as it was.
        const bool stoppedBelowMax = c.maxLvl >= 2 && c.level < c.maxLvl;
        // The two functions differ at the top level: GetLevelCurrentExperience reports 0 there,
        // while the record keeps its old figure. For 11500 with a maximum of 3, the level becomes
        // 3 and 777 remains.
        EXPECT_EQ(record.data_ExperienceOnCurrentLevel, stoppedBelowMax ? c.inside : 777);
    }
}

} // namespace
