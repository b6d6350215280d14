/*
 * Registers the free mode scene and builds it when the scene manager runs the builder. The builder
 * records the mode in the shared settings, loads the map, then adds the ship, the camera that
 * follows it, the shore and the goal in one batch. The ship precedes the camera and shore because
 * both take it as an argument.
 */
#include "scenes/FreeModeScene.h"

#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/SoloSceneKit.h"
#include "scenes/SoloShore.h"
#include "world/ShoreTemplates.h"
#include "world/WorldTemplates.h"

#include <string>

namespace game
{
namespace
{
constexpr const char* FREE_MODE_MAP = "maps/FreeMode.json";
} // namespace

void BuildFreeModeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = game::GameMode::SoloMode;
    settings.SoloMode = game::SoloMode::FreeMode;
    RegisterSoloTemplates(instance);

    if (!CheckSoloScreens(scene, false))
        return;
    scene.BeginBatch();
    const auto map = LoadSoloMap(scene, FREE_MODE_MAP);
    // Without a map there is no ship start, so the build stops here; the open batch still has to
    // be closed first.
    if (!map)
    {
        scene.EndBatch();
        return;
    }
    engine::GameObject& ship =
        BuildSoloPlayer(scene, "FreeMode_Map", {map->Point("shipStart"), -90.0f}); // bow to +x, along the coast
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    BuildFreeModeShore(scene, ship);
    BuildSoloGoal(scene, "FreeMode.Goal");
    scene.EndBatch();
    // Snapping comes last, once ship and camera exist and the batch is closed.
    SnapSoloCamera(scene);
}

void RegisterFreeModeScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterWorldTemplates(instance); // the bots, ambushes and convoys its map places
    RegisterShoreTemplates(instance);
    instance.Scenes().Register(std::string(FREE_MODE_SCENE), buildIndex, BuildFreeModeScene);
}

} // namespace game
