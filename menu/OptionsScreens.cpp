/*
 * Runs the options screens: volumes, rumble, language, tutorials, orientation and key layouts.
 * OnCreate finds the controls by path, fills them from the shared configuration and builds the
 * layout chooser; the handlers rely on the handles it stores. Volume changes stay in the
 * configuration until SaveVolumes writes them, while the other handlers save at once. Opening the
 * chooser resets the keys and raises the listener's rebind flag, and ControlsSetter applies the
 * choice, closes the list and lowers the flag again.
 */
#include "menu/OptionsScreens.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "input/ControlsManager.h"
#include "input/InputManagerListener.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/SoundManagerMenu.h"
#include "menu/UiKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game
{

namespace
{

using engine::GameObject;
namespace names = main_menu;

// Gives null both for a missing object and for one without a slider. The handlers test their
// handles, so a scene lacking a slider just goes without it.
engine::Slider* SliderAt(GameObject& root, const char* path)
{
    GameObject* o = root.FindChild(path);
    return o ? o->GetComponent<engine::Slider>() : nullptr;
}

// The layout chooser's geometry, in canvas units.
constexpr float SETTER_HEIGHT = 50.0f; // as tall as a row while closed
constexpr float SETTER_BUTTON_WIDTH = 340.0f;
constexpr float CHOOSER_GAP = 6.0f;
constexpr float CHOOSER_ENTRY_HEIGHT = 46.0f;
constexpr float CHOOSER_SPACING = 6.0f;
// The position is the mode handed to ControlsSetter, 0 being the plain reset. The order has to
// agree with CONTROLS_SETTER_ENTRIES and PresetKeys.
constexpr const char* CHOOSER_CAPTIONS[] = {"Controls.Reset", "Controls.Preset1", "Controls.Preset2"};
// Three entries make the list 3 * 46 + 2 * 6 + 12 = 162 units high; a further caption would add
// 52.
constexpr std::size_t CHOOSER_ENTRIES = std::size(CHOOSER_CAPTIONS);
// Entries, the spacing between them and the list's inner margins (6 above, 6 below).
constexpr float CHOOSER_HEIGHT =
    CHOOSER_ENTRIES * CHOOSER_ENTRY_HEIGHT + (CHOOSER_ENTRIES - 1) * CHOOSER_SPACING + 12.0f;

// A kit caption that follows the language.
void Localise(engine::Button& button, const char* key)
{
    if (engine::Text* caption = ui::CaptionOf(button))
        caption->GetObject().AddComponent<engine::LocalisedText>().SetKey(key);
}

engine::RectTransform* BoxOf(GameObject* o)
{
    return o ? o->GetComponent<engine::RectTransform>() : nullptr;
}

} // namespace

// These names are what goes into the save, while the localisation service takes the short codes in
// LanguageChanged. A value outside 0 to 2 has no name, and LanguageChanged then keeps the stored
// language.
std::optional<std::string> OptionsScreens::LanguageName(int value)
{
    switch (value)
    {
    case 0:
        return "English";
    case 1:
        return "French";
    case 2:
        return "Spanish";
    default:
        return std::nullopt;
    }
}

void OptionsScreens::OnCreate()
{
    GameObject& root = GetObject();
    menu = GetComponent<MenuManager>();
    sliMusic = SliderAt(root, "OptionsPanel/AudioMenu/CentralMenu/Music/MusicSlider");
    sliSFX = SliderAt(root, "OptionsPanel/AudioMenu/CentralMenu/SFX/SFXSlider");
    sliVoices = SliderAt(root, "OptionsPanel/AudioMenu/CentralMenu/Voices/VoicesSlider");
    langPanel = root.FindChild("OptionsPanel/ChangeLangPanel");
    if (GameObject* o = root.FindChild("OptionsPanel/OtherMenu/CentralMenu/TutorialText"))
        tutorialText = o->GetComponent<engine::Text>();
    if (GameObject* o = root.FindChild("OptionsPanel/OtherMenu/CentralMenu/PortraitButton"))
        portraitButton = o->GetComponent<engine::Button>();
    if (GameObject* o = root.FindChild("OptionsPanel/OtherMenu/CentralMenu/LandscapeButton"))
        landscapeButton = o->GetComponent<engine::Button>();
    // The sliders start at the settings; no sample plays for that.
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (engine::Slider* s = sliMusic.Get())
        s->SetValueWithoutNotify(config.MusicVolumeSetting);
    if (engine::Slider* s = sliSFX.Get())
        s->SetValueWithoutNotify(config.SFXVolumeSetting);
    if (engine::Slider* s = sliVoices.Get())
        s->SetValueWithoutNotify(config.VoicesVolumeSetting);
    // The silent sets above do not run the volume handlers that normally write the labels, so the
    // labels are filled in here.
    ShowVolumes();
    if (GameObject* o = root.FindChild("OptionsPanel/ControlsMenu/Gamepad/Rumble/RumbleToggle"))
        rumbleToggle = o->GetComponent<engine::Toggle>();
    rumbleSlider = SliderAt(root, "OptionsPanel/ControlsMenu/Gamepad/Rumble/RumbleMultiSlider");
    // The controls show the stored values without raising their own handlers.
    if (engine::Toggle* t = rumbleToggle.Get())
        t->SetIsOnWithoutNotify(config.RumbleSetting);
    if (engine::Slider* s = rumbleSlider.Get())
        s->SetValueWithoutNotify(config.RumbleMultiplier);
    BuildControlsSetter();
}

void OptionsScreens::BuildControlsSetter()
{
    GameObject* rows = GetObject().FindChild(names::CONTROLS_ROWS);
    // A setter that is already there is left alone, so a repeated call does not add a second one.
    if (!rows || rows->FindChild(names::CONTROLS_SETTER))
        return;
    // The click handlers hold this handle instead of a raw pointer, so a click that comes after
    // the component has gone does nothing.
    engine::Handle<OptionsScreens> self(this);
    GameObject& setter = ui::Box(*rows, names::CONTROLS_SETTER, {0.5f, 1.0f}, {}, {SETTER_BUTTON_WIDTH, SETTER_HEIGHT});
    GameObject& config = ui::Group(setter, "Config");
    engine::Button& open =
        ui::Button(config, "ChooseButton", "", {0.5f, 1.0f}, {}, {SETTER_BUTTON_WIDTH, SETTER_HEIGHT});
    Localise(open, "Controls.Presets");
    ui::OnClick(open,
                [self]
                {
                    if (OptionsScreens* s = self.Get())
                        s->ShowScrollConfig();
                });
    // The list hangs 56 units below the setter's top edge: the 50 of the button and a gap of 6.
    engine::ScrollRect& chooser = ui::List(config, "Scroll View", {0.5f, 1.0f}, {0.0f, -(SETTER_HEIGHT + CHOOSER_GAP)},
                                           {SETTER_BUTTON_WIDTH, CHOOSER_HEIGHT}, CHOOSER_SPACING);
    GameObject& entries = chooser.content.Get()->GetObject();
    for (std::size_t mode = 0; mode < CHOOSER_ENTRIES; ++mode)
    {
        engine::Button& entry = ui::Button(entries, names::CONTROLS_SETTER_ENTRIES[mode], "", {0.5f, 1.0f}, {},
                                           {SETTER_BUTTON_WIDTH, CHOOSER_ENTRY_HEIGHT});
        Localise(entry, CHOOSER_CAPTIONS[mode]);
        ui::OnClick(entry,
                    [self, mode]
                    {
                        if (OptionsScreens* s = self.Get())
                            s->ControlsSetter(static_cast<int>(mode));
                    });
    }
    // Its entries always fit, so it never scrolls: the wheel over it goes on to the key list.
    chooser.SetEnabled(false);
    chooser.GetObject().SetActive(false);
    controlsSetter = &chooser;
    // Comes last because the new setter adds to the height that the rows need.
    FitRowsContent();
}

void OptionsScreens::FitRowsContent()
{
    GameObject* rows = GetObject().FindChild(names::CONTROLS_ROWS);
    engine::RectTransform* box = BoxOf(rows);
    auto* layout = rows ? rows->GetComponent<engine::VerticalLayoutGroup>() : nullptr;
    // Only ever raises the height; rows that need less than the present size leave it as it is.
    if (box && layout)
        box->sizeDelta.y = std::max(box->sizeDelta.y, layout->RequiredSize().y);
}

void OptionsScreens::ResizeSetter(bool grown)
{
    GameObject* rows = GetObject().FindChild(names::CONTROLS_ROWS);
    engine::RectTransform* setter = BoxOf(rows ? rows->FindChild(names::CONTROLS_SETTER) : nullptr);
    // Asking for the state it already has changes nothing, so repeated calls cannot add the height
    // twice. The flag is set only once the setter has been found, which keeps flag and size in
    // step.
    if (!setter || grown == setterGrown_)
        return;
    setterGrown_ = grown;
    // With the list at 162 and the gap at 6 the change is 168 units: the setter goes from 50 to
    // 218 and back. The rows' box changes by the same amount, so the scroll range still covers the
    // last row.
    const float change = grown ? CHOOSER_HEIGHT + CHOOSER_GAP : -(CHOOSER_HEIGHT + CHOOSER_GAP);
    setter->sizeDelta.y += change;
    if (engine::RectTransform* box = BoxOf(rows))
        box->sizeDelta.y += change;
}

void OptionsScreens::ShowScrollConfig()
{
    // Opening the chooser already returns every key to its default.
    ResetControls();
    engine::ScrollRect* chooser = controlsSetter.Get();
    if (!chooser)
        return;
    chooser->GetObject().SetActive(true);
    if (engine::RectTransform* entries = chooser->content.Get())
        if (!entries->GetObject().Children().empty())
            GameGenericMethods::SelectGameObject(entries->GetObject().Children().front());
    // The chooser can be switched on and still be hidden by a parent. It then neither grows nor
    // raises the flag, since ControlsSetter lowers that flag only for a grown setter.
    if (!chooser->GetObject().ActiveInHierarchy())
        return;
    ResizeSetter(true);
    // Has to come after ResetControls, which lowers this flag. While it is up, the menu's tab
    // buttons leave the controls tabs alone.
    if (auto& listener = GameConfigurationManager::Of(Instance()).lastInputManagerListener)
        listener->rebindInProgress = true;
}

// Returns how far to move the scroll position so that the row comes into view: negative for a row
// below the view, positive for one above, zero if it already fits. With content from 0 down to
// -1000, a view from 0 to -400 and a row from -450 to -500, v is 0.4 - 0.5 = -0.1 and the visible
// part 0.4, so the step is scrollRate * -0.1 / 0.6.
float OptionsScreens::FollowStep(float rowTop, float rowBottom, float viewTop, float viewBottom, float contentTop,
                                 float contentBottom)
{
    const float span = contentBottom - contentTop;
    // Maps a height to its place in the content, 0 at the top and 1 at the bottom.
    auto f = [&](float y) { return span == 0.0f ? 0.0f : std::clamp((y - contentTop) / span, 0.0f, 1.0f); };
    // A row taller than the view can pass both tests below; the second then wins, so the row's top
    // edge is the one brought in.
    float v = 0.0f;
    if (viewBottom > rowBottom)
        v = f(viewBottom) - f(rowBottom);
    if (rowTop > viewTop)
        v = f(viewTop) - f(rowTop);
    // A content no taller than its view cannot scroll (and would divide by zero).
    const float visible = span == 0.0f ? 1.0f : (viewTop - viewBottom) / (contentTop - contentBottom);
    if (visible >= 1.0f || v == 0.0f)
        return 0.0f;
    // The scroll position covers only the part of the content that does not fit, so the distance
    // is divided by that part. The return above keeps the divisor above zero.
    return scrollRate * v / (1.0f - visible);
}

// Keeps the focused row of the key list in view. The step is worked out again each frame from the
// current corners, and it becomes zero once the row lies within the padded view.
void OptionsScreens::OnUpdate(float /*dt*/)
{
    GameObject* list = GetObject().FindChild("OptionsPanel/ControlsMenu/Keyboard/Scroll View");
    if (!list || !list->ActiveInHierarchy())
        return;
    auto* scroll = list->GetComponent<engine::ScrollRect>();
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    // With the focus outside the list, the scroll position stays where the player left it.
    if (!scroll || !selected || !selected->IsChildOf(*list))
        return;
    auto* row = selected->GetComponent<engine::RectTransform>();
    // A scroll view without a viewport shows its content through its own box.
    engine::RectTransform* view =
        scroll->viewport ? scroll->viewport.Get() : list->GetComponent<engine::RectTransform>();
    engine::RectTransform* content = scroll->content.Get();
    if (!row || !view || !content)
        return;
    // World corners put the three boxes into one space; their local coordinates belong to
    // different parents and cannot be compared. The padding moves the view's edges inwards, so the
    // list scrolls before a row touches the real edge.
    const auto r = row->WorldCorners();
    const auto w = view->WorldCorners();
    const auto c = content->WorldCorners();
    // Corners: bottom left, top left, top right, bottom right.
    const float step =
        FollowStep(r[1].y, r[0].y, w[1].y - padding, w[0].y + padding, c[1].y - padding, c[0].y + padding);
    if (step != 0.0f)
        scroll->SetVerticalNormalizedPosition(std::clamp(scroll->VerticalNormalizedPosition() + step, 0.0f, 1.0f));
}

void OptionsScreens::RumbleHandler()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    auto& devices = Instance().Service<engine::InputDevices>();
    // The new state is the stored one reversed, not the one the toggle shows; the toggle is then
    // set to match.
    const bool on = !config.RumbleSetting;
    if (engine::Toggle* t = rumbleToggle.Get())
        t->SetIsOnWithoutNotify(on); // a notifying set would call this handler again
    // Switching on plays a short sample; switching off stops whatever is still running.
    if (on)
        StartRoutine(config.PlayHaptics(0.5f, 0.5f, 0.25f));
    else
        devices.ResetHaptics();
    // Without a slider the stored strength is written back, so saving the switch does not lose it.
    const float strength = rumbleSlider ? rumbleSlider.Get()->Value() : config.RumbleMultiplier;
    (void)SaveDataManager::Of(Instance()).SaveRumble(on, strength);
}

