/*
 * Polls the touchscreen or the mouse, whichever the configured device type calls for, and drops
 * the presses that the event system places on the HUD. Nothing is kept between calls, so a caller
 * that skips a frame misses that frame's taps.
 */
#include "solo/SeaTaps.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/EventSystem.h"

namespace game
{

std::vector<engine::Vec2> SeaTaps::ThisFrame(engine::GameInstance& instance, const SeaTapsDef& def)
{
    std::vector<engine::Vec2> taps;
    engine::InputDevices& devices = instance.Service<engine::InputDevices>();
    // Null is allowed: then no press counts as being on the HUD.
    engine::EventSystem* events = engine::EventSystem::Current(instance);
    if (GameConfigurationManager::Of(instance).appDevice == GameConfigurationManager::AppDeviceType::Mobile)
    {
        for (const engine::Touch& touch : devices.GetTouchscreen().Touches())
        {
            if (touch.phase != engine::TouchPhase::Began)
                continue;
            if (events && events->IsPointerOverGameObject(touch.id))
            {
                // Taps gathered before the HUD touch are kept: for touches on sea, HUD and sea,
                // the break returns one tap and the continue two.
                if (def.stopAtHudTouch)
                    break;
                continue;
            }
            taps.push_back(def.touchStart ? touch.startPosition : touch.position);
        }
        return taps;
    }
    const engine::Mouse& mouse = devices.GetMouse();
    if (mouse.WasReleasedThisFrame(engine::MouseButton::Left) &&
        !(events && events->IsPointerOverGameObject(engine::MOUSE_POINTER_ID)))
        taps.push_back(mouse.Position());
    return taps;
}

} // namespace game
