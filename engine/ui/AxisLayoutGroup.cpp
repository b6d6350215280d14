/*
 * Stacks a group's children along one axis inside its padding, and reports the box those children
 * would need. The axis comes from vertical_, and main and cross values are swapped by it instead
 * of having one routine per direction. Layout takes two passes, because the starting offset
 * depends on the total length: the first settles sizes, the second places each child.
 */
#include "engine/ui/AxisLayoutGroup.h"

#include "engine/ui/RectTransform.h"

namespace engine
{

void AxisLayoutGroup::ApplyLayout()
{
    const RectTransform* self = GetComponent<RectTransform>();
    if (!self)
        return;
    const std::vector<RectTransform*> children = LaidOutChildren();
    if (children.empty())
        return;
    const Vec2 box = self->Size();
    const Vec2 inner{box.x - padding.left - padding.right, box.y - padding.top - padding.bottom};
    const int main = vertical_ ? 1 : 0;
    const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandMain =
        vertical_ ? (childControlHeight && childForceExpandHeight) : (childControlWidth && childForceExpandWidth);
    const float innerMain = main ? inner.y : inner.x;
    const float innerCross = main ? inner.x : inner.y;
    const float n = static_cast<float>(children.size());
    // An equal share of what the gaps leave: an inner length of 320 with spacing 10 and three
    // children gives (320 - 20) / 3 = 100. The early return on an empty list keeps n from being
    // zero.
    const float share = (innerMain - spacing * (n - 1.0f)) / n;

    std::vector<Vec2> sizes;
    float total = 0.0f;
    for (RectTransform* c : children)
    {
        Vec2 s = c->Size();
        if (main)
        {
            if (controlCross)
                s.x = innerCross;
            if (expandMain)
                s.y = share;
        }
        else
        {
            if (controlCross)
                s.y = innerCross;
            if (expandMain)
                s.x = share;
        }
        total += main ? s.y : s.x;
        sizes.push_back(s);
    }
    total += spacing * (n - 1.0f);

    const Vec2 align = AnchorFraction(childAlignment);
    // Leftover length times the alignment fraction: inner 320, total 200 and fraction 0.5 start at
    // 60. Expanded children leave nothing over, and children that overflow make this negative, so
    // they start before the padding edge.
    float along = (innerMain - total) * (main ? align.y : align.x);
    for (std::size_t i = 0; i < children.size(); ++i)
    {
        const Vec2 s = sizes[i];
        const float crossSize = main ? s.x : s.y;
        const float cross = (innerCross - crossSize) * (main ? align.x : align.y);
        const float x = padding.left + (main ? cross : along);
        const float y = padding.top + (main ? along : cross);
        Place(*children[i], x, y, s);
        along += (main ? s.y : s.x) + spacing;
    }
}

// Measures children at their current sizes, whatever the control and expand flags say.
Vec2 AxisLayoutGroup::RequiredSize() const
{
    const std::vector<RectTransform*> children = LaidOutChildren();
    float mainTotal = 0.0f;
    float crossMax = 0.0f;
    for (const RectTransform* c : children)
    {
        const Vec2 s = c->Size();
        mainTotal += vertical_ ? s.y : s.x;
        crossMax = std::max(crossMax, vertical_ ? s.x : s.y);
    }
    // The size is unsigned, so subtracting one from an empty list would wrap to a huge count.
    if (!children.empty())
        mainTotal += spacing * static_cast<float>(children.size() - 1);
    const Vec2 inner = vertical_ ? Vec2{crossMax, mainTotal} : Vec2{mainTotal, crossMax};
    return {inner.x + padding.left + padding.right, inner.y + padding.top + padding.bottom};
}

} // namespace engine
