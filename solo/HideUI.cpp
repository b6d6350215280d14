/*
 * Collects the device hints and the HUD's images and texts once at creation, then hides or shows
 * them on key releases. Hints are switched off as objects, while the HUD is made transparent, so
 * its objects stay active. helpersOn and hudOn hold the current state, and a key acts only when it
 * would change it.
 */
#include "solo/HideUI.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/CrossPlatformDisplayManager.h"

namespace game
{
namespace
{
constexpr const char* TAG = "solo";
} // namespace

void HideUI::OnCreate()
{
    engine::Scene& scene = GetScene();
    for (engine::GameObject* o : scene.FindAllWithTag(CrossPlatformDisplayManager::KEYBOARD_HINT_TAG))
        PChelpers.emplace_back(o);
    for (engine::GameObject* o : scene.FindAllWithTag(CrossPlatformDisplayManager::PAD_HINT_TAG))
        GamePadHelpers.emplace_back(o);
    // Includes inactive children, so panels that are closed now are covered too. Anything created
    // later is not in the lists.
    for (engine::Image* image : GetObject().GetComponentsInChildren<engine::Image>(true))
        allImages.emplace_back(image);
    for (engine::Text* text : GetObject().GetComponentsInChildren<engine::Text>(true))
        allTexts.emplace_back(text);
    helpersOn = hudOn = true;
}

void HideUI::OnUpdate(float)
{
    const engine::Keyboard& keys = Instance().Service<engine::InputDevices>().GetKeyboard();
    if (keys.WasReleasedThisFrame(engine::Key::O))
    {
        engine::Log::Warning(TAG, "O is Pressed");
        // Each key works in one direction: a second O finds helpersOn false and is only logged.
        if (helpersOn)
        {
            engine::Log::Warning(TAG, "HELPERS OFF");
            SetHelpers(false);
        }
    }
    if (keys.WasReleasedThisFrame(engine::Key::P))
    {
        engine::Log::Warning(TAG, "P is Pressed");
        if (!helpersOn)
        {
            engine::Log::Warning(TAG, "HELPERS ON");
            SetHelpers(true);
        }
    }
    if (keys.WasReleasedThisFrame(engine::Key::K))
    {
        engine::Log::Warning(TAG, "K is Pressed");
        if (hudOn)
        {
            engine::Log::Warning(TAG, "HUD OFF");
            SetHudAlpha(0.0f);
            hudOn = false;
        }
    }
    if (keys.WasReleasedThisFrame(engine::Key::L))
    {
        engine::Log::Warning(TAG, "L is Pressed");
        if (!hudOn)
        {
            engine::Log::Warning(TAG, "HUD ON");
            SetHudAlpha(1.0f);
            hudOn = true;
        }
    }
}

// Handles are checked one by one, because a hint may have been destroyed since OnCreate.
void HideUI::SetHelpers(bool shown)
{
    for (auto* list : {&PChelpers, &GamePadHelpers})
        for (const auto& helper : *list)
            if (engine::GameObject* o = helper.Get())
                o->SetActive(shown);
    helpersOn = shown;
}

// Writes alpha and leaves red, green and blue alone, so the colours survive being hidden. Texts
// need their outline changed as well, or the outline would remain visible around invisible
// letters.
void HideUI::SetHudAlpha(float alpha)
{
    for (const auto& handle : allImages)
        if (engine::Image* image = handle.Get())
            image->color.a = alpha;
    for (const auto& handle : allTexts)
        if (engine::Text* text = handle.Get())
        {
            text->color.a = alpha;
            text->outlineColor.a = alpha;
        }
}

} // namespace game
