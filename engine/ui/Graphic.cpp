/*
 * Works out a widget's drawn colour, whether a screen point hits it, and how clipping ancestors
 * limit it. The clip walks start at the parent, so a graphic's own clipChildren does not cut the
 * graphic itself. Hit tests ask each rect about the point, while visibility and drawing compare
 * axis-aligned bounds.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

namespace
{

// Smallest upright box around the corners. For a rotated rect it covers more than the rect: a 10
// by 10 square turned by 45 degrees gets a box about 14.1 wide.
Rect ScreenBounds(const RectTransform& rect)
{
    const auto c = rect.ScreenCorners();
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (const Vec2& p : c)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace

RectTransform* Graphic::Rect() const
{
    return GetComponent<RectTransform>();
}

Color Graphic::DrawnColor() const
{
    const float groupAlpha = CanvasGroup::AlphaFor(GetObject());
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

bool Graphic::HitsScreenPoint(Vec2 screen) const
{
    if (!raycastTarget || !IsActiveAndEnabled())
        return false;
    const RectTransform* rect = Rect();
    if (!rect || !rect->ContainsScreenPoint(screen))
        return false;
    if (!CanvasGroup::BlocksRaycastsFor(GetObject()))
        return false;
    for (const GameObject* o = GetObject().Parent(); o; o = o->Parent())
        if (const RectTransform* clip = o->GetComponent<RectTransform>(); clip && clip->clipChildren)
            if (!clip->ContainsScreenPoint(screen))
                return false;
    return true;
}

bool Graphic::IsVisibleThroughClips() const
{
    const RectTransform* rect = Rect();
    if (!rect)
        return false;
    const engine::Rect mine = ScreenBounds(*rect);
    for (const GameObject* o = GetObject().Parent(); o; o = o->Parent())
        if (const RectTransform* clip = o->GetComponent<RectTransform>(); clip && clip->clipChildren)
            if (!ScreenBounds(*clip).Overlaps(mine))
                return false;
    // Each clip is tested alone, so the result can be true although two nested clips share no
    // area; ApplyClip then gives an empty box.
    return true;
}

void Graphic::ApplyClip(DrawCommand& command) const
{
    for (const GameObject* o = GetObject().Parent(); o; o = o->Parent())
    {
        const RectTransform* clip = o->GetComponent<RectTransform>();
        if (!clip || !clip->clipChildren)
            continue;
        const engine::Rect box = ScreenBounds(*clip);
        if (!command.clipped)
        {
            command.clip = box;
            command.clipped = true;
            continue;
        }
        // Nested scroll views: only what lies inside both boxes shows.
        const float left = std::max(command.clip.x, box.x);
        const float bottom = std::max(command.clip.y, box.y);
        const float right = std::min(command.clip.x + command.clip.width, box.x + box.width);
        const float top = std::min(command.clip.y + command.clip.height, box.y + box.height);
        // A clip from 0 to 100 met by a box from 60 to 200 leaves 60 to 100, a width of 40. Boxes
        // that do not meet give a negative difference, held at 0 so the clip is empty and not
        // inverted.
        command.clip = {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
    }
}

} // namespace engine
