// The option pages: volumes with their samples and their save, the language, the lessons, the
// screen orientation, and rebinding a key on the controls page.
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/ControlsManager.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"
#include "menu/MainMenuNames.h"
#include "menu/OptionsScreens.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;
namespace names = game::main_menu;

// Checks that a choice made on an option page reaches the places that must agree on it: the widget
// shown, the running configuration or input, and the saved record. The fixture opens the menu and
// its options before each test, so a test starts by pressing the button of its page or by calling
// the screen's handler. One flag, rebindInProgress, is shared between key capture, the layout
// chooser and Back: while it is set, Back neither saves nor leaves. The scroll arithmetic is
// tested on plain numbers without a menu, and then once through real focus changes.
class OptionPages : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        Open();
        Menu().Options();
    }
    game::OptionsScreens& Options() { return *GetScene().FindWithTag("Canvas")->GetComponent<game::OptionsScreens>(); }
    engine::Slider* SliderNamed(const char* name) { return Find(name)->GetComponent<engine::Slider>(); }
    // Returns null both when the object is missing and when it carries no ControlsManager, so a
    // test can check the row before using it.
    game::ControlsManager* Row(const char* name)
    {
        engine::GameObject* o = Find(name);
        return o ? o->GetComponent<game::ControlsManager>() : nullptr;
    }
};

TEST_F(OptionPages, VolumesApplyAtOnceSampleAtMostEveryTwoSecondsAndAreSavedOnLeaving)
{
    ButtonNamed("AudioButton")->Press();
    Step();
    ASSERT_TRUE(Shown("AudioMenu"));
    engine::Slider* effects = SliderNamed("SFXSlider");
    game::MenuManager& menu = Menu();
    // Lets more than two seconds pass first, so that the next slider change is allowed to play its
    // sample.
    StepSeconds(2.1f);
    effects->SetValue(0.3f);
    EXPECT_FLOAT_EQ(Config().SFXVolumeSetting, 0.3f);
    EXPECT_EQ(effects->GetObject().FindChild("VolumeText")->GetComponent<engine::Text>()->text, "30");
    // Playing a sample sets this clock back to zero, which is how the test can tell without
    // listening.
    EXPECT_FLOAT_EQ(menu.sfxTime, 0.0f) << "the sample played";
    StepSeconds(1.0f);
    effects->SetValue(0.4f);
    // The clock ran on through the one second waited, so this change gave no sample. The volume
    // itself still took effect, as the 0.4 saved at the end shows.
    EXPECT_GT(menu.sfxTime, 0.9f) << "too soon for another sample";
    SliderNamed("MusicSlider")->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Config().MusicVolumeSetting, 0.25f);

    // Nothing is saved while a key is being captured; then leaving saves.
    const float storedEffects = Record().data_FX;
    // Set by hand to imitate a key capture. Back must then leave the page open and the record
    // untouched, although the sliders have already moved.
    Config().lastInputManagerListener->rebindInProgress = true;
    menu.Back(2);
    EXPECT_TRUE(Shown("AudioMenu"));
    EXPECT_FLOAT_EQ(Record().data_FX, storedEffects);
    Config().lastInputManagerListener->rebindInProgress = false;
    menu.Back(2);
    EXPECT_FALSE(Shown("AudioMenu"));
    // The last slider values are what is stored, not the 0.3 set first.
    EXPECT_FLOAT_EQ(Record().data_FX, 0.4f);
    EXPECT_FLOAT_EQ(Record().data_Music, 0.25f);
}

