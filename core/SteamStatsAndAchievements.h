#pragma once
// Placeholder a scene may carry; it has no behaviour.
#include "engine/core/Component.h"

namespace game
{

class SteamStatsAndAchievements final : public engine::Component
{
};

} // namespace game
