/*
 * Moves the UI focus and wires button grids for keyboard and pad. The first two methods act
 * directly on the selectables found under an object, while the grid builder only writes each
 * button's navigation record and selects nothing. No state is kept between calls, so a grid has to
 * be built again when its buttons or its row length change.
 */
#include "core/GameGenericMethods.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"

namespace game
{

void GameGenericMethods::SelectGameObject(engine::GameObject* go)
{
    if (!go)
        return;
    // The device type is read from the instance that owns go, so two games in one process each
    // follow their own setting.
    if (GameConfigurationManager::Of(go->Instance()).appDevice != GameConfigurationManager::AppDeviceType::PC)
        return;
    if (engine::Selectable* selectable = go->GetComponentInChildren<engine::Selectable>())
        selectable->Select();
}

void GameGenericMethods::SwitchSelectableInteractibility(engine::GameObject* parent, bool state)
{
    if (!parent)
        return;
    for (engine::Selectable* selectable : parent->GetComponentsInChildren<engine::Selectable>())
        selectable->SetInteractable(state);
}

void GameGenericMethods::BuildButtonNavigation(std::span<engine::Button* const> buttons, int itemsByLine)
{
    const int n = static_cast<int>(buttons.size());
    const int k = itemsByLine;
    if (n == 0)
        return;
    if (k < 1)
    {
        engine::Log::Warning("ui", "button grid with " + std::to_string(k) + " buttons per row left as it is");
        return;
    }
    // d counts the full rows and p the buttons left over in a partial last row: 8 buttons at 3 per
    // row give d = 2 and p = 2.
    const int d = n / k;
    const int p = n % k;
    // Buttons are numbered from 1 in row-major order.
    auto at = [&](int i) -> engine::Selectable* { return buttons[static_cast<std::size_t>(i - 1)]; };

    for (int i = 1; i <= n; ++i)
    {
        engine::Button* button = buttons[static_cast<std::size_t>(i - 1)];
        if (!button)
            continue;
        engine::Navigation& nav = button->navigation;
        nav.mode = engine::NavigationMode::Explicit;
        const int c = (i - 1) % k + 1;

        if (i <= d * k)
        {
            nav.selectOnLeft = at(c == 1 ? i + k - 1 : i - 1);
            nav.selectOnRight = at(c == k ? i - k + 1 : i + 1);
            if (i <= k)
            {
                // With 8 buttons at 3 per row, up from 1 leads to 7 in the same column; up from 3,
                // whose column the partial row lacks, leads to 8.
                nav.selectOnUp = at(p >= c ? d * k + c : n);
                nav.selectOnDown = at(i + k <= n ? i + k : i);
            }
            else
            {
                nav.selectOnUp = at(i - k);
                const bool lastFullRow = i > (d - 1) * k;
                nav.selectOnDown = at(lastFullRow && p < c ? n : i + k);
            }
        }
        else if (d >= 1)
        {
            // Button 7 of 8 at 3 per row goes up to (2 - 1) * 3 + 1 = 4 and down to 1.
            nav.selectOnUp = at((d - 1) * k + c);
            nav.selectOnDown = at(c);
            if (c == 1)
            {
                nav.selectOnLeft = at(n);
                if (p >= 2)
                    nav.selectOnRight = at(i + 1);
            }
            else if (c == p)
            {
                nav.selectOnRight = at(n - p + 1);
                nav.selectOnLeft = at(i - 1);
            }
            else
            {
                nav.selectOnLeft = at(i - 1);
                nav.selectOnRight = at(i + 1);
            }
        }
        else
        {
            // Fewer buttons than one row holds: nothing lies above or below, so old vertical links
            // are cleared.
            nav.selectOnUp.Reset();
            nav.selectOnDown.Reset();
            if (c == p)
            {
                nav.selectOnRight = at(1);
                if (p >= 2)
                    nav.selectOnLeft = at(i - 1);
            }
            else if (c == 1)
            {
                nav.selectOnLeft = at(p);
                if (p >= 2)
                    nav.selectOnRight = at(2);
            }
            else
            {
                nav.selectOnLeft = at(i - 1);
                nav.selectOnRight = at(i + 1);
            }
        }
    }
}

} // namespace game
