/*
 * Draws a loot bonus in two steps: a first roll, its range set by the player's luckLevel, must
 * land on 2, 4, 6 or 8, and only then does a second roll size the bonus by solo mode.
 */
#include "world/BotController.h"

#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "solo/PlayerController.h"

namespace game
{

int BotController::LuckBonus()
{
    engine::Random& random = Instance().GetRandom();
    engine::GameObject* player = GetScene().FindWithTag("Player");
    const auto* ship = player ? player->GetComponent<PlayerController>() : nullptr;
    int draw = 0;
    // Without a Player ship the draw runs as level 0; levels outside 0 to 3 get no bonus.
    switch (ship ? ship->luckLevel : 0)
    {
    case 0:
        draw = random.Range(0, 10);
        break;
    case 1:
        draw = random.Range(2, 10);
        break;
    case 2:
        draw = random.Range(2, 7);
        break;
    case 3:
        draw = random.Range(4, 7);
        break;
    default:
        return 0;
    }
    if (draw != 2 && draw != 4 && draw != 6 && draw != 8)
        return 0;
    switch (GameSettings::Of(Instance()).SoloMode)
    {
    case SoloMode::GoldenRun:
        return random.Range(1, 5);
    case SoloMode::Challenge:
        return random.Range(2, 5);
    default:
        return 0;
    }
}

} // namespace game
