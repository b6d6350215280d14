#pragma once
// A value picked along a bar: volumes, sensitivities, quantities, loading and health gauges.
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine
{

class RectTransform;

enum class SliderDirection
{
    LeftToRight,
    RightToLeft,
    BottomToTop,
    TopToBottom
};

class Slider final : public Selectable
{
public:
    void OnEnable() override;
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;
    // Automatic navigation along the slider's own axis changes the value instead of the focus.
    Selectable* FindSelectableOnLeft() const override;
    Selectable* FindSelectableOnRight() const override;
    Selectable* FindSelectableOnUp() const override;
    Selectable* FindSelectableOnDown() const override;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return whole_; }
    // Changing a bound or the rounding re-clamps the value and reports it if it moved.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    float Value() const { return value_; }
    // Clamped to the bounds and rounded when whole; raises onValueChanged if it changed.
    void SetValue(float v);
    // The same without onValueChanged: for code that mirrors a value it was just told.
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    UiEvent<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;

private:
    bool Horizontal() const;
    bool Reversed() const;
    float StepSize() const;
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

} // namespace engine