void OptionsScreens::RumbleMultiHandler()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    engine::Slider* s = rumbleSlider.Get();
    if (!s)
        return;
    if (GameObject* o = s->GetObject().FindChild("ValueText"))
        if (auto* t = o->GetComponent<engine::Text>())
        {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(s->Value()));
            t->text = buffer;
        }
    (void)SaveDataManager::Of(Instance()).SaveRumble(config.RumbleSetting, s->Value());
    // The strength can be changed and saved while rumble is off; only the sample is left out then.
    if (config.RumbleSetting)
        StartRoutine(config.PlayHaptics(1.0f, 1.0f, 0.25f));
}

// Shows the volume as a whole percentage, rounded and not cut: 0.746 reads 75. The text may sit on
// the moving handle or directly under the slider, and both places are filled if they exist.
void OptionsScreens::Label(engine::Slider* slider)
{
    if (!slider)
        return;
    if (GameObject* o = slider->GetObject().FindChild("Handle Slide Area/Handle/VolumeText"))
        if (auto* t = o->GetComponent<engine::Text>())
            t->text = std::to_string(static_cast<int>(std::lround(slider->Value() * 100.0f)));
    if (GameObject* o = slider->GetObject().FindChild("VolumeText"))
        if (auto* t = o->GetComponent<engine::Text>())
            t->text = std::to_string(static_cast<int>(std::lround(slider->Value() * 100.0f)));
}

