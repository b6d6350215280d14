// The lair against the real backend on a loopback port: the fleet read at opening, a paid repair
// and setting sail with the chosen ship.
#include "engine/ui/Button.h"
#include "tests/menu/FleetBackendFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace fleet_testing;
using LairBackend = FleetBackend;

TEST_F(LairBackend, RepairIsChargedByTheBackendAndShownAtOnce)
{
    GiveGold(100000);
    ASSERT_NE(Shop("UpdateCurrentShipConditionOfUse", {{"EntityID", std::to_string(SHIP)}, {"ConditionOfUse", "40"}})
                  .find("Success"),
              std::string::npos);
    OpenMenu();
    const int goldBefore = Record().data_GoldInLair;
    ASSERT_GE(goldBefore, 100000);

    Menu().Lair();
    ShowSloop(SHIP);
    Lair().OpenViewShipPanel();
    const std::string details = "ViewSelectedShipPanel/SelectedShipDescription_Details/";
    EXPECT_EQ(TextAt(details + "RepairButton/GoldAmount")->text, "1740");
    EXPECT_EQ(TextAt(details + "Slider_BoatState/Text")->text, "40%");

    Lair().OpenRepairPanel();
    EXPECT_TRUE(Lair().repairPanel.Get()->ActiveInHierarchy());
    Lair().ConfirmRepairShip();
    EXPECT_EQ(Lair().RequestStatus(), 1);
    ASSERT_TRUE(StepUntil([&] { return Lair().RequestStatus() == 0; }, 600));
    EXPECT_EQ(Record().data_GoldInLair, goldBefore - 1740);
    EXPECT_EQ(Config().GetOwnedShipDefinitionById(SHIP)->ConditionOfUse(), 100);
    EXPECT_TRUE(Lair().viewShipPanel.Get()->ActiveInHierarchy());
    EXPECT_EQ(TextAt(details + "Slider_BoatState/Text")->text, "100%");
    EXPECT_FALSE(Lair().repairPanel.Get()->ActiveInHierarchy());

    // The backend holds the same figures.
    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    EXPECT_NE(fleet.find(std::to_string(SHIP) + "|" + std::to_string(SHIP)), std::string::npos) << fleet;
    const std::string profile =
        calls_->Post("Varnholt", "DisplayOnlineProfil", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    EXPECT_NE(profile.find("|" + std::to_string(goldBefore - 1740) + "|"), std::string::npos) << profile;

    // A ship in perfect condition costs nothing, and no repair opens.
    Lair().OpenRepairPanel();
    EXPECT_FALSE(Lair().repairPanel.Get()->ActiveInHierarchy());
}

TEST_F(LairBackend, RepairWithoutTheGoldIsNeitherOfferedNorSent)
{
    ASSERT_NE(Shop("UpdateCurrentShipConditionOfUse", {{"EntityID", std::to_string(SHIP)}, {"ConditionOfUse", "10"}})
                  .find("Success"),
              std::string::npos);
    ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
    ASSERT_TRUE(StepUntil([&] { return Config().GetOwnedShipDefinitionById(HULL) != nullptr; }, 600));
    Record().data_GoldInLair = 2609; // one short of 90 % at 29 a percent
    Menu().Lair();
    ShowSloop(SHIP);
    Lair().OpenViewShipPanel();
    engine::GameObject* repair =
        GetScene().Find("MenuCanvas/LairPanel/ViewSelectedShipPanel/SelectedShipDescription_Details/RepairButton");
    EXPECT_FALSE(repair->GetComponent<engine::Button>()->IsInteractable());
    Lair().OpenRepairPanel();
    Lair().ConfirmRepairShip();
    EXPECT_EQ(Lair().RequestStatus(), 0);

    Record().data_GoldInLair = 2610; // exactly the price is enough
    Lair().OpenViewShipPanel();
    EXPECT_TRUE(repair->GetComponent<engine::Button>()->IsInteractable());
    Lair().OpenRepairPanel();
    EXPECT_TRUE(Lair().repairPanel.Get()->ActiveInHierarchy());
}

TEST_F(LairBackend, SettingSailTakesTheChosenShipToSeaAndTellsTheBackend)
{
    OpenMenu();
    Menu().Lair();
    // The lair reopens on the ship the backend has as current: a new captain's first ship.
    EXPECT_EQ(Lair().selectedShipDefinition->EntityID(), SHIP);
    ShowSloop(HULL);
    auto chosen = Lair().selectedShipDefinition;
    ASSERT_TRUE(chosen);
    Lair().OpenSetSailPanel();
    Lair().FreeSail();
    // Set before the scene loads, whatever the backend answers.
    EXPECT_EQ(Config().CurrentShip, chosen);
    EXPECT_EQ(Config().CurrentShipInGame, chosen);
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "FreeMode"; }, 30));
    // The request outlives the menu.
    Step(30);
    const std::string online =
        calls_->Post("Varnholt", "DisplayOnlineProfil", {{"AccountEmail", EMAIL}, {"SessionToken", token_}});
    EXPECT_NE(online.find("|" + std::to_string(HULL) + "|"), std::string::npos) << online;
}

TEST(LairGrid, RowsAreTheIconsFilledNoneEmpty)
{
    struct Case
    {
        int icons, columns, rows;
    };
    for (const Case& c : {Case{7, 3, 3}, Case{6, 3, 2}, Case{3, 3, 1}, Case{2, 3, 1}, Case{0, 3, 0}, Case{4, 0, 0}})
        EXPECT_EQ(game::LairController::GridRows(c.icons, c.columns), c.rows) << c.icons << " in " << c.columns;
}

TEST_F(LairBackend, TheGridOffersTheClassAndKeepsTheShipPicked)
{
    OpenMenu();
    Menu().Lair();
    Lair().SwitchToOwnedSloops();
    ASSERT_EQ(Lair().shipList.size(), 2u);
    const auto first = Lair().selectedShipDefinition;
    Lair().OpenChangeShipPanel();
    Step();
    engine::GameObject* content =
        Lair().changeShipPanel.Get()->FindChild("ChooseShipPanel/BoatGrid/Scroll View/Viewport/Content");
    ASSERT_EQ(content->Children().size(), 2u);
    EXPECT_EQ(content->Children()[1]->Name(), "OwnedShip1");
    // Picking the second icon, then closing without choosing, keeps the first ship.
    content->Children()[1]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(Lair().selectedShipDefinition, Lair().shipList[1]);
    Lair().CloseChangeShipPanel();
    EXPECT_EQ(Lair().selectedShipDefinition, first);
    // Picking and choosing keeps the pick.
    Lair().OpenChangeShipPanel();
    content->Children()[1]->GetComponent<engine::Button>()->onClick.Invoke();
    Lair().LoadChosenShip();
    EXPECT_EQ(Lair().selectedShipDefinition, Lair().shipList[1]);
    EXPECT_FALSE(Lair().changeShipPanel.Get()->ActiveInHierarchy());
    // Another class empties the grid: its icons are never the last class's.
    Lair().SwitchToOwnedCorvettes();
    Step();
    EXPECT_TRUE(content->Children().empty());
}

} // namespace
