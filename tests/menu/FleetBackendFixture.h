/*
 * Gives tests a logged-in game session against a loopback server, with helpers to trade in the
 * shop and find the menu's controllers. SetUp prepares the save data, configuration and scenes,
 * registers an account and fills the definition lists from the server's answers. The session token
 * from registering is shared by the game and the helpers' own shop calls. OpenMenu then loads the
 * menu and waits for fleet and profile, so the accessors for menu, lair and ship shop are usable
 * only after it.
 */
#pragma once
// The main menu of a captain registered on the real backend (a loopback port, development mode):
// the catalogue read as the login reads it, gold given through ingots, the fleet screens' helpers.
#include "account/DefinitionRows.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"
#include "menu/LairController.h"
#include "menu/MenuManager.h"
#include "menu/ShipShopController.h"
#include "scenes/GameScenes.h"
#include "tests/core/LoopbackBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace fleet_testing
{

constexpr const char* EMAIL = "grace@example.org";
constexpr int SHIP = 100100201; // every new captain's first ship (a tier-1 sloop)
constexpr int HULL = 100100100; // the always-available sloop

class FleetBackend : public testing_support::BackendLoopbackFixture
{
protected:
    // The order matters: the hooks are installed before the configuration is loaded, and the token
    // exists before anything that needs a session.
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
        // Without a token no later shop call could be made, so the set-up stops here and shows the
        // last failure.
        ASSERT_FALSE(token_.empty()) << calls_->lastFailure;
        game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token_;
        Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
        Config().appUserLoginName = EMAIL;
        // The catalogue as the login reads it.
        const std::string ships = calls_->Get("VarnholtDefinition", "DisplayShipDefinition", {{"Format", "Pipe"}});
        const std::string items = calls_->Get("VarnholtDefinition", "DisplayItemDefinition", {{"Format", "Pipe"}});
        // Emptied first, so that the list holds only what the server sent. The item list below is
        // treated the same way.
        Config().shipDefinitionList.clear();
        // A row that yields no definition is left out instead of being stored as null.
        for (const auto& row : game::definition_rows::PipeRows(ships))
            if (auto ship = game::definition_rows::ShipFromRow(row, Game().Service<engine::Localisation>()))
                Config().shipDefinitionList.push_back(ship);
        Config().consumableDefinitionList.clear();
        for (const auto& row : game::definition_rows::PipeRows(items))
            if (auto item = game::definition_rows::ConsumableFromRow(row))
                Config().consumableDefinitionList.push_back(item);
        // At least nine ships must have been read; an empty or unreadable answer ends the set-up
        // here instead of failing later in a menu.
        ASSERT_GT(Config().shipDefinitionList.size(), 8u);
    }
    void TearDown() override
    {
        // The scope outlives the base tear-down, which therefore still runs inside it.
        BackendLoopbackFixture::TearDown();
        scope_.reset();
    }

    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    // Puts the account in front of the caller's fields and the session token behind them, then
    // returns the raw answer, in which callers look for "Success". The form is taken by value, so
    // the caller's own fields stay as they were.
    std::string Shop(const std::string& action, engine::UrlFields form)
    {
        form.insert(form.begin(), {"AccountEmail", EMAIL});
        form.emplace_back("SessionToken", token_);
        return calls_->Post("VarnholtShopTransaction", action, form);
    }
    // Gold through the development server: ingots granted, then changed into gold.
    void GiveGold(int gold)
    {
        // The ingots are credited first, because the next call spends them.
        ASSERT_NE(Shop("AddIngotBuyTransaction", {{"EntityID", "4"}}).find("Success"), std::string::npos);
        // One ingot stands for 10000 gold and the division drops the rest: 50000 reports 5 ingots,
        // 9999 reports 0. Amounts should be multiples of 10000.
        ASSERT_NE(Shop("AddIngotUsedTransaction", {{"IngotUsed", std::to_string(gold / 10000)},
                                                   {"ExperienceGained", "0"},
                                                   {"GoldGained", std::to_string(gold)}})
                      .find("Success"),
                  std::string::npos);
    }
    // Experience the same way: ten thousand a spent ingot.
    void GiveExperience(int xp)
    {
        ASSERT_NE(Shop("AddIngotBuyTransaction", {{"EntityID", "4"}}).find("Success"), std::string::npos);
        ASSERT_NE(Shop("AddIngotUsedTransaction", {{"IngotUsed", std::to_string(xp / 10000)},
                                                   {"ExperienceGained", std::to_string(xp)},
                                                   {"GoldGained", "0"}})
                      .find("Success"),
                  std::string::npos);
    }
    // A failed assertion in here leaves only this method; the calling test goes on unless it
    // checks for a fatal failure itself.
    void OpenMenu()
    {
        ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
        // The backend's fleet holds the hull every captain has, which no guest fleet does.
        ASSERT_TRUE(StepUntil([&] { return Config().GetOwnedShipDefinitionById(HULL) != nullptr; }, 600))
            << "the fleet was not read";
        // Fleet and profile are waited for separately. This wait needs gold above zero in the
        // record, so an account without gold would run into the limit of 600.
        ASSERT_TRUE(StepUntil([&] { return Record().data_GoldInLair > 0; }, 600)) << "the profile was not read";
    }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
    // Reads through the lookups without a check, so the menu scene has to be loaded.
    game::MenuManager& Menu() { return *GetScene().FindWithTag("Canvas")->GetComponent<game::MenuManager>(); }
    game::LairController& Lair() { return *GetScene().FindObjectOfType<game::LairController>(true); }
    game::ShipShopController& ShipShop() { return *GetScene().FindObjectOfType<game::ShipShopController>(true); }
    // Opens the sloops and turns through them with the change-ship button to the ship.
    void ShowSloop(int id)
    {
        Lair().SwitchToOwnedSloops();
        // Limited to as many turns as the list has ships. An id that is not in it ends at the
        // assertion below instead of turning forever.
        for (std::size_t i = 0; i < Lair().shipList.size() && Lair().selectedShipDefinition->EntityID() != id; ++i)
            Lair().ChangeShip();
        ASSERT_EQ(Lair().selectedShipDefinition->EntityID(), id);
    }
    // Does not return null, so a test can read the result directly. A wrong path is reported as a
    // failure, but the test continues with a stand-by text.
    engine::Text* TextAt(const std::string& path)
    {
        engine::GameObject* o = Lair().GetObject().FindChild(path);
        EXPECT_NE(o, nullptr) << path;
        // Static, so the returned pointer stays valid after the call; all failed lookups share
        // this one object.
        static engine::Text missing;
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text : &missing;
    }

    // Open to the tests, so that they can make calls of their own in the same session.
    std::string token_;

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

} // namespace fleet_testing
