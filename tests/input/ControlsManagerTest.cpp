/*
 * Plays through the keyboard controls page as a user would: Enter on a selected row starts a wait,
 * and the next key decides how it ends. A free key is stored and applied, a key of another row
 * brings up a swap question, and Escape or the row's own key changes nothing. ControlsManager is
 * one row, ControlsMenu holds the panels the rows share, and InputManagerListener holds the stored
 * overrides and a second rebindInProgress flag that must rise and fall with the row's. Tests
 * compare the row's text, the number of overrides and the live actions, since a rebind has to
 * reach all three.
 */
#include "input/ControlsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImGuiPass.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/ControlsMenu.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"
#include "tests/input/ControlsPage.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{

using engine::Key;
using game::ControlsManager;
using game::InputManagerListener;
using testing_support::ControlsPage;

// Positions in page.rows and page.buttons, in the order of the page's default rows. PadRowFixture
// builds other rows, where just the first position still fits.
constexpr int RIGHT_FIRE = 0;
constexpr int LEFT_FIRE = 1;
constexpr int RELOAD = 2;
constexpr int OPTIONS = 3;
constexpr int SCORE = 4;

// Takes the fire buttons the way the main menu does: nothing while a key is being rebound.
class MenuListener final : public engine::Component, public game::InputManagerListenerInterface
{
public:
    // Refuses input while the dispatch flag is up, so a flag left behind by a page that is gone
    // would leave this menu deaf. The scene change test depends on that.
    bool IsAnyButtonActionAvailable() override { return !InputManagerListener::Of(Instance()).rebindInProgress; }
    void FireTwoButtonDown() override { ++fireTwo; }
    void JoysticLeft() override {}
    void JoysticRight() override {}
    void JoysticHorizontalNeutral() override {}
    void ClickOnScreen() override {}
    void RepairButtonUp() override {}
    void OptionsButtonUp() override {}
    void MiniMapButtonUp() override {}
    void PowerStackButtonUp() override {}
    void StopButtonUp() override {}
    void SelectPadButtonUp() override {}
    bool IsMenu() override { return true; }
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void FireOneButtonDown() override {}
    void FireOneButtonUp() override {}
    void FireTwoButtonUp() override {}
    bool IsPlayerMoveAvailable() override { return true; }
    int fireTwo = 0;
};

class ControlsPageFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        // Opened once the base has set up the game and before the page is built; the optional
        // makes this late start possible.
        scope_.emplace(Game());
        // Virtual, and called from SetUp rather than a constructor, so the version of the derived
        // fixture runs.
        BuildPage();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the scope does not outlast the base's teardown.
        scope_.reset();
        HeadlessFixture::TearDown();
    }
    virtual void BuildPage()
    {
        page = testing_support::BuildControlsPage(GetScene());
        Step();
    }

    InputManagerListener& Dispatch() { return InputManagerListener::Of(Game()); }
    engine::InputDevices& Devices() { return Game().Service<engine::InputDevices>(); }
    ControlsManager& Row(int i) { return *page.rows[static_cast<std::size_t>(i)].Get(); }
    std::string Shown(int i) { return Row(i).Text(); }
    void Tap(Key key)
    {
        Devices().InjectKeyDown(key);
        Step();
        Devices().InjectKeyUp(key);
        Step();
    }
    // Selects the row and presses Enter on it, as a keyboard player does.
    void Open(int i)
    {
        engine::EventSystem::Current(Game())->SetSelectedGameObject(&Row(i).GetObject());
        // Enter is up again when this returns, so the wait begins with no key held and the next
        // Tap is the key to capture.
        Tap(Key::Enter);
    }
    std::size_t StoredOverrides() { return Dispatch().bindingList.bindingList.size(); }
    // Reads the action while the key is still held, then releases it so that the next check starts
    // clean. This tests the live map, which the row's text and the stored list cannot vouch for.
    bool Fires(engine::InputAction& action, Key key)
    {
        Devices().InjectKeyDown(key);
        Step();
        const bool pressed = action.IsPressed();
        Devices().InjectKeyUp(key);
        Step();
        return pressed;
    }
    game::VarnholtControls::GameplayActions Actions() { return Dispatch().varnholtCtrl->Gameplay(); }
    void ResetAll()
    {
        // Waits are cancelled before the bindings are reset, and the rows are redrawn last because
        // their text comes from the paths just restored.
        for (auto& row : page.rows)
            if (row->rebindInProgress)
                row->CancelRebind();
        Dispatch().ResetKeybindings();
        for (auto& row : page.rows)
            row->UpdateBindingDisplay();
    }

    ControlsPage page;

