/*
 * Copies values from the save record into header widgets that may appear several times in the
 * menu. Each timed update walks three lists of handles, one for captain panels, one for gold and
 * one for ingots, and finds the widgets under each by child name. A missing object or component is
 * skipped, so a panel may carry just some of them. Guests see fixed starting values for level,
 * experience and money.
 */
#include "account/PlayerInfosController.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace game
{
namespace
{
// No avatar pictures ship yet: each avatar number has a colour of its own.
const std::array<engine::Color, 8> AVATAR_COLOURS = {
    engine::Color::Rgba8(200, 160, 60), engine::Color::Rgba8(170, 60, 60),  engine::Color::Rgba8(60, 120, 170),
    engine::Color::Rgba8(80, 150, 90),  engine::Color::Rgba8(140, 90, 170), engine::Color::Rgba8(200, 120, 60),
    engine::Color::Rgba8(90, 160, 160), engine::Color::Rgba8(150, 150, 150)};

} // namespace

engine::Color PlayerInfosController::AvatarColour(int avatar)
{
    // Zero and negative numbers count as 1, and numbers past the palette wrap round: 8 gives index
    // 7, while 9 gives (9 - 1) % 8 = 0, the first colour again.
    const int n = avatar <= 0 ? 1 : avatar;
    return AVATAR_COLOURS[static_cast<std::size_t>(n - 1) % AVATAR_COLOURS.size()];
}

namespace
{
// Gives null when the root, the child or its component is absent, so callers need a single test.
template <class T> T* Child(engine::GameObject* root, const char* name)
{
    engine::GameObject* o = root ? root->FindChild(name) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

void PlayerInfosController::OnStart()
{
    Period = 1.0f;
}

void PlayerInfosController::TimedUpdate(float)
{
    UpdatePlayerInfos();
}

void PlayerInfosController::UpdatePlayerInfos()
{
    engine::GameInstance& instance = Instance();
    const SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    const bool guest =
        GameConfigurationManager::Of(instance).appUserType == GameConfigurationManager::AppUserType::Guest;
    for (const auto& handle : playerInfos)
    {
        engine::GameObject* info = handle.Get();
        if (auto* name = Child<engine::Text>(info, PIRATE_NAME))
            name->text = record.data_CaptName.value_or(std::string());
        // A negative avatar number leaves the image's colour as it was.
        if (auto* image = Child<engine::Image>(info, PIRATE_IMG); image && record.data_PlayerAvatarNumber >= 0)
        {
            image->color = AvatarColour(record.data_PlayerAvatarNumber);
        }
        if (auto* level = Child<engine::Text>(info, LEVEL_TEXT))
            level->text = guest ? "1" : std::to_string(record.data_PlayerLvl);
        if (auto* slider = Child<engine::Slider>(info, XP_SLIDER))
        {
            // The slider spans the current level: a level 4 player is measured against the
            // experience asked for level 5. A guest gets 0 out of 0.
            const float needed =
                guest ? 0.0f
                      : static_cast<float>(GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(
                            record.data_PlayerLvl + 1));
            slider->SetMaxValue(needed);
            slider->SetValueWithoutNotify(guest ? 0.0f : static_cast<float>(record.data_ExperienceOnCurrentLevel));
        }
    }
    for (const auto& handle : goldInfos)
        if (auto* gold = Child<engine::Text>(handle.Get(), GOLD_AMOUNT))
            gold->text = guest ? "0" : std::to_string(record.data_GoldInLair);
    for (const auto& handle : ingotInfos)
        if (auto* ingots = Child<engine::Text>(handle.Get(), PREMIUM_GOLD_AMOUNT))
            ingots->text = guest ? "0" : std::to_string(record.data_GoldBarInLair);
}

} // namespace game
