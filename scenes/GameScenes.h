#pragma once
// Every scene of the game by name and build index, registered with an instance at start-up.
namespace engine
{
class GameInstance;
}

namespace game
{

// Build indices: retrying a run reloads its scene by index, so every scene has its own.
// 0 splash, 1 login, 2 main menu, 6 disconnected, 7 online lobby, 8 online match, 9 version obsolete,
// 10 story; 20 and up are the engine's samples.
constexpr int MAIN_MENU_BUILD_INDEX = 2;
constexpr int GOLDEN_RUN_BUILD_INDEX = 3;
constexpr int LEGENDARY_CHALLENGE_BUILD_INDEX = 4;
constexpr int FREE_MODE_BUILD_INDEX = 5;
constexpr int STORY_MODE_BUILD_INDEX = 10;
constexpr int ONLINE_LOBBY_BUILD_INDEX = 7;
constexpr int ONLINE_MAP_BUILD_INDEX = 8;

void RegisterGameScenes(engine::GameInstance& game);

} // namespace game
