/*
 * Gathers one frame of mouse, touch, keyboard and gamepad state into a single UiInput, with
 * pointer positions flipped to count down from the top. Navigation goes to the keyboard first,
 * then the d-pad, then the stick, while submit and cancel accept either device. The last stick
 * direction is kept between calls, which is what makes a held stick count once. Reading also has a
 * side effect: it tells the devices whether text is being edited.
 */
#include "engine/ui/DeviceUiInput.h"

#include "engine/core/GameInstance.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/services/Display.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace engine
{
namespace
{

// How far the stick must lean before it counts as one navigation step.
constexpr float STICK_STEP_THRESHOLD = 0.6f;

// The axis with the larger lean wins and a tie goes to the horizontal one, so (0.7, -0.9) is Down.
// Each axis is tested alone: (0.5, 0.5) gives None although its length is about 0.71.
MoveDirection StickDirection(Vec2 stick)
{
    if (std::fabs(stick.x) < STICK_STEP_THRESHOLD && std::fabs(stick.y) < STICK_STEP_THRESHOLD)
        return MoveDirection::None;
    if (std::fabs(stick.x) >= std::fabs(stick.y))
        return stick.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    return stick.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
}

UiTouchPhase ToUi(TouchPhase phase)
{
    switch (phase)
    {
    case TouchPhase::Began:
        return UiTouchPhase::Began;
    case TouchPhase::Moved:
        return UiTouchPhase::Moved;
    case TouchPhase::Stationary:
        return UiTouchPhase::Stationary;
    case TouchPhase::Ended:
        return UiTouchPhase::Ended;
    case TouchPhase::Canceled:
        return UiTouchPhase::Canceled;
    }
    // Reached by a value outside the listed cases; reporting it as canceled ends the touch instead
    // of leaving it held.
    return UiTouchPhase::Canceled;
}

} // namespace

UiInput DeviceUiInput::Read()
{
    InputDevices& devices = instance_->Service<InputDevices>();
    const Display& display = instance_->Service<Display>();
    const float height = static_cast<float>(display.Height());
    // Devices count y up from the bottom; the UI counts pixels down from the top.
    auto flip = [height](Vec2 p) { return Vec2{p.x, height - p.y}; };

    UiInput in;
    in.screenSize = {static_cast<float>(display.Width()), height};

    const Mouse& mouse = devices.GetMouse();
    // Under touch simulation the mouse fields keep their defaults, and pointer input comes from
    // the touch list below.
    if (!devices.TouchSimulation())
    {
        in.mouse.present = true;
        in.mouse.position = flip(mouse.Position());
        in.mouse.leftHeld = mouse.IsHeld(MouseButton::Left);
        in.mouse.leftPressed = mouse.WasPressedThisFrame(MouseButton::Left);
        in.mouse.leftReleased = mouse.WasReleasedThisFrame(MouseButton::Left);
        in.mouse.scrollDelta = mouse.Scroll();
    }
    for (const Touch& t : devices.GetTouchscreen().Touches())
        in.touches.push_back({t.id, ToUi(t.phase), flip(t.position)});

    const Keyboard& keys = devices.GetKeyboard();
    auto pressed = [&keys](Key k) { return keys.WasPressedThisFrame(k); };
    // One direction fits in a frame, so Up and Right pressed together give Up.
    if (pressed(Key::UpArrow))
        in.navigation = MoveDirection::Up;
    else if (pressed(Key::DownArrow))
        in.navigation = MoveDirection::Down;
    else if (pressed(Key::LeftArrow))
        in.navigation = MoveDirection::Left;
    else if (pressed(Key::RightArrow))
        in.navigation = MoveDirection::Right;
    in.submit = pressed(Key::Enter) || pressed(Key::NumpadEnter);
    in.cancel = pressed(Key::Escape);
    in.typedText = keys.TextThisFrame();
    // Arrows, Enter and Escape are reported here as well as through navigation, submit and cancel;
    // the event system picks the reading by whether a field has focus. Keys pressed in the same
    // frame arrive in table order, not in the order typed.
    const std::pair<Key, UiEditKey> editKeys[] = {
        {Key::Backspace, UiEditKey::Backspace}, {Key::Delete, UiEditKey::Delete},     {Key::LeftArrow, UiEditKey::Left},
        {Key::RightArrow, UiEditKey::Right},    {Key::Home, UiEditKey::Home},         {Key::End, UiEditKey::End},
        {Key::Enter, UiEditKey::Enter},         {Key::NumpadEnter, UiEditKey::Enter}, {Key::Escape, UiEditKey::Escape}};
    for (const auto& [key, edit] : editKeys)
        if (pressed(key))
            in.editKeys.push_back(edit);

    if (const Gamepad* pad = devices.CurrentGamepad())
    {
        if (in.navigation == MoveDirection::None)
        {
            if (pad->WasPressedThisFrame(GamepadButton::DpadUp))
                in.navigation = MoveDirection::Up;
            else if (pad->WasPressedThisFrame(GamepadButton::DpadDown))
                in.navigation = MoveDirection::Down;
            else if (pad->WasPressedThisFrame(GamepadButton::DpadLeft))
                in.navigation = MoveDirection::Left;
            else if (pad->WasPressedThisFrame(GamepadButton::DpadRight))
                in.navigation = MoveDirection::Right;
        }
        const MoveDirection stick = StickDirection(pad->LeftStick());
        // A step needs a change of direction: Right held for ten frames steps once, and rolling
        // straight from Right to Up steps again. If a key or the d-pad already gave a direction,
        // the stick's step is dropped, not delayed, because stickHeld_ is updated either way.
        if (stick != stickHeld_ && stick != MoveDirection::None && in.navigation == MoveDirection::None)
            in.navigation = stick;
        stickHeld_ = stick;
        in.submit = in.submit || pad->WasPressedThisFrame(GamepadButton::ButtonSouth);
        in.cancel = in.cancel || pad->WasPressedThisFrame(GamepadButton::ButtonEast);
    }
    else
        stickHeld_ = MoveDirection::None;

    // While a field is being typed in, the keys belong to it, not to the game's actions.
    if (const EventSystem* events = EventSystem::Current(*instance_))
        devices.SetTextFocus(events->IsEditingText());
    return in;
}

} // namespace engine
