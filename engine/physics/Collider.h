#pragma once
// Base of the 2D collider components: a shape attached to the nearest rigid body up the parents,
// or static when there is none. The object's layer drives contact filtering and queries.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

class Rigidbody2D;
struct ColliderProxy;

// One piece of a collider's outline in its object's local space, before scale.
struct ColliderShape
{
    enum class Kind
    {
        Circle,
        Polygon, // any simple outline, convex or not, either winding
        Chain    // open polyline; each segment collides on both sides
    };
    Kind kind = Kind::Circle;
    std::vector<Vec2> points;
    Vec2 center;
    float radius = 0.0f;
};

class Collider : public Component
{
public:
    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;

    // A trigger reports overlaps (OnTrigger...) and pushes nothing; switchable at any time
    // outside a physics step.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape's centre from the object's origin, local units.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution, 0 (dead) to 1 (elastic).
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The rigid body it moves with; null when static or not enabled.
    Rigidbody2D* AttachedRigidbody() const;
    // Whether the world point lies inside the collider as it stands now (chains never contain one).
    bool OverlapPoint(Vec2 worldPoint) const;

    // Appends the outline in local space, before scale. Called whenever the shape is rebuilt.
    virtual void BuildShapes(std::vector<ColliderShape>& out) const = 0;

protected:
    // Subclasses call this after changing their shape, so the body gets the new one.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    ColliderProxy* proxy_ = nullptr; // owned by the physics world while enabled
    Vec2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0.0f;
    bool isTrigger_ = false;
};

} // namespace engine
