#pragma once
// A coloured box or a sprite filling a UI element: panels, icons, button backgrounds.
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine
{

class Image final : public Graphic
{
public:
    // Adds a screen-space sprite, or a filled box when there is no sprite.
    void Draw(DrawList& list) override;

    // The sprite drawn: the selectable's swap sprite if any, else `sprite`.
    SpritePtr ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

    SpritePtr sprite;
    bool preserveAspect = false;
    // Set by a selectable whose transition swaps sprites; null draws `sprite`.
    SpritePtr overrideSprite;
};

} // namespace engine
