#pragma once
// What the event system sends to widgets, and the interface of the components that take it.
#include "engine/core/Math.h"
#include "engine/ui/UiInput.h"

namespace engine
{

class GameObject;

enum class UiEventType
{
    Select,
    Deselect,
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Submit,
    Cancel,
    Move,
    BeginDrag,
    Drag,
    EndDrag,
    Scroll
};

struct UiEventData
{
    UiEventType type = UiEventType::Select;
    int pointerId = MOUSE_POINTER_ID;
    Vec2 position;      // screen pixels from the top left
    Vec2 pressPosition; // where the press began
    Vec2 delta;         // screen pixels moved since the last event of this pointer (y down)
    Vec2 scrollDelta;
    MoveDirection moveDir = MoveDirection::None;
    GameObject* target = nullptr; // the object the event is sent to; valid during the call only
};

// Implemented by components that react to UI events. The event system sends an event to the
// first object, from the one under the pointer (or the selected one) up to the root, that has an
// enabled component handling it, and then to every such component of that object.
class UiEventHandler
{
public:
    virtual ~UiEventHandler() = default;
    virtual bool HandlesUiEvent(UiEventType type) const = 0;
    // Called from the event system's frame hook (after the late updates).
    virtual void OnUiEvent(const UiEventData& data) = 0;
};

} // namespace engine
