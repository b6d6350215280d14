#pragma once
// Base of the widgets that draw (images, texts): colour, pointer hits, and the look a
// selectable gives it.
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace engine
{

class RectTransform;
struct DrawCommand;

class Graphic : public Renderable
{
public:
    RectTransform* Rect() const;
    // The colour drawn: colour times the selectable's tint times the canvas groups' alpha.
    Color DrawnColor() const;
    // True when a pointer at this screen point lands on this graphic: a raycast target, active,
    // inside its box and inside every clipping box above, under groups that block raycasts.
    bool HitsScreenPoint(Vec2 screen) const;
    // False when a clipping box above hides the whole graphic.
    bool IsVisibleThroughClips() const;
    // Sets the command's clip to the clipping boxes above (scroll views), when there are any.
    void ApplyClip(DrawCommand& command) const;

    Color color = Color::White();
    bool raycastTarget = true;
    // Multiplier set by the selectable that uses this graphic as its look.
    Color tint = Color::White();
};

} // namespace engine