private:
    std::optional<engine::GameInstance::Scope> scope_;
};

TEST_F(ControlsPageFixture, RowsShowTheirKeysFromTheLiveMap)
{
    EXPECT_EQ(Shown(RIGHT_FIRE), "E");
    EXPECT_EQ(Shown(LEFT_FIRE), "Q");
    EXPECT_EQ(Shown(RELOAD), "R");
    EXPECT_EQ(Shown(OPTIONS), "Escape");
    EXPECT_EQ(Shown(SCORE), "Tab");
    // Rows of this group can be rebound; PadRowFixture has one of another group that cannot.
    EXPECT_EQ(Row(RIGHT_FIRE).groups, "Keyboard");
    EXPECT_EQ(page.menu->controlCodes.size(), 5u);
    EXPECT_FALSE(page.confirm->ActiveSelf());
}

TEST_F(ControlsPageFixture, CapturedKeyOutcomes)
{
    // The wait is checked on the row and on the dispatch, because both hold a flag and the two
    // have to agree. The stored field counts overrides: the row's own key adds none, a free key
    // adds one.
    struct Case
    {
        const char* what;
        Key key;
        bool stillWaiting;
        const char* shown;
        std::size_t stored;
    };
    // Enter is the key that opens a row, so it is passed over as a choice and the wait goes on.
    const Case cases[] = {{"Enter is passed over", Key::Enter, true, "E", 0},
                          {"Escape cancels", Key::Escape, false, "E", 0},
                          {"the row's own key ends the wait", Key::E, false, "E", 0},
                          {"a free key is taken", Key::P, false, "P", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Open(RIGHT_FIRE);
        ASSERT_TRUE(Row(RIGHT_FIRE).rebindInProgress);
        ASSERT_TRUE(Dispatch().rebindInProgress);
        Tap(c.key);
        EXPECT_EQ(Row(RIGHT_FIRE).rebindInProgress, c.stillWaiting);
        EXPECT_EQ(Dispatch().rebindInProgress, c.stillWaiting);
        EXPECT_EQ(Shown(RIGHT_FIRE), c.shown);
        EXPECT_EQ(StoredOverrides(), c.stored);
        EXPECT_FALSE(page.confirm->ActiveSelf());
        // The Enter case leaves its wait open; without this the next case would begin on a row
        // that is still waiting.
        ResetAll();
    }
}

TEST_F(ControlsPageFixture, FreeKeyIsStoredAppliedAndKeptAcrossStarts)
{
    Open(RIGHT_FIRE);
    Tap(Key::P);
    ASSERT_EQ(Shown(RIGHT_FIRE), "P");
    // The row applies what it stores, with no load call from the test. P fires and E no longer
    // does, so the override replaces the key instead of adding a second one.
    EXPECT_TRUE(Fires(Actions().RightFire(), Key::P));
    EXPECT_FALSE(Fires(Actions().RightFire(), Key::E));
    const std::string stored =
        Game().Service<engine::Preferences>().GetString(InputManagerListener::CONTROL_OVERRIDES_KEY);
    // The path holds the lower-case control name p, while the row shows P.
    EXPECT_EQ(stored, std::string("{\"bindingList\":[{\"id\":\"") + testing_support::RIGHT_FIRE_KEY_ID +
                          "\",\"path\":\"<Keyboard>/p\"}]}");
}

TEST_F(ControlsPageFixture, WaitingRowLocksTheOthersAndShowsTheBubble)
{
    Open(RIGHT_FIRE);
    // The prompt is drawn through the ImGui pass, so it is looked for among the draw commands and
    // not in a Text component.
    const auto& drawn = Game().Service<engine::ImGuiPass>().Commands().Commands();
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const engine::DrawCommand& c) { return c.text == "Fire right: press a key..."; }));
    // The waiting row alone stays usable, so a second wait cannot be started beside it.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page.buttons[static_cast<std::size_t>(i)]->Interactable(), i == RIGHT_FIRE) << i;
    // The coloured frame sits two levels above the row's object, so a change to the page's
    // hierarchy has to be matched here.
    const engine::Image* frame = Row(RIGHT_FIRE).GetObject().Parent()->Parent()->GetComponent<engine::Image>();
    EXPECT_FLOAT_EQ(frame->color.g, 0.75f);
    engine::GameObject* bubble = page.menu->inputListener.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Parent(), &Row(RIGHT_FIRE).GetObject());
    EXPECT_EQ(bubble->GetComponentInChildren<engine::Text>()->text, "Press a key (Escape to cancel)");

    Tap(Key::Escape);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(page.buttons[static_cast<std::size_t>(i)]->Interactable()) << i;
    // Green is 0.75 while the row waits and returns to this value afterwards; the other channels
    // are not compared.
    EXPECT_FLOAT_EQ(frame->color.g, 0.4150943f);
    // The buttons and the colour are back already, but the bubble gets one more frame before its
    // handle is expected to be empty.
    Step();
    EXPECT_FALSE(page.menu->inputListener);
}

