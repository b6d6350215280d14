/*
 * Keeps a value and a handle size, both 0..1, and shows them through the handle's anchors.
 * Navigation moves and pointer input both end in Set, which cleans the value, snaps it to steps,
 * redraws and notifies. SetFromPointer and UpdateVisuals are inverse mappings, so a change to one
 * needs the same change in the other.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{

namespace
{
constexpr float KEY_STEP = 0.1f; // one navigation step without fixed steps
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Scrollbar::HandlesUiEvent(UiEventType type) const
{
    return type == UiEventType::Drag || type == UiEventType::BeginDrag || Selectable::HandlesUiEvent(type);
}

void Scrollbar::OnUiEvent(const UiEventData& data)
{
    if (data.type == UiEventType::Move && IsInteractable() && navigation.mode == NavigationMode::Automatic)
    {
        const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : KEY_STEP;
        // On a reversed bar the value grows leftwards or downwards, so the sign flips to keep the
        // handle moving the way the key points.
        const float sign = Reversed() ? -1.0f : 1.0f;
        const bool h = Horizontal();
        if ((h && data.moveDir == MoveDirection::Left) || (!h && data.moveDir == MoveDirection::Down))
            return Set(value_ - sign * step, true);
        if ((h && data.moveDir == MoveDirection::Right) || (!h && data.moveDir == MoveDirection::Up))
            return Set(value_ + sign * step, true);
    }
    // Moves across the bar's axis were not consumed above and reach the base class here.
    Selectable::OnUiEvent(data);
    if ((data.type == UiEventType::PointerDown || data.type == UiEventType::Drag) && IsInteractable())
        SetFromPointer(data.position);
}

void Scrollbar::SetValue(float v)
{
    Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v)
{
    Set(v, false);
}

void Scrollbar::SetSize(float s)
{
    size_ = std::isfinite(s) ? Clamp01(s) : 1.0f;
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify)
{
    v = std::isfinite(v) ? Clamp01(v) : 0.0f;
    if (numberOfSteps > 1)
    {
        // Five steps leave four intervals: 0.6 becomes round(2.4) / 4 = 0.5.
        const float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    if (v == value_)
        return;
    // Stored before the event, so a listener that reads the bar sees the new value.
    value_ = v;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(value_);
}

void Scrollbar::SetFromPointer(Vec2 screen)
{
    RectTransform* area = handleRect.Get() ? handleRect.Get()->ParentRect() : Rect();
    if (!area)
        return;
    const Vec2 local = area->ScreenToLocal(screen);
    const engine::Rect r = area->LocalRect();
    const float length = Horizontal() ? r.width : r.height;
    const float along = Horizontal() ? local.x - r.x : local.y - r.y;
    // The handle covers part of the track, leaving the rest as travel. On a 200 long track with
    // size 0.25, travel is 150 and a pointer at 100 gives (100 - 25) / 150 = 0.5. A full-size
    // handle has no travel, and the value stays.
    const float travel = length * (1.0f - size_);
    if (travel <= 0.0f)
        return;
    // The handle's centre follows the pointer.
    float t = (along - length * size_ * 0.5f) / travel;
    t = Clamp01(t);
    Set(Reversed() ? 1.0f - t : t, true);
}

void Scrollbar::UpdateVisuals()
{
    RectTransform* handle = handleRect.Get();
    if (!handle)
        return;
    // Value 0.5 with size 0.25 spans 0.375 to 0.625 of the track; value 0 on a reversed bar spans
    // 0.75 to 1.
    const float start = (Reversed() ? 1.0f - value_ : value_) * (1.0f - size_);
    handle->anchorMin = {0.0f, 0.0f};
    handle->anchorMax = {1.0f, 1.0f};
    if (Horizontal())
    {
        handle->anchorMin.x = start;
        handle->anchorMax.x = start + size_;
    }
    else
    {
        handle->anchorMin.y = start;
        handle->anchorMax.y = start + size_;
    }
}

bool Scrollbar::Horizontal() const
{
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
}

bool Scrollbar::Reversed() const
{
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

} // namespace engine
