#include "input/CheckControllerType.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"

#include <cmath>

namespace game
{
namespace
{

constexpr const char* CANVAS_TAG = "Canvas";
// A stick must leave this far from rest to count as use: drift stays below it.
constexpr float STICK_USE = 0.5f;

// The device in use outlives each scene's tracker, so a new screen starts on the device the
// player already holds.
struct LastDeviceInUse
{
    CheckControllerType::DeviceType type = CheckControllerType::DeviceType::None;
};

bool PadMoved(const engine::Gamepad& pad)
{
    return pad.LeftStick().Length() > STICK_USE || pad.RightStick().Length() > STICK_USE;
}

} // namespace

void CheckControllerType::OnCreate()
{
    const DeviceType last = Instance().Service<LastDeviceInUse>().type;
    if (last != DeviceType::None)
    {
        currentType = last;
        return;
    }
    // Nothing used yet: a connected pad, else the device the platform is built around.
    if (IsGamepadPresent(Instance()))
        currentType = DeviceType::Gamepad;
    else if (GameConfigurationManager::Of(Instance()).appDevice == GameConfigurationManager::AppDeviceType::Mobile)
        currentType = DeviceType::Touchscreen;
    else
        currentType = DeviceType::Keyboard;
}

void CheckControllerType::OnUpdate(float /*dt*/)
{
    CheckControlType();
}

void CheckControllerType::CheckControlType()
{
    const engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    // Checked from the least to the most deliberate input, so a key press wins over a drifting
    // stick in the same frame.
    for (const auto& pad : devices.Gamepads())
        if (pad->AnyButtonPressedThisFrame() || PadMoved(*pad))
            Use(DeviceType::Gamepad);
    for (const engine::Touch& touch : devices.GetTouchscreen().Touches())
        if (touch.beganThisFrame && !devices.TouchSimulation())
            Use(DeviceType::Touchscreen);
    if (MouseMoved() || KeyPressed())
        Use(DeviceType::Keyboard);
}

bool CheckControllerType::MouseMoved() const
{
    const engine::Mouse& mouse = Instance().Service<engine::InputDevices>().GetMouse();
    const engine::Vec2 d = mouse.Delta();
    return std::fabs(d.x) > static_cast<float>(MouseActuation) || std::fabs(d.y) > static_cast<float>(MouseActuation) ||
           mouse.AnyButtonPressedThisFrame();
}

bool CheckControllerType::KeyPressed() const
{
    return Instance().Service<engine::InputDevices>().GetKeyboard().AnyKeyPressedThisFrame();
}

void CheckControllerType::Use(DeviceType type)
{
    currentType = type;
    Instance().Service<LastDeviceInUse>().type = type;
}

CheckControllerType* CheckControllerType::OnCanvas(engine::Scene& scene)
{
    engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG);
    return canvas ? canvas->GetComponent<CheckControllerType>() : nullptr;
}

bool CheckControllerType::IsKeyboardInUse(engine::Scene& scene)
{
    const CheckControllerType* tracker = OnCanvas(scene);
    return tracker && tracker->IsCurrentDeviceKeyboard();
}

bool CheckControllerType::IsGamepadPresent(engine::GameInstance& instance)
{
    return instance.Service<engine::InputDevices>().CurrentGamepad() != nullptr;
}

} // namespace game