void OptionsScreens::ShowVolumes()
{
    Label(sliMusic.Get());
    Label(sliSFX.Get());
    Label(sliVoices.Get());
}

// Changes the level in memory only. The setting is stored before UpdateVolumeTreatment runs, so
// the new level is there for it to use.
void OptionsScreens::VolumeMusic()
{
    if (engine::Slider* s = sliMusic.Get())
    {
        GameConfigurationManager::Of(Instance()).MusicVolumeSetting = s->Value();
        Label(s);
    }
    if (auto* sounds = GetComponent<SoundManagerMenu>())
        sounds->UpdateVolumeTreatment();
}

void OptionsScreens::VolumeEffects()
{
    MenuManager* m = menu.Get();
    auto* sounds = GetComponent<SoundManagerMenu>();
    if (engine::Slider* s = sliSFX.Get())
    {
        GameConfigurationManager::Of(Instance()).SFXVolumeSetting = s->Value();
        Label(s);
    }
    if (sounds)
        sounds->UpdateVolumeTreatment();
    // Dragging the slider calls this many times, and without the gap the samples would pile up.
    // The timer restarts only when a sample has really been played, so a missing clip or source
    // does not use up the wait.
    if (m && m->sfxTime >= SAMPLE_GAP_SECONDS && sounds && sfxClip)
        if (engine::AudioSource* source = sounds->menuSFX.Get())
        {
            source->PlayOneShot(sfxClip);
            m->sfxTime = 0.0f;
        }
}

