/*
 * Builds the solo free-mode scene and registers its builder under a scene name and build index.
 * The builder first sets the mode in GameSettings and registers the solo templates, then adds sea,
 * land, rocks, audio, services, HUD, ship and camera within one batch. The camera is snapped to
 * its target once that batch has ended.
 */
#include "app/FreeModeScene.h"

#include "app/SoloSceneKit.h"
#include "core/GameSettings.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/VirtualCamera.h"

#include <string>

namespace game
{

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
    scene.CreateObject("MouseTarget");
    BuildSoloAudio(scene, false);
    BuildSoloServices(scene, "FreeMode_Map");
    // The HUD exists before the ship, so the two are joined afterwards by WireSoloHud, which needs
    // both.
    engine::GameObject& canvas = BuildSoloHud(scene, nullptr);
    engine::GameObject& ship = BuildSoloShip(scene, {{0.0f, 0.0f}, -90.0f}); // bow along the coast, to +x
    WireSoloHud(scene, canvas, ship);
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    scene.EndBatch();
    // Both lookups are guarded: without the rig or its component the scene still loads, just
    // without the snap.
    if (engine::GameObject* rig = scene.Find("Main Camera/CM vcam1"))
        if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
            vcam->SnapToTarget();
}

void RegisterFreeModeScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(std::string(FREE_MODE_SCENE), buildIndex, BuildFreeModeScene);
}

} // namespace game
