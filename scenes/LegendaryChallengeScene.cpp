#include "scenes/LegendaryChallengeScene.h"

#include "core/GameSettings.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/SoloSceneKit.h"
#include "world/WorldTemplates.h"

#include <cmath>
#include <string>

namespace game
{
namespace
{
constexpr int ISLANDS = 6;
constexpr float RING_RADIUS = 55.0f;
constexpr float FIRST_LAUNCH = 5.0f; // scaled seconds before the first wave
} // namespace

void BuildLegendaryChallengeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = game::GameMode::SoloMode;
    settings.SoloMode = game::SoloMode::Challenge;
    RegisterSoloTemplates(instance);

    scene.BeginBatch();
    // Open water in the middle of a ring of islands, reefs between them.
    SoloWaves(scene, {-75.0f, -75.0f}, {75.0f, 75.0f}, 110);
    for (int i = 0; i < ISLANDS; ++i)
    {
        const float a = 2.0f * engine::PI * static_cast<float>(i) / ISLANDS + 0.3f;
        const engine::Vec2 at{std::cos(a) * RING_RADIUS, std::sin(a) * RING_RADIUS};
        SoloCoast(scene, "Island" + std::to_string(i), at,
                  SoloBlob({9.0f + 3.0f * static_cast<float>(i % 3), 6.0f + 2.0f * static_cast<float>(i % 2)}, 40, 0.2f,
                           1.1f * static_cast<float>(i)));
        const float b = a + engine::PI / ISLANDS;
        SoloRock(scene, {std::cos(b) * (RING_RADIUS - 6.0f), std::sin(b) * (RING_RADIUS - 6.0f)}, 1.6f);
    }
    SoloRock(scene, {12.0f, 10.0f}, 1.2f);
    SoloRock(scene, {-15.0f, -8.0f}, 1.5f);
    engine::GameObject& ship = BuildSoloPlayer(scene, "Legendary_Map", {{0.0f, -20.0f}, 0.0f});
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    PlaceBotWorld(scene, FIRST_LAUNCH);
    scene.EndBatch();
    SnapSoloCamera(scene);
}

void RegisterLegendaryChallengeScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(std::string(LEGENDARY_CHALLENGE_SCENE), buildIndex, BuildLegendaryChallengeScene);
}

} // namespace game
