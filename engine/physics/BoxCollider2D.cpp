/*
 * Describes the box as a four-corner polygon around the collider's offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine
{

void BoxCollider2D::SetSize(Vec2 size)
{
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& out) const
{
    // The constructor stores its size unchecked, so signs are dropped here: {-2, 1} gives half
    // extents 1 and 0.5.
    const Vec2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    const Vec2 o = Offset();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.points = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    out.push_back(std::move(s));
}

} // namespace engine
