#pragma once
// Round collider: cannon balls, mines, circular trigger zones (lairs, stores).
#include "engine/physics/Collider.h"

namespace engine
{

class CircleCollider2D final : public Collider
{
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    // Local units; scaled by the larger axis of the object's scale.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
