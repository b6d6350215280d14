/*
 * Turns the image into a single screen-space command: a polygon over its corners without a sprite,
 * otherwise a sprite given by centre, size and rotation. Nothing is added without a rect, when a
 * clip hides it all, or at zero alpha.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine
{

void Image::Draw(DrawList& list)
{
    const RectTransform* rect = Rect();
    if (!rect || !IsVisibleThroughClips())
        return;
    DrawCommand cmd;
    cmd.space = DrawSpace::Screen;
    cmd.sortingLayer = sortingLayer;
    cmd.order = sortingOrder;
    cmd.layer = GetObject().Layer();
    cmd.color = DrawnColor();
    if (cmd.color.a <= 0.0f)
        return;
    ApplyClip(cmd);
    const auto corners = rect->ScreenCorners();
    const SpritePtr drawn = ActiveSprite();
    if (!drawn)
    {
        cmd.kind = DrawKind::Polygon;
        cmd.points.assign(corners.begin(), corners.end());
        list.Add(std::move(cmd));
        return;
    }
    // Distances between corners are never negative, so a mirrored element loses its sign here and
    // gets it back through flipX and flipY.
    Vec2 size{Vec2::Distance(corners[0], corners[3]), Vec2::Distance(corners[0], corners[1])};
    if (preserveAspect && drawn->width > 0 && drawn->height > 0 && size.x > 0.0f && size.y > 0.0f)
    {
        const float aspect = static_cast<float>(drawn->width) / static_cast<float>(drawn->height);
        // Shortens the side that is too long: a 200 by 100 sprite in a 300 by 100 box becomes 200
        // wide.
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    cmd.kind = DrawKind::Sprite;
    cmd.sprite = drawn;
    cmd.center = rect->ScreenCenter();
    cmd.size = size;
    cmd.rotation = GetTransform().Rotation();
    const Vec2 scale = GetTransform().LossyScale();
    cmd.flipX = scale.x < 0.0f;
    cmd.flipY = scale.y < 0.0f;
    list.Add(std::move(cmd));
}

} // namespace engine
