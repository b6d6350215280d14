/*
 * Drops a short-lived marker on the sea where the player taps or clicks, and does nothing else
 * with the tap. OnUpdate picks the device by the configured platform, filters out presses on the
 * UI and passes the screen point to Mark.
 */
#include "solo/Pointing.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/render/Camera.h"
#include "engine/services/Resources.h"
#include "engine/ui/EventSystem.h"

namespace game
{
namespace
{
constexpr float MARKER_SECONDS = 1.2f;

bool IsMobile(engine::GameInstance& game)
{
    return GameConfigurationManager::Of(game).appDevice == GameConfigurationManager::AppDeviceType::Mobile;
}
} // namespace

void Pointing::OnStart()
{
    // Asked for only on mobile, whose branch of OnUpdate reads nothing but the touchscreen.
    if (IsMobile(Instance()))
        Instance().Service<engine::InputDevices>().SetTouchSimulation(true);
}

void Pointing::OnUpdate(float)
{
    engine::GameInstance& game = Instance();
    engine::InputDevices& devices = game.Service<engine::InputDevices>();
    engine::EventSystem* events = engine::EventSystem::Current(game);
    if (IsMobile(game))
    {
        for (const engine::Touch& touch : devices.GetTouchscreen().Touches())
        {
            if (!touch.beganThisFrame)
                continue;
            // Ends the whole scan, not just this touch: of three new touches with the second on
            // the UI, only the first is marked.
            if (events && events->IsPointerOverGameObject(touch.id))
                break;
            Mark(touch.position);
        }
        return;
    }
    const engine::Mouse& mouse = devices.GetMouse();
    if (mouse.WasReleasedThisFrame(engine::MouseButton::Left) &&
        !(events && events->IsPointerOverGameObject(engine::MOUSE_POINTER_ID)))
        Mark(mouse.Position());
}

void Pointing::Mark(engine::Vec2 screen)
{
    engine::GameInstance& game = Instance();
    engine::Camera* camera = engine::Camera::Main(game);
    if (!camera || destinationPointer.empty() || !game.GetResources().HasTemplate(destinationPointer))
        return;
    // Each marker has its own timer, so taps half a second apart show up to three at once.
    if (engine::GameObject* marker = GetScene().InstantiateAt(destinationPointer, camera->PointerToWorld(screen)))
        GetScene().Destroy(*marker, MARKER_SECONDS);
}

} // namespace game
