#pragma once
// The goal of a solo mode, shown under the run timer when the run starts, then put away.
#include "engine/core/Component.h"

namespace game
{

class SoloGoalBanner final : public engine::Component
{
public:
    void OnUpdate(float dt) override;

    float seconds = 12.0f; // scaled seconds on screen
};

} // namespace game
