#pragma once
// Widget names of the gold run's own HUD pieces: the purse in the HUD's game panel
// ("ui/goldrun_purse.json") and the "+gold" pop-up ("ui/goldrun_gain.json").
namespace game::named::goldrun_hud
{

constexpr const char* PURSE_FILE = "ui/goldrun_purse.json";
constexpr const char* GAIN_FILE = "ui/goldrun_gain.json";

constexpr const char* PURSE = "Purse";
constexpr const char* GOLD_TEXT = "GoldText";
constexpr const char* GOLD_LAIR_TEXT = "GoldLairText";
constexpr const char* GOLD_ANIM = "goldAnim";

} // namespace game::named::goldrun_hud
