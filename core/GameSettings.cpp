/*
 * Fetches the settings object that belongs to a game instance and turns text into enum values. The
 * two parsers are independent of that object: they change no setting, so the caller stores the
 * result.
 */
#include "core/GameSettings.h"

#include "engine/core/GameInstance.h"

namespace game
{

GameSettings& GameSettings::Get()
{
    return engine::CurrentInstance().Service<GameSettings>();
}

GameSettings& GameSettings::Of(engine::GameInstance& instance)
{
    return instance.Service<GameSettings>();
}

game::OnlineMode GameSettings::GetGameModeByString(std::string_view text)
{
    if (text == "GoldenRun")
        return game::OnlineMode::GoldenRun;
    if (text == "TDM")
        return game::OnlineMode::TDM;
    return game::OnlineMode::FFA;
}

game::GameStatus GameSettings::GetGameStatusByString(std::string_view text)
{
    // Two of these texts differ from the member names; peers send exactly these.
    if (text == "LookingForRoom")
        return game::GameStatus::LookingForRoom;
    if (text == "CreatingRoom")
        return game::GameStatus::CreatingRoom;
    if (text == "RegionChange")
        return game::GameStatus::ChangingRegion;
    if (text == "waitingForSPawn")
        return game::GameStatus::waitingForSpawn;
    if (text == "InGame")
        return game::GameStatus::InGame;
    // EndGame, ShopInGame, ChoosingTeam and None have no text of their own here, so they cannot
    // come out of this conversion.
    return game::GameStatus::Lobby;
}

} // namespace game
