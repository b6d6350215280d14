// Free sailing an owned ship against the real stand-in backend: an item picked up at sea is sent
// once with "UpdateShipItems", and the fleet on the backend holds it afterwards.
#include "core/BonusAndStackController.h"
#include "core/ConsumableOnMapController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "scenes/FreeModeScene.h"
#include "solo/PlayerController.h"
#include "tests/core/LoopbackBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{

constexpr int OWNED_SHIP = 100100201;

class SoloItemUpload : public testing_support::BackendLoopbackFixture
{
protected:
    void SetUp() override
    {
        BackendLoopbackFixture::SetUp();
        scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
        ExpectErrors("save"); // a first run has no save file yet
        game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
        saves.InitializeSaveDatas();
        saves.LoadDatas().data_TutoComplete = true;
        game::GameConfigurationManager::Of(Game()).loadConfiguration();
    }
    void TearDown() override
    {
        BackendLoopbackFixture::TearDown();
        scope_.reset();
    }

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

TEST_F(SoloItemUpload, AnOwnedShipsPickUpIsSentOnceAndKept)
{
    const std::string email = "anne@example.org";
    const std::string token = calls_->Register(*backend_, email, "AnneBonny", "correct horse");
    ASSERT_FALSE(token.empty()) << calls_->lastFailure;
    game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = token;
    game::GameConfigurationManager& config = game::GameConfigurationManager::Of(Game());
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = email;
    // The fleet as the main menu reads it: the new captain's own corvette, sailed in free mode.
    auto owned = std::make_shared<game::UpgradableShipDefinition>(
        OWNED_SHIP, 0, 0, 100, 100102100, 100102200, 100102300, 100102400, 100102500, 100102600, 100102700, 100102800);
    config.ownedShipDefinitionList.push_back(owned);
    config.CurrentShip = owned;

    game::RegisterFreeModeScene(Game(), 5);
    ASSERT_TRUE(Game().Scenes().LoadNow(game::FREE_MODE_SCENE));
    Step();
    game::PlayerController& ship = *GetScene().FindWithTag("Player")->GetComponent<game::PlayerController>();
    ASSERT_EQ(ship.currentShip, owned);

    engine::GameObject& pickup = GetScene().CreateObject("Bonus_HolyHammer_1234567");
    pickup.GetTransform().SetPosition(ship.GetTransform().Position());
    pickup.AddComponent<engine::CircleCollider2D>(1.0f).SetTrigger(true);
    pickup.AddComponent<game::ConsumableOnMapController>().entityID = game::BonusAndStackController::HAMMER_ID;
    Logs().Clear();
    ASSERT_TRUE(
        StepUntil([&] { return owned->GetItemNumberById(game::BonusAndStackController::HAMMER_ID) == 1; }, 120));
    // The answer comes back over loopback within a few frames.
    ASSERT_TRUE(StepUntil([&] { return Logs().Contains("statusRequest  : True"); }, 600))
        << "the upload was not confirmed";
    Step(30);
    int uploads = 0;
    for (const engine::LogEntry& line : Logs().Entries())
        // The request line; the answer's line carries its status too.
        if (line.text.find("UpdateShipItems") != std::string::npos && line.text.find("Status") == std::string::npos)
            ++uploads;
    EXPECT_EQ(uploads, 1);

    const std::string fleet =
        calls_->Post("Varnholt", "DisplayOwnedShip", {{"AccountEmail", email}, {"SessionToken", token}});
    EXPECT_NE(fleet.find(std::to_string(game::BonusAndStackController::HAMMER_ID) + ":1"), std::string::npos) << fleet;
}

} // namespace
