/*
 * Turns anchors, pivot and sizes into transform positions and answers geometry queries from them.
 * Size and LocalRect work from the fields, recursing through parent boxes; the world and screen
 * queries first call Sync, which writes the results into the transforms. The setters change only
 * fields, so a transform keeps its old position until the next Sync. Screen conversion goes
 * through the topmost canvas, or just flips y when there is none.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace engine
{

namespace
{

constexpr float MIN_HIT_SCALE = 1e-6f; // a box scaled to nothing is hidden, and so is never hit

// Keeps overwriting found on the way up, so the topmost canvas wins, unlike GetCanvas, which takes
// the nearest.
Canvas* RootCanvasOf(const RectTransform& rect)
{
    Canvas* found = nullptr;
    for (const GameObject* o = &rect.GetObject(); o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>())
            found = c;
    return found;
}

bool IsRootCanvasRect(const RectTransform& rect)
{
    const Canvas* c = rect.GetObject().GetComponent<Canvas>();
    return c && c->IsRoot();
}

} // namespace

Vec2 RectTransform::Size() const
{
    if (IsRootCanvasRect(*this))
        return GetObject().GetComponent<Canvas>()->CanvasSize();
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 780; equal anchors leave
    // sizeDelta alone as the size.
    return Vec2::Scale(parentSize, anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::LocalRect() const
{
    const Vec2 size = Size();
    // The root's pivot field is ignored: its origin is its bottom left corner, which matches the
    // (0, 0) position SyncSelf gives it.
    const Vec2 p = IsRootCanvasRect(*this) ? Vec2{} : pivot;
    return {-p.x * size.x, -p.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size)
{
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent ? parent->Size() : Vec2{};
    if (axis == RectAxis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetFixed(Vec2 anchor, Vec2 anchoredPos, Vec2 size, Vec2 pivotAt)
{
    anchorMin = anchor;
    anchorMax = anchor;
    anchoredPosition = anchoredPos;
    sizeDelta = size;
    pivot = pivotAt;
}

void RectTransform::Stretch(float left, float right, float top, float bottom)
{
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // Margins of 10 left and 30 right in a parent 200 wide give sizeDelta -40 and position -10: a
    // box 160 wide centred on 90, from 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SyncSelf() const
{
    Transform& t = GetTransform();
    if (IsRootCanvasRect(*this))
    {
        // Descendants inherit the canvas scale through the transform hierarchy, so their own boxes
        // stay in unscaled canvas units.
        const float s = GetObject().GetComponent<Canvas>()->ScaleFactor();
        t.SetLocalScale({s, s});
        t.SetLocalRotation(0.0f);
        t.SetPosition({0.0f, 0.0f});
        return;
    }
    const RectTransform* parent = ParentRect();
    if (!parent)
        return; // a loose element keeps the position its transform has
    const Rect parentRect = parent->LocalRect();
    const Vec2 parentSize{parentRect.width, parentRect.height};
    // The reference point lies between the anchors at the pivot's fraction. With a centred parent
    // 200 wide, anchors 0 and 0.5, pivot 0.5 and anchored position 10, local x is -100 + 50 + 10 =
    // -40.
    const Vec2 reference{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                         anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
    t.SetLocalPosition(Vec2{parentRect.x, parentRect.y} + Vec2::Scale(parentSize, reference) + anchoredPosition);
}

void RectTransform::Sync() const
{
    std::vector<const RectTransform*> chain;
    // The walk ends at the root canvas or at the first parent without a box, so a plain object
    // between two boxes cuts the chain there.
    for (const RectTransform* r = this; r; r = r->ParentRect())
    {
        chain.push_back(r);
        if (IsRootCanvasRect(*r))
            break;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->SyncSelf();
}

std::array<Vec2, 4> RectTransform::WorldCorners() const
{
    Sync();
    const Rect r = LocalRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y}), t.TransformPoint({r.x, r.y + r.height}),
            t.TransformPoint({r.x + r.width, r.y + r.height}), t.TransformPoint({r.x + r.width, r.y})};
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const
{
    std::array<Vec2, 4> corners = WorldCorners();
    const Canvas* canvas = RootCanvasOf(*this);
    for (Vec2& c : corners)
        c = canvas ? canvas->WorldToScreen(c) : Vec2{c.x, -c.y};
    return corners;
}

Vec2 RectTransform::WorldCenter() const
{
    Sync();
    return GetTransform().TransformPoint(LocalRect().Center());
}

Vec2 RectTransform::ScreenCenter() const
{
    const Vec2 world = WorldCenter();
    const Canvas* canvas = RootCanvasOf(*this);
    return canvas ? canvas->WorldToScreen(world) : Vec2{world.x, -world.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const
{
    Sync();
    const Vec2 s = GetTransform().LossyScale();
    // A scale of nearly zero has no usable inverse, so this test must come before
    // InverseTransformPoint.
    if (std::fabs(s.x) < MIN_HIT_SCALE || std::fabs(s.y) < MIN_HIT_SCALE)
        return false;
    return LocalRect().Contains(GetTransform().InverseTransformPoint(world));
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const
{
    const Canvas* canvas = RootCanvasOf(*this);
    return ContainsWorldPoint(canvas ? canvas->ScreenToWorld(screen) : Vec2{screen.x, -screen.y});
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const
{
    Sync();
    const Canvas* canvas = RootCanvasOf(*this);
    const Vec2 world = canvas ? canvas->ScreenToWorld(screen) : Vec2{screen.x, -screen.y};
    const Vec2 s = GetTransform().LossyScale();
    if (std::fabs(s.x) < MIN_HIT_SCALE || std::fabs(s.y) < MIN_HIT_SCALE)
        return {1e9f, 1e9f};
    return GetTransform().InverseTransformPoint(world);
}

RectTransform* RectTransform::ParentRect() const
{
    const GameObject* parent = GetObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const
{
    return GetObject().GetComponentInParent<Canvas>();
}

} // namespace engine
