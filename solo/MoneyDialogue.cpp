/*
 * Fills the banker's three text fields once at start from one randomly drawn line set. After that,
 * each frame rewrites the multiplier label from the gold run ship's current value.
 */
#include "solo/MoneyDialogue.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"

#include <string>

namespace game
{
namespace
{
const engine::Color MULTIPLIER_RAISED{1.0f, 0.67f, 0.0f, 1.0f};
const engine::Color MULTIPLIER_BASE{0.85f, 0.1f, 0.0f, 1.0f};
} // namespace

void MoneyDialogue::OnStart()
{
    PickLines();
}

void MoneyDialogue::PickLines()
{
    engine::Scene& scene = GetScene();
    for (int i = 0; i < 3; ++i)
    {
        const std::string n = std::to_string(i + 1);
        BankerTexts[i] = goldrun::Tr(scene, "GoldenRun.BankerText" + n);
        DepositTexts[i] = goldrun::Tr(scene, "GoldenRun.BankerAgree" + n);
        NoDepositTexts[i] = goldrun::Tr(scene, "GoldenRun.BankerDeny" + n);
    }
    // One index serves all three arrays, so the welcome and both answers carry the same number:
    // index 0 shows BankerText1, BankerAgree1 and BankerDeny1.
    const auto i = static_cast<std::size_t>(Instance().GetRandom().Range(0, 3));
    goldrun::SetText(charaText.Get(), BankerTexts[i]);
    goldrun::SetText(depositText.Get(), DepositTexts[i]);
    goldrun::SetText(noDepositText.Get(), NoDepositTexts[i]);
}

void MoneyDialogue::OnUpdate(float)
{
    engine::Text* text = goldMultiplier.Get();
    GoldRunShip* ship = FindGoldRunShip(GetScene());
    // With no ship or no label, the last text and colour stay as they were.
    if (!text || !ship)
        return;
    const int multiplier = ship->goldMultiplier();
    text->text = goldrun::Tr(GetScene(), "GoldenRun.Multiplier") + " " + std::to_string(multiplier);
    // A multiplier of 0 also counts as raised, since the test is against 1.
    text->color = multiplier != 1 ? MULTIPLIER_RAISED : MULTIPLIER_BASE;
}

} // namespace game
