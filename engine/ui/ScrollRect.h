#pragma once
// A view onto content larger than its box (friend lists, shops, the key list), moved by drag,
// the wheel, its scrollbars or code.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventHandler.h"

namespace engine
{

class RectTransform;
class Scrollbar;

enum class ScrollMovementType
{
    Unrestricted,
    Clamped
};

class ScrollRect final : public Component, public UiEventHandler
{
public:
    void OnLateUpdate(float dt) override;
    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    // 0..1 per axis: x 0 shows the left end, y 1 shows the top. 0 on an axis the content does
    // not overflow.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);
    Vec2 ContentSize() const;
    Vec2 ViewportSize() const;
    // Moves the content by a delta in the viewport's units (y up), clamped when Clamped.
    void ScrollBy(Vec2 delta);
    // Mirrors the position onto the scrollbars (done each late update).
    void UpdateScrollbars();

    Handle<RectTransform> content;
    Handle<RectTransform> viewport; // empty: this object's own box
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Clamped;
    float scrollSensitivity = 20.0f; // canvas units per wheel notch
    Handle<Scrollbar> horizontalScrollbar;
    Handle<Scrollbar> verticalScrollbar;
    UiEvent<Vec2> onValueChanged;

private:
    struct Bounds
    {
        Rect view;
        Rect content;
    };
    bool GetBounds(Bounds& out) const;
    void MoveContent(Vec2 viewDelta);
    void SetAxis(int axis, float value);

    ListenerId hBar_ = 0;
    ListenerId vBar_ = 0;
    Handle<Scrollbar> hBound_;
    Handle<Scrollbar> vBound_;
};

} // namespace engine
