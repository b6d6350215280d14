/*
 * Keeps a body's settings in fields and mirrors them onto a Box2D body for as long as proxy_ is
 * set. Enabling and disabling the component registers it with the PhysicsWorld and removes it
 * again. Settings such as mass, drag and velocity are stored first and then pushed to the live
 * body, so they can also be set without one. Velocity and pose are read from the live body,
 * falling back to the field or the transform. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PhysicsProxy.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

constexpr float MIN_MASS = 0.0001f;
// Inertia radius given to a body with no shape yet, so it can still turn.
constexpr float BARE_BODY_RADIUS = 0.5f;

bool Finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2BodyType ToBox2D(BodyType type)
{
    // Dynamic leaves the switch for the final return, which also covers a value outside the enum.
    switch (type)
    {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

} // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable()
{
    Instance().Physics().AddBody(*this);
}

void Rigidbody2D::OnDisable()
{
    Instance().Physics().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type)
{
    if (bodyType_ == type)
        return;
    bodyType_ = type;
    if (proxy_)
    {
        proxy_->body->SetType(ToBox2D(type));
        // Box2D's SetType recomputes the mass from the fixtures, so the configured mass has to be
        // applied again afterwards.
        ApplyMass();
    }
}

void Rigidbody2D::SetMass(float mass)
{
    // NaN or infinity keeps the old mass; zero and negative values are raised to MIN_MASS.
    mass_ = std::isfinite(mass) ? std::max(mass, MIN_MASS) : mass_;
    ApplyMass();
}

void Rigidbody2D::ApplyMass()
{
    // Only dynamic bodies carry mass in Box2D. mass_ is still kept, and SetBodyType applies it
    // when the body turns dynamic.
    if (!proxy_ || bodyType_ != BodyType::Dynamic)
        return;
    b2Body* body = proxy_->body;
    // Box2D derives mass from shape areas; the game sets it whole, so the inertia is scaled to match.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    const float centerSq = b2Dot(data.center, data.center);
    if (data.mass > 0.0f)
    {
        // Box2D reports inertia about the body origin, so the mass * centerSq part is taken out
        // before scaling and added back with the new mass. With mass 2, center (1, 0), I 3 and
        // mass_ 4, the central inertia 1 scales to 2, and adding 4 gives 6.
        const float centralInertia = data.I - data.mass * centerSq;
        data.I = centralInertia * (mass_ / data.mass) + mass_ * centerSq;
    }
    else
    {
        data.center.SetZero();
        // Inertia of a solid disc, m * r * r / 2: a mass_ of 2 gives 0.25.
        data.I = 0.5f * mass_ * BARE_BODY_RADIUS * BARE_BODY_RADIUS;
    }
    data.mass = mass_;
    body->SetMassData(&data);
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    linearDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : linearDrag_;
    if (proxy_)
        proxy_->body->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    angularDrag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : angularDrag_;
    if (proxy_)
        proxy_->body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    // Unlike drag, the scale is not clamped: a negative value pushes the body against gravity.
    gravityScale_ = std::isfinite(scale) ? scale : gravityScale_;
    if (proxy_)
        proxy_->body->SetGravityScale(gravityScale_);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints constraints)
{
    constraints_ = constraints;
    if (!proxy_)
        return;
    // Per-axis position freezes are applied around each step by the world.
    proxy_->body->SetFixedRotation(HasConstraint(constraints, RigidbodyConstraints::FreezeRotation));
    ApplyMass(); // Box2D resets the mass when rotation is fixed or freed
}

void Rigidbody2D::SetSimulated(bool simulated)
{
    simulated_ = simulated;
    if (proxy_)
        proxy_->body->SetEnabled(simulated);
}

void Rigidbody2D::SetBullet(bool bullet)
{
    bullet_ = bullet;
    if (proxy_)
        proxy_->body->SetBullet(bullet);
}

Vec2 Rigidbody2D::Velocity() const
{
    return proxy_ ? FromB2(proxy_->body->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity)
{
    if (!Finite(velocity))
        return;
    velocity_ = velocity;
    if (proxy_)
        proxy_->body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const
{
    return proxy_ ? proxy_->body->GetAngularVelocity() * RAD2DEG : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (!std::isfinite(degreesPerSecond))
        return;
    angularVelocity_ = degreesPerSecond;
    if (proxy_)
        proxy_->body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

Vec2 Rigidbody2D::Position() const
{
    return proxy_ ? FromB2(proxy_->body->GetPosition()) : GetTransform().Position();
}

void Rigidbody2D::SetPosition(Vec2 position)
{
    if (!Finite(position))
        return;
    Transform& t = GetTransform();
    t.SetPosition(position);
    if (proxy_)
    {
        proxy_->body->SetTransform(ToB2(t.Position()), proxy_->body->GetAngle());
        // Read back from the transform, so the transform, the body and seenPosition all hold the
        // same value.
        proxy_->seenPosition = t.Position();
    }
}

float Rigidbody2D::Rotation() const
{
    return proxy_ ? proxy_->body->GetAngle() * RAD2DEG : GetTransform().Rotation();
}

void Rigidbody2D::SetRotation(float degrees)
{
    if (!std::isfinite(degrees))
        return;
    Transform& t = GetTransform();
    t.SetRotation(degrees);
    if (proxy_)
    {
        proxy_->body->SetTransform(proxy_->body->GetPosition(), t.Rotation() * DEG2RAD);
        proxy_->seenRotation = t.Rotation();
    }
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode mode)
{
    // Without a live dynamic body the force is dropped, not stored for later.
    if (!proxy_ || bodyType_ != BodyType::Dynamic || !Finite(force))
        return;
    // An impulse changes velocity at once, by 3 for an impulse of 6 on mass 2; a force builds up
    // until the next step. The true argument wakes a sleeping body.
    if (mode == ForceMode::Impulse)
        proxy_->body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        proxy_->body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode)
{
    if (!proxy_ || bodyType_ != BodyType::Dynamic || !Finite(force) || !Finite(worldPoint))
        return;
    // A push off the center of mass also turns the body.
    if (mode == ForceMode::Impulse)
        proxy_->body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        proxy_->body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode)
{
    if (!proxy_ || bodyType_ != BodyType::Dynamic || !std::isfinite(torque))
        return;
    if (mode == ForceMode::Impulse)
        proxy_->body->ApplyAngularImpulse(torque, true);
    else
        proxy_->body->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 position)
{
    if (!Finite(position) || bodyType_ == BodyType::Static)
        return;
    // Only records the target, leaving body and transform where they are; a second call replaces
    // the first.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (!std::isfinite(degrees) || bodyType_ == BodyType::Static)
        return;
    moveRotation_ = degrees;
    hasMoveRotation_ = true;
}

bool Rigidbody2D::IsAwake() const
{
    return proxy_ && proxy_->body->IsAwake();
}

void Rigidbody2D::WakeUp()
{
    if (proxy_)
        proxy_->body->SetAwake(true);
}

} // namespace engine
