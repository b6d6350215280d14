#pragma once
// A named action of an action map ("LeftFire", "MoveKeyboardHorizontal"): the value of its bound
// controls and its started / performed / canceled events. Events are raised while the devices
// apply the frame's input (FramePhase::BeginFrame), one evaluation per device event, so a tap
// within one frame still starts and ends the action. Interactions gate the events only:
// ReadValue always gives the current value of the most actuated binding.
#include "engine/core/Math.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputModifier.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

class InputAction;
class InputActionMap;
class InputDevices;

enum class InputActionType
{
    Value,      // the most actuated control; started when it leaves rest, canceled back at rest
    Button,     // started on actuation, performed at the press point, canceled on release
    PassThrough // performed on every change of every bound control
};

enum class InputActionPhase
{
    Disabled,
    Waiting,
    Started,
    Performed,
    Canceled
};

struct InputActionContext
{
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    float value = 0.0f; // the length for vector controls
    Vec2 vector;
    bool isVector = false;
    std::string controlPath; // the control that caused the event
    double time = 0.0;       // unscaled seconds

    template <class T> T ReadValue() const;
};

template <> inline float InputActionContext::ReadValue<float>() const
{
    return value;
}
template <> inline Vec2 InputActionContext::ReadValue<Vec2>() const
{
    return vector;
}

struct InputActionDef
{
    std::string name;
    std::string id;
    InputActionType type = InputActionType::Button;
    std::string expectedControlType;
    std::string interactions;
    std::string processors;
    bool initialStateCheck = false; // pick up controls already actuated when enabled
};

class InputAction
{
public:
    using Callback = std::function<void(const InputActionContext&)>;
    // One of the action's three events. Handlers may enable, disable or rebind while called.
    class Event
    {
    public:
        using Id = uint64_t;
        Id Add(Callback callback);
        void Remove(Id id);
        std::size_t Count() const { return handlers_.size(); }

    private:
        friend class InputAction;
        void Raise(const InputActionContext& context) const;
        std::vector<std::pair<Id, Callback>> handlers_;
        Id next_ = 1;
    };

    InputAction(InputActionMap& map, InputActionDef def);
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    Event started;
    Event performed;
    Event canceled;

    const std::string& Name() const { return def_.name; }
    const std::string& Id() const { return def_.id; }
    InputActionType Type() const { return def_.type; }
    const InputActionDef& Def() const { return def_; }
    InputActionMap& Map() const { return *map_; }

    // Enabling reads the controls at once; without the initial state check, a control already
    // held stays ignored until it is released.
    void Enable();
    // Cancels an action in progress.
    void Disable();
    bool IsEnabled() const { return enabled_; }
    InputActionPhase Phase() const { return enabled_ ? phase_ : InputActionPhase::Disabled; }

    template <class T> T ReadValue() const;
    bool IsPressed() const { return isPressed_; }
    bool WasPressedThisFrame() const { return pressedThisFrame_; }
    bool WasReleasedThisFrame() const { return releasedThisFrame_; }
    // The control driving the value now ("" at rest).
    const std::string& ActiveControl() const { return activeControl_; }

    // Indices into the map's bindings of every row of this action, parts included, in order.
    std::vector<std::size_t> BindingIndices() const;
    // Display of the action's top-level bindings in the group ("" for all), joined by " | ".
    std::string GetBindingDisplayString(const std::string& group = {}) const;

private:
    friend class InputActionMap;
    friend class InputActionAsset;

    struct Part
    {
        std::string name; // lower case
        std::string pathText;
        std::optional<InputControlPath> path;
        std::vector<InputModifier> processors;
    };
    struct Slot // one top-level binding: a control or a composite
    {
        std::size_t bindingIndex = 0;
        int compositeKind = 0; // 0 control, 1 one-axis, 2 two-axis
        float compositeMode = 1.0f;
        float whichSideWins = 0.0f;
        std::string pathText;
        std::optional<InputControlPath> path;
        std::vector<Part> parts;
        std::vector<InputModifier> processors;
        bool hasPress = false;
        float pressPoint = 0.5f;
        int behavior = 0;
        bool pressed = false;
        bool ignoreUntilReleased = false;
        bool masked = false;
        InputControlReading last;
        std::string lastControl;
    };
    struct Reading
    {
        InputControlReading value;
        std::string control;
    };

    // Rebuilds the slots from the map's bindings; an action in progress is canceled first.
    void Resolve();
    void BeginFrame();
    void Evaluate(const InputDevices& devices);
    Reading ReadSlot(const Slot& slot, const InputDevices& devices) const;
    void ReadBaseline(const InputDevices& devices);
    InputActionContext MakeContext(InputActionPhase phase, const Reading& reading) const;
    void CancelInProgress();

    InputActionMap* map_;
    InputActionDef def_;
    std::vector<InputModifier> actionProcessors_;
    std::vector<InputModifier> actionInteractions_;
    std::vector<Slot> slots_;
    bool enabled_ = false;
    InputActionPhase phase_ = InputActionPhase::Waiting;        // after the last event
    InputActionPhase defaultPhase_ = InputActionPhase::Waiting; // of the bindings without interaction
    bool defaultNeedsRest_ = false;
    std::size_t driver_ = 0;
    std::size_t defaultDriver_ = 0;
    InputControlReading value_;
    InputControlReading defaultLast_;
    std::string activeControl_;
    bool isPressed_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
};

template <> inline float InputAction::ReadValue<float>() const
{
    return value_.value;
}
template <> inline Vec2 InputAction::ReadValue<Vec2>() const
{
    return value_.vector;
}

} // namespace engine
