/*
 * Counts its time down, then deactivates its own object without destroying it.
 */
#include "solo/SoloGoalBanner.h"

#include "engine/core/GameObject.h"

namespace game
{

void SoloGoalBanner::OnUpdate(float dt)
{
    seconds -= dt;
    if (seconds <= 0.0f)
        GetObject().SetActive(false);
}

} // namespace game
