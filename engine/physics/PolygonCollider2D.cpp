/*
 * Emits the stored outline as a single polygon shape with the collider's offset added to each
 * point, and calls ShapeChanged when the points are replaced.
 */
#include "engine/physics/PolygonCollider2D.h"

namespace engine
{

void PolygonCollider2D::SetPoints(std::vector<Vec2> points)
{
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShapes(std::vector<ColliderShape>& out) const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.points.reserve(points_.size());
    for (Vec2 p : points_)
        s.points.push_back(p + Offset());
    out.push_back(std::move(s));
}

} // namespace engine
