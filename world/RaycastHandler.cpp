/*
 * Steers a body toward a target and bends its heading around obstacles. Casting measures distances
 * along rays, the decision turns them into a heading, and the steering function turns that into a
 * direction; these free functions keep no state between calls. The component feeds them its own
 * constants and stores `direction`, which is used for turning at the start of the next fixed step,
 * so a step acts on what an earlier one found.
 */
#include "world/RaycastHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game
{
namespace
{

constexpr float STEERING_POINT_AHEAD = 3.0f;
constexpr float ZERO_DIRECTION = 1e-5f;
constexpr float AHEAD_TURN = 36.0f;
constexpr float MIN_TURN_DISTANCE = 1.0f;
constexpr float ORIGIN_AHEAD = 0.8f; // of the hull length
constexpr float MEGALODON_GAIN = 72.0f;
constexpr engine::Vec2 MEGALODON_FRONT_LEFT{-0.5f, 1.0f};
constexpr engine::Vec2 MEGALODON_FRONT_RIGHT{0.5f, 1.0f};
constexpr const char* STEERING_POINT_PREFIX = "targetStrifeObject";

engine::Vec2 Heading(float degrees)
{
    return {std::cos(degrees * engine::DEG2RAD), std::sin(degrees * engine::DEG2RAD)};
}

bool IsOwn(const engine::Collider& collider, const engine::GameObject& ship)
{
    const engine::GameObject& o = collider.GetObject();
    return &o == &ship || o.IsChildOf(ship);
}

// The nearest hit on the layer that is not the ship itself.
std::optional<float> Cast(const engine::GameObject& ship, engine::Vec2 origin, engine::Vec2 dir, float length,
                          int layer)
{
    const engine::LayerMask mask = engine::MaskOf(layer);
    const auto hit = engine::Physics::Raycast(origin, dir, length, mask);
    if (!hit)
        return std::nullopt;
    if (!IsOwn(*hit->collider, ship))
        return hit->distance;
    // The nearest hit was the ship itself, so the whole ray is searched for the first foreign
    // collider. This counts on RaycastAll listing hits from near to far.
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(origin, dir, length, mask))
        if (!IsOwn(*h.collider, ship))
            return h.distance;
    return std::nullopt;
}

// The side rule shared by the rear and front cases: an obstacle on the right turns left.
float SideTurn(std::optional<float> left, std::optional<float> right, float K, float gain)
{
    // At least one side must hold a value, which both calls in WhiskerDecision ensure. The nearer
    // hit sets the strength of the turn.
    float d = 0.0f;
    if (left && right)
        d = std::min(*left, *right);
    else
        d = left ? *left : *right;
    // Gain 72 at distance 6 turns by 12 degrees; below distance 1 the turn stays at the full 72.
    const float T = gain / std::max(d, MIN_TURN_DISTANCE);
    if (right && !left)
        return K + T;
    if (left && !right)
        return K - T;
    // With hits on both sides the ship turns away from the nearer one; equal distances turn it
    // right.
    return *left > *right ? K + T : K - T;
}

} // namespace

std::optional<float> WhiskerDecision(const WhiskerHits& h, float K, const WhiskerConstants& c)
{
    // Rear hits come first but count only within rearTurn. Front side hits count at any distance,
    // and the straight-ahead ray matters only when both of those are empty.
    const bool rear = (h.RL && *h.RL < c.rearTurn) || (h.RR && *h.RR < c.rearTurn);
    if (rear)
        return SideTurn(h.RL, h.RR, K, c.turnGain);
    if (h.FL || h.FR)
        return SideTurn(h.FL, h.FR, K, c.turnGain);
    if (h.F && *h.F < c.forwardStop)
        return K - AHEAD_TURN;
    return std::nullopt;
}

