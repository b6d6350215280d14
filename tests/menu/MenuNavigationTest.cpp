// Moving between the main menu's panels, the pad and keyboard shortcuts, launching modes behind
// the loading bar, and logging out.
#include "core/GameSettings.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/InputManagerListener.h"
#include "menu/UiKit.h"
#include "scenes/MainMenuScene.h"
#include "tests/menu/MainMenuFixture.h"

#include <gtest/gtest.h>

namespace
{

using menu_testing::MainMenuFixture;
using menu_testing::MenuOpenDef;
using User = game::GameConfigurationManager::AppUserType;
using Device = game::GameConfigurationManager::AppDeviceType;

// Null when there is no event system or nothing has the focus.
engine::GameObject* Selected(engine::GameInstance& game)
{
    engine::EventSystem* events = engine::EventSystem::Current(game);
    return events ? events->CurrentSelectedGameObject() : nullptr;
}

TEST_F(MainMenuFixture, EachMoveShowsItsPanelFocusesItAndMovesTheFocusState)
{
    Open();
    game::MenuManager& menu = Menu();
    struct Case
    {
        const char* name;
        void (*move)(game::MenuManager&);
        const char* shown;
        const char* active;
        const char* focused;
    };
    // The moves form one walk, each starting where the one before ended: GameToMain needs the
    // modes open, and LairToShipShop needs the lair. Reordering or removing a row breaks those
    // after it. Options shows that the visible panel and the active one can differ, as the active
    // one is the OptionsMain page.
    const Case cases[] = {
        {"PlayGame", [](game::MenuManager& m) { m.PlayGame(); }, "GameModePanel", "GameModePanel", "GoldenRunButton"},
        {"GameToMain", [](game::MenuManager& m) { m.GameToMain(); }, "MainPanel", "MainPanel", "GameModeButton"},
        {"Options", [](game::MenuManager& m) { m.Options(); }, "OptionsPanel", "OptionsMain", "VideoButton"},
        {"OptionsToMain", [](game::MenuManager& m) { m.OptionsToMain(); }, "MainPanel", "MainPanel", "GameModeButton"},
        {"Lair", [](game::MenuManager& m) { m.Lair(); }, "LairPanel", "LairPanel", "SloopIsland"},
        {"LairToShipShop", [](game::MenuManager& m) { m.LairToShipShop(); }, "Shop_ShipsPanel", "Shop_ShipsPanel",
         "ShipsTab"},
        {"ShopsToLair", [](game::MenuManager& m) { m.ShopsToLair(); }, "LairPanel", "LairPanel", "SloopIsland"},
        {"LairToMain", [](game::MenuManager& m) { m.LairToMain(); }, "MainPanel", "MainPanel", "GameModeButton"},
        {"Shop", [](game::MenuManager& m) { m.Shop(); }, "Shop_ShipsPanel", "Shop_ShipsPanel", "ShipsTab"},
        {"ShopsToMain", [](game::MenuManager& m) { m.ShopsToMain(); }, "MainPanel", "MainPanel", "GameModeButton"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.move(menu);
        // The frame lets the move take effect before visibility and focus are read.
        Step();
        EXPECT_TRUE(Shown(c.shown));
        EXPECT_EQ(menu.currentActivePanel.Get(), Find(c.active));
        EXPECT_EQ(Selected(Game()), Find(c.focused));
        // Exactly one of the five top panels shows.
        int shownPanels = 0;
        for (const char* panel : {"MainPanel", "GameModePanel", "OptionsPanel", "LairPanel", "ShopPanel"})
            shownPanels += Shown(panel) ? 1 : 0;
        EXPECT_EQ(shownPanels, 1);
    }
}

TEST_F(MainMenuFixture, BackValuesLeadHomeAndOthersDoNothing)
{
    Open();
    game::MenuManager& menu = Menu();
    struct Case
    {
        int value;
        void (*from)(game::MenuManager&);
        const char* active;
    };
    // The value picks the way back. 1, 3, 4 and 5 lead to the main panel, while 2 climbs one
    // level, from an options page to OptionsMain. 0, 6 and -1 lie outside the range, so the modes
    // stay open.
    const Case cases[] = {{1, [](game::MenuManager& m) { m.PlayGame(); }, "MainPanel"},
                          {2, [](game::MenuManager& m) { m.Options(), m.OpenOptionsPage("AudioMenu"); }, "OptionsMain"},
                          {3, [](game::MenuManager& m) { m.Options(); }, "MainPanel"},
                          {4, [](game::MenuManager& m) { m.Lair(); }, "MainPanel"},
                          {5, [](game::MenuManager& m) { m.Shop(); }, "MainPanel"},
                          {0, [](game::MenuManager& m) { m.PlayGame(); }, "GameModePanel"},
                          {6, [](game::MenuManager& m) { m.PlayGame(); }, "GameModePanel"},
                          {-1, [](game::MenuManager& m) { m.PlayGame(); }, "GameModePanel"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The last three cases end on the modes, so every round is first brought back to the main
        // panel.
        menu.GameToMain();
        c.from(menu);
        menu.Back(c.value);
        Step();
        EXPECT_EQ(menu.currentActivePanel.Get(), Find(c.active));
        EXPECT_TRUE(Shown(c.active));
    }
    // The second case opened this page, and going back has to close it.
    EXPECT_FALSE(Shown("AudioMenu"));
}

TEST_F(MainMenuFixture, ResetClearsEveryTriggerInsteadOfFiringThem)
{
    Open();
    auto* anim = GetScene().FindWithTag("Canvas")->GetComponent<engine::Animator>();
    // No frame runs between setting the triggers and clearing them, so the animator gets no chance
    // to act on them first.
    for (const char* trigger : {"MainGame", "MainOpt", "ShopLair"})
        anim->SetTrigger(trigger);
    Menu().ResetAnimTrigger();
    // Three frames give a trigger that survived the reset time to move the animator out of Main.
    Step(3);
    EXPECT_TRUE(anim->IsInState("Main"));
    EXPECT_TRUE(Shown("MainPanel"));
    EXPECT_FALSE(anim->IsTriggerSet("MainGame"));
}

TEST_F(MainMenuFixture, RefreshBackClearsTheLatchAfterAFifthOfASecond)
{
    Open();
    game::MenuManager& menu = Menu();
    menu.backCompleted = true;
    menu.StartRoutine(menu.RefreshBack());
    // 0.15 s lies under the fifth of a second and the 0.25 s reached by the next step lies over
    // it, so the two checks close in on the limit from both sides.
    StepSeconds(0.15f);
    EXPECT_TRUE(menu.backCompleted);
    StepSeconds(0.1f);
    EXPECT_FALSE(menu.backCompleted);
}

TEST_F(MainMenuFixture, FireButtonsTurnTabsAndPagesByThePanelName)
{
    Open();
    game::MenuManager& menu = Menu();
    menu.Options();
    menu.OpenOptionsPage("VideoMenu");
    // The second fire button turns forward and the first one back. Both act within the call, so no
    // frame is needed before the checks.
    menu.FireTwoButtonUp();
    EXPECT_TRUE(Shown("GraphicsMenu"));
    EXPECT_FALSE(Shown("ScreenMenu"));
    menu.FireOneButtonUp();
    EXPECT_TRUE(Shown("ScreenMenu"));
    EXPECT_FALSE(Shown("GraphicsMenu"));

    struct Case
    {
        const char* panel;
        const char* previous;
        const char* next;
    };
    const Case cases[] = {{"FriendsListPanel", "Friends-", "Friends+"},
                          {"MailsPanel", "Mails-", "Mails+"},
                          {"IngotCategory", "Transactions-", "Transactions+"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.panel);
        engine::GameObject* panel = Find(c.panel);
        // The buttons go by the name of the active panel, so a bare object with the right name
        // will do where the scene has none.
        if (!panel)
            panel = &GetScene().CreateObject(c.panel);
        menu.currentActivePanel = panel;
        Hub().calls.clear();
        menu.FireOneButtonUp();
        menu.FireTwoButtonUp();
        // The first button gives the "-" and the second the "+". The list name is not simply the
        // panel's: IngotCategory turns the Transactions pages.
        EXPECT_EQ(Hub().calls, (std::vector<std::string>{c.previous, c.next}));
    }
}

TEST_F(MainMenuFixture, ControlsTabsStayPutWhileAKeyIsBeingRebound)
{
    Open();
    game::MenuManager& menu = Menu();
    menu.Options();
    menu.OpenOptionsPage("ControlsMenu");
    menu.FireTwoButtonUp();
    EXPECT_TRUE(Shown("Gamepad"));
    // The flag is set by hand, which stands for a rebind waiting for its key without needing any
    // input.
    Config().lastInputManagerListener->rebindInProgress = true;
    EXPECT_FALSE(menu.IsAnyButtonActionAvailable());
    menu.FireOneButtonUp();
    EXPECT_TRUE(Shown("Gamepad"));
    // The full path picks the tab under ControlsMenu and not some other object called Keyboard.
    EXPECT_FALSE(Shown("MenuCanvas/OptionsPanel/ControlsMenu/Keyboard"));
    // The same press works once the flag is down, which shows that the flag alone held the tab in
    // place.
    Config().lastInputManagerListener->rebindInProgress = false;
    menu.FireOneButtonUp();
    EXPECT_TRUE(Shown("MenuCanvas/OptionsPanel/ControlsMenu/Keyboard"));
}

TEST_F(MainMenuFixture, EscapeWithTheKeyboardPressesTheFirstNoOrBackButton)
{
    Open();
    game::MenuManager& menu = Menu();
    menu.Options();
    menu.OpenOptionsPage("QuitPanel");
    // A pad player's Options press does not go back.
    GetScene().FindWithTag("Canvas")->GetComponent<game::CheckControllerType>()->currentType =
        game::CheckControllerType::DeviceType::Gamepad;
    // The method is called directly, as a real key press would switch the tracker to the keyboard.
    menu.OptionsButtonUp();
    EXPECT_TRUE(Shown("QuitPanel"));

    TapKey(engine::Key::Escape); // the tracker now sees the keyboard, and Escape is Options
    // Pressing "Yes" would request a quit, so this flag tells which of the buttons was pressed.
    EXPECT_FALSE(Game().QuitRequested()) << "\"No\" comes before \"Yes\" and the hidden back button";
    EXPECT_FALSE(Shown("QuitPanel"));
    EXPECT_EQ(menu.currentActivePanel.Get(), Find("OptionsMain"));
    TapKey(engine::Key::Escape);
    EXPECT_EQ(menu.currentActivePanel.Get(), Find("MainPanel"));
    // Hardly two frames have passed since the press, well short of the fifth of a second
    // RefreshBack waits, so the latch is still up.
    EXPECT_TRUE(menu.backCompleted);
}

TEST_F(MainMenuFixture, IngotShortcutOpensTheIngotPanelFromTheShops)
{
    Open();
    game::MenuManager& menu = Menu();
    menu.Shop();
    // The fake hub reports just this one marker as shown, so the number decides whether the
    // shortcut applies: 3 does in the shops, 1 does not.
    Hub().ingotMarker = 3;
    menu.SelectPadButtonUp();
    // The order counts: the main panels are hidden before the ingot panel opens.
    EXPECT_EQ(Hub().calls, (std::vector<std::string>{"HideMainPanels", "OpenIngot"}));
    // The shop page is remembered as the main panel the ingot panel was opened from.
    EXPECT_EQ(menu.currentMainPanel.Get(), Find("Shop_ShipsPanel"));
    Hub().calls.clear();
    Hub().ingotMarker = 1; // the lair's marker does not count in the shops
    menu.SelectPadButtonUp();
    EXPECT_TRUE(Hub().calls.empty());
}

TEST_F(MainMenuFixture, BubbleExplainsAModeOnceAndOnlyForAccountsOnThePc)
{
    MenuOpenDef def;
    def.user = User::Login;
    // Queued before Open, so a request made while the menu opens for an account finds an answer.
    Answer(engine::FakeHttpAnswer::Ok(""));
    Open(def);
    game::MenuManager& menu = Menu();
    menu.PlayGame();
    menu.ExplicationText("GoldenRun");
    menu.ExplicationText("Challenge");
    Step();
    auto bubbles = GetScene().FindAllNamed("InfoBubble(Clone)", true);
    // Two requests in a row must leave one bubble. The second replaces the first, so the checks
    // below find the Challenge text under the Challenge button.
    ASSERT_EQ(bubbles.size(), 1u);
    engine::GameObject* bubble = menu.bulle.Get();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Parent(), Find("ChallengeButton")->FindChild("InfoPosition"));
    EXPECT_FLOAT_EQ(bubble->GetComponent<engine::RectTransform>()->anchoredPosition.x, -50.0f);
    EXPECT_EQ(bubble->Children().front()->GetComponent<engine::Text>()->text,
              "Face the legendary captains\nof the Reach.");
    // "Back" removes the bubble without making another, and a name without a text, such as
    // "Nowhere", makes none.
    menu.ExplicationText("Back");
    Step();
    EXPECT_TRUE(GetScene().FindAllNamed("InfoBubble(Clone)", true).empty());
    menu.ExplicationText("Nowhere");
    EXPECT_EQ(menu.bulle.Get(), nullptr);

    Open(); // a guest
    // The second Open has loaded the scene anew, so the menu is fetched again: the reference above
    // belongs to the scene that is gone.
    Menu().PlayGame();
    Menu().ExplicationText("GoldenRun");
    EXPECT_EQ(Menu().bulle.Get(), nullptr);
}

TEST_F(MainMenuFixture, ModeNamesSetTheSoloModeAndLoadTheirScene)
{
    struct Case
    {
        const char* name;
        game::SoloMode mode;
        const char* scene;
    };
    // TryShip and Challenge share a scene and differ in the mode alone. OnlineLobby names no solo
    // mode, so the Challenge set before opening is expected to be there afterwards.
    const Case cases[] = {{"GoldenRun", game::SoloMode::GoldenRun, "GoldenRun"},
                          {"Challenge", game::SoloMode::Challenge, "LegendaryChallenge"},
                          {"TryShip", game::SoloMode::TryShip, "LegendaryChallenge"},
                          {"FreeMode", game::SoloMode::FreeMode, "FreeMode"},
                          {"OnlineLobby", game::SoloMode::Challenge, "OnlineLobby"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MenuOpenDef def;
        def.lobby = true;
        def.soloMode = game::SoloMode::Challenge;
        // A launch leaves the menu behind, so each case opens it afresh.
        Open(def);
        Menu().PlayMode(c.name);
        // The bar shows within the call, before the next scene has had a frame to load.
        EXPECT_TRUE(Shown("Loading Bar"));
        ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == c.scene; }, 10));
        EXPECT_EQ(game::GameSettings::Of(Game()).SoloMode, c.mode);
    }
}

