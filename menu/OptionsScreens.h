#pragma once
// The main menu's option pages beside the menu on its canvas: the volumes with their samples,
// the language, the tutorials, the screen orientation and the keyboard controls page with its
// reset and its chooser of ready-made layouts. The menu opens and closes the pages; this
// component acts on what they hold.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ScrollRect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace game
{
class MenuManager;

class OptionsScreens final : public engine::Component
{
public:
    static constexpr float SAMPLE_GAP_SECONDS = 2.0f;

    void OnCreate() override;
    // While the controls page shows: the list scrolls so the focused row stays in view.
    void OnUpdate(float dt) override;

    static constexpr float scrollRate = 0.4f; // share of the remaining distance per frame
    static constexpr float padding = 8.0f;    // canvas units kept clear at the view's edges
    // How much the list's normalised position moves for a row at rowTop..rowBottom (world y)
    // in a view and a content of those edges; 0 when the row is in view or nothing can scroll.
    static float FollowStep(float rowTop, float rowBottom, float viewTop, float viewBottom, float contentTop,
                            float contentBottom);

    // ---- audio ----
    // Volume labels follow their sliders; samples at most once per 2 s.
    void ShowVolumes();
    void VolumeMusic();
    void VolumeEffects();
    void VolumeVoices();
    // The three volumes into the save record (leaving the page).
    void SaveVolumes();

    // ---- other ----
    void ShowOther();
    void LangButtonClicked();
    void CancelLangChange();
    // 0 English, 1 French, 2 Spanish; other values change nothing.
    void LanguageChanged(int value);
    // "Activate" plays the lessons again, "Deactivate" counts them as done.
    void RedoTutorials(std::string_view state);
    // 1 portrait, 3 landscape.
    void ChangeScreenOrientation(int orientation);

    // ---- controls ----
    // Every key back to its default; the rows show them again.
    void ResetControls();
    // Opens the layout chooser at the end of the rows list. Every key goes back to its default
    // first, and until a layout is chosen the page is locked: the menu takes no button event and
    // Back stays on the page.
    void ShowScrollConfig();
    // 0 the default keys, 1 and 2 the two fixed layouts; the choice is stored. Other values
    // change no key and store nothing. Closes the chooser and lifts its lock in every case.
    void ControlsSetter(int mode);
    bool IsControlsSetterOpen() const { return setterGrown_; }
    // The keys of a layout in the rows' order: move left, move right, fire left, fire right,
    // repair, map, anchor, items, pause, scores, talk. Empty for a mode without a layout.
    static std::vector<std::string> PresetKeys(int mode);

    // ---- rumble (the controls page's gamepad tab) ----
    // Turns the stored setting over (the toggle follows it); turning it on plays a test rumble.
    void RumbleHandler();
    // The strength changed: its label, a test rumble when on, and the save.
    void RumbleMultiHandler();

    static std::optional<std::string> LanguageName(int value);

    engine::Handle<MenuManager> menu;
    engine::Handle<engine::Slider> sliMusic;
    engine::Handle<engine::Slider> sliSFX;
    engine::Handle<engine::Slider> sliVoices;
    engine::Handle<engine::GameObject> langPanel;
    engine::Handle<engine::Text> tutorialText;
    engine::Handle<engine::Button> portraitButton;
    engine::Handle<engine::Button> landscapeButton;
    engine::Handle<engine::Toggle> rumbleToggle;
    engine::Handle<engine::Slider> rumbleSlider;
    engine::Handle<engine::ScrollRect> controlsSetter; // the layout chooser; hidden until opened
    engine::AudioClipPtr sfxClip;
    engine::AudioClipPtr voiceClip;

private:
    void Label(engine::Slider* slider);
    void ShowTutorialText();
    void ShowOrientationButtons();
    void BuildControlsSetter();
    // The keys of layout 0, 1 or 2 to the rows, and the choice into the save record.
    void ApplyLayout(int mode);
    // The "Setter" entry grows by the chooser's height while the chooser shows, and the rows
    // list's content is kept tall enough to scroll to it.
    void ResizeSetter(bool grown);
    void FitRowsContent();

    bool setterGrown_ = false;
};

} // namespace game
