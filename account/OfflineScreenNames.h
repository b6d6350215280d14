#pragma once
// Object names of the "Disconnected" and version-obsolete scenes, spelled once.
namespace game::offline_screen
{

inline constexpr const char* DISCONNECTED_UI_FILE = "ui/disconnected.json";
inline constexpr const char* DISCONNECTED_CANVAS = "DisconnectedCanvas";
inline constexpr const char* DISCONNECTED_PANEL = "DisconnectedPanel";
inline constexpr const char* RESTART_BUTTON = "DisconnectedPanel/RestartButton";

inline constexpr const char* OBSOLETE_UI_FILE = "ui/version_obsolete.json";
inline constexpr const char* OBSOLETE_CANVAS = "VersionCanvas";
inline constexpr const char* OBSOLETE_PANEL = "GoogleUpdatePanel";

inline constexpr const char* OFFLINE_BUTTON = "OfflineButton"; // child of either panel
inline constexpr const char* QUIT_BUTTON = "QuitButton";       // child of either panel

} // namespace game::offline_screen
