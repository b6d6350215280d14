#pragma once
// A slow turntable: its object, and its children with it, turn counter-clockwise.
#include "engine/core/Component.h"

namespace game
{

class RotatingWaypoints final : public engine::Component
{
public:
    void OnUpdate(float dt) override;

    float speedRotate = 16.0f; // degrees a second
};

} // namespace game
