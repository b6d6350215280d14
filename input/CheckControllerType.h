#pragma once
// The device tracker on a scene's "Canvas" object: remembers whether the player is on the
// keyboard and mouse, a pad or the touchscreen, so screens pick their keyboard or pad branch,
// rebinding starts only from the keyboard and rumble plays only for a pad player.
#include "core/GameConfigurationManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{

class CheckControllerType final : public engine::Component, public ControllerDeviceSource
{
public:
    enum class DeviceType
    {
        None,
        Keyboard, // keyboard and mouse
        Gamepad,
        Touchscreen
    };

    void OnCreate() override;
    // Runs in the update pass, after the frame's device events: screens that ask later in the
    // frame see this frame's device.
    void OnUpdate(float dt) override;

    // Reads this frame's devices and moves currentType to the one that produced input.
    void CheckControlType();
    // The mouse moved more than MouseActuation pixels, or a button went down, this frame.
    bool MouseMoved() const;
    bool KeyPressed() const;

    // The keyboard test of the screens: true while the keyboard (and mouse) is the device in use.
    bool IsCurrentDeviceKeyboard() const override { return currentType == DeviceType::Keyboard; }
    // The tracker of the scene's "Canvas" object, or null.
    static CheckControllerType* OnCanvas(engine::Scene& scene);
    // The keyboard test for code without a tracker at hand: false when the scene has none.
    static bool IsKeyboardInUse(engine::Scene& scene);
    // The input layer knows a pad (the one used or connected last).
    static bool IsGamepadPresent(engine::GameInstance& instance);

    // Nothing calls these; they keep their place for the screens that may.
    void GameplayButtonsState(const std::string& /*state*/) {}
    void MouseCursorState(const std::string& /*state*/) {}
    void ShiftSelectedObject(engine::GameObject* /*objectToSelect*/) {}
    bool CheckInGame(engine::GameObject* /*objectSelected*/) const { return false; }

    DeviceType currentType = DeviceType::None;
    engine::Handle<engine::GameObject> lastSelectedObject;
    int MouseActuation = 5; // screen pixels of mouse travel in one frame that count as use

private:
    void Use(DeviceType type);
};

} // namespace game
