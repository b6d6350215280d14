#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine
{

// Stacks children along one axis; the vertical and horizontal groups differ only in the axis.
class AxisLayoutGroup : public LayoutGroup
{
public:
    void ApplyLayout() override;
    Vec2 RequiredSize() const override;

    float spacing = 0.0f;
    // Size children along the cross axis to the group's inner size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // With control on the main axis, share the free space equally among the children.
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

protected:
    explicit AxisLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

} // namespace engine
