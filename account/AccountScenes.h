#pragma once
// The scenes of the start-up and account road, by build index and name, and the way into the main
// menu that every entry (login, guest, offline) takes.
#include <string_view>

namespace engine
{
class GameInstance;
}

namespace game
{

constexpr int SPLASH_BUILD_INDEX = 0;
constexpr int LOGIN_BUILD_INDEX = 1;
constexpr int MAIN_MENU_SCENE_INDEX = 2;
constexpr int DISCONNECTED_BUILD_INDEX = 6;
constexpr int VERSION_OBSOLETE_BUILD_INDEX = 9;

inline constexpr std::string_view SPLASH_SCENE = "Splash";
inline constexpr std::string_view LOGIN_SCENE = "LoginScreen";
inline constexpr std::string_view MAIN_MENU_SCENE = "MainMenu";
inline constexpr std::string_view DISCONNECTED_SCENE = "Disconnected";
inline constexpr std::string_view VERSION_OBSOLETE_SCENE = "VersionObsolete";
// Where an entry goes while the game is built without its main menu.
inline constexpr std::string_view MAIN_MENU_FALLBACK_SCENE = "GoldenRun";

// Loads build index 2 (the main menu); a build without it goes to the gold run instead, with a
// warning, so a guest still reaches a game.
void LoadMainMenuScene(engine::GameInstance& instance);

} // namespace game