TEST_F(ControlsPageFixture, KeyOfAnotherRowAsksThenSwaps)
{
    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    // The wait stays open behind the question, and nothing is stored until it is answered.
    EXPECT_TRUE(Row(RIGHT_FIRE).rebindInProgress);
    EXPECT_FALSE(page.categories->ActiveSelf());
    EXPECT_EQ(page.confirm->FindChild("ChangesText")->GetComponent<engine::Text>()->text,
              "Q is already used by Fire left. Swap the two keys?");
    EXPECT_EQ(StoredOverrides(), 0u);

    page.confirmButton->Press();
    Step();
    EXPECT_EQ(Shown(RIGHT_FIRE), "Q");
    EXPECT_EQ(Shown(LEFT_FIRE), "E");
    // A swap writes an override for both rows, Q for Fire right and E for Fire left. Storing just
    // the first would leave the two commands on one key.
    EXPECT_EQ(StoredOverrides(), 2u);
    EXPECT_FALSE(Row(RIGHT_FIRE).rebindInProgress);
    EXPECT_FALSE(Dispatch().rebindInProgress);
    EXPECT_FALSE(page.confirm->ActiveSelf());
    EXPECT_TRUE(page.categories->ActiveSelf());
    EXPECT_TRUE(Fires(Actions().RightFire(), Key::Q));
    EXPECT_TRUE(Fires(Actions().LeftFire(), Key::E));
}

// Escape ends a plain wait but not one whose question is up. Confirming afterwards must still
// swap, which shows that the pair found earlier survived the key.
TEST_F(ControlsPageFixture, EscapeWhileTheSwapPanelAsksLeavesTheQuestionOpen)
{
    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    Tap(Key::Escape); // the rows are hidden: only the panel's answers end the question
    EXPECT_TRUE(page.confirm->ActiveSelf());
    EXPECT_TRUE(Row(RIGHT_FIRE).rebindInProgress);
    page.confirmButton->Press();
    Step();
    EXPECT_EQ(Shown(RIGHT_FIRE), "Q");
    EXPECT_EQ(Shown(LEFT_FIRE), "E");
    EXPECT_FALSE(Dispatch().rebindInProgress);
}

TEST_F(ControlsPageFixture, CancelledSwapChangesNothingAndALaterFreeKeyIsNotAskedAbout)
{
    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    // Cancelling ends the wait together with the question, so the dispatch flag must drop although
    // nothing was stored.
    page.cancelButton->Press();
    Step();
    EXPECT_EQ(Shown(RIGHT_FIRE), "E");
    EXPECT_EQ(Shown(LEFT_FIRE), "Q");
    EXPECT_EQ(StoredOverrides(), 0u);
    EXPECT_FALSE(Dispatch().rebindInProgress);

    // The pair found before must not come back for a key no row uses.
    Open(RIGHT_FIRE);
    Tap(Key::P);
    EXPECT_FALSE(page.confirm->ActiveSelf());
    EXPECT_EQ(Shown(RIGHT_FIRE), "P");
}

