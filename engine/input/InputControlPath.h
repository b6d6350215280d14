#pragma once
// A control path such as "<Keyboard>/space", "<Keyboard>/#(E)" (the key printing E in the
// current layout), "<Gamepad>/leftStick/left", "<DualShockGamepad>/touchpadButton",
// "<Mouse>/position" or "<Touchscreen>/touch*/press", and how to read it from the devices.
#include "engine/core/Math.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class InputDevices;

struct InputControlReading
{
    float magnitude = 0.0f; // how far the control is actuated, 0..1 for buttons
    float value = 0.0f;     // signed for axes; the length for vectors
    Vec2 vector;            // x alone for one-axis controls
    bool isVector = false;
};

class InputControlPath
{
public:
    // Nullopt (and the reason in error) for a device or control the runtime does not know.
    static std::optional<InputControlPath> Parse(std::string_view path, std::string* error = nullptr);

    // Keyboard controls read as released while a text field has focus.
    InputControlReading Read(const InputDevices& devices) const;
    // "Space", "E" (what the key prints), "Left Stick", "Button South".
    std::string DisplayName(const InputDevices& devices) const;
    const std::string& Text() const { return text_; }
    bool IsKeyboard() const { return device_ == Device::Keyboard; }
    // The key this path reads now, if it is a keyboard key.
    std::optional<Key> ResolveKey(const InputDevices& devices) const;

private:
    enum class Device
    {
        Keyboard,
        Mouse,
        Gamepad,
        Touchscreen,
        Pointer
    };
    Device device_ = Device::Keyboard;
    std::optional<GamepadFamily> family_; // only pads of this family match
    std::string text_;
    std::string control_; // after the device, lower-case-insensitive name
    Key key_ = Key::None;
    std::string character_; // for "#(C)"
    bool anyKey_ = false;
};

} // namespace engine
