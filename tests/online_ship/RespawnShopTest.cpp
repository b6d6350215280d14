// The respawn ship shop on the hub: rent prices paid from the match gold by the master's scoring,
// free for the rest of the match once paid, and the categories that wrap around.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineUIController.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace online_tests
{
namespace
{

using game::GameConfigurationManager;
using game::OnlineUIController;
using game::ScoreManager;
using game::ShipDefinition;
using game::UpgradableShipDefinition;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

class RespawnShopTest : public OnlineFixture
{
protected:
    static OnlineUIController& Hud(const Peer& p)
    {
        return *p.Find(OnlineUIController::OBJECT_NAME)->GetComponent<OnlineUIController>();
    }
    // A rentable ship of the catalogue, on every game (each has its own catalogue).
    static void AddRentShip(const Peer& p, int id, ShipDefinition::ShipType type, int price)
    {
        engine::GameInstance::Scope scope(*p.game);
        auto ship = std::make_shared<UpgradableShipDefinition>(id, 0);
        ship->type = type;
        ship->userType = ShipDefinition::UserTypeAvailable::Player;
        ship->tierNumber = 1;
        ship->goldCost = price;
        ship->lockedInCurrentGame = true;
        GameConfigurationManager::Of(*p.game).shipRentDefinitionList.push_back(ship);
    }
    static ScoreManager::PlayerStats* Record(const Peer& on, const Peer& whose)
    {
        return on.Sm().GetPlayerStatsById(whose.Id());
    }
};

TEST_F(RespawnShopTest, TheMasterTakesTheRentFromTheMatchGoldOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    for (Peer* p : {&a, &b})
    {
        AddRentShip(*p, 900001, ShipDefinition::ShipType::Corvette, 400);
        AddRentShip(*p, 900002, ShipDefinition::ShipType::Corvette, 401);
    }
    ASSERT_NE(Record(a, b), nullptr);
    Record(a, b)->gold = 400;
    ASSERT_TRUE(RoundsUntil([&] { return Record(b, b) && Record(b, b)->gold == 400; }, 200))
        << "the scoring's broadcast gives Bart his purse";

    OnlineUIController& shop = Hud(b);
    shop.DisplayShopType("Rent");
    EXPECT_EQ(game::GameSettings::Of(*b.game).GameStatus, game::GameStatus::ShopInGame);
    EXPECT_TRUE(OnlineUIController::Shown(shop.shipsPanel));
    EXPECT_EQ(shop.category, "Medium");
    ASSERT_EQ(shop.shipList.size(), 2u);
    // A price above the purse cannot be taken; one equal to it can.
    shop.DisplayShipInformation(shop.shipList[1]);
    EXPECT_FALSE(shop.shipReady);
    shop.DisplayShipInformation(shop.shipList[0]);
    EXPECT_TRUE(shop.shipReady);
    shop.ConfirmBuyShip();
    EXPECT_EQ(GameConfigurationManager::Of(*b.game).CurrentShipInGame->EntityID(), 900001);
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    ASSERT_TRUE(RoundsUntil([&] { return Record(a, b)->gold == 0; }, 60)) << "the master took the price";

    // Paid once: the ship is free for the rest of the match, from the fleet's list.
    shop.DisplayShopType("Owned");
    ASSERT_FALSE(shop.shipList.empty());
    EXPECT_EQ(shop.displayedShip->EntityID(), 900001) << "the ship in use is shown";
    EXPECT_EQ(OnlineUIController::RentPrice(*shop.displayedShip), 0);
    shop.ConfirmBuyShip();
    Round(30);
    EXPECT_EQ(Record(a, b)->gold, 0) << "nothing more taken";
    EXPECT_EQ(GameConfigurationManager::Of(*b.game).CurrentShipInGame->EntityID(), 900001);
}

TEST_F(RespawnShopTest, CategoriesWrapAndAnOwnedWreckCannotSail)
{
    Peer& a = AddPeer("Anne");
    ASSERT_TRUE(StartMatch({&a}, FFA));
    ASSERT_TRUE(SpawnAll({&a}));
    OnlineUIController& shop = Hud(a);
    shop.DisplayShopType("Rent");
    struct Step
    {
        bool next;
        const char* category;
    };
    shop.SwitchToCategory(1);
    for (const Step& s :
         {Step{false, "Large"}, Step{true, "Small"}, Step{true, "Medium"}, Step{true, "Large"}, Step{true, "Small"}})
    {
        if (s.next)
            shop.SwitchToNextPage();
        else
            shop.SwitchToPreviousPage();
        EXPECT_EQ(shop.category, s.category);
    }

    engine::GameInstance::Scope scope(*a.game);
    auto wreck = std::make_shared<UpgradableShipDefinition>(900010, 0);
    wreck->type = ShipDefinition::ShipType::Sloop;
    wreck->tierNumber = 1;
    wreck->SetStoreType(UpgradableShipDefinition::StoreShipType::Owned);
    wreck->SetConditionOfUse(0);
    GameConfigurationManager::Of(*a.game).ownedShipDefinitionList.push_back(wreck);
    shop.DisplayShopType("Owned");
    shop.SwitchToCategory(1);
    ASSERT_EQ(shop.displayedShip, wreck);
    EXPECT_FALSE(shop.shipReady) << "a ship at condition 0 stays in port";
    shop.ConfirmBuyShip();
    EXPECT_NE(GameConfigurationManager::Of(*a.game).CurrentShipInGame, wreck);
    shop.BackFromShop();
    EXPECT_FALSE(OnlineUIController::Shown(shop.shipsPanel));
    EXPECT_TRUE(OnlineUIController::Shown(shop.spawnPanel) || a.Gm().TimeAmount > 0.0f);
}

} // namespace
} // namespace online_tests
