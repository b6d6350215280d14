/*
 * Counts down idle time each frame, then shows a warning panel whose own countdown ends in leaving
 * the room and loading scene 0. OnUpdate works as a small state machine: the panel's active state
 * tells the idle phase from the warning phase, and TimeOver marks the final one. Input comes from
 * the activity function when one is set, otherwise from DevicesActive.
 */
#include "online/TimeOut.h"

#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "online/GameManager.h"

#include <cstdio>

namespace game
{
namespace
{

constexpr float STICK_ACTIVITY = 0.2f;
constexpr int SPLASH_BUILD_INDEX = 0;

} // namespace

void TimeOut::OnCreate()
{
    // The panel must start hidden, because OnUpdate takes a shown panel to mean a warning is
    // running.
    if (engine::GameObject* ui = TimeOutUI.Get())
        ui->SetActive(false);
}

bool TimeOut::DevicesActive() const
{
    const auto* devices = Instance().FindService<engine::InputDevices>();
    if (!devices)
        return false;
    const engine::Keyboard& keyboard = devices->GetKeyboard();
    if (keyboard.AnyKeyHeld() || keyboard.AnyKeyPressedThisFrame())
        return true;
    // A quick click can go down and up between two frames: it was held no frame, but it was input.
    const engine::Mouse& mouse = devices->GetMouse();
    for (const engine::MouseButton b : {engine::MouseButton::Left, engine::MouseButton::Right})
        if (mouse.IsHeld(b) || mouse.WasPressedThisFrame(b) || mouse.WasReleasedThisFrame(b))
            return true;
    for (const auto& touch : devices->GetTouchscreen().Touches())
        if (touch.IsActive())
            return true;
    // Steering with the stick alone is playing too.
    for (const auto& pad : devices->Gamepads())
        if (pad && (pad->AnyButtonPressedThisFrame() || pad->LeftStick().Length() > STICK_ACTIVITY ||
                    pad->RightStick().Length() > STICK_ACTIVITY))
            return true;
    return false;
}

void TimeOut::OnUpdate(float dt)
{
    // TimeOver is set at the end of one update and acted on in the next, after the text has shown
    // 0.
    if (TimeOver)
    {
        // Once is enough: the leave and the splash load are under way.
        if (left_)
            return;
        left_ = true;
        if (GameManager* gm = GameManager::instance(Instance()))
            gm->LeaveRoom();
        else if (net::Client* client = net::Client::Of(Instance()))
            (void)client->LeaveRoom();
        Instance().Scenes().LoadScene(SPLASH_BUILD_INDEX);
        return;
    }
    const bool active = activity ? activity() : DevicesActive();
    engine::GameObject* ui = TimeOutUI.Get();
    const bool warning = ui && ui->ActiveSelf();
    if (warning)
    {
        if (active)
        {
            idleTime = IDLE_SECONDS;
            timer = WARNING_SECONDS;
            ui->SetActive(false);
            return;
        }
        timer -= dt;
        if (engine::Text* t = TimeOutUI_Text.Get())
        {
            char buffer[16];
            // The format rounds, so 4.6 shows as 5 and 0.4 already shows as 0; a negative rest is
            // shown as 0.
            std::snprintf(buffer, sizeof buffer, "%.0f", timer > 0.0f ? timer : 0.0f);
            t->text = std::string("Disconnecting in :") + buffer;
        }
        if (timer <= 0.0f)
            TimeOver = true;
        return;
    }
    // The first input ends the long grace too: idleTime drops from 10000 to 10 seconds.
    if (active)
        idleTime = IDLE_SECONDS;
    idleTime -= dt;
    if (idleTime <= 0.0f && ui)
        ui->SetActive(true);
}

} // namespace game
