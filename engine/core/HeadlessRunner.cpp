/*
 * Advances a game by whole steps, ending early once it asks to quit.
 */
#include "engine/core/HeadlessRunner.h"

#include <cmath>

namespace engine
{

void HeadlessRunner::Step(int frames)
{
    for (int i = 0; i < frames && !instance_->QuitRequested(); ++i)
        instance_->Step(step_);
}

void HeadlessRunner::StepSeconds(float seconds)
{
    // The tolerance absorbs rounding error: a quotient of 3.00001 gives 3 frames, not 4.
    Step(static_cast<int>(std::ceil(seconds / step_ - 1e-4f)));
}

} // namespace engine
