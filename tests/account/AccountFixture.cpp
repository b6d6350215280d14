/*
 * Drives the account scenes without a window, from scene loading and typed text to waiting for the
 * login's main screen. SetUp prepares the game; a test then picks UseFakeHttp or UseBackend before
 * it loads the login scene, because the definition chain starts on that scene's first frame. The
 * input helpers step the game themselves, except Type, which only sets the text.
 */
#include "tests/account/AccountFixture.h"

#include "account/AccountScenes.h"
#include "account/LoginController.h"
#include "account/LoginScreenNames.h"
#include "core/DataBaseHttpCallController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpClient.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "scenes/GameScenes.h"

namespace testing_support
{

void AccountFixture::SetUp()
{
    HeadlessFixture::SetUp();
    engine::Settings& settings = Game().Service<engine::Settings>();
    settings.extra["introSeconds"] = "3";
    game::RegisterGameScenes(Game());
    // A bare stand-in for the main menu: these tests follow the account road up to its door.
    Game().Scenes().Register(std::string(game::MAIN_MENU_SCENE), game::MAIN_MENU_SCENE_INDEX,
                             [](engine::Scene& scene) { scene.CreateObject("MenuCanvas"); });
    // The provider reads the member on each call, so a test can change reachable midway and the
    // game sees it.
    Game().Service<engine::Application>().SetReachabilityProvider([this] { return reachable; });
}

void AccountFixture::UseFakeHttp()
{
    http = std::make_shared<engine::FakeHttpTransport>();
    // The fixture keeps its own share of the transport, so answers can still be queued once the
    // client is in place.
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), http));
}

bool AccountFixture::UseBackend()
{
    backend = std::make_unique<LoopbackBackend>(DataFolder() / "backend");
    if (!backend->Running())
        return false;
    // Requests are pointed at the backend only after it is known to run; on failure the former
    // address stays.
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = backend->BaseUrl();
    return true;
}

void AccountFixture::Load(std::string_view scene)
{
    // A failed ASSERT leaves only this helper, not the test that called it; the same holds for
    // Type and Click.
    ASSERT_TRUE(Game().Scenes().LoadNow(scene));
}

std::string AccountFixture::ActiveScene()
{
    return Game().Scenes().ActiveSceneName();
}

void AccountFixture::PressKey(int key)
{
    auto& devices = Game().Service<engine::InputDevices>();
    // Down and up are a frame apart, so the game sees the key held for one step before its
    // release.
    devices.InjectKeyDown(static_cast<engine::Key>(key));
    Step();
    devices.InjectKeyUp(static_cast<engine::Key>(key));
    Step();
}

void AccountFixture::PressEnter()
{
    PressKey(static_cast<int>(engine::Key::Enter));
}

void AccountFixture::Type(const std::string& path, const std::string& text)
{
    engine::GameObject* o = GetScene().Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* field = o->GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr) << path;
    field->SetText(text);
}

void AccountFixture::Click(const std::string& path)
{
    engine::GameObject* o = GetScene().Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    // Calls the button's listeners directly: no pointer position is involved, so a click here says
    // nothing about what covers the button.
    button->onClick.Invoke();
    Step();
}

game::LoginController* AccountFixture::Login()
{
    engine::GameObject* o = GetScene().Find(game::login_screen::CONTROLLER);
    // Null in a scene without the login controller, which callers must allow for.
    return o ? o->GetComponent<game::LoginController>() : nullptr;
}

bool AccountFixture::WaitForMainScreen(int maxFrames)
{
    Step(); // the chain starts on the scene's first frame
    return StepUntil(
        [this]
        {
            // Looked up afresh on every check, and both the status and the panel must agree before
            // the wait ends.
            game::LoginController* login = Login();
            return login && login->loginStatus == game::LoginController::LoginStatus::Main &&
                   GetScene().Find(game::login_screen::MAIN_SCREEN) != nullptr;
        },
        maxFrames);
}

} // namespace testing_support
