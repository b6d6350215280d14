#include "tests/world/WorldFixture.h"

#include "core/DataBaseHttpCallController.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/FakeHttpTransport.h"
#include "engine/GameObject.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/GameScenes.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "world/WorldTemplates.h"

namespace world_testing
{

void WorldFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    // A backend that never answers: results and leaderboards wait, nothing leaves the machine.
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), std::make_shared<engine::FakeHttpTransport>()));
    game::DataBaseHttpCallController::StaticsOf(Game()).urlBase = "http://backend.test/";
    game::RegisterGameScenes(Game());
    Game().Scenes().Register(game::CanvasController::MAIN_MENU_SCENE, 2, [](engine::Scene&) {});
    game::RegisterWorldTemplates(Game());
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    SetTutorialDone(true); // the lessons would hold the sea still
    Config().loadConfiguration();
}

void WorldFixture::TearDown()
{
    HeadlessFixture::TearDown();
    scope_.reset();
}

void WorldFixture::SetTutorialDone(bool done)
{
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.LoadDatas().data_TutoComplete = done;
    saves.SetVhSaveData(saves.VhSaveData());
    Config().data_TutoComplete = done;
}

engine::GameObject& WorldFixture::AddListener(engine::Vec2 at)
{
    engine::GameObject& o = GetScene().CreateObject("Listener");
    o.SetTag("Player");
    o.GetTransform().SetPosition(at);
    return o;
}

void WorldFixture::Load(std::string_view scene)
{
    ASSERT_TRUE(Game().Scenes().LoadNow(scene));
    Step();
}

engine::GameObject& WorldFixture::ShipObject()
{
    return *GetScene().FindWithTag("Player");
}

game::PlayerController& WorldFixture::Ship()
{
    return *ShipObject().GetComponent<game::PlayerController>();
}

game::HealthController& WorldFixture::Health()
{
    return *ShipObject().GetComponent<game::HealthController>();
}

} // namespace world_testing
