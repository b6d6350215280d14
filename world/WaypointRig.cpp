/*
 * Builds a ring of named points and a trigger zone under one root, then keeps that root on the
 * player's ship while turning it. Build lays the children out once in local space; after that
 * OnFixedUpdate moves just the root and the children follow.
 */
#include "world/WaypointRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/WorldNames.h"

#include <cmath>

namespace game
{
namespace names = world_names;

void WaypointRig::Build(engine::GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    // Off the ray layers: balls, whiskers and launches never see the rig.
    root.SetLayer(engine::layer::IgnoreRaycast);
    root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    root.AddComponent<WaypointRig>();
    engine::GameObject& chase = scene.CreateObject("EnemyChasePoint", &root);
    chase.SetTag(names::ENEMY_TARGET_TAG);
    engine::GameObject& zone = scene.CreateObject(names::ENEMY_SHOOT_ZONE, &root);
    zone.SetLayer(engine::layer::IgnoreRaycast);
    zone.AddComponent<engine::CircleCollider2D>(SHOOT_ZONE_RADIUS).SetTrigger(true);
    for (int i = 0; i < 4; ++i)
    {
        // Inner points sit at 45, 135, 225 and 315 degrees, outer ones at 0, 90, 180 and 270, so
        // the two rings interleave. The first inner point is at about (6.36, 6.36).
        const float a = (45.0f + 90.0f * static_cast<float>(i)) * engine::DEG2RAD;
        const engine::Vec2 unit{std::cos(a), std::sin(a)};
        scene.CreateObject(names::INNER_WAYPOINTS[i], &root).GetTransform().SetLocalPosition(unit * INNER_RADIUS);
        const float b = (90.0f * static_cast<float>(i)) * engine::DEG2RAD;
        scene.CreateObject(names::OUTER_WAYPOINTS[i], &root)
            .GetTransform()
            .SetLocalPosition(engine::Vec2{std::cos(b), std::sin(b)} * OUTER_RADIUS);
    }
}

void WaypointRig::OnStart()
{
    body_ = GetComponent<engine::Rigidbody2D>();
    // A ship assigned beforehand wins; the search by tag runs once, here.
    if (!ship)
        ship = GetScene().FindWithTag(names::PLAYER_TAG);
}

void WaypointRig::OnFixedUpdate(float dt)
{
    const engine::GameObject* followed = ship.Get();
    if (!followed)
        return;
    // Wrapping keeps the float small and precise: 359.9 plus 0.32 becomes 0.22. At 16 degrees a
    // second a full turn takes 22.5 s.
    angle_ = std::fmod(angle_ + turnSpeed * dt, 360.0f);
    const engine::Vec2 at = followed->GetTransform().Position();
    if (engine::Rigidbody2D* body = body_.Get())
    {
        body->SetPosition(at);
        body->SetRotation(angle_);
    }
    // The transform is written as well as the body, so both agree within this step, and the rig
    // still moves without a body.
    GetTransform().SetPosition(at);
    GetTransform().SetRotation(angle_);
}

} // namespace game
