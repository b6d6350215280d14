#pragma once
// A bar whose handle shows and sets how far a view is scrolled (the credits, long lists).
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class RectTransform;

enum class ScrollbarDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom
};

class Scrollbar final : public Selectable
{
public:
    void OnEnable() override;
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    float Value() const { return value_; }
    // 0..1, snapped to the steps when there are two or more; raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float Size() const { return size_; }
    // Share of the bar the handle covers, 0..1.
    void SetSize(float s);

    UiEvent<float> onValueChanged;
    Handle<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::BottomToTop;
    int numberOfSteps = 0;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();
    bool Horizontal() const;
    bool Reversed() const;

    float value_ = 0.0f;
    float size_ = 0.2f;
};

} // namespace engine