WhiskerHits CastWhiskers(const engine::GameObject& ship, engine::Vec2 origin, float rotation, const WhiskerConstants& c)
{
    auto world = [rotation](engine::Vec2 local) { return engine::Vec2::Rotate(local, rotation).Normalized(); };
    auto twoLayers = [&](engine::Vec2 from, engine::Vec2 local)
    {
        std::optional<float> d = Cast(ship, from, world(local), c.length, engine::layer::Default);
        // The second layer is tried only after a miss on Default, so a Default hit is final.
        return d ? d : Cast(ship, from, world(local), c.length, c.secondLayer);
    };
    WhiskerHits h;
    h.F = twoLayers(origin, {0.0f, 1.0f});
    h.FL = twoLayers(origin, c.frontLeft);
    h.FR = twoLayers(origin, c.frontRight);
    h.RL = twoLayers(origin, {-1.0f, -0.5f});
    h.RR = twoLayers(origin, {1.0f, -0.5f});
    const engine::Vec2 at = ship.GetTransform().Position();
    // Flank rays fill in only for a rear ray that missed, and their distance is measured from the
    // flank, not from `origin`.
    if (!h.RR)
        h.RR = Cast(ship, at + world({1.0f, 0.0f}) * c.flankOffset, world({1.0f, 0.0f}), c.length, c.secondLayer);
    if (!h.RL)
        h.RL = Cast(ship, at + world({-1.0f, 0.0f}) * c.flankOffset, world({-1.0f, 0.0f}), c.length, c.secondLayer);
    return h;
}

bool SteerAroundObstacles(const engine::GameObject& ship, engine::Vec2 origin, float rotation,
                          const WhiskerConstants& c, engine::GameObject* steeringPoint, engine::Vec2& direction)
{
    // Rotation 0 faces +y, which is 90 degrees as a heading, hence the added 90.
    const std::optional<float> heading = WhiskerDecision(CastWhiskers(ship, origin, rotation, c), rotation + 90.0f, c);
    if (!heading)
        return false;
    const engine::Vec2 at = ship.GetTransform().Position();
    const engine::Vec2 point = at + Heading(*heading) * STEERING_POINT_AHEAD;
    if (steeringPoint)
        steeringPoint->GetTransform().SetPosition(point);
    const engine::Vec2 to = point - at;
    direction = to.Length() < ZERO_DIRECTION ? engine::Vec2{} : to.Normalized();
    return true;
}

void RaycastHandler::OnStart()
{
    rb = GetComponent<engine::Rigidbody2D>();
    engine::GameObject& point = GetScene().CreateObject(STEERING_POINT_PREFIX + GetObject().Name(), &GetObject());
    targetRef = &point;
    if (auto* capsule = GetComponent<engine::CapsuleCollider2D>())
    {
        // The size has to be read before the capsule is destroyed; without a capsule both stay 0.
        length = capsule->Size().y - capsule->Offset().y;
        width = capsule->Size().x - capsule->Offset().x;
        GetScene().Destroy(*capsule);
    }
}

WhiskerConstants RaycastHandler::Constants() const
{
    WhiskerConstants c;
    c.length = static_cast<float>(scanDistance);
    c.frontLeft = MEGALODON_FRONT_LEFT;
    c.frontRight = MEGALODON_FRONT_RIGHT;
    c.secondLayer = engine::layer::Land;
    c.rearTurn = static_cast<float>(sideTurnDistance);
    c.forwardStop = static_cast<float>(hitDistance);
    c.turnGain = MEGALODON_GAIN;
    c.flankOffset = width;
    return c;
}

void RaycastHandler::CalculeNextWayPoint(engine::Vec2 origin, int /*index*/)
{
    const float rotation = rb ? rb->Rotation() : GetTransform().Rotation();
    movingOnNextStep = SteerAroundObstacles(GetObject(), origin, rotation, Constants(), targetRef.Get(), direction);
}

void RaycastHandler::OnFixedUpdate(float /*dt*/)
{
    engine::Rigidbody2D* body = rb.Get();
    if (!body)
        return;
    const engine::Vec2 up = GetTransform().Up();
    // The cross product is the sine of the angle between `direction` and the bow. With the bow at
    // (0, 1) and direction (1, 0) the result is -200, a clockwise turn at the full default rate;
    // when aligned it is 0.
    body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
    body->SetVelocity(up * speed);
    if (delayForNormalmoving > 0)
        --delayForNormalmoving;
    // Whiskers are cast only with the delay at 0; until then the last obstacle flag stands.
    if (delayForNormalmoving == 0)
        CalculeNextWayPoint(body->Position() + Heading(body->Rotation() + 90.0f) * (ORIGIN_AHEAD * length), 0);
    if (!movingOnNextStep)
    {
        if (delayForNormalmoving > 0)
            --delayForNormalmoving;
        // Without a target `direction` keeps its last value, and the shadow swims on.
        if (const engine::GameObject* goal = target.Get())
        {
            const engine::Vec2 to = goal->GetTransform().Position() - body->Position();
            direction = to.Length() < ZERO_DIRECTION ? engine::Vec2{} : to.Normalized();
        }
    }
}

} // namespace game
