#pragma once
// Steps a game instance with no window and no audio device, at a fixed time step.
#include "engine/core/GameInstance.h"

#include <cstdint>

namespace engine
{

class HeadlessRunner
{
public:
    explicit HeadlessRunner(GameInstance& instance, float step = FIXED_STEP) : instance_(&instance), step_(step) {}

    void Step(int frames = 1);
    // Steps whole frames until at least the given unscaled seconds have passed.
    void StepSeconds(float seconds);
    // Steps until the condition holds or the frame budget runs out; returns whether it held.
    template <class F> bool StepUntil(F&& condition, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }

    GameInstance& Instance() { return *instance_; }

private:
    GameInstance* instance_;
    float step_;
};

} // namespace engine
