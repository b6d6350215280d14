/*
 * Locks a list of menu buttons and, while the account type is Guest, hangs one explanatory bubble
 * on the object it is given. DeactivateButtons works on its own. The two Explication methods go
 * through ShowBubble, which keeps the bubble in bulle, and RemoveExplicationText destroys whatever
 * that handle still holds.
 */
#include "menu/GuestMode.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game
{

void GuestMode::DeactivateButtons()
{
    for (const auto& handle : mainMenuButtons)
    {
        // An entry that yields no button is skipped, so one stale handle does not stop the others
        // being locked.
        engine::Button* button = handle.Get();
        if (!button)
            continue;
        button->SetInteractable(false);
        if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get()))
        {
            if (button->spriteState.disabledSprite)
                image->sprite = button->spriteState.disabledSprite;
            else // a drawn button has no sprite: it takes its disabled colour for good
                image->color = button->colors.disabledColor;
        }
        button->SetEnabled(false);
    }
}

engine::GameObject* GuestMode::ShowBubble(engine::GameObject& anchor, float dx, float dy)
{
    if (GameConfigurationManager::Of(Instance()).appUserType != GameConfigurationManager::AppUserType::Guest)
        return nullptr;
    // One bubble at a time: a pointer-exit the player never made must not leave bubbles behind.
    if (engine::GameObject* old = bulle.Get())
        GetScene().Destroy(*old);
    // Cleared before the early returns below, so a failed or skipped creation leaves no handle to
    // the destroyed bubble.
    bulle = {};
    if (infoGameMode.empty())
        return nullptr;
    engine::GameObject* bubble = GetScene().InstantiateAt(infoGameMode, {}, &anchor);
    if (!bubble)
        return nullptr;
    bubble->GetTransform().SetLocalScale({1.0f, 1.0f});
    if (auto* rect = bubble->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = {dx, dy};
    else
        bubble->GetTransform().SetLocalPosition({dx, dy});
    // Only the first child is tried for the text; without one the bubble still shows, with its own
    // wording.
    if (!bubble->Children().empty())
        if (auto* text = bubble->Children().front()->GetComponent<engine::Text>())
            text->text = Instance().Service<engine::Localisation>().Text(NEED_ACCOUNT_KEY);
    bulle = bubble;
    return bubble;
}

void GuestMode::ExplicationTextHorizontal(engine::GameObject* objectSelected)
{
    if (objectSelected)
        ShowBubble(*objectSelected, HORIZONTAL_OFFSET, 0.0f);
}

void GuestMode::ExplicationTextVertical(engine::GameObject* objectSelected)
{
    if (!objectSelected)
        return;
    // The offset is negated to go down: 100 units below becomes (0, -100). A null result means no
    // bubble to resize.
    if (engine::GameObject* bubble = ShowBubble(*objectSelected, 0.0f, -VERTICAL_OFFSET))
        if (auto* rect = bubble->GetComponent<engine::RectTransform>())
            rect->sizeDelta = {VERTICAL_WIDTH, VERTICAL_HEIGHT};
}

void GuestMode::RemoveExplicationText(engine::GameObject* /*objectSelected*/)
{
    if (engine::GameObject* old = bulle.Get())
        GetScene().Destroy(*old);
    bulle = {};
}

} // namespace game
