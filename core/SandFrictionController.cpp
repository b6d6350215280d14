/*
 * Works out how strongly nearby sand slows a ship and writes the result to its HealthController
 * each frame. Two rays go out sideways from the hull, and their length grows with the ship's
 * speed, so a faster ship feels a bank from further off.
 */
#include "core/SandFrictionController.h"

#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

namespace game
{

namespace
{

constexpr int FIRST_FRAMES = 20;
constexpr float REACH_PER_SPEED = 2.0f / 3.0f;
constexpr float FRICTION_PER_UNIT = 0.5f;
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

} // namespace

void SandFrictionController::OnStart()
{
    coolDown = FIRST_FRAMES;
}

void SandFrictionController::OnUpdate(float /*dt*/)
{
    // The wait is counted in frames, not seconds. Until it is over, Friction keeps the value it
    // had.
    if (coolDown > 0)
    {
        --coolDown;
        return;
    }
    if (auto* health = GetComponent<HealthController>())
        health->Friction = CalculeSandFriction();
}

float SandFrictionController::CalculeSandFriction() const
{
    const auto* health = GetComponent<HealthController>();
    if (!health)
        return 0.0f;
    // At speed 3 the rays are 2 units long. Sand 0.5 units away gives (2 - 0.5) * 0.5 = 0.75, and
    // sand at the ray's start gives the most, 1.
    const float reach = health->ShipSpeed * REACH_PER_SPEED;
    float halfWidth = 0.0f;
    // As tuned for the hulls: the capsule's full width less its offset, not half of it.
    if (const auto* capsule = GetComponent<engine::CapsuleCollider2D>())
        halfWidth = capsule->Size().x - capsule->Offset().x;
    const auto* body = GetComponent<engine::Rigidbody2D>();
    // Without a rigid body the transform's rotation is used.
    const float theta = (body ? body->Rotation() : GetTransform().Rotation()) * DEG_TO_RAD;
    const engine::Vec2 position = GetTransform().Position();
    const engine::Vec2 right = GetTransform().Right();
    const engine::LayerMask sand = engine::MaskOf(engine::layer::Default);

    // Sand banks may be triggers the hull sails into: the rays see them too.
    const engine::Vec2 leftOrigin{position.x + halfWidth * std::cos(theta + 3.14159265358979f),
                                  position.y + halfWidth * std::sin(theta + 3.14159265358979f)};
    // The left ray is tried first and its hit is final: with sand on both sides, the right one is
    // not measured even if it is nearer.
    if (auto hit =
            engine::Physics::Raycast(leftOrigin, {-right.x, -right.y}, reach, sand, engine::QueryTriggers::Collide))
        return (reach - hit->distance) * FRICTION_PER_UNIT;
    const engine::Vec2 rightOrigin{position.x + halfWidth * std::cos(theta), position.y + halfWidth * std::sin(theta)};
    if (auto hit = engine::Physics::Raycast(rightOrigin, right, reach, sand, engine::QueryTriggers::Collide))
        return (reach - hit->distance) * FRICTION_PER_UNIT;
    // No sand within reach: writing zero ends the friction left from earlier frames.
    return 0.0f;
}

} // namespace game
