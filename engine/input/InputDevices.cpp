/*
 * Queues raw events from the Inject calls and turns them into keyboard, mouse, touch and pad state
 * once a frame. A frame hook runs ProcessFrame, which lets the devices begin a new frame, then
 * applies the queue in order and calls the listeners after each event, so they also see states
 * that last for less than a frame. Apply also records which pad was used last, and CurrentGamepad
 * and SetMotorSpeeds depend on that. Layout and text focus changes bypass the queue and notify the
 * listeners at once.
 */
#include "engine/input/InputDevices.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

// A stick or trigger moved past this makes its pad the current one; drift under it does not.
constexpr float PAD_ACTIVITY_THRESHOLD = 0.25f;
// The simulated touch made by the mouse's left button.
constexpr int SIMULATED_TOUCH_ID = 0;

} // namespace

// One flat record serves all kinds. Apply may read only the fields that the matching Inject call
// filled in; the others still hold their defaults.
struct InputDevices::Event
{
    enum class Kind
    {
        KeyDown,
        KeyUp,
        Text,
        MouseMove,
        MouseButton,
        Scroll,
        Touch,
        PadConnected,
        PadDisconnected,
        PadButton,
        PadAxis,
        FocusLost
    };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    Key key = Key::None;
    // Typed text for Text events, the pad's name for PadConnected.
    std::string text;
    // Pointer or touch position, but the scroll steps for Scroll.
    Vec2 position;
    engine::MouseButton mouseButton = MouseButton::Left;
    bool down = false;
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    GamepadFamily family = GamepadFamily::Generic;
    GamepadButton padButton = GamepadButton::ButtonSouth;
    GamepadAxis padAxis = GamepadAxis::LeftStickX;
    float value = 0.0f;
    std::function<void(float, float)> motorOutput;
};

InputDevices::InputDevices(GameInstance& instance) : instance_(&instance)
{
    // The hook captures this, so the instance must outlive this object: the destructor goes back
    // to it to remove the hook.
    hook_ = instance.AddFrameHook(FramePhase::BeginFrame, [this] { ProcessFrame(); });
}

InputDevices::~InputDevices()
{
    instance_->RemoveFrameHook(hook_);
}

Gamepad* InputDevices::FindGamepad(int id) const
{
    for (const auto& pad : pads_)
        if (pad->Id() == id)
            return pad.get();
    return nullptr;
}

// Falls back to the pad connected last when no pad is marked current. With pads 1 and 2 connected
// in that order, unplugging 2 while it is current clears the mark and leaves pad 1 as the result.
Gamepad* InputDevices::CurrentGamepad() const
{
    if (hasCurrentPad_)
        if (Gamepad* pad = FindGamepad(currentPad_))
            return pad;
    return pads_.empty() ? nullptr : pads_.back().get();
}

bool InputDevices::AnyPadButtonPressedThisFrame() const
{
    return std::any_of(pads_.begin(), pads_.end(), [](const auto& p) { return p->AnyButtonPressedThisFrame(); });
}

void InputDevices::SetLayout(KeyboardLayout layout)
{
    layout_ = std::move(layout);
    Notify(false); // "#(E)" bindings now follow other keys
}

void InputDevices::SetTouchSimulation(bool on)
{
    touchSimulation_ = on;
    if (on)
        touchscreen_.present_ = true;
}

void InputDevices::SetTextFocus(bool focused)
{
    if (textFocus_ == focused)
        return;
    // Set before notifying, because listeners that read the controls again must already see the
    // new focus.
    textFocus_ = focused;
    Notify(false); // keys held when the field took focus let go of their actions
}

void InputDevices::SetMotorSpeeds(float lowFrequency, float highFrequency)
{
    if (Gamepad* pad = CurrentGamepad())
        pad->SetMotorSpeeds(lowFrequency, highFrequency);
}

// Goes to every pad, not just the current one, as the current pad may have changed since a rumble
// was started.
void InputDevices::ResetHaptics()
{
    for (auto& pad : pads_)
        pad->ResetHaptics();
}

