#pragma once
// Base of the computer-driven pirate ships: the luck draw their loot was once tuned with.
#include "engine/core/Component.h"

namespace game
{

class BotController : public engine::Component
{
public:
    // A bonus from the player's luck level; nothing in the game calls it yet.
    int LuckBonus();
};

} // namespace game
