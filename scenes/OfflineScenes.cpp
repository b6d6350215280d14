// The two scenes of the offline road, "Disconnected" and version obsolete: their UI files and
// their managers.
#include "account/AccountScenes.h"
#include "account/DisconnectManager.h"
#include "account/OfflineScreenNames.h"
#include "account/UpdateVersionManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/AccountUiKit.h"
#include "scenes/StartUpScenes.h"

#include <string>

namespace game
{
namespace
{
using engine::GameObject;
namespace ui = account_ui;
namespace names = offline_screen;

// Adds a click listener to the button at path that calls a member function without arguments on
// target, so one helper serves the two manager classes below.
template <class T> void Bind(GameObject& root, const std::string& path, T& target, void (T::*action)())
{
    // The listener outlives this call, so it keeps a handle instead of the reference. A click that
    // comes after the component is gone finds null and does nothing.
    engine::Handle<T> handle(&target);
    ui::OnClick(root, path,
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
    GameObject& canvas = ui::BuildCanvas(scene, names::DISCONNECTED_CANVAS);
    // The manager is added before the layout is loaded. If the load fails, the scene still has its
    // camera, canvas and manager, but no button is bound.
    auto& manager = canvas.AddComponent<DisconnectManager>();
    if (!ui::LoadUi(scene, names::DISCONNECTED_UI_FILE, canvas))
        return;
    // With the slash added, the offline and quit buttons are looked up inside the panel. The
    // restart path is used as it stands, from the canvas.
    const std::string panel = std::string(names::DISCONNECTED_PANEL) + "/";
    Bind(canvas, names::RESTART_BUTTON, manager, &DisconnectManager::Restart);
    Bind(canvas, panel + names::OFFLINE_BUTTON, manager, &DisconnectManager::StartOffLineMod);
    Bind(canvas, panel + names::QUIT_BUTTON, manager, &DisconnectManager::Quit);
}

void BuildVersionObsoleteScene(engine::Scene& scene)
{
    ui::BuildCamera(scene);
    GameObject& canvas = ui::BuildCanvas(scene, names::OBSOLETE_CANVAS);
    auto& manager = canvas.AddComponent<UpdateVersionManager>();
    // The buttons come from this file, so binding has to wait until it has loaded.
    if (!ui::LoadUi(scene, names::OBSOLETE_UI_FILE, canvas))
        return;
    const std::string panel = std::string(names::OBSOLETE_PANEL) + "/";
    Bind(canvas, panel + names::OFFLINE_BUTTON, manager, &UpdateVersionManager::StartOffLineMod);
    Bind(canvas, panel + names::QUIT_BUTTON, manager, &UpdateVersionManager::Quit);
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
