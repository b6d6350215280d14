/*
 * Registers the legendary challenge scene and builds it on demand. The builder settles the solo
 * mode, loads the map, then creates the ship at the map's start point, the camera that follows it
 * and the goal in one batch. This sea also serves ship trials, so the mode already in the settings
 * affects the result.
 */
#include "scenes/LegendaryChallengeScene.h"

#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/SoloSceneKit.h"
#include "world/WorldTemplates.h"

#include <cmath>
#include <string>

namespace game
{
namespace
{
constexpr const char* LEGENDARY_CHALLENGE_MAP = "maps/LegendaryChallenge.json";
} // namespace

void BuildLegendaryChallengeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = game::GameMode::SoloMode;
    // The mode set before loading decides: TryShip is kept, while any other value, such as
    // GoldenRun from an earlier run, becomes Challenge.
    if (settings.SoloMode != game::SoloMode::TryShip) // a ship trial is played on this sea too
        settings.SoloMode = game::SoloMode::Challenge;
    RegisterSoloTemplates(instance);

    if (!CheckSoloScreens(scene, false))
        return;
    scene.BeginBatch();
    const auto map = LoadSoloMap(scene, LEGENDARY_CHALLENGE_MAP);
    // A failed map load leaves the scene without ship, camera or goal, but the batch must still be
    // closed.
    if (!map)
    {
        scene.EndBatch();
        return;
    }
    engine::GameObject& ship = BuildSoloPlayer(scene, "Legendary_Map", {map->Point("shipStart"), 0.0f});
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    BuildSoloGoal(scene, "Challenge.Goal");
    scene.EndBatch();
    // Needs the camera built above, and runs after the batch has ended.
    SnapSoloCamera(scene);
}

void RegisterLegendaryChallengeScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterWorldTemplates(instance); // the bots, ambushes and convoys its map places
    instance.Scenes().Register(std::string(LEGENDARY_CHALLENGE_SCENE), buildIndex, BuildLegendaryChallengeScene);
}

} // namespace game
