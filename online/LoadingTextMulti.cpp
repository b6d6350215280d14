/*
 * Shows one random piece of a translated text and draws another whenever changeTimer reaches
 * timer. PickTip fetches and splits the text anew for each draw, so it follows whatever the
 * localisation service currently returns.
 */
#include "online/LoadingTextMulti.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/ui/Text.h"
#include "online/OnlineNames.h"

#include <vector>

namespace game
{

void LoadingTextMulti::OnStart()
{
    changeTimer = 0.0f;
    PickTip();
}

void LoadingTextMulti::OnUpdate(float dt)
{
    changeTimer += dt;
    if (changeTimer >= timer)
    {
        PickTip();
        changeTimer = 0.0f;
    }
}

void LoadingTextMulti::PickTip()
{
    tipsText = Instance().Service<engine::Localisation>().Text(online::KEY_TIPS);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // "a|b" gives "a" and "b"; a text without a bar gives one whole piece, so pieces is never
    // empty.
    for (std::size_t bar = tipsText.find('|');; bar = tipsText.find('|', start))
    {
        pieces.push_back(tipsText.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    RandomText = Instance().GetRandom().Range(0, static_cast<int>(pieces.size()));
    if (engine::Text* t = tipText.Get())
        t->text = pieces[static_cast<std::size_t>(RandomText)];
}

} // namespace game
