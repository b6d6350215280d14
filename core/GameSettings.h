#pragma once
// What is being played right now: solo or online, which mode, the chosen map, the online status
// and the match limits. One per game instance; reached through Get().
#include "core/GameMode.h"
#include "core/GameStatus.h"
#include "core/MatchLimits.h"
#include "core/OnlineMode.h"
#include "core/SoloMode.h"

#include <string_view>

namespace engine
{
class GameInstance;
}

namespace game
{

class GameSettings
{
public:
    // The settings of the running game instance (asserts there is one).
    static GameSettings& Get();
    static GameSettings& Of(engine::GameInstance& instance);

    // Exact, case-sensitive; any other text gives FFA.
    static game::OnlineMode GetGameModeByString(std::string_view text);
    // Exact, case-sensitive ("RegionChange", "waitingForSPawn"); any other text gives Lobby.
    static game::GameStatus GetGameStatusByString(std::string_view text);

    game::GameMode GameMode = game::GameMode::SoloMode;
    game::SoloMode SoloMode = game::SoloMode::GoldenRun;
    game::OnlineMode OnlineMode = game::OnlineMode::FFA;
    game::Map mapChosen = game::Map::Random;
    game::GameStatus GameStatus = game::GameStatus::Lobby;
    game::KillNumber killLimit = game::KillNumber::Value1;
    game::TicketNumber ticketLimit = game::TicketNumber::Value1;
    game::TimeNumber timeLimit = game::TimeNumber::Value1;
    bool IsAwayTeam = false;
};

} // namespace game
