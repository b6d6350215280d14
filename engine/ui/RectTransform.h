#pragma once
// The box of a UI element inside its parent's box: anchors, anchored position, size and pivot.
// Canvas units have y up from the bottom left of the canvas; screen points (pointer, drawing) are
// pixels from the top left of the window. Scale and rotation are the object's transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <array>

namespace engine
{

class Canvas;

enum class RectAxis
{
    Horizontal,
    Vertical
};

class RectTransform final : public Component
{
public:
    // Size of the box: the anchors' span of the parent box plus sizeDelta.
    Vec2 Size() const;
    // The box in the object's own space: origin at the pivot, unscaled.
    Rect LocalRect() const;
    // Sets sizeDelta so that the box has this size along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);
    // Anchors at one point of the parent and a fixed size (the usual fixed-size element).
    void SetFixed(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    // Anchors at the parent's corners so the box follows it, inset by the given margins.
    void Stretch(float left = 0.0f, float right = 0.0f, float top = 0.0f, float bottom = 0.0f);

    // Corners in canvas world units: bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> WorldCorners() const;
    // The same corners in screen pixels from the top left.
    std::array<Vec2, 4> ScreenCorners() const;
    Vec2 ScreenCenter() const;
    Vec2 WorldCenter() const;
    bool ContainsWorldPoint(Vec2 world) const;
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in the box's own space (origin at the pivot). Nullopt-free: a collapsed
    // scale gives a point far outside.
    Vec2 ScreenToLocal(Vec2 screen) const;

    // Writes the transform's local position from the anchors, for this box and its ancestors.
    // Every query above calls it, so the values are always current.
    void Sync() const;

    RectTransform* ParentRect() const;
    // The canvas whose tree holds this element (the nearest one above, self included).
    Canvas* GetCanvas() const;

    Vec2 anchorMin{0.5f, 0.5f}; // fractions of the parent box, from its bottom left
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition; // the pivot relative to the anchors' reference point
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};
    // Children outside this box are neither hit nor drawn (a scroll view's viewport).
    bool clipChildren = false;

private:
    void SyncSelf() const;
};

} // namespace engine
