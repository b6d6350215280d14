/*
 * The setters store a polyline and report the shape change; BuildShapes later hands it over,
 * offset added, as one chain.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine
{

void EdgeCollider2D::SetPoints(std::vector<Vec2> points)
{
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetClosed(bool closed)
{
    closed_ = closed;
    ShapeChanged();
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& out) const
{
    ColliderShape s;
    s.kind = ColliderShape::Kind::Chain;
    s.points.reserve(points_.size() + 1);
    for (Vec2 p : points_)
        s.points.push_back(p + Offset());
    // Two points already share their only segment, so closing them would just retrace it.
    if (closed_ && points_.size() > 2)
        s.points.push_back(points_.front() + Offset());
    out.push_back(std::move(s));
}

} // namespace engine
