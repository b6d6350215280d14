/*
 * Collects the children a concrete group will arrange and turns top-left positions into anchored
 * ones.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const
{
    std::vector<RectTransform*> out;
    for (GameObject* child : GetObject().Children())
        if (child->ActiveSelf() && !child->IsDestroyed())
            if (RectTransform* r = child->GetComponent<RectTransform>())
                out.push_back(r);
    return out;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) const
{
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    // Anchored positions locate the pivot with y up: a 100x40 child at (10, 20), pivot (0.5, 0.5),
    // gets (60, -40).
    child.anchoredPosition = {x + child.pivot.x * size.x, -(y + (1.0f - child.pivot.y) * size.y)};
}

} // namespace engine