TEST_F(MainMenuFixture, UnknownModeStaysOnTheMenu)
{
    Open();
    Menu().PlayMode("Tournament");
    // A load started by mistake would have replaced the scene within these frames.
    Step(3);
    EXPECT_EQ(GetScene().Name(), "MainMenu");
    EXPECT_FALSE(Shown("Loading Bar"));
    // An unknown name must not lock the menu as if a launch were under way.
    EXPECT_TRUE(ButtonNamed("MultiplayerButton")->IsInteractable());
}

TEST_F(MainMenuFixture, WithoutTheLobbyTheMultiplayerButtonSaysSo)
{
    // A build without the online lobby: only the menu is registered.
    auto other = MakeInstance(7, "no_lobby");
    // The fixture's own game has more scenes registered, so this test builds a second instance and
    // gives it the same hooks, saves and configuration in the same order as SetUp.
    engine::GameInstance::Scope scope(*other);
    game::InputManagerListener::InstallConfigurationHooks(*other);
    game::SaveDataManager::Of(*other).InitializeSaveDatas();
    (void)game::SaveDataManager::Of(*other).LoadDatas();
    game::GameConfigurationManager::Of(*other).loadConfiguration();
    game::RegisterMainMenuScene(*other, 2);
    ASSERT_TRUE(other->Scenes().LoadNow("MainMenu"));
    // The second instance needs a runner of its own to advance its frames.
    engine::HeadlessRunner runner(*other);
    runner.Step();
    auto* multiplayer =
        other->GetScene().FindAllNamed("MultiplayerButton", true).front()->GetComponent<engine::Button>();
    EXPECT_FALSE(multiplayer->IsInteractable());
    EXPECT_NE(game::ui::CaptionOf(*multiplayer)->text.find("not available"), std::string::npos);
    // The call goes past the disabled button, so the menu itself has to refuse a scene that is not
    // registered.
    other->GetScene().FindWithTag("Canvas")->GetComponent<game::MenuManager>()->PlayMode("OnlineLobby");
    runner.Step(3);
    EXPECT_EQ(other->GetScene().Name(), "MainMenu");
}

