/*
 * Combines a sprite, its object's transform and the flip flags into one draw command. Scale enters
 * the size by magnitude only; its sign goes into the flips.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/services/Resources.h"

#include <cmath>

namespace engine
{

void SpriteRenderer::SetSprite(std::string_view path)
{
    sprite = Instance().GetResources().GetSprite(path);
}

void SpriteRenderer::Draw(DrawList& list)
{
    if (!sprite || sprite->width <= 0 || sprite->height <= 0)
        return;
    const Transform& t = GetTransform();
    const Vec2 scale = t.LossyScale();
    // Both axes of size must be positive to count: (2, 0) falls back to the sprite's own size.
    const Vec2 base = (size.x > 0.0f && size.y > 0.0f) ? size : sprite->WorldSize();
    DrawCommand c;
    c.kind = DrawKind::Sprite;
    c.sortingLayer = sortingLayer;
    c.order = sortingOrder;
    c.color = color;
    c.sprite = sprite;
    c.center = t.Position();
    c.size = {base.x * std::fabs(scale.x), base.y * std::fabs(scale.y)};
    c.rotation = t.Rotation();
    // A mirrored object shows its sprite mirrored.
    c.flipX = flipX != (scale.x < 0.0f);
    // Two mirrorings cancel: flipY set at y scale -1 gives false.
    c.flipY = flipY != (scale.y < 0.0f);
    list.Add(std::move(c));
}

} // namespace engine
