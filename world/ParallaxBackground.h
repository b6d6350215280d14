#pragma once
// A background layer that moves at a fraction of the camera's motion.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class ParallaxBackground final : public engine::Component
{
public:
    void OnStart() override;
    // Each physics step: the layer moves by the camera's motion divided by the multiplier.
    void OnFixedUpdate(float dt) override;

    engine::Vec2 parallaxEffectMultiplier{2.0f, 2.0f}; // 2 moves half as far; 0 keeps that axis still
    bool infiniteHorizontal = false;
    bool infiniteVertical = false;
    engine::Handle<engine::GameObject> cameraTransform;
    engine::Vec2 lastCameraPosition;
    float textureUnitSizeX = 0.0f;
    float textureUnitSizeY = 0.0f;
};

} // namespace game
