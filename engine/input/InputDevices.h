#pragma once
// The game instance's input devices: keyboard, mouse, touchscreen and game pads.
// Device events (from the SDL bridge or injected by tests) are queued and applied in order at the
// start of the next frame (FramePhase::BeginFrame), so every component of a frame sees the same
// state and a press and release within one frame still reads as pressed and released.
#include "engine/core/GameInstance.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/KeyboardLayout.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class InputDevices
{
public:
    explicit InputDevices(GameInstance& instance);
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    const Keyboard& GetKeyboard() const { return keyboard_; }
    Mouse& GetMouse() { return mouse_; }
    const Mouse& GetMouse() const { return mouse_; }
    const Touchscreen& GetTouchscreen() const { return touchscreen_; }
    Touchscreen& GetTouchscreen() { return touchscreen_; }
    const std::vector<std::unique_ptr<Gamepad>>& Gamepads() const { return pads_; }
    Gamepad* FindGamepad(int id) const;
    // The pad used last (or connected last); null without pads.
    Gamepad* CurrentGamepad() const;
    bool AnyPadButtonPressedThisFrame() const;

    const KeyboardLayout& Layout() const { return layout_; }
    void SetLayout(KeyboardLayout layout);

    // While on, the mouse's left button makes touch 0 and a touchscreen is present.
    void SetTouchSimulation(bool on);
    bool TouchSimulation() const { return touchSimulation_; }

    // Set by the UI while a text field is being edited: keyboard keys then drive no action.
    void SetTextFocus(bool focused);
    bool HasTextFocus() const { return textFocus_; }

    // Rumble on the current pad (speeds clamped to 0..1); nothing without a pad.
    void SetMotorSpeeds(float lowFrequency, float highFrequency);
    void ResetHaptics();

    // ---- Event injection: used by tests and by the SDL bridge; applied at the next frame start.
    void InjectKeyDown(Key key);
    void InjectKeyUp(Key key);
    void InjectText(std::string utf8);
    void InjectMouseMove(Vec2 position);
    void InjectMouseButton(MouseButton button, bool down);
    void InjectScroll(Vec2 steps);
    // phase Began, Moved, Ended or Canceled; Stationary is what a touch becomes by itself.
    void InjectTouch(int id, TouchPhase phase, Vec2 position);
    void InjectPadConnected(int id, std::string name, GamepadFamily family,
                            std::function<void(float, float)> motorOutput = {});
    void InjectPadDisconnected(int id);
    void InjectPadButton(int id, GamepadButton button, bool down);
    void InjectPadAxis(int id, GamepadAxis axis, float value);
    // The window lost focus: every held key, button and touch is released.
    void InjectFocusLost();

    // ---- Used by the input-actions runtime.
    struct Listener
    {
        std::function<void()> frameBegin; // before the frame's events: clear per-frame flags
        std::function<void()> changed;    // after each applied event, and once after the last
    };
    using ListenerId = uint64_t;
    ListenerId AddListener(Listener listener);
    void RemoveListener(ListenerId id);
    // Time stamp of the event being applied (unscaled seconds).
    double EventTime() const;
    // Applies the queued events; the BeginFrame hook calls it.
    void ProcessFrame();

private:
    struct Event;
    void Apply(const Event& event);
    void Notify(bool frameBegin);

    GameInstance* instance_;
    GameInstance::HookId hook_ = 0;
    Keyboard keyboard_;
    Mouse mouse_;
    Touchscreen touchscreen_;
    std::vector<std::unique_ptr<Gamepad>> pads_;
    int currentPad_ = -1;
    bool hasCurrentPad_ = false;
    KeyboardLayout layout_ = KeyboardLayout::Us();
    bool touchSimulation_ = false;
    bool textFocus_ = false;
    std::vector<Event> pending_;
    struct ListenerSlot
    {
        ListenerId id;
        Listener listener;
    };
    std::vector<ListenerSlot> listeners_;
    ListenerId nextListener_ = 1;
};

} // namespace engine
