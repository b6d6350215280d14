// The lair against the real backend on a loopback port: the fleet read at opening, a paid repair
// and setting sail with the chosen ship.
#include "account/DefinitionRows.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localisation.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "input/InputManagerListener.h"
#include "menu/LairController.h"
#include "menu/MenuManager.h"
#include "scenes/GameScenes.h"
#include "tests/core/LoopbackBackend.h"

#include <gtest/gtest.h>

namespace
{

constexpr const char* EMAIL = "grace@example.org";
constexpr int SHIP = 100100201; // every new captain's first ship (a tier-1 sloop)
constexpr int HULL = 100100100; // the always-available sloop

class LairBackend : public testing_support::BackendLoopbackFixture
{
protected:
    void SetUp() override
    {
        BackendLoopbackFixture::SetUp();
        scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
        ExpectErrors("save");
        game::InputManagerListener::InstallConfigurationHooks(Game());
        game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
        saves.InitializeSaveDatas();
        saves.LoadDatas().data_TutoComplete = true;
        Config().loadConfiguration();
        game::RegisterGameScenes(Game());
        token_ = calls_->Register(*backend_, EMAIL, "GraceOMalley", "Sea-dog42");
        ASSERT_FALSE(token_.empty()) << calls_->lastFailure;
        game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token_;
        Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
        Config().appUserLoginName = EMAIL;
        // The catalogue as the login reads it.
        const std::string ships = calls_->Get("VarnholtDefinition", "DisplayShipDefinition", {{"Format", "Pipe"}});
        const std::string items = calls_->Get("VarnholtDefinition", "DisplayItemDefinition", {{"Format", "Pipe"}});
        Config().shipDefinitionList.clear();
        for (const auto& row : game::definition_rows::PipeRows(ships))
            if (auto ship = game::definition_rows::ShipFromRow(row, Game().Service<engine::Localisation>()))
                Config().shipDefinitionList.push_back(ship);
        Config().consumableDefinitionList.clear();
        for (const auto& row : game::definition_rows::PipeRows(items))
            if (auto item = game::definition_rows::ConsumableFromRow(row))
                Config().consumableDefinitionList.push_back(item);
        ASSERT_GT(Config().shipDefinitionList.size(), 8u);
    }
    void TearDown() override
    {
        BackendLoopbackFixture::TearDown();
        scope_.reset();
    }

    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    std::string Shop(const std::string& action, engine::UrlFields form)
    {
        form.insert(form.begin(), {"AccountEmail", EMAIL});
        form.emplace_back("SessionToken", token_);
        return calls_->Post("VarnholtShopTransaction", action, form);
    }
    // Gold through the development server: ingots granted, then changed into gold.
    void GiveGold(int gold)
    {
        ASSERT_NE(Shop("AddIngotBuyTransaction", {{"EntityID", "4"}}).find("Success"), std::string::npos);
        ASSERT_NE(Shop("AddIngotUsedTransaction", {{"IngotUsed", std::to_string(gold / 10000)},
                                                   {"ExperienceGained", "0"},
                                                   {"GoldGained", std::to_string(gold)}})
                      .find("Success"),
                  std::string::npos);
    }
    void OpenMenu()
    {
        ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
        // The backend's fleet holds the hull every captain has, which no guest fleet does.
        ASSERT_TRUE(StepUntil([&] { return Config().GetOwnedShipDefinitionById(HULL) != nullptr; }, 600))
            << "the fleet was not read";
        ASSERT_TRUE(StepUntil([&] { return Record().data_GoldInLair > 0; }, 600)) << "the profile was not read";
    }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
    game::MenuManager& Menu() { return *GetScene().FindWithTag("Canvas")->GetComponent<game::MenuManager>(); }
    game::LairController& Lair() { return *GetScene().FindObjectOfType<game::LairController>(true); }
    // Opens the sloops and turns through them with the change-ship button to the ship.
    void ShowSloop(int id)
    {
        Lair().SwitchToOwnedSloops();
        for (std::size_t i = 0; i < Lair().shipList.size() && Lair().selectedShipDefinition->EntityID() != id; ++i)
            Lair().ChangeShip();
        ASSERT_EQ(Lair().selectedShipDefinition->EntityID(), id);
    }
    engine::Text* TextAt(const std::string& path)
    {
        engine::GameObject* o = Lair().GetObject().FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        static engine::Text missing;
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text : &missing;
    }

    std::string token_;

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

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

} // namespace
