#pragma once
// Rectangular collider: hulls of buildings, crates, trigger zones.
#include "engine/physics/Collider.h"

namespace engine
{

class BoxCollider2D final : public Collider
{
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}

    // Full width and height, local units; negative values are taken as their size.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

} // namespace engine