TEST_F(ControlsPageFixture, SwapPanelGoesWhenItsWaitEndsAnotherWay)
{
    // Here the wait is ended at the row and not through the panel, so the panel has to go and the
    // categories have to return without an answer.
    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    Row(RIGHT_FIRE).CancelRebind(); // e.g. the player took up the pad
    EXPECT_FALSE(page.confirm->ActiveSelf());
    EXPECT_TRUE(page.categories->ActiveSelf());
    page.menu->ConfirmChange(); // a late answer swaps nothing and does not crash
    Step();
    EXPECT_EQ(Shown(RIGHT_FIRE), "E");
    EXPECT_EQ(Shown(LEFT_FIRE), "Q");
    EXPECT_EQ(StoredOverrides(), 0u);
    EXPECT_FALSE(Dispatch().rebindInProgress);
}

TEST_F(ControlsPageFixture, NoWaitStartsUnlessTheKeyboardIsInUse)
{
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox);
    // ButtonNorth serves to make the tracker switch to the pad before a row is selected;
    // ButtonSouth then does the submitting.
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonNorth, true);
    Step();
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonNorth, false);
    Step();
    // The refusal tested below rests on this type, so the test stops here if the pad was not
    // noticed.
    ASSERT_EQ(page.tracker->currentType, game::CheckControllerType::DeviceType::Gamepad);
    engine::EventSystem::Current(Game())->SetSelectedGameObject(&Row(RIGHT_FIRE).GetObject());
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonSouth, true); // submits the row
    Step();
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonSouth, false);
    Step();
    EXPECT_FALSE(Row(RIGHT_FIRE).rebindInProgress);
    EXPECT_FALSE(Dispatch().rebindInProgress);
}

TEST_F(ControlsPageFixture, EveryInterruptionEndsTheWaitCleanly)
{
    // The same end state is required after each interruption: both flags down, no question open
    // and the old key still shown.
    auto expectEnded = [this](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_FALSE(Row(RIGHT_FIRE).rebindInProgress);
        EXPECT_FALSE(Dispatch().rebindInProgress);
        EXPECT_FALSE(page.confirm->ActiveSelf());
        EXPECT_EQ(Shown(RIGHT_FIRE), "E");
    };

    Open(RIGHT_FIRE);
    Devices().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox);
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonWest, true);
    Step();
    expectEnded("the player took up the pad");
    Devices().InjectPadButton(1, engine::GamepadButton::ButtonWest, false);
    Step();

    // The Enter inside Open counts as keyboard use, so the tracker leaves the pad; without that no
    // wait would start.
    Open(RIGHT_FIRE);
    ASSERT_TRUE(Row(RIGHT_FIRE).rebindInProgress);
    // Checked without a step in between: switching the page off has to end the wait at once.
    page.menu->GetObject().SetActive(false);
    expectEnded("the page was closed");
    page.menu->GetObject().SetActive(true);
    Step();

    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    page.menu->GetObject().SetActive(false);
    expectEnded("the page was closed while the swap panel asked");
}

TEST_F(ControlsPageFixture, SceneChangeDuringAWaitLeavesInputUsable)
{
    Open(RIGHT_FIRE);
    Tap(Key::Q); // the swap panel is up too
    ASSERT_TRUE(Dispatch().rebindInProgress);
    Game().Scenes().Register("Next", 5,
                             [](engine::Scene& scene) { scene.CreateObject("Menu").AddComponent<MenuListener>(); });
    // The page goes away with its wait and its question open. The dispatch belongs to the game and
    // lives on, so its flag has to be cleared as the page goes.
    ASSERT_TRUE(Game().Scenes().LoadScene("Next"));
    Step();
    EXPECT_FALSE(Dispatch().rebindInProgress);

    auto* listener = GetScene().FindObjectOfType<MenuListener>();
    ASSERT_NE(listener, nullptr);
    Dispatch().SetCurrentInputListener(listener);
    Tap(Key::E);
    // E still fires, so the abandoned swap left the binding alone, and the count shows that the
    // new listener really received the press.
    EXPECT_EQ(listener->fireTwo, 1);
}