void OptionsScreens::VolumeVoices()
{
    MenuManager* m = menu.Get();
    auto* sounds = GetComponent<SoundManagerMenu>();
    if (engine::Slider* s = sliVoices.Get())
    {
        GameConfigurationManager::Of(Instance()).VoicesVolumeSetting = s->Value();
        Label(s);
    }
    if (sounds)
        sounds->UpdateVolumeTreatment();
    // Voices have a timer of their own, so an effects sample does not hold back a voice sample.
    if (m && m->voiceTime >= SAMPLE_GAP_SECONDS && sounds && voiceClip)
        if (engine::AudioSource* source = sounds->menuVoices.Get())
        {
            source->PlayOneShot(voiceClip);
            m->voiceTime = 0.0f;
        }
}

void OptionsScreens::SaveVolumes()
{
    // Writes the values from the configuration, not from the sliders, so a slider missing from the
    // scene does not disturb its stored volume.
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    (void)SaveDataManager::Of(Instance())
        .SaveVolumeData(config.MusicVolumeSetting, config.SFXVolumeSetting, config.VoicesVolumeSetting);
}

// Looks the text up at the moment of the call and reads the configuration, so it has to run again
// after a change of language and after ReloadData.
void OptionsScreens::ShowTutorialText()
{
    if (engine::Text* t = tutorialText.Get())
        t->text = Instance().Service<engine::Localisation>().Text(
            GameConfigurationManager::Of(Instance()).data_TutoComplete ? "Menu.OptRedoTutoOff" : "Menu.OptRedoTutoOn");
}

