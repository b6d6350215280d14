/*
 * Composes the capsule from up to three shapes, and requests a rebuild when its size or direction
 * is set.
 */
#include "engine/physics/CapsuleCollider2D.h"

#include <cmath>

namespace engine
{

void CapsuleCollider2D::SetSize(Vec2 size)
{
    if (!std::isfinite(size.x) || !std::isfinite(size.y))
        return;
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection direction)
{
    direction_ = direction;
    ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& out) const
{
    // Box2D has no capsule: a box between two circles makes the same outline.
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const float across = std::fabs(vertical ? size_.x : size_.y);
    const float along = std::fabs(vertical ? size_.y : size_.x);
    const float radius = across * 0.5f;
    const Vec2 o = Offset();
    // For the default 0.5 by 1 vertical capsule, radius and reach are both 0.25, so the ends top
    // out at 0.5 from the centre.
    const float reach = along * 0.5f - radius; // from the centre to each round end's centre
    ColliderShape end;
    end.kind = ColliderShape::Kind::Circle;
    end.radius = radius;
    // No room is left for a box. A vertical 2 by 1 size gives reach -0.5 and one circle of radius
    // 1, taller than the stated height.
    if (reach <= 0.0f)
    {
        end.center = o;
        out.push_back(end);
        return;
    }
    const Vec2 axis = vertical ? Vec2{0.0f, reach} : Vec2{reach, 0.0f};
    const Vec2 side = vertical ? Vec2{radius, 0.0f} : Vec2{0.0f, radius};
    ColliderShape box;
    box.kind = ColliderShape::Kind::Polygon;
    // The corners run counter-clockwise when vertical and clockwise when horizontal; ColliderShape
    // accepts either.
    box.points = {o - axis - side, o - axis + side, o + axis + side, o + axis - side};
    out.push_back(std::move(box));
    end.center = o + axis;
    out.push_back(end);
    end.center = o - axis;
    out.push_back(end);
}

} // namespace engine
