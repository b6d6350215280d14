/*
 * Builds a ribbon from the object's past positions. The late update ages the points, drops expired
 * ones and appends the current position at the back, so Draw walks from tail to head and takes
 * width and colour from the ages.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine
{
namespace
{

constexpr std::size_t MAX_POINTS = 512; // a very long, slow trail keeps its head, not its tail

Color Mix(Color a, Color b, float t)
{
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

} // namespace

void TrailRenderer::OnLateUpdate(float dt)
{
    for (Point& p : points_)
        p.age += dt;
    const float life = std::max(time, 0.0f);
    std::erase_if(points_, [life](const Point& p) { return p.age > life; });
    if (!emitting)
        return;
    const Vec2 here = GetTransform().Position();
    // Distance is measured from the last stored point, not the last frame, so slow movement adds
    // up until it reaches the threshold.
    if (points_.empty() || Vec2::Distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
    if (points_.size() > MAX_POINTS)
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(points_.size() - MAX_POINTS));
}

void TrailRenderer::Draw(DrawList& list)
{
    // A segment needs two points, and the ages are divided by time below.
    if (points_.size() < 2 || time <= 0.0f)
        return;
    // One quad per segment so the width is in world units and each piece gets its own fade.
    for (std::size_t i = 0; i + 1 < points_.size(); ++i)
    {
        const Point& a = points_[i];
        const Point& b = points_[i + 1];
        const Vec2 along = b.position - a.position;
        // Coinciding points give no direction to build the sides from.
        if (along.SqrLength() <= 0.0f)
            continue;
        const Vec2 side = Vec2(-along.y, along.x).Normalized();
        const float ta = std::clamp(a.age / time, 0.0f, 1.0f); // 0 at the head, 1 at the tail
        const float tb = std::clamp(b.age / time, 0.0f, 1.0f);
        // Half the width goes to each side: widths 0.5 to 0 at half age give 0.125.
        const float wa = 0.5f * Lerp(startWidth, endWidth, ta);
        const float wb = 0.5f * Lerp(startWidth, endWidth, tb);
        DrawCommand c;
        c.kind = DrawKind::Polygon;
        c.space = DrawSpace::World;
        c.sortingLayer = sortingLayer;
        c.order = sortingOrder;
        c.layer = GetObject().Layer();
        c.color = Mix(startColor, endColor, 0.5f * (ta + tb));
        // The corners run along one side and back along the other, so the outline does not cross
        // itself.
        c.points = {a.position + side * wa, b.position + side * wb, b.position - side * wb, a.position - side * wa};
        list.Add(std::move(c));
    }
}

} // namespace engine
