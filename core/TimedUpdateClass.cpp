#include "core/TimedUpdateClass.h"

namespace game {

void TimedUpdateClass::OnUpdate(float dt)
{
    // With Period 0 the division gives minus infinity (IEEE), so the step fires every frame;
    // a negative Period makes the countdown grow and it never fires.
    currentDelay -= dt / Period;
    globalDeltaTime += dt;
    if (currentDelay <= 0.0f)
    {
        TimedUpdate(globalDeltaTime);
        currentDelay = Period;
        globalDeltaTime = 0.0f;
    }
}

} // namespace game
