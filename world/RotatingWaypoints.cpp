/*
 * Scales the turn by frame time, so its speed does not depend on frame rate.
 */
#include "world/RotatingWaypoints.h"

#include "engine/core/GameObject.h"

namespace game
{

void RotatingWaypoints::OnUpdate(float dt)
{
    GetTransform().SetRotation(GetTransform().Rotation() + speedRotate * dt);
}

} // namespace game
