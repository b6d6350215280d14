/*
 * Turns a shape in local space into world-space draw commands. Circles become a centre and a
 * radius, the other kinds a list of transformed points. An outline is a second command added after
 * the fill with the same layer and order, so the stable sort keeps it on top.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine
{

void ShapeRenderer::Draw(DrawList& list)
{
    const Transform& t = GetTransform();
    DrawCommand c;
    c.sortingLayer = sortingLayer;
    c.order = sortingOrder;
    c.color = color;

    if (kind == ShapeKind::Circle)
    {
        const Vec2 scale = t.LossyScale();
        // A circle stays round under uneven scale: radius 0.5 at scale (2, -3) gives 1.5.
        const float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
        if (r <= 0.0f)
            return;
        c.kind = DrawKind::Circle;
        c.center = t.Position();
        c.radius = r;
        c.filled = filled;
        c.thickness = lineWidth;
        const bool withOutline = filled && outlineWidth > 0.0f;
        list.Add(c);
        if (withOutline)
        {
            c.filled = false;
            c.color = outlineColor;
            c.thickness = outlineWidth;
            list.Add(std::move(c));
        }
        return;
    }

    // With too few points to span an area or a line, nothing is added.
    const std::size_t minimum = kind == ShapeKind::Polygon ? 3 : 2;
    if (points.size() < minimum)
        return;
    c.points.reserve(points.size());
    for (Vec2 p : points)
        c.points.push_back(t.TransformPoint(p));

    if (kind == ShapeKind::Polyline)
    {
        c.kind = DrawKind::Polyline;
        c.closed = closed;
        c.thickness = lineWidth;
        list.Add(std::move(c));
        return;
    }
    c.kind = DrawKind::Polygon;
    if (outlineWidth > 0.0f)
    {
        // Copied before c is moved into the list, so the edge has its own points.
        DrawCommand edge = c;
        edge.kind = DrawKind::Polyline;
        edge.closed = true;
        edge.color = outlineColor;
        edge.thickness = outlineWidth;
        list.Add(std::move(c));
        list.Add(std::move(edge));
        return;
    }
    list.Add(std::move(c));
}

} // namespace engine