void OptionsScreens::ShowOrientationButtons()
{
    // The button for the present orientation is disabled: 1 is portrait and 3 landscape, as in
    // ChangeScreenOrientation. Another value leaves both usable.
    const int orient = GameConfigurationManager::Of(Instance()).screenOrient;
    if (engine::Button* b = portraitButton.Get())
        b->SetInteractable(orient != 1);
    if (engine::Button* b = landscapeButton.Get())
        b->SetInteractable(orient != 3);
}

void OptionsScreens::ShowOther()
{
    ShowTutorialText();
    ShowOrientationButtons();
}

void OptionsScreens::LangButtonClicked()
{
    if (GameObject* panel = langPanel.Get())
    {
        panel->SetActive(true);
        // The menu's button actions go by the active panel. If it did not follow, Escape would
        // look for a back button on the screen behind this one.
        if (MenuManager* m = menu.Get())
            m->currentActivePanel = panel;
        GameGenericMethods::SelectGameObject(panel->FindChild("CentralMenu/English"));
    }
}

// Also the closing step of LanguageChanged. Panel and focus go back to where LangButtonClicked was
// called from, so the selection is not left on a hidden entry.
void OptionsScreens::CancelLangChange()
{
    if (GameObject* panel = langPanel.Get())
        panel->SetActive(false);
    if (MenuManager* m = menu.Get())
    {
        m->currentActivePanel = GetObject().FindChild("OptionsPanel/OtherMenu");
        GameGenericMethods::SelectGameObject(GetObject().FindChild("OptionsPanel/OtherMenu/CentralMenu/LangButton"));
    }
}

void OptionsScreens::LanguageChanged(int value)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // Starts as the stored language, so an unknown value saves the same one again and still closes
    // the panel.
    std::optional<std::string> lang = config.data_Langage;
    if (auto name = LanguageName(value))
    {
        // Indexed only after LanguageName has accepted the value, so it stays within 0 to 2. A
        // language added there needs its code here at the same position.
        static constexpr const char* CODES[] = {"en", "fr", "es"};
        Instance().Service<engine::Localisation>().SetLanguage(CODES[value]);
        lang = *name;
    }
    (void)SaveDataManager::Of(Instance()).SaveOtherData(config.data_TutoComplete, lang, config.screenOrient);
    config.ReloadData();
    ShowTutorialText();
    CancelLangChange();
}

void OptionsScreens::RedoTutorials(std::string_view state)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    SaveDataManager& saves = SaveDataManager::Of(Instance());
    // Writes only if the stored state would change. SaveOtherData takes all three values together,
    // so language and orientation are passed on as they are.
    if (state == "Deactivate" && !config.data_TutoComplete)
        (void)saves.SaveOtherData(true, config.data_Langage, config.screenOrient);
    else if (state == "Activate" && config.data_TutoComplete)
        (void)saves.SaveOtherData(false, config.data_Langage, config.screenOrient);
    config.ReloadData();
    ShowTutorialText();
}

