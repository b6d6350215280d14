/*
 * Holds an arrow at the player's ship and turns it toward whatever object playerTarget names.
 * OnStart makes the sprite transparent, and it becomes opaque the first time OnUpdate has a living
 * player and a target to pass to DisplayPointer.
 */
#include "world/MissionsGenericTarget.h"

#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "solo/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr float RAD_TO_DEG = 57.29577951308232f;
} // namespace

void MissionsGenericTarget::OnStart()
{
    rb = GetComponent<engine::Rigidbody2D>();
    pointerRender = GetObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (engine::SpriteRenderer* r = pointerRender.Get())
        r->color = {1.0f, 1.0f, 1.0f, 0.0f};
    if (engine::GameObject* player = GetScene().FindWithTag("Player"))
        playerControl = player->GetComponent<PlayerController>();
    merchantPointer = GetScene().Find(OBJECT_NAME);
}

void MissionsGenericTarget::OnUpdate(float dt)
{
    const PlayerController* player = playerControl.Get();
    const auto* health = player ? player->GetComponent<HealthController>() : nullptr;
    engine::GameObject* target = playerTarget.Get();
    // Leaving here skips the move as well, so without a target or a living player the arrow keeps
    // its last place, angle and alpha.
    if (!health || health->Health <= 0 || !target)
        return;
    // The arrow rides with the ship.
    GetTransform().SetPosition(player->GetTransform().Position());
    BoatsDistance = engine::Vec2::Distance(GetTransform().Position(), target->GetTransform().Position());
    DisplayPointer(*target, dt);
}

void MissionsGenericTarget::DisplayPointer(engine::GameObject& target, float dt)
{
    if (engine::SpriteRenderer* r = pointerRender.Get())
        r->color = {1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Vec2 to = target.GetTransform().Position() - GetTransform().Position();
    // With both at one spot there is no direction, and atan2 of two zeros would swing the arrow
    // east.
    if (to.x == 0.0f && to.y == 0.0f)
        return;
    // Angles count from the x axis but the tip is local up, hence the 90 degrees: a target due
    // east gives 0 - 90 = -90.
    const float want = std::atan2(to.y, to.x) * RAD_TO_DEG - 90.0f;
    // Wraps the difference to take the short way round. From 170 to -170, fmod(200, 360) - 180
    // gives +20 rather than -340.
    float diff = std::fmod(want - GetTransform().Rotation() + 540.0f, 360.0f) - 180.0f;
    const float step = rotateSpeed * dt;
    // Limits the turn to this frame's share, so a small difference is closed exactly without
    // overshoot. At dt 0.02 the limit is 4 degrees.
    diff = std::clamp(diff, -step, step);
    GetTransform().SetRotation(GetTransform().Rotation() + diff);
}

} // namespace game
