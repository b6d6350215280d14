#pragma once
// Names of the match HUD's own widgets in "ui/online_match.json", under "CanvasHUDOnline".
namespace game::online_hud
{
constexpr const char* PAUSE_BUTTON = "PauseBtn";
constexpr const char* MAP_BUTTON = "MapBtn";
constexpr const char* PING_TEXT = "pingrate";
constexpr const char* PAUSE_PANEL = "pausePanel";
constexpr const char* RESUME_BUTTON = "pausePanel/btn_Pause";
} // namespace game::online_hud
