/*
 * Derives the scroll position from geometry instead of storing it. GetBounds measures the content
 * in the view's space, NormalizedPosition turns that into fractions, SetAxis does the reverse, and
 * MoveContent writes the content's anchored position. Drag and wheel input goes through ScrollBy,
 * which can clamp, while code and scrollbars go through SetNormalizedPosition. The late update
 * subscribes to the bars and sends the position back to them without notifying, so the two
 * directions do not feed each other.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace engine
{

namespace
{

constexpr float MIN_OVERFLOW = 1e-3f; // content this close to the view's size does not scroll

float Axis(Vec2 v, int axis)
{
    return axis == 0 ? v.x : v.y;
}

} // namespace

void ScrollRect::OnLateUpdate(float /*dt*/)
{
    UpdateScrollbars();
}

bool ScrollRect::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::BeginDrag || type == UiEventType::Drag || type == UiEventType::EndDrag ||
           type == UiEventType::Scroll;
}

void ScrollRect::OnUiEvent(const UiEventData& data)
{
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetComponent<RectTransform>();
    if (!view)
        return;
    // Drag deltas are in screen pixels, so dividing by the scale gives view units: 30 pixels at
    // scale 2 move the content by 15. A collapsed view is skipped because the division would blow
    // up.
    const Vec2 scale = view->GetTransform().LossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f)
        return;
    if (data.type == UiEventType::Drag)
        ScrollBy({data.delta.x / scale.x, -data.delta.y / scale.y}); // screen y grows down
    else if (data.type == UiEventType::Scroll)
        ScrollBy({data.scrollDelta.x * scrollSensitivity, -data.scrollDelta.y * scrollSensitivity});
}

