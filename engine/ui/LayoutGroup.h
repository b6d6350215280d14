#pragma once
// Base of the components that place their active children: padding, spacing, alignment.
// The canvas runs every group top down once per frame after the late updates.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine
{

class RectTransform;

struct RectOffset
{
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

class LayoutGroup : public Component
{
public:
    // Places the children now (call it to read their positions in the same frame).
    virtual void ApplyLayout() = 0;
    // The size the box needs to hold its children, padding included.
    virtual Vec2 RequiredSize() const = 0;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    // Active children with a box, in hierarchy order.
    std::vector<RectTransform*> LaidOutChildren() const;
    // Puts a child's box with its top left corner at (x, y) from this box's top left, y down.
    void Place(RectTransform& child, float x, float y, Vec2 size) const;
};

} // namespace engine
