#pragma once
// Where the online player stands, from the lobby to the end of a match.

namespace game
{

enum class GameStatus
{
    Lobby = 0,
    LookingForRoom = 1,
    CreatingRoom = 2,
    ChangingRegion = 3,
    EndGame = 4,
    ShopInGame = 5,
    ChoosingTeam = 6,
    waitingForSpawn = 7,
    InGame = 8,
    None = 9
};

} // namespace game
