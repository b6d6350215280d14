#pragma once
// A simulated 2D body: ships, balls, drifting things. Colliders on its object and on children
// without a rigid body of their own move with it. The transform stays the truth for code: a
// position or rotation set between steps teleports the body, and after each step the body's pose
// is written back to the transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine
{

struct BodyProxy;

enum class BodyType
{
    Dynamic,   // moved by forces and contacts
    Kinematic, // moved by its velocity only; pushes dynamic bodies, is never pushed
    Static     // never moves
};

enum class ForceMode
{
    Force,  // applied over the step (units: mass * units / s^2)
    Impulse // changes the velocity at once (mass * units / s)
};

// Bit flags; combine with |.
enum class RigidbodyConstraints : uint32_t
{
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b)
{
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody2D final : public Component
{
public:
    Rigidbody2D() = default;
    explicit Rigidbody2D(BodyType type) : bodyType_(type) {}
    ~Rigidbody2D() override;

    void OnEnable() override;
    void OnDisable() override;

    BodyType GetBodyType() const { return bodyType_; }
    void SetBodyType(BodyType type);
    // Whole-body mass whatever the collider sizes; values not above 0 are taken as 0.0001.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    // Damping of linear and angular velocity per second; negative values are taken as 0.
    float LinearDrag() const { return linearDrag_; }
    void SetLinearDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    // Multiplies the world gravity; 0 at first, as the sea is seen from above.
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Not simulated: no contacts, no motion, hidden from queries; keeps its velocity.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // Continuous collision against other moving bodies, for fast balls.
    bool IsBullet() const { return bullet_; }
    void SetBullet(bool bullet);

    // World units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // The body's world pose; degrees counter-clockwise. Setting them teleports.
    Vec2 Position() const;
    void SetPosition(Vec2 position);
    float Rotation() const;
    void SetRotation(float degrees);

    // Ignored on kinematic and static bodies, and before the body exists (enabled, active object).
    void AddForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Counter-clockwise positive.
    void AddTorque(float torque, ForceMode mode = ForceMode::Force);
    // Moves the body to the pose over the next physics step, sweeping through what lies between.
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();

private:
    friend class PhysicsWorld;

    void ApplyMass();

    BodyProxy* proxy_ = nullptr; // owned by the physics world while enabled
    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 0.0f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    bool simulated_ = true;
    bool bullet_ = false;
    Vec2 velocity_;             // kept while there is no body
    float angularVelocity_ = 0; // degrees per second, kept while there is no body
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vec2 movePosition_;
    float moveRotation_ = 0.0f;
};

} // namespace engine
