/*
 * Keeps the state of one gamepad and turns raw input into held buttons, per-frame press and
 * release edges, and axis values. BeginFrame clears the edges and must run before the frame's
 * SetButton and SetAxis calls, or the edges they set are lost. Triggers arrive as axes and also
 * drive a button through SetButton, which records an edge only on a real change. Rumble goes the
 * other way: speeds are clamped, recorded and passed to motorOutput_ when it is set. Buttons also
 * convert to and from fixed names.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cctype>

namespace engine
{
namespace
{

// In the order of GamepadButton.
constexpr std::string_view BUTTON_NAMES[] = {
    "buttonSouth", "buttonEast", "buttonWest",     "buttonNorth",     "leftShoulder", "rightShoulder",
    "start",       "select",     "leftStickPress", "rightStickPress", "dpad/up",      "dpad/down",
    "dpad/left",   "dpad/right", "touchpadButton", "leftTrigger",     "rightTrigger"};
// Catches a missing or extra name, but not a wrong order: the enum value is the index, so both
// lists must be changed together.
static_assert(std::size(BUTTON_NAMES) == static_cast<std::size_t>(GamepadButton::Count));

// Rumble history kept per pad for tests; old calls are dropped beyond this.
constexpr std::size_t MAX_RUMBLE_CALLS = 256;

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // tolower is undefined for negative values other
                                                  // than EOF, hence the casts to unsigned char.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

std::string_view GamepadButtonName(GamepadButton button)
{
    const auto i = static_cast<std::size_t>(button);
    // A value past the table, such as GamepadButton::Count, gives an empty name.
    return i < std::size(BUTTON_NAMES) ? BUTTON_NAMES[i] : std::string_view{};
}

std::optional<GamepadButton> GamepadButtonFromName(std::string_view name)
{
    for (std::size_t i = 0; i < std::size(BUTTON_NAMES); ++i)
        if (EqualsNoCase(BUTTON_NAMES[i], name))
            return static_cast<GamepadButton>(i);
    return std::nullopt;
}

std::string_view GamepadFamilyName(GamepadFamily family)
{
    switch (family)
    {
    case GamepadFamily::Xbox:
        return "Xbox";
    case GamepadFamily::PlayStation:
        return "PlayStation";
    case GamepadFamily::Switch:
        return "Switch";
    case GamepadFamily::Generic:
        // Generic shares the final return with any value outside the enumerators.
        break;
    }
    return "Generic";
}

bool Gamepad::IsHeld(GamepadButton b) const
{
    return Valid(b) && held_[Index(b)];
}

bool Gamepad::AnyButtonPressedThisFrame() const
{
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; });
}

float Gamepad::Axis(GamepadAxis axis) const
{
    const auto i = static_cast<std::size_t>(axis);
    // An axis out of range reads as 0, the same as one at rest.
    return i < axes_.size() ? axes_[i] : 0.0f;
}

Vec2 Gamepad::Dpad() const
{
    auto on = [this](GamepadButton b) { return IsHeld(b) ? 1.0f : 0.0f; };
    // Opposite directions held together cancel to 0. Right and up are positive, and a diagonal
    // gives (1, 1), which is not normalized.
    return {on(GamepadButton::DpadRight) - on(GamepadButton::DpadLeft),
            on(GamepadButton::DpadUp) - on(GamepadButton::DpadDown)};
}

void Gamepad::SetMotorSpeeds(float lowFrequency, float highFrequency)
{
    // Callers scale by a player setting and may pass more than 1 (or NaN from a bad setting).
    auto clamp = [](float v) { return v == v ? Clamp01(v) : 0.0f; };
    motors_ = {clamp(lowFrequency), clamp(highFrequency)};
    // Dropping the oldest entry at the limit keeps the latest 256 calls. The history holds the
    // clamped speeds, not those passed in.
    if (rumbleCalls_.size() >= MAX_RUMBLE_CALLS)
        rumbleCalls_.erase(rumbleCalls_.begin());
    rumbleCalls_.push_back(motors_);
    if (motorOutput_)
        motorOutput_(motors_.lowFrequency, motors_.highFrequency);
}

void Gamepad::BeginFrame()
{
    // held_ is left alone, so a button kept down stays held without counting as pressed again.
    pressed_.fill(false);
    released_.fill(false);
}

void Gamepad::SetButton(GamepadButton b, bool down)
{
    // A repeated report of the same state adds no edge. A press and release within one frame set
    // both flags, so a quick tap is still seen although the button ends up not held.
    if (!Valid(b) || held_[Index(b)] == down)
        return;
    held_[Index(b)] = down;
    (down ? pressed_ : released_)[Index(b)] = true;
}

void Gamepad::SetAxis(GamepadAxis axis, float value)
{
    const auto i = static_cast<std::size_t>(axis);
    // NaN, the only value unequal to itself, is ignored and the axis keeps its last value.
    if (i >= axes_.size() || value != value)
        return;
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers range from 0 to 1, the other axes from -1 to 1.
    axes_[i] = trigger ? Clamp01(value) : std::clamp(value, -1.0f, 1.0f);
    if (trigger)
    {
        // A trigger counts as a button with hysteresis, so noise at the press point does not chatter.
        const GamepadButton b =
            axis == GamepadAxis::LeftTrigger ? GamepadButton::LeftTrigger : GamepadButton::RightTrigger;
        // With a press point of 0.5 the button goes down at 0.5 and up only below 0.375; in
        // between it keeps its state.
        if (!held_[Index(b)] && axes_[i] >= triggerPressPoint_)
            SetButton(b, true);
        else if (held_[Index(b)] && axes_[i] < triggerPressPoint_ * 0.75f)
            SetButton(b, false);
    }
}

void Gamepad::ReleaseAll()
{
    // Goes through the setters, so that held buttons leave a release edge for this frame. Zeroing
    // the axes normally releases the trigger buttons too; the second loop then finds them up and
    // adds nothing.
    for (std::size_t i = 0; i < axes_.size(); ++i)
        SetAxis(static_cast<GamepadAxis>(i), 0.0f);
    for (std::size_t i = 0; i < held_.size(); ++i)
        SetButton(static_cast<GamepadButton>(i), false);
}

} // namespace engine
