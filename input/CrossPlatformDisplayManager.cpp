/*
 * Switches the control hints of the running scene by platform: PC and Web fade one kind in and the
 * other out, while Mobile deactivates both. Each public call passes through Running, which yields
 * the instance only on a wanted device, so callers need no platform test. Tagged objects are
 * looked up again at each call, so hints created later need another one.
 */
#include "input/CrossPlatformDisplayManager.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game
{
namespace
{

using Device = GameConfigurationManager::AppDeviceType;

engine::GameInstance* Running(bool mobile)
{
    engine::GameInstance* instance = engine::GameInstance::Current();
    if (!instance)
        return nullptr;
    const Device device = GameConfigurationManager::Of(*instance).appDevice;
    // A device that is none of these three gets null for either value of mobile.
    const bool wanted = mobile ? device == Device::Mobile : (device == Device::PC || device == Device::Web);
    return wanted ? instance : nullptr;
}

// Hint images are drawn white: the whole colour is set, so they are fully shown or hidden.
void SetHints(engine::Scene& scene, const char* tag, float alpha, bool withText)
{
    for (engine::GameObject* hint : scene.FindAllWithTag(tag))
    {
        if (auto* image = hint->GetComponent<engine::Image>())
            image->color = engine::Color{1.0f, 1.0f, 1.0f, alpha};
        if (!withText)
            continue;
        // The first child with a text ends the search; texts in later children keep their alpha.
        for (engine::GameObject* child : hint->Children())
            if (auto* text = child->GetComponentInChildren<engine::Text>())
            {
                text->color.a = alpha;
                break;
            }
    }
}

void Show(bool pads)
{
    engine::GameInstance* instance = Running(false);
    if (!instance)
        return;
    engine::Scene& scene = instance->GetScene();
    SetHints(scene, CrossPlatformDisplayManager::PAD_HINT_TAG, pads ? 1.0f : 0.0f, false);
    SetHints(scene, CrossPlatformDisplayManager::KEYBOARD_HINT_TAG, pads ? 0.0f : 1.0f, true);
}

} // namespace

void CrossPlatformDisplayManager::DisplayGamepadButtons()
{
    Show(true);
}

void CrossPlatformDisplayManager::HideGamepadButtons()
{
    Show(false);
}

void CrossPlatformDisplayManager::DisplayButtonInformationController()
{
    engine::GameInstance* instance = Running(true);
    if (!instance)
        return;
    engine::Scene& scene = instance->GetScene();
    // Unlike the fading above, this switches the objects off, and nothing in this class turns them
    // on again.
    for (const char* tag : {PAD_HINT_TAG, KEYBOARD_HINT_TAG})
        for (engine::GameObject* hint : scene.FindAllWithTag(tag))
            hint->SetActive(false);
}

} // namespace game
