#pragma once
// The megalodon shadow's steering, and the whisker test it shares with the bots: five short rays
// round the bow bend the heading away from shore, rocks and other hulls.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <optional>

namespace engine
{
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace game
{

// The constants of one whisker user. Distances in world units, angles in degrees.
struct WhiskerConstants
{
    float length = 15.0f; // every ray's length
    engine::Vec2 frontLeft{-0.25f, 1.0f};
    engine::Vec2 frontRight{0.25f, 1.0f};
    int secondLayer = engine::layer::Ennemy; // misses on "Default" are cast again here
    float rearTurn = 12.0f;                  // a rear hit nearer than this turns the ship
    float forwardStop = 12.0f;               // a hit straight ahead nearer than this turns it
    float turnGain = 36.0f;                  // the turn is turnGain / max(distance, 1)
    float flankOffset = 1.0f;                // flank rays start this far out on either side
};

// Distance from the origin of each ray's hit; empty for a miss.
struct WhiskerHits
{
    std::optional<float> F, FL, FR, RL, RR;
};

// The corrected heading (degrees, K being the ship's current one), or empty when the way is clear.
std::optional<float> WhiskerDecision(const WhiskerHits& hits, float K, const WhiskerConstants& c);

// Casts the five rays (and the recasts and flank rays) for a ship at `rotation` degrees whose
// whisker origin is `origin`. The ship's own colliders are never hit.
WhiskerHits CastWhiskers(const engine::GameObject& ship, engine::Vec2 origin, float rotation,
                         const WhiskerConstants& c);

// One whisker test and what it leaves: the steering point moves 3 units ahead on the corrected
// heading and `direction` points at it. Returns whether an obstacle was found.
bool SteerAroundObstacles(const engine::GameObject& ship, engine::Vec2 origin, float rotation,
                          const WhiskerConstants& c, engine::GameObject* steeringPoint, engine::Vec2& direction);

class RaycastHandler final : public engine::Component
{
public:
    // Makes the steering point child and measures the hull, then drops the capsule: the shadow
    // swims through everything.
    void OnStart() override;
    void OnFixedUpdate(float dt) override;

    void CalculeNextWayPoint(engine::Vec2 origin, int index);
    WhiskerConstants Constants() const;

    engine::Handle<engine::GameObject> target; // set from outside: the ship, then an exit point
    engine::Handle<engine::GameObject> targetRef;
    engine::Vec2 direction;
    float rotateSpeed = 200.0f;
    engine::Handle<engine::Rigidbody2D> rb;
    bool movingOnNextStep = false;
    int delayForNormalmoving = 0;
    float speed = 5.0f;
    int scanDistance = 30;
    int sideTurnDistance = 8;
    int hitDistance = 4;
    float length = 0.0f;
    float width = 0.0f;
};

} // namespace game
