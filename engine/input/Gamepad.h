#pragma once
// One game pad: buttons by name, sticks, analogue triggers usable as buttons, d-pad, family, and
// its two rumble motors. Motor speeds are recorded so tests can read them; a real pad also gets
// them applied.
#include "engine/core/Math.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class GamepadButton
{
    ButtonSouth,
    ButtonEast,
    ButtonWest,
    ButtonNorth,
    LeftShoulder,
    RightShoulder,
    Start,
    Select,
    LeftStickPress,
    RightStickPress,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    TouchpadButton,
    LeftTrigger,  // analogue: reads as pressed past the pad's press point
    RightTrigger, // analogue
    Count
};

enum class GamepadAxis
{
    LeftStickX,
    LeftStickY, // up is positive
    RightStickX,
    RightStickY,
    LeftTrigger, // 0..1
    RightTrigger,
    Count
};

enum class GamepadFamily
{
    Generic,
    Xbox,
    PlayStation,
    Switch
};

// Control name of a button ("buttonSouth", "dpad/left", "leftTrigger").
std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadFamilyName(GamepadFamily family);

struct RumbleCall
{
    float lowFrequency = 0.0f;
    float highFrequency = 0.0f;
};

class Gamepad
{
public:
    Gamepad(int id, std::string name, GamepadFamily family) : id_(id), name_(std::move(name)), family_(family) {}

    int Id() const { return id_; }
    const std::string& Name() const { return name_; }
    GamepadFamily Family() const { return family_; }

    bool IsHeld(GamepadButton b) const;
    bool WasPressedThisFrame(GamepadButton b) const { return Valid(b) && pressed_[Index(b)]; }
    bool WasReleasedThisFrame(GamepadButton b) const { return Valid(b) && released_[Index(b)]; }
    bool AnyButtonPressedThisFrame() const;
    // -1..1 for sticks, 0..1 for triggers.
    float Axis(GamepadAxis axis) const;
    Vec2 LeftStick() const { return {Axis(GamepadAxis::LeftStickX), Axis(GamepadAxis::LeftStickY)}; }
    Vec2 RightStick() const { return {Axis(GamepadAxis::RightStickX), Axis(GamepadAxis::RightStickY)}; }
    // The d-pad as a direction, each part 0 or 1.
    Vec2 Dpad() const;
    // Actuation at which a trigger counts as a pressed button.
    float TriggerPressPoint() const { return triggerPressPoint_; }
    void SetTriggerPressPoint(float point) { triggerPressPoint_ = Clamp01(point); }

    // Speeds are clamped to 0..1 before use.
    void SetMotorSpeeds(float lowFrequency, float highFrequency);
    void ResetHaptics() { SetMotorSpeeds(0.0f, 0.0f); }
    RumbleCall Motors() const { return motors_; }
    const std::vector<RumbleCall>& RumbleCalls() const { return rumbleCalls_; }
    // Installed by the SDL bridge for a real pad.
    void SetMotorOutput(std::function<void(float, float)> output) { motorOutput_ = std::move(output); }

private:
    friend class InputDevices;
    static std::size_t Index(GamepadButton b) { return static_cast<std::size_t>(b); }
    static bool Valid(GamepadButton b) { return b < GamepadButton::Count; }
    void BeginFrame();
    void SetButton(GamepadButton b, bool down);
    void SetAxis(GamepadAxis axis, float value);
    void ReleaseAll();

    int id_;
    std::string name_;
    GamepadFamily family_;
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> held_{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> pressed_{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> released_{};
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
    float triggerPressPoint_ = 0.5f;
    RumbleCall motors_;
    std::vector<RumbleCall> rumbleCalls_;
    std::function<void(float, float)> motorOutput_;
};

} // namespace engine
