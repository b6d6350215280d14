/*
 * Prepares a headless game with a scripted backend and a finished tutorial, and opens the main
 * menu in it on request. SetUp readies services, scenes and the save record but loads no scene, so
 * a test calls Open before it uses Menu or Hub, which look on the current canvas. Open writes the
 * player's settings, loads the menu and then swaps the real hub for a FakeHub. Requests end in the
 * fake transport, from whose record CallsOf picks those of one action.
 */
#include "tests/menu/MainMenuFixture.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Button.h"
#include "input/InputManagerListener.h"
#include "menu/MainMenuNames.h"
#include "scenes/GameScenes.h"

namespace menu_testing
{

void MainMenuFixture::SetUp()
{
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    ExpectErrors("save"); // a first run has no save file yet
    http_ = std::make_shared<engine::FakeHttpTransport>();
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), http_));
    // Answer queues its replies under the same address, so a different base here would leave them
    // unmatched.
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = BACKEND;
    game::RegisterGameScenes(Game());
    // An empty scene is enough for logging out to have somewhere to go.
    Game().Scenes().Register("LoginScreen", 1, [](engine::Scene&) {});
    game::InputManagerListener::InstallConfigurationHooks(Game());
    game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true;
    saves.SetVhSaveData(saves.VhSaveData());
    // Loading comes last, once the hooks and the save record are in place.
    Config().loadConfiguration();
}

void MainMenuFixture::TearDown()
{
    HeadlessFixture::TearDown();
    // The scope goes after the base teardown, which still runs inside it.
    scope_.reset();
}

void MainMenuFixture::Open(MenuOpenDef def)
{
    game::GameConfigurationManager& config = Config();
    config.appUserType = def.user;
    config.appDevice = def.device;
    // A guest gets an empty login name, whatever address the definition carries.
    config.appUserLoginName = def.user == game::GameConfigurationManager::AppUserType::Login ? def.email : "";
    config.data_Langage = def.language;
    game::GameSettings::Of(Game()).SoloMode = def.soloMode;
    // A test may open the menu several times, so the lobby is registered on the first request
    // alone.
    if (def.lobby && !Game().Scenes().Has(game::main_menu::ONLINE_LOBBY_SCENE))
        Game().Scenes().Register(game::main_menu::ONLINE_LOBBY_SCENE, 7, [](engine::Scene&) {});
    // A failed assertion leaves just this function, and the calling test goes on.
    ASSERT_TRUE(Game().Scenes().LoadNow(game::main_menu::SCENE));
    // These tests speak to a stand-in for the account screens, so the real top bar steps aside:
    // the menu reaches whichever comes first on its canvas.
    engine::GameObject* root = GetScene().Find(game::main_menu::ROOT);
    // The interface is not itself a component, so a cross cast finds the object that Destroy
    // needs.
    for (game::MenuHubServices* real : root->GetComponents<game::MenuHubServices>())
        if (auto* component = dynamic_cast<engine::Component*>(real))
            GetScene().Destroy(*component);
    root->AddComponent<FakeHub>();
    Step();
}

game::MenuManager& MainMenuFixture::Menu()
{
    return *GetScene().FindWithTag("Canvas")->GetComponent<game::MenuManager>();
}

FakeHub& MainMenuFixture::Hub()
{
    return *GetScene().FindWithTag("Canvas")->GetComponent<FakeHub>();
}

game::SaveData& MainMenuFixture::Record()
{
    return *game::SaveDataManager::Of(Game()).VhSaveData();
}

engine::GameObject* MainMenuFixture::Find(const std::string& name)
{
    if (engine::GameObject* o = GetScene().Find(name))
        return o;
    // The second search includes inactive objects, so a hidden panel is found too. If several
    // share the name, the first is returned.
    auto all = GetScene().FindAllNamed(name, true);
    return all.empty() ? nullptr : all.front();
}

engine::Button* MainMenuFixture::ButtonNamed(const std::string& name)
{
    engine::GameObject* o = Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

bool MainMenuFixture::Shown(const std::string& name)
{
    engine::GameObject* o = Find(name);
    return o && o->ActiveInHierarchy();
}

std::vector<engine::FakeHttpCall> MainMenuFixture::CallsOf(const std::string& action) const
{
    std::vector<engine::FakeHttpCall> found;
    for (const engine::FakeHttpCall& call : http_->Calls())
        if (call.QueryValue("Action") == action)
            found.push_back(call);
    return found;
}

void MainMenuFixture::TapKey(engine::Key key)
{
    auto& devices = Game().Service<engine::InputDevices>();
    devices.InjectKeyDown(key);
    Step();
    devices.InjectKeyUp(key);
    Step();
}

} // namespace menu_testing
