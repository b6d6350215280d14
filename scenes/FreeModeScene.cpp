#include "scenes/FreeModeScene.h"

#include "core/GameSettings.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/SoloSceneKit.h"
#include "world/WorldTemplates.h"

#include <string>

namespace game
{
namespace
{
constexpr float FIRST_LAUNCH = 8.0f; // scaled seconds before the first bot comes
} // namespace

void BuildFreeModeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = game::GameMode::SoloMode;
    settings.SoloMode = game::SoloMode::FreeMode;
    RegisterSoloTemplates(instance);

    scene.BeginBatch();
    // The coast runs along the top of the sea, with an islet and rocks off it.
    SoloWaves(scene, {-70.0f, -50.0f}, {70.0f, 20.0f}, 80);
    SoloCoast(scene, "Mainland", {0.0f, 32.0f}, SoloBlob({70.0f, 14.0f}, 72, 0.12f, 0.4f));
    SoloCoast(scene, "Islet", {-28.0f, 8.0f}, SoloBlob({7.0f, 5.0f}, 32, 0.2f, 1.7f));
    for (engine::Vec2 p : {engine::Vec2{14.0f, 14.0f}, engine::Vec2{18.0f, 18.0f}, engine::Vec2{-12.0f, -10.0f},
                           engine::Vec2{30.0f, 4.0f}})
        SoloRock(scene, p, 1.4f);
    engine::GameObject& ship =
        BuildSoloPlayer(scene, "FreeMode_Map", {{0.0f, 0.0f}, -90.0f}); // bow to +x, along the coast
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    PlaceBotWorld(scene, FIRST_LAUNCH);
    scene.EndBatch();
    SnapSoloCamera(scene);
}

void RegisterFreeModeScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(std::string(FREE_MODE_SCENE), buildIndex, BuildFreeModeScene);
}

} // namespace game
