/*
 * Compile-time strings for the splash: a UI file path, plain object names, and slash-separated
 * paths that spell out the parent chain, so renaming a parent such as VideoPanel means changing
 * each path that starts with it.
 */
#pragma once
// Object names of the splash, spelled once: its UI file makes them, the scene finds them.
namespace game::splash_screen
{

inline constexpr const char* UI_FILE = "ui/splash.json";
inline constexpr const char* CONTROLLER = "SplashController";
inline constexpr const char* CANVAS = "SplashCanvas";
inline constexpr const char* VIDEO_PANEL = "VideoPanel";
inline constexpr const char* TITLE_CARD = "VideoPanel/TitleCard";
inline constexpr const char* TITLE = "VideoPanel/TitleCard/Title";
inline constexpr const char* SKIP_TEXT = "VideoPanel/SkipText";
inline constexpr const char* ORIENTATION_PANEL = "MobileControlsPanel";
inline constexpr const char* PORTRAIT_BUTTON = "MobileControlsPanel/PortraitButton";
inline constexpr const char* LANDSCAPE_BUTTON = "MobileControlsPanel/LandscapeButton";
inline constexpr const char* ADVICE_PANEL = "AdvicePanel";
inline constexpr const char* ADVICE_TEXT = "AdvicePanel/AdviceText";
// A plain name: unlike the text above it, it carries no AdvicePanel prefix.
inline constexpr const char* SKIP_ADVICE = "SkipAdvice";

} // namespace game::splash_screen
