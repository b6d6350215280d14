#pragma once
// The ring the bots close in on ("EnemyWaypoints"): the chase point, the shoot zone and the inner
// and outer waypoints, kept on the player's ship and turning slowly round it so that bots holding
// a waypoint sweep their broadsides past the ship.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace game
{

class WaypointRig final : public engine::Component
{
public:
    static constexpr float INNER_RADIUS = 9.0f;
    static constexpr float OUTER_RADIUS = 15.0f;
    static constexpr float SHOOT_ZONE_RADIUS = 17.0f;

    // Builds the rig's children: "EnemyTarget", "EnemyShootZone", the eight waypoints.
    static void Build(engine::GameObject& root);

    void OnStart() override;
    void OnFixedUpdate(float dt) override;

    float turnSpeed = 16.0f; // degrees per second, counter-clockwise
    engine::Handle<engine::GameObject> ship;

private:
    engine::Handle<engine::Rigidbody2D> body_;
    float angle_ = 0.0f;
};

} // namespace game
