/*
 * Turns pointer positions and navigation steps into a bounded value and shows that value by moving
 * the anchors of a fill and a handle. User input and the public setters end in Set, which clamps,
 * stores, redraws and then optionally notifies. The base class still handles focus, press state
 * and look; this class takes Move events along its own axis when no neighbour lies that way.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{

namespace
{
constexpr float KEY_STEP_FRACTION = 0.1f; // one navigation step of a non-whole slider
}

// Set skips the redraw when the value is unchanged, so the starting value has to be shown here.
// Direction and the two rects are plain fields; changing them later shows only at the next
// UpdateVisuals.
void Slider::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::Drag || type == UiEventType::BeginDrag || Selectable::HandlesUiEvent(type);
}

void Slider::OnUiEvent(const UiEventData& data)
{
    if (data.type == UiEventType::Move && IsInteractable())
    {
        const bool h = Horizontal();
        const float sign = Reversed() ? -1.0f : 1.0f;
        // Left means less only when the bar is not reversed. With RightToLeft the sign is -1, so
        // Left adds a step and the handle still moves left. Returning here keeps the event from
        // Navigate; with an explicit link on that side the focus moves instead.
        if (h && data.moveDir == MoveDirection::Left && !FindSelectableOnLeft())
            return Set(value_ - sign * StepSize(), true);
        if (h && data.moveDir == MoveDirection::Right && !FindSelectableOnRight())
            return Set(value_ + sign * StepSize(), true);
        if (!h && data.moveDir == MoveDirection::Down && !FindSelectableOnDown())
            return Set(value_ - sign * StepSize(), true);
        if (!h && data.moveDir == MoveDirection::Up && !FindSelectableOnUp())
            return Set(value_ + sign * StepSize(), true);
    }
    // Runs first so that a press has selected the widget before the value changes and listeners
    // are called.
    Selectable::OnUiEvent(data);
    if ((data.type == UiEventType::PointerDown || data.type == UiEventType::Drag) && IsInteractable())
        SetFromPointer(data.position);
}

Selectable* Slider::FindSelectableOnLeft() const
{
    if (navigation.mode == NavigationMode::Automatic && Horizontal())
        return nullptr;
    return Selectable::FindSelectableOnLeft();
}

Selectable* Slider::FindSelectableOnRight() const
{
    if (navigation.mode == NavigationMode::Automatic && Horizontal())
        return nullptr;
    return Selectable::FindSelectableOnRight();
}

Selectable* Slider::FindSelectableOnUp() const
{
    if (navigation.mode == NavigationMode::Automatic && !Horizontal())
        return nullptr;
    return Selectable::FindSelectableOnUp();
}

Selectable* Slider::FindSelectableOnDown() const
{
    if (navigation.mode == NavigationMode::Automatic && !Horizontal())
        return nullptr;
    return Selectable::FindSelectableOnDown();
}

void Slider::SetMinValue(float v)
{
    min_ = v;
    Set(value_, true);
    // Needed even when Set changed nothing, because the fraction depends on the bounds. With value
    // 5, going from 0..10 to 0..20 moves the handle from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v)
{
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on)
{
    whole_ = on;
    Set(value_, true);
}

void Slider::SetValue(float v)
{
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

float Slider::NormalizedValue() const
{
    // Equal bounds would divide by zero. Swapped bounds work: for min 10, max 0 and value 7, -3 /
    // -10 gives 0.3.
    if (max_ == min_)
        return 0.0f;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t)
{
    Set(Lerp(min_, max_, Clamp01(t)), true);
}

bool Slider::Horizontal() const
{
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::Reversed() const
{
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::StepSize() const
{
    return whole_ ? 1.0f : (max_ - min_) * KEY_STEP_FRACTION;
}

float Slider::Clamped(float v) const
{
    // Infinities are caught too, so positive infinity lands on min_, not on the upper bound.
    if (!std::isfinite(v))
        v = min_; // a NaN from a bad division must not stick in the value
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify)
{
    const float next = Clamped(v);
    // Compared after clamping, so pushing past an end raises no event.
    if (next == value_)
        return;
    // Stored and drawn before the callback, so a listener that reads Value() gets the new one.
    value_ = next;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Slider::SetFromPointer(Vec2 screen)
{
    RectTransform* area = nullptr;
    // The handle's parent is the track it moves in, so it is the best measure; the fill's parent
    // and then the slider's own box stand in for it.
    if (RectTransform* h = handleRect.Get())
        area = h->ParentRect();
    if (!area)
        if (RectTransform* f = fillRect.Get())
            area = f->ParentRect();
    if (!area)
        area = Rect();
    if (!area)
        return;
    const Vec2 local = area->ScreenToLocal(screen);
    // The type needs its namespace because the member function Rect() hides the name.
    const engine::Rect r = area->LocalRect();
    float t = Horizontal() ? (r.width > 0.0f ? (local.x - r.x) / r.width : 0.0f)
                           : (r.height > 0.0f ? (local.y - r.y) / r.height : 0.0f);
    t = Clamp01(t);
    // For an area starting at -100 and 200 wide, a local x of 50 gives 0.75, or 0.25 when
    // reversed.
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals()
{
    const float n = NormalizedValue();
    const int axis = Horizontal() ? 0 : 1;
    auto setAxis = [axis](Vec2& v, float value) { (axis == 0 ? v.x : v.y) = value; };
    if (RectTransform* fill = fillRect.Get())
    {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {1.0f, 1.0f};
        // With n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
        if (Reversed())
            setAxis(fill->anchorMin, 1.0f - n);
        else
            setAxis(fill->anchorMax, n);
    }
    if (RectTransform* handle = handleRect.Get())
    {
        handle->anchorMin = {0.0f, 0.0f};
        handle->anchorMax = {1.0f, 1.0f};
        const float at = Reversed() ? 1.0f - n : n;
        // Both anchors meet at one point along the axis, while across it the handle's anchors keep
        // the full 0 to 1 span.
        setAxis(handle->anchorMin, at);
        setAxis(handle->anchorMax, at);
    }
}

} // namespace engine
