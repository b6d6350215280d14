/*
 * Sets up the game's real solo run scenes on a headless game, with a fake backend that answers,
 * and gives tests a way to hold the ship at a spot. SetUp puts the HTTP service and its answers in
 * place before any scene can load, then registers the scenes and readies the saves and
 * configuration. Load builds a scene and runs one frame; the ship and tracker accessors are of use
 * only after that.
 */
#include "tests/world/WorldRunFixture.h"

#include "core/ConsumableDefinition.h"
#include "core/DataBaseHttpCallController.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/physics/Rigidbody2D.h"
#include "scenes/FreeModeScene.h"
#include "scenes/GoldenRunScene.h"
#include "scenes/LegendaryChallengeScene.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"

namespace world_testing
{
namespace
{
constexpr const char* BACKEND = "http://backend.test/";
} // namespace

void WorldRunFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    http_ = std::make_shared<engine::FakeHttpTransport>();
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), http_));
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = BACKEND;
    // Queued ahead of any load, so the requests a run sends find a success reply waiting.
    for (int i = 0; i < 8; ++i)
        http_->Queue(BACKEND, engine::FakeHttpAnswer::Ok("<Status>Success</Status>"));
    game::RegisterGoldenRunScene(Game(), 3);
    game::RegisterLegendaryChallengeScene(Game(), 4);
    game::RegisterFreeModeScene(Game(), 5);
    // An empty menu scene, so that leaving a run has somewhere to go.
    Game().Scenes().Register(game::CanvasController::MAIN_MENU_SCENE, 2, [](engine::Scene&) {});
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true;
    saves.SetVhSaveData(saves.VhSaveData());
    Config().loadConfiguration();
    // Added after the configuration has loaded, on top of whatever the list then holds.
    for (int id : {100101101, 100101102, 100101103, 100101104, 100101105, 100101106, 100101201, 100101202, 100101203,
                   100101204, 100101205, 100101206})
        Config().consumableDefinitionList.push_back(std::make_shared<game::ConsumableDefinition>(id));
}

void WorldRunFixture::TearDown()
{
    HeadlessFixture::TearDown();
    // Goes after the base teardown, so the scope lasts as long as the game does.
    scope_.reset();
}

void WorldRunFixture::Load(std::string_view scene)
{
    ASSERT_TRUE(Game().Scenes().LoadNow(scene));
    Step();
}

engine::GameObject& WorldRunFixture::ShipObject()
{
    return *GetScene().FindWithTag("Player");
}

game::PlayerController& WorldRunFixture::Ship()
{
    return *ShipObject().GetComponent<game::PlayerController>();
}

game::HealthController& WorldRunFixture::ShipHealth()
{
    return *ShipObject().GetComponent<game::HealthController>();
}

// Reached through the tracker's static instance and not by a scene search, so a scene that has one
// must be loaded first.
game::GoldTracker& WorldRunFixture::Tracker()
{
    return *game::GoldTracker::instance();
}

// Moves the physics body and not just the transform, so the next step simulates from the new spot.
void WorldRunFixture::MoveShip(engine::Vec2 at)
{
    auto* body = ShipObject().GetComponent<engine::Rigidbody2D>();
    body->SetPosition(at);
    // A crawl rather than a stop: a body at rest falls asleep and feels no trigger where it is put.
    body->SetVelocity({0.0f, 0.001f});
    Ship().direction = {};
    Ship().speed = 0.0f; // no drift off the spot in the next step
}

void WorldRunFixture::HoldShip(engine::Vec2 at, float seconds)
{
    // The added half rounds to the nearest frame: 0.03 s is 1.8 frames and runs 2, where plain
    // truncation would run 1. Under half a frame gives none, and the ship is then not moved at
    // all.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i)
    {
        // Repeated before every frame, so whatever the last step did to the position or speed is
        // undone.
        MoveShip(at);
        Step();
    }
}

} // namespace world_testing