void OptionsScreens::ChangeScreenOrientation(int orientation)
{
    // Other values are turned away before the display or the save is touched.
    if (orientation != 1 && orientation != 3)
        return;
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    Instance().Service<engine::Display>().SetOrientation(orientation == 1 ? engine::ScreenOrientation::Portrait
                                                                          : engine::ScreenOrientation::Landscape);
    // Only the orientation is written: the video settings stay as the player stored them.
    (void)SaveDataManager::Of(Instance()).SaveOtherData(config.data_TutoComplete, config.data_Langage, orientation);
    config.ReloadData();
    config.screenChanged = GameConfigurationManager::HasScreenChanged::Yes;
    // Reads screenOrient from the configuration, so it has to follow ReloadData.
    ShowOrientationButtons();
}

// ApplyLayout gives key i to row i, so the order here has to follow the order of the rows on the
// screen. Both presets name eleven keys; mode 0 and unknown modes give none, which leaves the
// defaults.
std::vector<std::string> OptionsScreens::PresetKeys(int mode)
{
    // The first layout has pause and scores apart (Numpad3 and Numpad4): one key cannot do both.
    if (mode == 1)
        return {"LeftArrow", "RightArrow", "RightCtrl", "Numpad0", "Numpad1",     "RightShift",
                "Numpad2",   "Enter",      "Numpad3",   "Numpad4", "NumpadPeriod"};
    if (mode == 2)
        return {"F", "J", "S", "L", "A", "V", "P", "B", "Escape", "Tab", "Enter"};
    return {};
}

void OptionsScreens::ControlsSetter(int mode)
{
    // A mode outside 0 to 2 changes no keys and just closes the chooser.
    if (mode >= 0 && mode <= 2)
        ApplyLayout(mode);
    engine::ScrollRect* chooser = controlsSetter.Get();
    // Read before ResizeSetter clears it, because the focus step at the end still needs to know.
    // If the chooser was closed, the focus stays where it is.
    const bool wasOpen = setterGrown_;
    if (wasOpen)
    {
        ResizeSetter(false);
        if (auto& listener = GameConfigurationManager::Of(Instance()).lastInputManagerListener)
            listener->rebindInProgress = false;
    }
    if (chooser)
    {
        chooser->GetObject().SetActive(false);
        // The focus goes back to the entry that opened the chooser, not into the hidden list.
        if (wasOpen)
            if (GameObject* setter = GetObject().FindChild(std::string(names::CONTROLS_ROWS) + "/" +
                                                           names::CONTROLS_SETTER + "/" + names::CONTROLS_SETTER_OPEN))
                GameGenericMethods::SelectGameObject(setter);
    }
}

void OptionsScreens::ApplyLayout(int mode)
{
    // Starts from the defaults, so rows beyond the end of the preset do not keep keys from an
    // earlier layout.
    ResetControls();
    const std::vector<std::string> keys = PresetKeys(mode);
    if (GameObject* controls = GetObject().FindChild(std::string("OptionsPanel/") + names::CONTROLS_MENU))
    {
        const auto rows = controls->GetComponentsInChildren<ControlsManager>(true);
        // Ends with the shorter of the two lists, so a missing or additional row cannot read past
        // the keys.
        for (std::size_t i = 0; i < rows.size() && i < keys.size(); ++i)
            (void)rows[i]->ApplyPresetKey(keys[i]);
        // A second pass after the keys are set, so the labels show the finished layout and not a
        // halfway state.
        for (ControlsManager* row : rows)
            row->UpdateBindingDisplay();
    }
    (void)SaveDataManager::Of(Instance()).SaveControlsSetData(mode);
}

void OptionsScreens::ResetControls()
{
    auto& listener = GameConfigurationManager::Of(Instance()).lastInputManagerListener;
    if (!listener)
        return;
    // The flag goes down before the bindings are reset, so the button actions that wait for the
    // end of a rebind are free again.
    listener->rebindInProgress = false;
    listener->ResetKeybindings();
    if (GameObject* controls = GetObject().FindChild(std::string("OptionsPanel/") + names::CONTROLS_MENU))
        for (ControlsManager* row : controls->GetComponentsInChildren<ControlsManager>(true))
            row->UpdateBindingDisplay();
}

} // namespace game
