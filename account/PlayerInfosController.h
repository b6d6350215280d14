#pragma once
// The header widgets of the main menu: the captain's name, avatar, level and experience, the gold
// in the lair and the ingots, refreshed from the save record once a second.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class PlayerInfosController final : public TimedUpdateClass
{
public:
    static constexpr const char* PIRATE_NAME = "PirateName";
    static constexpr const char* PIRATE_IMG = "PirateImg";
    static constexpr const char* LEVEL_TEXT = "LevelText";
    static constexpr const char* XP_SLIDER = "XPSlider";
    static constexpr const char* GOLD_AMOUNT = "GoldAmount";
    static constexpr const char* PREMIUM_GOLD_AMOUNT = "PremiumGoldAmount";

    void OnStart() override;
    void TimedUpdate(float globalDeltaTime) override;

    void UpdatePlayerInfos();
    // The colour standing for avatar number avatar (1-based; 0 gives the first), as no avatar
    // pictures ship.
    static engine::Color AvatarColour(int avatar);
    static constexpr int AVATAR_COUNT = 8;

    std::vector<engine::Handle<engine::GameObject>> playerInfos;
    std::vector<engine::Handle<engine::GameObject>> goldInfos;
    std::vector<engine::Handle<engine::GameObject>> ingotInfos;
};

} // namespace game
