#pragma once
// Collider of any simple outline (convex or not): islands, rocks, hull shapes.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine
{

class PolygonCollider2D final : public Collider
{
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> points) : points_(std::move(points)) {}

    // Outline in local units (offset added), either winding. Fewer than 3 usable points, or a
    // self-crossing outline, gives no shape and a warning.
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);

    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

} // namespace engine
