#pragma once
// The frame counter of the solo HUD: frames per second of real time, averaged over half a second,
// written into the first text below its object.
#include "engine/core/Component.h"

namespace game
{

class FrameCounter final : public engine::Component
{
public:
    void OnUpdate(float dt) override;

private:
    float seconds_ = 0.0f;
    int frames_ = 0;
};

} // namespace game