bool ScrollRect::GetBounds(Bounds& out) const
{
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetComponent<RectTransform>();
    const RectTransform* c = content.Get();
    if (!view || !c)
        return false;
    const auto corners = c->WorldCorners();
    // WorldCorners has synced the content's chain, which need not include the view, so the view is
    // synced before its transform is read.
    view->Sync();
    const Transform& vt = view->GetTransform();
    // Taking the extremes of all four corners gives an upright box around the content even when it
    // is rotated relative to the view.
    Vec2 lo{1e30f, 1e30f};
    Vec2 hi{-1e30f, -1e30f};
    for (const Vec2& w : corners)
    {
        const Vec2 p = vt.InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out.view = view->LocalRect();
    out.content = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

Vec2 ScrollRect::NormalizedPosition() const
{
    Bounds b;
    if (!GetBounds(b))
        return {};
    Vec2 out;
    const float hiddenX = b.content.width - b.view.width;
    const float hiddenY = b.content.height - b.view.height;
    // With a view 200 wide starting at 0 and content 500 wide starting at -150, 300 units are
    // hidden and the result is 150 / 300 = 0.5.
    out.x = hiddenX > MIN_OVERFLOW ? (b.view.x - b.content.x) / hiddenX : 0.0f;
    out.y = hiddenY > MIN_OVERFLOW ? (b.view.y - b.content.y) / hiddenY : 0.0f;
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 position)
{
    // Listeners hear once after both axes have moved, and not at all when the position ends up
    // equal. Values outside 0..1 are applied as given; clamping is done in ScrollBy.
    const Vec2 before = NormalizedPosition();
    SetAxis(0, position.x);
    SetAxis(1, position.y);
    if (!(NormalizedPosition() == before))
        onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::SetHorizontalNormalizedPosition(float x)
{
    SetNormalizedPosition({x, NormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float y)
{
    SetNormalizedPosition({NormalizedPosition().x, y});
}

Vec2 ScrollRect::ContentSize() const
{
    const RectTransform* c = content.Get();
    return c ? c->Size() : Vec2{};
}

Vec2 ScrollRect::ViewportSize() const
{
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetComponent<RectTransform>();
    return view ? view->Size() : Vec2{};
}

void ScrollRect::ScrollBy(Vec2 delta)
{
    if (!horizontal)
        delta.x = 0.0f;
    if (!vertical)
        delta.y = 0.0f;
    const Vec2 before = NormalizedPosition();
    MoveContent(delta);
    if (movementType == ScrollMovementType::Clamped)
    {
        // Measured after the move, so an overshoot shows up as a fraction outside 0..1 and SetAxis
        // pulls it back, for instance from 1.1 to 1.
        Bounds b;
        if (GetBounds(b))
            for (int axis = 0; axis < 2; ++axis)
            {
                const float hidden = axis == 0 ? b.content.width - b.view.width : b.content.height - b.view.height;
                if (hidden <= MIN_OVERFLOW)
                {
                    // The hidden length is negative for short content: 100 high in a 200 high view
                    // gives -100, so value 1 puts the bottom at 100 and the top at 200, the view's
                    // top.
                    SetAxis(axis, axis == 0 ? 0.0f : 1.0f); // short content rests at the top left
                    continue;
                }
                const float n = axis == 0 ? (b.view.x - b.content.x) / hidden : (b.view.y - b.content.y) / hidden;
                if (n < 0.0f || n > 1.0f)
                    SetAxis(axis, Clamp01(n));
            }
    }
    if (!(NormalizedPosition() == before))
        onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::MoveContent(Vec2 viewDelta)
{
    RectTransform* c = content.Get();
    const RectTransform* view = viewport.Get() ? viewport.Get() : GetComponent<RectTransform>();
    if (!c || !view)
        return;
    // The content's anchored position lives in its parent's units, which need not be the view's.
    const Transform& vt = view->GetTransform();
    // Subtracting the transformed origin cancels the translation, leaving just the delta with the
    // view's scale and rotation applied.
    const Vec2 w0 = vt.TransformPoint({0.0f, 0.0f});
    const Vec2 w1 = vt.TransformPoint(viewDelta);
    const GameObject* parent = c->GetObject().Parent();
    if (!parent)
    {
        c->anchoredPosition += w1 - w0;
        return;
    }
    const Transform& pt = parent->GetTransform();
    c->anchoredPosition += pt.InverseTransformPoint(w1) - pt.InverseTransformPoint(w0);
}

void ScrollRect::SetAxis(int axis, float value)
{
    Bounds b;
    // A NaN or infinite value would be added into the anchored position and spoil later
    // measurements, so it is dropped.
    if (!GetBounds(b) || !std::isfinite(value))
        return;
    const float viewMin = axis == 0 ? b.view.x : b.view.y;
    const float contentMin = axis == 0 ? b.content.x : b.content.y;
    const float hidden = axis == 0 ? b.content.width - b.view.width : b.content.height - b.view.height;
    // For a view starting at 0, content at -150 and 300 hidden, value 1 wants the content at -300,
    // so the delta is -150.
    const float delta = (viewMin - value * hidden) - contentMin;
    MoveContent(axis == 0 ? Vec2{delta, 0.0f} : Vec2{0.0f, delta});
}

void ScrollRect::UpdateScrollbars()
{
    Bounds b;
    const bool have = GetBounds(b);
    const Vec2 n = NormalizedPosition();
    for (int axis = 0; axis < 2; ++axis)
    {
        Scrollbar* bar = axis == 0 ? horizontalScrollbar.Get() : verticalScrollbar.Get();
        Handle<Scrollbar>& bound = axis == 0 ? hBound_ : vBound_;
        ListenerId& id = axis == 0 ? hBar_ : vBar_;
        // The scrollbar handles are public and can change between frames, so the subscription
        // follows them here. The old listener must be removed before its id is overwritten.
        if (bound.Get() != bar)
        {
            if (Scrollbar* old = bound.Get())
                old->onValueChanged.RemoveListener(id);
            bound = bar;
            id = 0;
            if (bar)
            {
                // The bar may outlive this view, so its listener captures a handle. It changes its
                // own axis and passes the other one back as it currently stands.
                Handle<ScrollRect> self(this);
                id = bar->onValueChanged.AddListener(
                    [self, axis](float v)
                    {
                        if (ScrollRect* s = self.Get())
                            s->SetNormalizedPosition(axis == 0 ? Vec2{v, s->NormalizedPosition().y}
                                                               : Vec2{s->NormalizedPosition().x, v});
                    });
            }
        }
        if (!bar || !have)
            continue;
        const float contentLen = axis == 0 ? b.content.width : b.content.height;
        const float viewLen = axis == 0 ? b.view.width : b.view.height;
        // A view of 200 over content of 500 gives a handle of 0.4; content shorter than the view
        // fills the bar.
        bar->SetSize(contentLen > 0.0f ? Clamp01(viewLen / contentLen) : 1.0f);
        // A bar with fixed steps rounds its value, so notifying here would send the rounded value
        // back and shift the content.
        bar->SetValueWithoutNotify(Clamp01(Axis(n, axis)));
    }
}

} // namespace engine
