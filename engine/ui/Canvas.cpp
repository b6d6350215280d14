/*
 * Lays out a widget tree each frame and converts between screen pixels, canvas units and y-up
 * positions. Enabling adds a hook that calls UpdateLayout after the update phase, for root
 * canvases alone, since a nested canvas is covered by its parent's walk. Layout has to come before
 * the graphics are numbered or hit, and both walks skip inactive branches.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr float MIN_SCALE = 1e-4f;

// A parent's groups run before its children are visited, because they may set the box that a
// child's own group then divides. A disabled group is skipped without cutting off the branch below
// it.
void LayoutTree(GameObject& object)
{
    if (!object.ActiveInHierarchy())
        return;
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
        if (group->IsEnabled())
            group->ApplyLayout();
    for (GameObject* child : object.Children())
        LayoutTree(*child);
}

void CollectGraphics(const GameObject& object, std::vector<Graphic*>& out)
{
    if (!object.ActiveInHierarchy())
        return;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->IsEnabled())
            out.push_back(g);
    for (const GameObject* child : object.Children())
        CollectGraphics(*child, out);
}

} // namespace

void Canvas::OnCreate()
{
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect)
        rect = &GetObject().AddComponent<RectTransform>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {0.0f, 0.0f};
    rect->pivot = {0.0f, 0.0f};
}

void Canvas::OnEnable()
{
    // The hook holds a handle, not this, so a call after the canvas is gone finds null and does
    // nothing.
    Handle<Canvas> self(this);
    hook_ = Instance().AddFrameHook(FramePhase::AfterUpdate,
                                    [self]
                                    {
                                        if (Canvas* c = self.Get(); c && c->IsActiveAndEnabled() && c->IsRoot())
                                            c->UpdateLayout();
                                    });
}

void Canvas::OnDisable()
{
    Instance().RemoveFrameHook(hook_);
    hook_ = 0;
}

float Canvas::ScaleFactor() const
{
    // The sizes feed divisions and logarithms, so a zero or negative one falls back to the plain
    // scaleFactor.
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize && referenceResolution.x > 0.0f &&
        referenceResolution.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f)
    {
        // Blends the width and height ratios in log space, so halving one axis and doubling the
        // other cancel out at a match of 0.5.
        const float w = std::log2(screenSize.x / referenceResolution.x);
        const float h = std::log2(screenSize.y / referenceResolution.y);
        // A 2560x720 screen against a 1280x720 reference gives w = 1 and h = 0; a match of 0.5
        // then yields 2^0.5, about 1.41. The floor keeps CanvasSize from dividing by zero.
        return std::max(MIN_SCALE, std::exp2(Lerp(w, h, Clamp01(matchWidthOrHeight))));
    }
    return std::max(MIN_SCALE, scaleFactor);
}

Vec2 Canvas::CanvasSize() const
{
    return screenSize / ScaleFactor();
}

// Mirrors y without applying the scale: at a height of 720, 100 becomes 620. The same formula
// reverses it, so WorldToScreen matches.
Vec2 Canvas::ScreenToWorld(Vec2 screen) const
{
    return {screen.x, screenSize.y - screen.y};
}

Vec2 Canvas::WorldToScreen(Vec2 world) const
{
    return {world.x, screenSize.y - world.y};
}

// A disabled canvas higher up is passed over, which can make a nested one the root.
bool Canvas::IsRoot() const
{
    for (const GameObject* o = GetObject().Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->IsEnabled())
            return false;
    return true;
}

void Canvas::UpdateLayout()
{
    if (RectTransform* rect = GetComponent<RectTransform>())
        rect->Sync();
    LayoutTree(GetObject());
    // Numbers restart at 0 in each tree; the canvas's own order goes into sortingLayer.
    int order = 0;
    for (Graphic* g : GraphicsInDrawOrder())
    {
        g->sortingLayer = sortingOrder;
        g->sortingOrder = order++;
    }
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const
{
    std::vector<Graphic*> out;
    CollectGraphics(GetObject(), out);
    return out;
}

std::vector<Canvas*> Canvas::RootCanvases(Scene& scene)
{
    std::vector<Canvas*> out;
    for (Canvas* c : scene.FindObjectsOfType<Canvas>())
        if (c->IsRoot())
            out.push_back(c);
    // The stable sort keeps canvases of equal order in the order the scene returned them.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

} // namespace engine
