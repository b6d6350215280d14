// The two scenes of the offline road: "Disconnected" and the version-obsolete scene.
#include "account/AccountScenes.h"
#include "account/DisconnectManager.h"
#include "account/UpdateVersionManager.h"
#include "engine/Button.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Text.h"
#include "scenes/AccountUiKit.h"
#include "scenes/StartUpScenes.h"

#include <string>

namespace game
{
namespace
{
using engine::GameObject;
namespace ui = account_ui;

template <class T> void OnClick(engine::Button& button, T& target, void (T::*action)())
{
    engine::Handle<T> handle(&target);
    button.onClick.AddListener(
        [handle, action]
        {
            if (T* t = handle.Get())
                (t->*action)();
        });
}
} // namespace

void BuildDisconnectedScene(engine::Scene& scene)
{
    ui::BuildCamera(scene);
    GameObject& canvas = ui::BuildCanvas(scene, "DisconnectedCanvas");
    auto& manager = canvas.AddComponent<DisconnectManager>();
    GameObject& screen =
        ui::Screen(scene, "DisconnectedPanel", canvas, {640.0f, 420.0f}, ui::Tr(scene, "Disconnected.Title"));
    GameObject& card = screen;
    ui::Label(scene, "Text", card, {0.5f, 1.0f}, {0.0f, -80.0f}, {580.0f, 100.0f},
              ui::Tr(scene, "Disconnected.Message"), 22.0f);
    OnClick(ui::Button(scene, DisconnectManager::RESTART_BUTTON, card, {0.5f, 0.0f}, {0.0f, 170.0f}, {360.0f, 56.0f},
                       ui::Tr(scene, "Disconnected.Restart")),
            manager, &DisconnectManager::Restart);
    OnClick(ui::Button(scene, "OfflineButton", card, {0.5f, 0.0f}, {0.0f, 100.0f}, {360.0f, 56.0f},
                       ui::Tr(scene, "Disconnected.Offline")),
            manager, &DisconnectManager::StartOffLineMod);
    OnClick(ui::Button(scene, "QuitButton", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {360.0f, 56.0f},
                       ui::Tr(scene, "Login.Quit")),
            manager, &DisconnectManager::Quit);
}

void BuildVersionObsoleteScene(engine::Scene& scene)
{
    ui::BuildCamera(scene);
    GameObject& canvas = ui::BuildCanvas(scene, "VersionCanvas");
    auto& manager = canvas.AddComponent<UpdateVersionManager>();
    GameObject& screen =
        ui::Screen(scene, UpdateVersionManager::UPDATE_PANEL, canvas, {640.0f, 420.0f}, ui::Tr(scene, "Version.Title"));
    GameObject& card = screen;
    ui::Label(scene, UpdateVersionManager::UPDATE_TEXT, card, {0.5f, 1.0f}, {0.0f, -80.0f}, {580.0f, 140.0f}, "",
              22.0f);
    engine::Button& offline = ui::Button(scene, "OfflineButton", card, {0.5f, 0.0f}, {0.0f, 100.0f}, {360.0f, 56.0f},
                                         ui::Tr(scene, "Disconnected.Offline"));
    OnClick(offline, manager, &UpdateVersionManager::StartOffLineMod);
    OnClick(ui::Button(scene, "QuitButton", card, {0.5f, 0.0f}, {0.0f, 30.0f}, {360.0f, 56.0f},
                       ui::Tr(scene, "Login.Quit")),
            manager, &UpdateVersionManager::Quit);
}

void RegisterDisconnectedScene(engine::GameInstance& instance)
{
    instance.Scenes().Register(std::string(DISCONNECTED_SCENE), DISCONNECTED_BUILD_INDEX, BuildDisconnectedScene);
}

void RegisterVersionObsoleteScene(engine::GameInstance& instance)
{
    instance.Scenes().Register(std::string(VERSION_OBSOLETE_SCENE), VERSION_OBSOLETE_BUILD_INDEX,
                               BuildVersionObsoleteScene);
}

} // namespace game
