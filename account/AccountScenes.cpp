/*
 * Asks the scene manager whether the menu's build index has a name and loads by that index if so,
 * otherwise loads the fallback scene by its name.
 */
#include "account/AccountScenes.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace game
{

void LoadMainMenuScene(engine::GameInstance& instance)
{
    engine::SceneManager& scenes = instance.Scenes();
    if (scenes.NameOfIndex(MAIN_MENU_SCENE_INDEX))
    {
        (void)scenes.LoadScene(MAIN_MENU_SCENE_INDEX);
        return;
    }
    engine::Log::Warning("account", "no main menu in this build; opening the gold run");
    (void)scenes.LoadScene(MAIN_MENU_FALLBACK_SCENE);
}

} // namespace game