TEST_F(ControlsPageFixture, PresetKeysSetRowsOutsideACapture)
{
    // RebindTreatment is for captures only: handed to an idle row it changes nothing.
    Row(RIGHT_FIRE).RebindTreatment("Numpad0");
    EXPECT_EQ(Shown(RIGHT_FIRE), "E");

    struct Case
    {
        int row;
        const char* key;
        const char* shown;
    };
    // Presets skip the capture and its swap question, so OPTIONS and SCORE may share Numpad3 while
    // the panel stays closed.
    const Case preset[] = {{RIGHT_FIRE, "Numpad0", "Numpad0"},
                           {LEFT_FIRE, "RightCtrl", "RightCtrl"},
                           {RELOAD, "Numpad1", "Numpad1"},
                           {OPTIONS, "Numpad3", "Numpad3"},
                           {SCORE, "Numpad3", "Numpad3"}}; // the preset really gives one key twice
    for (const Case& c : preset)
    {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(Row(c.row).ApplyPresetKey(c.key));
        EXPECT_EQ(Shown(c.row), c.shown);
    }
    EXPECT_FALSE(page.confirm->ActiveSelf());
    // Overrides are counted by binding id and not by key, so the shared Numpad3 still makes two
    // entries and five rows make five.
    EXPECT_EQ(StoredOverrides(), 5u);
    EXPECT_TRUE(Fires(Actions().RightFire(), Key::Numpad0));
    EXPECT_TRUE(Fires(Actions().LeftFire(), Key::RightCtrl));

    // A name no key has changes nothing rather than taking the command off the keyboard.
    EXPECT_FALSE(Row(RIGHT_FIRE).ApplyPresetKey("Right Ctrl"));
    // The space is what makes the name invalid; RightCtrl was accepted above. The row keeps the
    // preset key it had, not its default.
    EXPECT_EQ(Shown(RIGHT_FIRE), "Numpad0");
    EXPECT_TRUE(Fires(Actions().RightFire(), Key::Numpad0));

    // A preset during a wait ends the wait.
    Open(RELOAD);
    ASSERT_TRUE(Dispatch().rebindInProgress);
    EXPECT_TRUE(Row(RELOAD).ApplyPresetKey("A"));
    EXPECT_FALSE(Dispatch().rebindInProgress);
    EXPECT_EQ(Shown(RELOAD), "A");
}

// The main menu as the page's host: its own tab bar, keyboard tab and tab button.
class MenuHostStub final : public engine::Component, public game::ControlsMenu::MenuHost
{
public:
    engine::GameObject* ControlsCategories() const override { return tabs.Get(); }
    engine::GameObject* KeyboardPanel() const override { return keyboardTab.Get(); }
    engine::GameObject* KeyboardScreenButton() const override { return tabButton.Get(); }
    // These handles are empty until HostedPageFixture::BuildPage fills them, and the getters then
    // give null.
    engine::Handle<engine::GameObject> tabs;
    engine::Handle<engine::GameObject> keyboardTab;
    engine::Handle<engine::GameObject> tabButton;
};

class HostedPageFixture : public ControlsPageFixture
{
protected:
    void BuildPage() override
    {
        // The third argument is called with the canvas while the page is being built; the host,
        // its tab bar and its tab button are added there.
        page = testing_support::BuildControlsPage(GetScene(), testing_support::DefaultRows(),
                                                  [this](engine::GameObject& canvas)
                                                  {
                                                      host = &canvas.AddComponent<MenuHostStub>();
                                                      engine::GameObject& tabs =
                                                          GetScene().CreateObject("Tabs", &canvas);
                                                      engine::GameObject& button =
                                                          GetScene().CreateObject("KeyboardButton", &tabs);
                                                      button.AddComponent<engine::Button>();
                                                      host->tabs = &tabs;
                                                      host->tabButton = &button;
                                                  });
        // Set after the build, because the child is reached through page.menu, which has its value
        // only once BuildControlsPage has returned.
        host->keyboardTab = page.menu->GetObject().FindChild("Keyboard");
        Step();
    }
    MenuHostStub* host = nullptr;
};

