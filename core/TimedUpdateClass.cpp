#include "core/TimedUpdateClass.h"

#include <cmath>

namespace game
{

void TimedUpdateClass::OnUpdate(float dt)
{
    // With Period 0 the division gives minus infinity (IEEE), so the step fires every frame;
    // a negative Period makes the countdown grow and it never fires.
    const float step = dt / Period;
    // A paused frame with Period 0 is 0 / 0: skipping it keeps the countdown from turning into
    // NaN, which would silence the component for good once the game resumes.
    if (std::isnan(step))
        return;
    currentDelay -= step;
    globalDeltaTime += dt;
    if (currentDelay <= 0.0f)
    {
        TimedUpdate(globalDeltaTime);
        currentDelay = Period;
        globalDeltaTime = 0.0f;
    }
}

} // namespace game
