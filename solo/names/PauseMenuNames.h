#pragma once
// Widget names of the solo pause menu with its options and language panels
// ("ui/solo_pause.json").
namespace game::named::pause_menu
{

constexpr const char* FILE = "ui/solo_pause.json";

constexpr const char* PAUSE_PANEL = "PausePanel";
constexpr const char* RESUME = "MainPausePanel/ResumeButton";
constexpr const char* OPTIONS = "MainPausePanel/OptionsButton";
constexpr const char* RETRY = "MainPausePanel/PauseRetryButton";
constexpr const char* MENU = "MainPausePanel/PauseMenuButton";
constexpr const char* MUSIC_SLIDER = "OptionsPanel/MusicSlider";
constexpr const char* EFFECTS_SLIDER = "OptionsPanel/EffectsSlider";
constexpr const char* VOICES_SLIDER = "OptionsPanel/VoicesSlider";
constexpr const char* FPS_TOGGLE = "OptionsPanel/FPSToggle";
constexpr const char* LANGUAGE = "OptionsPanel/LanguageButton";
constexpr const char* OPTIONS_BACK = "OptionsPanel/OptionsBackButton";
// In the order of the game's language codes: en, fr, es.
constexpr const char* LANGUAGES[] = {"ChangeLangPanel/English", "ChangeLangPanel/French", "ChangeLangPanel/Spanish"};
constexpr const char* LANGUAGE_BACK = "ChangeLangPanel/LangBackButton";

} // namespace game::named::pause_menu
