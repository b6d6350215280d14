#pragma once
// Widget names of the solo end screen ("ui/solo_game_over.json").
namespace game::named::game_over
{

constexpr const char* FILE = "ui/solo_game_over.json";

constexpr const char* PANEL = "GameOverPanel";
constexpr const char* RETRY = "RetryButton";
constexpr const char* MENU = "MenuButton";

} // namespace game::named::game_over
