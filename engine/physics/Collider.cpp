/*
 * Connects a collider to the physics world while it is enabled. Setters store their value at once,
 * but notify the world only when a proxy exists, so a disabled collider can be configured freely.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PhysicsProxy.h"

#include <algorithm>
#include <cmath>

namespace engine
{

Collider::~Collider() = default;

void Collider::OnEnable()
{
    Instance().Physics().AddCollider(*this);
}

void Collider::OnDisable()
{
    Instance().Physics().RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger)
{
    if (isTrigger_ == trigger)
        return;
    isTrigger_ = trigger;
    if (proxy_)
        Instance().Physics().SetColliderTrigger(*this);
}

void Collider::SetOffset(Vec2 offset)
{
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y))
        return;
    offset_ = offset;
    ShapeChanged();
}

void Collider::SetFriction(float friction)
{
    // Negative friction becomes 0; NaN or infinity keeps the old value.
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : friction_;
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness)
{
    // Finiteness is tested first because clamping would let NaN through. A value of 1.5 becomes 1.
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : bounciness_;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    if (proxy_)
        Instance().Physics().RebuildCollider(*this);
}

Rigidbody2D* Collider::AttachedRigidbody() const
{
    return proxy_ && proxy_->body ? proxy_->body->rigidbody : nullptr;
}

bool Collider::OverlapPoint(Vec2 worldPoint) const
{
    if (!proxy_)
        return false;
    // One collider may own several fixtures, and a hit in one is enough.
    for (b2Fixture* f : proxy_->fixtures)
        if (f->TestPoint(ToB2(worldPoint)))
            return true;
    return false;
}

} // namespace engine