TEST_F(OptionPages, LanguageChoiceSwitchesAndIsStored)
{
    struct Case
    {
        int value;
        const char* code;
        std::optional<std::string> stored;
    };
    // The order matters: 7 is not a known choice, and its row expects the French left by the row
    // before it. The panel still closes on it.
    const Case cases[] = {{2, "es", "Spanish"}, {1, "fr", "French"}, {7, "fr", "French"}, {0, "en", "English"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        Options().LangButtonClicked();
        EXPECT_TRUE(Shown("ChangeLangPanel"));
        Options().LanguageChanged(c.value);
        EXPECT_EQ(Game().Service<engine::Localisation>().Language(), c.code);
        EXPECT_EQ(Record().data_Langage, c.stored);
        EXPECT_FALSE(Shown("ChangeLangPanel"));
    }
}

TEST_F(OptionPages, LessonsAndOrientation)
{
    Record().data_TutoComplete = false;
    // Brings the configuration in line with the record just changed, so both agree that the
    // lessons are still to be played.
    Config().ReloadData();
    Options().RedoTutorials("Activate"); // already to be played: nothing changes
    EXPECT_FALSE(Record().data_TutoComplete);
    // Puts the record into the other state first; without this the second Activate would have
    // nothing to change.
    Options().RedoTutorials("Deactivate");
    EXPECT_TRUE(Record().data_TutoComplete);
    Options().RedoTutorials("Activate");
    EXPECT_FALSE(Record().data_TutoComplete);

    // Settings picked beforehand so that an orientation change which rewrote the video options
    // would be noticed.
    Record().data_Refresh = 144;
    Record().data_Bloom = true;
    Options().ChangeScreenOrientation(1);
    EXPECT_EQ(Record().data_ScreenOrient, 1);
    // The button of the orientation in use is switched off and the other one stays open to choice.
    EXPECT_FALSE(ButtonNamed("PortraitButton")->Interactable());
    EXPECT_TRUE(ButtonNamed("LandscapeButton")->Interactable());
    EXPECT_EQ(Config().screenChanged, game::GameConfigurationManager::HasScreenChanged::Yes);
    // The video settings the player chose are not overwritten by the orientation.
    EXPECT_EQ(Record().data_Refresh, 144);
    EXPECT_TRUE(Record().data_Bloom);
    // 2 is not an orientation the handler accepts, so the stored 1 stays.
    Options().ChangeScreenOrientation(2);
    EXPECT_EQ(Record().data_ScreenOrient, 1);
}

TEST_F(OptionPages, FireToStarboardRebindsToPAndTheDefaultsComeBack)
{
    ButtonNamed("ControlsButton")->Press();
    Step();
    ASSERT_TRUE(Shown("ControlsMenu"));
    ASSERT_TRUE(Shown("MenuCanvas/OptionsPanel/ControlsMenu/Keyboard"));
    EXPECT_EQ(GetScene()
                  .Find("MenuCanvas/OptionsPanel/ControlsMenu")
                  ->GetComponentsInChildren<game::ControlsManager>()
                  .size(),
              11u);
    game::ControlsManager* fireRight = Row("FireRight");
    ASSERT_NE(fireRight, nullptr);
    EXPECT_EQ(fireRight->Text(), "E");
    // The row needs the focus, because the Enter tapped next goes to the selected object and
    // starts the capture; the key after it becomes the binding.
    engine::EventSystem::Current(Game())->SetSelectedGameObject(&fireRight->GetObject());
    TapKey(engine::Key::Enter);
    TapKey(engine::Key::P);
    EXPECT_EQ(fireRight->Text(), "P");
    auto& dispatch = game::InputManagerListener::Of(Game());
    auto& devices = Game().Service<engine::InputDevices>();
    // Held down across a step rather than tapped, because IsPressed is read while the key is still
    // down. This shows that the game's own action was rebound and not just the row's label.
    devices.InjectKeyDown(engine::Key::P);
    Step();
    EXPECT_TRUE(dispatch.varnholtCtrl->Gameplay().RightFire().IsPressed());
    // Released before the reset, so that no key is left held for what follows.
    devices.InjectKeyUp(engine::Key::P);
    Step();

    Options().ResetControls();
    EXPECT_EQ(fireRight->Text(), "E");
}

TEST_F(OptionPages, LayoutsGiveTheRowsTheirKeysAndTheDefaultsComeBack)
{
    ButtonNamed("ControlsButton")->Press();
    Step();
    // Layouts 0, 1 and 2 exist, and 0 is the default one. A valid number changes the rows and the
    // record together; 5 changes neither.
    Options().ControlsSetter(2);
    EXPECT_EQ(Row("FireRight")->Text(), "L");
    EXPECT_EQ(Row("Stop")->Text(), "P");
    EXPECT_EQ(Record().data_ControlsSet, 2);
    Options().ControlsSetter(5);
    EXPECT_EQ(Record().data_ControlsSet, 2) << "no such layout: nothing stored";
    EXPECT_EQ(Row("FireRight")->Text(), "L");
    Options().ControlsSetter(1);
    EXPECT_NE(Row("Options")->Text(), Row("Score")->Text()) << "pause and scores keep keys of their own";
    Options().ControlsSetter(0);
    EXPECT_EQ(Row("FireRight")->Text(), "E");
    EXPECT_EQ(Record().data_ControlsSet, 0);
}

TEST_F(OptionPages, TheLayoutChooserResetsTheKeysLocksThePageAndClosesOnAChoice)
{
    ButtonNamed("ControlsButton")->Press();
    Step();
    ASSERT_TRUE(Shown("Keyboard"));
    const std::string rows = std::string("MenuCanvas/") + names::CONTROLS_ROWS + "/" + names::CONTROLS_SETTER;
    engine::GameObject* setter = GetScene().Find(rows);
    ASSERT_NE(setter, nullptr);
    engine::GameObject* chooser = setter->FindChild(names::CONTROLS_SETTER_CHOOSER);
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->ActiveInHierarchy()) << "hidden when the scene opens";
    auto& dispatch = game::InputManagerListener::Of(Game());
    // Measured while the chooser is still closed, as the base for the heights compared in each
    // round.
    const float closedHeight = setter->GetComponent<engine::RectTransform>()->Size().y;
    auto* choose = setter->FindChild(names::CONTROLS_SETTER_OPEN)->GetComponent<engine::Button>();

    struct Case
    {
        int mode;
        const char* fireRight; // the keys each choice leaves on "fire to starboard" and "anchor"
        const char* stop;
    };
    // The mode serves three times: as the stored layout number, as the index of the entry to press
    // and as the key to the expected labels. Mode 0 expects E and X, the same keys that opening
    // the chooser has already put back.
    const Case cases[] = {{2, "L", "P"}, {1, "Numpad0", "Numpad2"}, {0, "E", "X"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        Options().ControlsSetter(2); // a layout in place, so the reset on opening shows
        ASSERT_EQ(Row("FireRight")->Text(), "L");
        choose->Press();
        Step();
        EXPECT_TRUE(chooser->ActiveInHierarchy());
        EXPECT_TRUE(Options().IsControlsSetterOpen());
        EXPECT_EQ(Row("FireRight")->Text(), "E") << "opening the chooser resets every key";
        EXPECT_EQ(Row("Stop")->Text(), "X");
        EXPECT_TRUE(dispatch.rebindInProgress) << "the page is locked while the chooser is open";
        // The focus moves to the first entry, so a player without a mouse can choose at once.
        EXPECT_EQ(engine::EventSystem::Current(Game())->CurrentSelectedGameObject(),
                  Find(names::CONTROLS_SETTER_ENTRIES[0]));
        // The block grows by the height of the chooser plus a gap of 6 units, and must return to
        // its closed height after a choice.
        EXPECT_FLOAT_EQ(setter->GetComponent<engine::RectTransform>()->Size().y,
                        closedHeight + chooser->GetComponent<engine::RectTransform>()->Size().y + 6.0f);

        // Back, by the page's button, the menu's call or the pad's tab switch, keeps the page.
        ButtonNamed("MenuCanvas/OptionsPanel/ControlsMenu/BackButton")->Press();
        Menu().Back(2);
        Menu().FireTwoButtonUp();
        Step();
        EXPECT_TRUE(Shown("ControlsMenu"));
        EXPECT_TRUE(Shown("MenuCanvas/OptionsPanel/ControlsMenu/Keyboard"));
        EXPECT_TRUE(chooser->ActiveInHierarchy());

        ButtonNamed(names::CONTROLS_SETTER_ENTRIES[c.mode])->Press();
        Step();
        EXPECT_FALSE(chooser->ActiveInHierarchy());
        EXPECT_FALSE(dispatch.rebindInProgress) << "choosing lifts the lock";
        EXPECT_EQ(Record().data_ControlsSet, c.mode);
        EXPECT_FLOAT_EQ(setter->GetComponent<engine::RectTransform>()->Size().y, closedHeight);
        // The focus returns to the button that opened the chooser; the entry that was pressed is
        // hidden by now and could not keep it.
        EXPECT_EQ(engine::EventSystem::Current(Game())->CurrentSelectedGameObject(), &choose->GetObject());
        EXPECT_EQ(Row("FireRight")->Text(), c.fireRight);
        EXPECT_EQ(Row("Stop")->Text(), c.stop);
    }
    // Unlocked again: Back leaves the page.
    Menu().Back(2);
    Step();
    EXPECT_FALSE(Shown("ControlsMenu"));
    EXPECT_TRUE(Shown("OptionsMain"));
}

TEST_F(OptionPages, RumbleFollowsTheStoredSettingAndTestsOnlyWhenTurnedOn)
{
    auto* toggleObject = Find("RumbleToggle");
    ASSERT_NE(toggleObject, nullptr);
    auto* toggle = toggleObject->GetComponent<engine::Toggle>();
    Config().RumbleSetting = true;
    // Changed silently, so that preparing the toggle does not itself run the handler. The setting
    // is on while the toggle shows off: a handler that trusted the toggle would turn rumble on,
    // but the expected result is off.
    toggle->SetIsOnWithoutNotify(false); // whatever the toggle shows, the setting decides
    Options().RumbleHandler();
    EXPECT_FALSE(Record().data_Rumble);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(Options().GetObject().GetComponent<game::OptionsScreens>(), &Options());
    // The handler flips the setting at each call, so the second call brings rumble back and the
    // toggle follows.
    Options().RumbleHandler();
    EXPECT_TRUE(Record().data_Rumble);
    EXPECT_TRUE(toggle->IsOn());
    // A click on the toggle runs the handler once, not again from its own change.
    toggle->SetIsOn(false);
    EXPECT_FALSE(Record().data_Rumble);
    EXPECT_FALSE(toggle->IsOn());
}

TEST(SelectionFollow, ARowOutOfViewScrollsBackPartWayAndARowInViewStays)
{
    // A view of 200 units (y 0 to -200) over a content of 600 (y 300 to -300, scrolled half way).
    struct Case
    {
        const char* name;
        float rowTop, rowBottom;
        float expected; // 40 % of the way, as a change of the normalised position
    };
    // Positions are shares of the content's height, measured from its top. For the row below, the
    // view's bottom is (300 + 200) / 600 = 0.8333 and the row's bottom 1.0. For the row above, the
    // view's top is 0.5 and the row's top (300 - 60) / 600 = 0.4. The gap is divided by the part
    // that can scroll, 1 - 200 / 600, and 40 % of it is taken: -0.1 and 0.06.
    const Case cases[] = {{"in view", -50, -100, 0.0f},
                          {"below the view", -250, -300, 0.4f * (0.8333333f - 1.0f) / (1.0f - 1.0f / 3.0f)},
                          {"above the view", 60, 10, 0.4f * (0.5f - 0.4f) / (1.0f - 1.0f / 3.0f)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(game::OptionsScreens::FollowStep(c.rowTop, c.rowBottom, 0.0f, -200.0f, 300.0f, -300.0f), c.expected,
                    1e-5f);
    }
    // A row below scrolls the list down (the position falls), one above scrolls it up.
    EXPECT_LT(game::OptionsScreens::FollowStep(-250, -300, 0, -200, 300, -300), 0.0f);
    EXPECT_GT(game::OptionsScreens::FollowStep(60, 10, 0, -200, 300, -300), 0.0f);
    // A content no taller than its view, or of no height, never divides by zero.
    EXPECT_EQ(game::OptionsScreens::FollowStep(-250, -300, 0, -200, 0, -200), 0.0f);
    EXPECT_EQ(game::OptionsScreens::FollowStep(-250, -300, 0, -200, 0, 0), 0.0f);
}

TEST_F(OptionPages, FocusOnTheLastRowScrollsTheListToIt)
{
    ButtonNamed("ControlsButton")->Press();
    Step();
    auto* list = GetScene()
                     .Find("MenuCanvas/OptionsPanel/ControlsMenu/Keyboard/Scroll View")
                     ->GetComponent<engine::ScrollRect>();
    ASSERT_NE(list, nullptr);
    // 1 is the top of the list, where the page opens.
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.0f);
    engine::EventSystem::Current(Game())->SetSelectedGameObject(Find("Talk"));
    // Each step covers just a part of the distance, so the list is given a number of frames to
    // arrive.
    Step(30);
    // A limit and not an exact 0, because following stops once the row is in view, which may be
    // short of the list's end. The same holds for the way back up.
    EXPECT_LT(list->VerticalNormalizedPosition(), 0.2f);
    engine::EventSystem::Current(Game())->SetSelectedGameObject(Find("MoveLeft"));
    Step(30);
    EXPECT_GT(list->VerticalNormalizedPosition(), 0.8f);
}

} // namespace
