#pragma once
// Open or closed line collider for coastlines: solid from both sides, encloses no area.
#include "engine/physics/Collider.h"

#include <vector>

namespace engine
{

class EdgeCollider2D final : public Collider
{
public:
    EdgeCollider2D() = default;
    explicit EdgeCollider2D(std::vector<Vec2> points, bool closed = false) : points_(std::move(points)), closed_(closed)
    {
    }

    // Polyline in local units (offset added). Points closer than a hundredth of a unit to the
    // previous one are dropped; fewer than 2 left gives no shape.
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    // Closed: the last point joins the first.
    bool Closed() const { return closed_; }
    void SetClosed(bool closed);

    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    bool closed_ = false;
};

} // namespace engine
