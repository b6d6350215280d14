#pragma once
// Builds the gold run's economy objects into a scene: the HUD canvas with the purse, the money
// panel, the merchant's shop and the tutorial panel, and in the world the lair, the shop's zone,
// the tutorial lair and their guides. The "GoldenRun" scene and the tests share it.
#include "engine/core/Math.h"

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{

struct GoldRunEconomyDef
{
    engine::Vec2 lair{0.0f, 0.0f};
    float lairRadius = 6.0f;
    engine::Vec2 store{40.0f, 0.0f};
    float storeRadius = 6.0f;
    engine::Vec2 tutorialLair{0.0f, 0.0f};
    float tutorialLairRadius = 9.0f;
    // The arrow toward the lair rides with this object (the player's ship); null: at the lair.
    engine::GameObject* arrowParent = nullptr;
    // The HUD canvas to add to (the scene's, holding the solo HUD); null: a new one.
    engine::GameObject* canvas = nullptr;
};

// Returns the canvas (tagged "Canvas"), the given one or a new one. Call inside a scene batch, before the ship's
// components start.
engine::GameObject& BuildGoldRunEconomy(engine::Scene& scene, const GoldRunEconomyDef& def = {});

} // namespace game
