#pragma once
// Pill-shaped collider for ship hulls, made of a box between two round ends.
#include "engine/physics/Collider.h"

namespace engine
{

enum class CapsuleDirection
{
    Vertical,  // round ends at the top and bottom (local y)
    Horizontal // round ends left and right (local x)
};

class CapsuleCollider2D final : public Collider
{
public:
    CapsuleCollider2D() = default;
    CapsuleCollider2D(Vec2 size, CapsuleDirection direction) : size_(size), direction_(direction) {}

    // Full width and height including the round ends, local units. When the length along the
    // direction is not above the width across it, the capsule is a circle.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);
    CapsuleDirection Direction() const { return direction_; }
    void SetDirection(CapsuleDirection direction);

    void BuildShapes(std::vector<ColliderShape>& out) const override;

private:
    Vec2 size_{0.5f, 1.0f};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

} // namespace engine
