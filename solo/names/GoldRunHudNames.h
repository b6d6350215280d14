#pragma once
// Widget names of the gold run's own HUD pieces: the purse in the HUD's game panel
// ("ui/goldrun_purse.json"), the "+gold" pop-up ("ui/goldrun_gain.json") and its panels.
namespace game::named::goldrun_hud
{

constexpr const char* PURSE_FILE = "ui/goldrun_purse.json";
constexpr const char* GAIN_FILE = "ui/goldrun_gain.json";

constexpr const char* PURSE = "Purse";
constexpr const char* GOLD_TEXT = "GoldText";
constexpr const char* GOLD_LAIR_TEXT = "GoldLairText";
constexpr const char* GOLD_ANIM = "goldAnim";
// The gold run's own panels, built by its economy builder.
constexpr const char* MONEY_PANEL = "Money";
constexpr const char* SHOP_PANEL = "Store";
constexpr const char* SHOP_ENTER_PANEL = "Enter";

} // namespace game::named::goldrun_hud
