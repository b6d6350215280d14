/*
 * Shows one random tip at the start and swaps it whenever changeTimer reaches timer, fetching and
 * splitting the localised text anew for each swap.
 */
#include "menu/LoadingText.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Text.h"

namespace game
{

// "A|B" gives A and B, "A|" gives A and an empty tip, and an empty text gives one empty tip, so
// the list never comes back empty.
std::vector<std::string> LoadingText::SplitTips(const std::string& text)
{
    std::vector<std::string> tips;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t bar = text.find('|', start);
        tips.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return tips;
        start = bar + 1;
    }
}

void LoadingText::OnStart()
{
    changeTimer = 0.0f;
    ShowRandomTip();
}

void LoadingText::OnUpdate(float dt)
{
    changeTimer += dt;
    if (changeTimer >= timer)
    {
        ShowRandomTip();
        changeTimer = 0.0f;
    }
}

void LoadingText::ShowRandomTip()
{
    // Read again each time: the language may have changed since the last tip.
    tipsText = Instance().Service<engine::Localisation>().Text(TIPS_KEY);
    const std::vector<std::string> tips = SplitTips(tipsText);
    // SplitTips returns at least one part, so this range has an index to pick.
    RandomText = Instance().GetRandom().Range(0, static_cast<int>(tips.size()));
    if (engine::Text* text = tipText.Get())
        text->text = tips[static_cast<std::size_t>(RandomText)];
}

} // namespace game
