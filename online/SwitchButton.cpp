/*
 * Flips the chosen mode between two strings and copies it to a child text, at start and after each
 * switch.
 */
#include "online/SwitchButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game
{

void SwitchButton::OnStart()
{
    ShowSelected();
}

void SwitchButton::switchNext()
{
    GamesModSelected = GamesModSelected == "FFA" ? "GoldDrop" : "FFA";
    ShowSelected();
}

void SwitchButton::ShowSelected()
{
    if (auto* text = GetObject().GetComponentInChildren<engine::Text>(true))
        text->text = GamesModSelected;
}

} // namespace game