TEST(LoadingBar, ProgressIsShownAgainstTheLoadedMark)
{
    struct Case
    {
        float progress;
        float fraction;
        const char* text;
    };
    // Loading counts as finished at 0.9, so the fraction is the progress divided by 0.9 and held
    // between 0 and 1. 0.45 gives 0.5 and 0.3 gives a third. 1.0 would give 1.11 and is cut to 1,
    // and -0.2 is raised to 0.
    const Case cases[] = {{0.0f, 0.0f, "0.00%"},   {0.45f, 0.5f, "50.00%"}, {0.9f, 1.0f, "100.00%"},
                          {1.0f, 1.0f, "100.00%"}, {-0.2f, 0.0f, "0.00%"},  {0.3f, 1.0f / 3.0f, "33.33%"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.progress);
        const float f = game::MenuManager::LoadingFraction(c.progress);
        // A third has no exact float value, hence the small tolerance.
        EXPECT_NEAR(f, c.fraction, 1e-6f);
        // The text is made from the fraction and not from the raw progress, with two decimals even
        // for whole numbers.
        EXPECT_EQ(game::MenuManager::PercentText(f), c.text);
    }
}

TEST_F(MainMenuFixture, LogOutReportsOfflineAndReturnsToLoginWhileAGuestQuits)
{
    MenuOpenDef def;
    def.user = User::Login;
    Answer(engine::FakeHttpAnswer::Ok(""));
    Open(def);
    Menu().Disconnect();
    // Read before the next frame, because the hub goes away with the menu scene. The login name is
    // already cleared at this point too.
    EXPECT_EQ(Hub().calls, std::vector<std::string>{"Offline"});
    EXPECT_TRUE(Config().appUserLoginName.empty());
    Step();
    EXPECT_EQ(GetScene().Name(), "LoginScreen");
    EXPECT_FALSE(Game().QuitRequested());

    Open(); // a guest
    // A guest goes through the button itself, which also covers its link to the menu.
    ButtonNamed("Disconnect")->Press();
    EXPECT_TRUE(Game().QuitRequested());
    // Opening the menu again added a new hub with an empty record, so nothing here comes from the
    // log out above.
    EXPECT_TRUE(Hub().calls.empty());
}

TEST_F(MainMenuFixture, KeyboardAloneReachesTheGoldRun)
{
    Open();
    // Focus starts on "Set sail"; Enter opens the modes with the gold run focused; Enter again.
    TapKey(engine::Key::Enter);
    EXPECT_TRUE(Shown("GameModePanel"));
    EXPECT_EQ(Selected(Game()), Find("GoldenRunButton"));
    TapKey(engine::Key::DownArrow);
    EXPECT_EQ(Selected(Game()), Find("ChallengeButton"));
    // The focus returns to the gold run, so the last Enter launches that and not the challenge.
    TapKey(engine::Key::UpArrow);
    TapKey(engine::Key::Enter);
    ASSERT_TRUE(StepUntil([&] { return GetScene().Name() == "GoldenRun"; }, 10));
}

} // namespace