TEST_F(HostedPageFixture, SwapQuestionUsesTheMenusPanels)
{
    Open(RIGHT_FIRE);
    Tap(Key::Q);
    ASSERT_TRUE(page.confirm->ActiveSelf());
    // With a host on the canvas the question hides the host's tab bar and keyboard tab, and both
    // return with the answer.
    EXPECT_FALSE(host->tabs->ActiveSelf());
    EXPECT_FALSE(host->keyboardTab->ActiveSelf());
    EXPECT_TRUE(page.categories->ActiveSelf()); // not the one found by name
    page.cancelButton->Press();
    Step();
    EXPECT_TRUE(host->tabs->ActiveSelf());
    EXPECT_TRUE(host->keyboardTab->ActiveSelf());
    // The selection ends on the host's tab button, so keyboard and pad navigation have a visible
    // place to go on from.
    EXPECT_EQ(engine::EventSystem::Current(Game())->CurrentSelectedGameObject(), host->tabButton.Get());
}

class PadRowFixture : public ControlsPageFixture
{
protected:
    void BuildPage() override
    {
        // Both rows fire right, one through its keyboard binding and one through its pad binding,
        // so they differ in group but not in command.
        page = testing_support::BuildControlsPage(
            GetScene(), {{"Row_RightFire", "Fire right", testing_support::RIGHT_FIRE_KEY_ID},
                         {"Row_PadFire", "Fire right (pad)", testing_support::RIGHT_FIRE_PAD_ID}});
        Step();
    }
};

TEST_F(PadRowFixture, RowsOutsideTheKeyboardGroupNeverChange)
{
    EXPECT_EQ(Row(1).groups, "Gamepad");
    EXPECT_EQ(Shown(1), "Right Shoulder");
    Open(1);
    Tap(Key::P);
    EXPECT_EQ(Shown(1), "Right Shoulder");
    EXPECT_EQ(StoredOverrides(), 0u);
    // The preset path refuses the row as well, although P is a valid key name that the keyboard
    // rows accept.
    EXPECT_FALSE(Row(1).ApplyPresetKey("P"));
    // Whether or not the row began to wait, the dispatch flag has to be down after this.
    Tap(Key::Escape);
    EXPECT_FALSE(Dispatch().rebindInProgress);
}

TEST_F(ControlsPageFixture, LayoutLettersShowWhileThePhysicalKeyIsBound)
{
    Devices().SetLayout(engine::KeyboardLayout::Azerty());
    // The rows were drawn under the earlier layout, so their text is refreshed by hand after the
    // change.
    for (auto& row : page.rows)
        row->UpdateBindingDisplay();
    EXPECT_EQ(Shown(LEFT_FIRE), "A"); // fire left stays on the Q position, which prints A here
    Open(RIGHT_FIRE);
    Tap(Key::W); // prints Z on this layout
    EXPECT_EQ(Shown(RIGHT_FIRE), "Z");
    // The list stores the position, w, while the row shows the letter Z that the layout prints
    // there. A stored rebind thus stays on the same physical key when the layout changes.
    EXPECT_EQ(Dispatch().bindingList.bindingList.at(0).path, "<Keyboard>/w");
    EXPECT_TRUE(Fires(Actions().RightFire(), Key::W));
}

TEST_F(ControlsPageFixture, LoneQuoteKeyShowsItself)
{
    engine::KeyboardLayout layout = engine::KeyboardLayout::Us();
    // Makes the key print a single quote mark, a label that would vanish if quotes were trimmed
    // from the text as delimiters.
    layout.SetCharacter(Key::Digit3, "\"");
    Devices().SetLayout(layout);
    // The name is given in lower case and has to be accepted too.
    ASSERT_TRUE(Row(RIGHT_FIRE).ApplyPresetKey("digit3"));
    EXPECT_EQ(Shown(RIGHT_FIRE), "\"");
}

} // namespace
