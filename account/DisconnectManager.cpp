#include "account/DisconnectManager.h"

#include "account/AccountScenes.h"
#include "account/GuestIdentity.h"
#include "core/GameGenericMethods.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Application.h"

namespace game
{

void DisconnectManager::OnStart()
{
    btn_Main = GetScene().Find(RESTART_BUTTON);
    GameGenericMethods::SelectGameObject(btn_Main.Get());
}

void DisconnectManager::Restart()
{
    (void)Instance().Scenes().LoadScene(SPLASH_BUILD_INDEX);
}

void DisconnectManager::StartOffLineMod()
{
    // The offline road downloads no tables: the menu runs on the save record's configuration.
    (void)MakeGuestIdentity(Instance());
    LoadMainMenuScene(Instance());
}

void DisconnectManager::Quit()
{
    Instance().Service<engine::Application>().Quit();
}

} // namespace game
