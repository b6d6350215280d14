/*
 * Chooses a pad hint's picture once, at start: Mobile drops the component, Web goes by the family
 * of the current pad, and other devices keep the picture already set.
 */
#include "input/GamepadSprite.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Image.h"

namespace game
{
namespace
{
constexpr float WEB_PERIOD = 5.0f;
}

void GamepadSprite::OnStart()
{
    const auto device = GameConfigurationManager::Of(Instance()).appDevice;
    if (device == GameConfigurationManager::AppDeviceType::Mobile)
    {
        GetScene().Destroy(*this);
        return;
    }
    if (device != GameConfigurationManager::AppDeviceType::Web)
        return;
    // Without a pad the picture stays; any family but PlayStation gets the Xbox one.
    const engine::Gamepad* pad = Instance().Service<engine::InputDevices>().CurrentGamepad();
    if (auto* image = GetComponent<engine::Image>(); image && pad)
        image->sprite = pad->Family() == engine::GamepadFamily::PlayStation ? psSprite : xboxSprite;
    SetPeriod(WEB_PERIOD);
}

} // namespace game
