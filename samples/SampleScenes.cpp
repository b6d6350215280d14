/*
 * Registers two demonstration scenes with the game, each as a name, a distinct build index and the
 * function that builds it.
 */
#include "samples/SampleScenes.h"

#include "engine/core/GameInstance.h"
#include "engine/core/SceneManager.h"
#include "samples/DemoScene.h"
#include "samples/UiDemoScene.h"

namespace game
{
namespace
{
constexpr const char* UI_DEMO_SCENE = "UiDemo";
}

void RegisterSampleScenes(engine::GameInstance& game)
{
    RegisterDemoScene(game, DEMO_BUILD_INDEX);
    game.Scenes().Register(UI_DEMO_SCENE, UI_DEMO_BUILD_INDEX, BuildUiDemoScene);
}

} // namespace game
