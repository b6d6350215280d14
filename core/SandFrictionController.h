#pragma once
// Slows a ship sailing along a sand bank: two sideways rays beside the hull measure how close the
// bank is and set the ship's friction.
#include "engine/core/Component.h"

namespace game
{

class SandFrictionController : public engine::Component
{
public:
    void OnStart() override;
    // Leaves the friction alone for the first frames of the ship, then sets it every frame.
    void OnUpdate(float dt) override;

    // Friction for this frame: (reach - distance to the bank) x 0.5, the left side first; 0 when
    // no bank is within reach (2/3 of the ship's base speed).
    float CalculeSandFriction() const;

    int coolDown = 0; // frames still to wait
};

} // namespace game
