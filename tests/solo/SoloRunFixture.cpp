/*
 * Starts a headless game with the three solo scenes registered, a fake HTTP transport in place of
 * the network and a save whose tutorial is complete, then gives tests short ways to reach the
 * ship, the HUD and the record. SetUp prepares all of this but loads no scene, so a test calls
 * Load before using Hud, Ship or Health, which look their objects up by tag in the current scene.
 */
#include "tests/solo/SoloRunFixture.h"

#include "core/DataBaseHttpCallController.h"
#include "core/HealthController.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "scenes/FreeModeScene.h"
#include "scenes/GoldenRunScene.h"
#include "scenes/LegendaryChallengeScene.h"
#include "solo/GoldTracker.h"
#include "solo/names/SoloSceneNames.h"

namespace solo_testing
{

void SoloRunFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    http_ = std::make_shared<engine::FakeHttpTransport>();
    // The client on the fake transport is installed before the configuration loads.
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), http_));
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = BACKEND;
    game::RegisterGoldenRunScene(Game(), GOLDEN_RUN_INDEX);
    game::RegisterLegendaryChallengeScene(Game(), LEGENDARY_CHALLENGE_INDEX);
    game::RegisterFreeModeScene(Game(), FREE_MODE_INDEX);
    // The flag is read here, so a test that wants the empty main menu has to set it before SetUp
    // runs.
    if (withMainMenu)
        Game().Scenes().Register(game::CanvasController::MAIN_MENU_SCENE, 2, [](engine::Scene&) {});

    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true; // the lessons would hold the sea still
    saves.SetVhSaveData(saves.VhSaveData());
    Config().loadConfiguration();
}

void SoloRunFixture::TearDown()
{
    // The base class tears down while the instance scope is still held; the scope goes last.
    HeadlessFixture::TearDown();
    scope_.reset();
}

void SoloRunFixture::Load(std::string_view scene)
{
    // A failed assertion leaves only this function, not the test that called it.
    ASSERT_TRUE(Game().Scenes().LoadNow(scene));
    Step();
}

void SoloRunFixture::Confirm(int times)
{
    for (int i = 0; i < times; ++i)
        Answer(engine::FakeHttpAnswer::Ok(CONFIRMED));
}

game::CanvasController& SoloRunFixture::Hud()
{
    return *GetScene().FindWithTag("Canvas")->GetComponent<game::CanvasController>();
}

game::PlayerController& SoloRunFixture::Ship()
{
    return *GetScene().FindWithTag("Player")->GetComponent<game::PlayerController>();
}

game::HealthController& SoloRunFixture::Health()
{
    return *GetScene().FindWithTag("Player")->GetComponent<game::HealthController>();
}

game::GoldTracker* SoloRunFixture::Tracker()
{
    return game::GoldTracker::instance();
}

game::SaveData& SoloRunFixture::Record()
{
    return game::SaveDataManager::Of(Game()).LoadDatas();
}

bool SoloRunFixture::SailTo(engine::Vec2 at, float radius, int maxFrames)
{
    GetScene().Find(game::named::solo_scene::MOUSE_TARGET)->GetTransform().SetPosition(at);
    (void)StepUntil(
        [&]
        {
            // What a click on that point does, renewed each frame as the ship closes in.
            const engine::Vec2 to = at - Ship().GetTransform().Position();
            // A time scale of zero ends the wait early, since a stopped ship would never arrive.
            if (to.Length() < radius || Game().GetTime().TimeScale() == 0.0f)
                return true; // arrived, or a panel stopped the sea
            Ship().direction = to.Normalized();
            return false;
        },
        maxFrames);
    // Measured again because the wait also ends on a pause or a timeout: a ship stopped 5 away
    // with a radius of 2 gives false.
    return (Ship().GetTransform().Position() - at).Length() < radius;
}

void SoloRunFixture::SettleRequests(int maxFrames)
{
    // The result of the wait is dropped, so running out of frames does not fail the test here.
    StepUntil([&] { return http_->ActiveCount() == 0; }, maxFrames);
}

} // namespace solo_testing