void InputDevices::InjectKeyDown(Key key)
{
    Event e(Event::Kind::KeyDown);
    e.key = key;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectKeyUp(Key key)
{
    Event e(Event::Kind::KeyUp);
    e.key = key;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectText(std::string utf8)
{
    Event e(Event::Kind::Text);
    e.text = std::move(utf8);
    pending_.push_back(std::move(e));
}

void InputDevices::InjectMouseMove(Vec2 position)
{
    Event e(Event::Kind::MouseMove);
    e.position = position;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectMouseButton(MouseButton button, bool down)
{
    Event e(Event::Kind::MouseButton);
    e.mouseButton = button;
    e.down = down;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectScroll(Vec2 steps)
{
    Event e(Event::Kind::Scroll);
    e.position = steps;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectTouch(int id, TouchPhase phase, Vec2 position)
{
    Event e(Event::Kind::Touch);
    e.id = id;
    e.phase = phase;
    e.position = position;
    pending_.push_back(std::move(e));
}

// The callback waits in the queue and is handed to the pad on the next ProcessFrame, so whatever
// it captures must still be valid then.
void InputDevices::InjectPadConnected(int id, std::string name, GamepadFamily family,
                                      std::function<void(float, float)> motorOutput)
{
    Event e(Event::Kind::PadConnected);
    e.id = id;
    e.text = std::move(name);
    e.family = family;
    e.motorOutput = std::move(motorOutput);
    pending_.push_back(std::move(e));
}

void InputDevices::InjectPadDisconnected(int id)
{
    Event e(Event::Kind::PadDisconnected);
    e.id = id;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectPadButton(int id, GamepadButton button, bool down)
{
    Event e(Event::Kind::PadButton);
    e.id = id;
    e.padButton = button;
    e.down = down;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectPadAxis(int id, GamepadAxis axis, float value)
{
    Event e(Event::Kind::PadAxis);
    e.id = id;
    e.padAxis = axis;
    e.value = value;
    pending_.push_back(std::move(e));
}

void InputDevices::InjectFocusLost()
{
    pending_.emplace_back(Event::Kind::FocusLost);
}

InputDevices::ListenerId InputDevices::AddListener(Listener listener)
{
    const ListenerId id = nextListener_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void InputDevices::RemoveListener(ListenerId id)
{
    std::erase_if(listeners_, [id](const ListenerSlot& s) { return s.id == id; });
}

// Queued events carry no time of their own, so this is the instance's clock at the moment of the
// call, not the time of injection.
double InputDevices::EventTime() const
{
    return instance_->GetTime().unscaledTime;
}

void InputDevices::Notify(bool frameBegin)
{
    // Copied: a callback may add or remove listeners (an action map made or dropped in a handler).
    const std::vector<ListenerSlot> listeners = listeners_;
    for (const ListenerSlot& slot : listeners)
    {
        // Looked up in the live list for each slot, so a listener removed by an earlier callback
        // of this pass is not called. Ids count up and are not reused, so a match cannot be a
        // newer listener. One added during the pass is missing from the copy and waits for the
        // next notification.
        const bool alive =
            std::any_of(listeners_.begin(), listeners_.end(), [&](const ListenerSlot& s) { return s.id == slot.id; });
        const auto& fn = frameBegin ? slot.listener.frameBegin : slot.listener.changed;
        if (alive && fn)
            fn();
    }
}

void InputDevices::ProcessFrame()
{
    // The devices start their new frame before any listener runs, so a frameBegin callback does
    // not see the last frame's state.
    keyboard_.BeginFrame();
    mouse_.BeginFrame();
    touchscreen_.BeginFrame();
    for (auto& pad : pads_)
        pad->BeginFrame();
    Notify(true);
    // Events injected by a handler during this pass wait for the next frame.
    std::vector<Event> events;
    // Taken after the frameBegin callbacks, so events those inject still belong to this frame.
    // Swapping also leaves pending_ free to grow while the loop below walks its own vector.
    events.swap(pending_);
    for (const Event& e : events)
    {
        Apply(e);
        // Notifying per event lets a listener see a key go down and up again when both events are
        // in one batch; a single call at the end would show only the released key.
        Notify(false);
    }
    // Runs even when the queue was empty, so listeners get at least one changed call per frame.
    Notify(false);
}

void InputDevices::Apply(const Event& e)
{
    switch (e.kind)
    {
    case Event::Kind::KeyDown:
        keyboard_.Press(e.key);
        break;
    case Event::Kind::KeyUp:
        keyboard_.Release(e.key);
        break;
    case Event::Kind::Text:
        // Appended, since several text events can arrive in one frame; scroll steps add up the
        // same way.
        keyboard_.text_ += e.text;
        break;
    case Event::Kind::MouseMove:
        mouse_.MoveTo(e.position);
        // Without the button held there is no simulated touch to move.
        if (touchSimulation_ && mouse_.IsHeld(MouseButton::Left))
            touchscreen_.Move(SIMULATED_TOUCH_ID, e.position);
        break;
    case Event::Kind::MouseButton:
        mouse_.SetButton(e.mouseButton, e.down);
        if (touchSimulation_ && e.mouseButton == MouseButton::Left)
        {
            // A button event has no position of its own, so the touch starts and ends where the
            // last applied move left the mouse. A move must therefore be injected before the click
            // it belongs to.
            if (e.down)
                touchscreen_.Down(SIMULATED_TOUCH_ID, mouse_.Position());
            else
                touchscreen_.Up(SIMULATED_TOUCH_ID, mouse_.Position(), false);
        }
        break;
    case Event::Kind::Scroll:
        mouse_.scroll_ += e.position;
        break;
    case Event::Kind::Touch:
        switch (e.phase)
        {
        case TouchPhase::Began:
            touchscreen_.Down(e.id, e.position);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            touchscreen_.Move(e.id, e.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            touchscreen_.Up(e.id, e.position, e.phase == TouchPhase::Canceled);
            break;
        }
        break;
    case Event::Kind::PadConnected:
        // A repeated connect for a known id replaces only the motor callback: the pad object, its
        // name and its state stay, and the current pad does not change.
        if (Gamepad* existing = FindGamepad(e.id))
        {
            existing->SetMotorOutput(e.motorOutput);
            break;
        }
        pads_.push_back(std::make_unique<Gamepad>(e.id, e.text, e.family));
        pads_.back()->SetMotorOutput(e.motorOutput);
        currentPad_ = e.id;
        hasCurrentPad_ = true;
        break;
    case Event::Kind::PadDisconnected:
        std::erase_if(pads_, [&](const auto& p) { return p->Id() == e.id; });
        // Only the flag is cleared; currentPad_ keeps the old id, which means nothing until the
        // flag is set again.
        if (currentPad_ == e.id)
            hasCurrentPad_ = false;
        break;
    case Event::Kind::PadButton:
        if (Gamepad* pad = FindGamepad(e.id))
        {
            pad->SetButton(e.padButton, e.down);
            // Only a press makes the pad current, so letting go of a button on one pad does not
            // take over from another. Events for an unknown id are dropped.
            if (e.down)
            {
                currentPad_ = e.id;
                hasCurrentPad_ = true;
            }
        }
        break;
    case Event::Kind::PadAxis:
        if (Gamepad* pad = FindGamepad(e.id))
        {
            pad->SetAxis(e.padAxis, e.value);
            // Tests the raw event value in either direction: -0.6 makes the pad current, 0.2 does
            // not, though SetAxis has received both.
            if (std::fabs(e.value) > PAD_ACTIVITY_THRESHOLD)
            {
                currentPad_ = e.id;
                hasCurrentPad_ = true;
            }
        }
        break;
    case Event::Kind::FocusLost:
        keyboard_.ReleaseAll();
        mouse_.ReleaseAll();
        touchscreen_.CancelAll();
        // All pads are released, not just the current one, so no button stays held on a pad that
        // was used earlier.
        for (auto& pad : pads_)
            pad->ReleaseAll();
        break;
    }
}

} // namespace engine
