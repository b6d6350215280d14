/*
 * Supplies one circle centred on the collider's offset.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine
{

void CircleCollider2D::SetRadius(float radius)
{
    if (!std::isfinite(radius))
        return;
    radius_ = std::fabs(radius);
    ShapeChanged();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = Offset();
    // The constructor can store a negative radius, so the sign is dropped here too.
    s.radius = std::fabs(radius_);
    out.push_back(std::move(s));
}

} // namespace engine
