/*
 * Brings up a headless game with a fake backend, the game's scenes and templates registered, and
 * the tutorial marked done, so that a test only has to load a scene by name. The base fixture's
 * game comes first, then the instance scope, then services and registrations, and last the saves
 * and configuration that depend on them. The ship accessors search the current scene on each call,
 * so they stay right after another load.
 */
#include "tests/world/ShoreWorldFixture.h"

#include "core/DataBaseHttpCallController.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "scenes/GameScenes.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "world/ShoreTemplates.h"

namespace shore_testing
{

void ShoreWorldFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    // A backend that never answers: results and leaderboards wait, nothing leaves the machine.
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), std::make_shared<engine::FakeHttpTransport>()));
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = "http://backend.test/";
    game::RegisterGameScenes(Game());
    // The menu is registered with an empty builder, so a run that goes back to it has a scene to
    // load.
    Game().Scenes().Register(game::CanvasController::MAIN_MENU_SCENE, 2, [](engine::Scene&) {});
    game::RegisterShoreTemplates(Game());
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    SetTutorialDone(true); // the lessons would hold the sea still
    Config().loadConfiguration();
}

void ShoreWorldFixture::TearDown()
{
    HeadlessFixture::TearDown();
    // Dropped last, so the scope still stands while the base fixture takes the game down.
    scope_.reset();
}

// The flag is held both in the save data and in the configuration; both are written so that they
// agree.
void ShoreWorldFixture::SetTutorialDone(bool done)
{
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.LoadDatas().data_TutoComplete = done;
    saves.SetVhSaveData(saves.VhSaveData());
    Config().data_TutoComplete = done;
}

engine::GameObject& ShoreWorldFixture::AddListener(engine::Vec2 at)
{
    engine::GameObject& o = GetScene().CreateObject("Listener");
    o.SetTag("Player");
    o.GetTransform().SetPosition(at);
    return o;
}

void ShoreWorldFixture::Load(std::string_view scene)
{
    ASSERT_TRUE(Game().Scenes().LoadNow(scene));
    Step();
}

// Needs an object tagged "Player". In a bare sea that may be the one from AddListener, which has
// no ship components, so Ship and Health need a real ship in the scene.
engine::GameObject& ShoreWorldFixture::ShipObject()
{
    return *GetScene().FindWithTag("Player");
}

game::PlayerController& ShoreWorldFixture::Ship()
{
    return *ShipObject().GetComponent<game::PlayerController>();
}

game::HealthController& ShoreWorldFixture::Health()
{
    return *ShipObject().GetComponent<game::HealthController>();
}

} // namespace shore_testing
