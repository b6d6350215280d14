// The real main menu with the real top bar: the menu's paging, back and search keys reach the
// account screens, logging out reports the captain offline to the backend, a solo run's result
// shows in the statistics screen's next top list and its best gold in the personal statistics, and
// experience bought is charged by the backend.
#include "account/AccountScenes.h"
#include "account/FriendsController.h"
#include "account/MailsController.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "account/TransactionController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/Highscores.h"
#include "core/PlayerMailInGame.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/http/HttpRequest.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "input/CrossPlatformDisplayManager.h"
#include "input/InputManagerListener.h"
#include "menu/MenuManager.h"
#include "scenes/MainMenuScene.h"
#include "tests/account/AccountFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace
{
using game::TopMenuController;
using testing_support::AccountFixture;
using MailType = game::PlayerMailInGame::PlayerMailType;

// Drives the game's real main menu without a window, through its public entry points and injected
// device events, and checks what the account screens show. Each test opens the menu scene, looks
// the controllers up by object name or tag in the current scene, and acts on them. The first tests
// get their HTTP answers from a fake. The later ones use a derived fixture that starts a backend,
// registers two captains and opens the menu as one of them, then step the game until an upload, a
// download or a presence report has arrived. Save data and configuration have to be ready before
// the menu opens, so the set-up prepares them.
class MenuHubLinkTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the registration below takes over a scene that the
        // base has already put in; in the other order the bare scene would replace the real menu.
        AccountFixture::SetUp();
        // The game's own main menu in place of the fixture's bare stand-in.
        game::RegisterMainMenuScene(Game(), game::MAIN_MENU_SCENE_INDEX);
        game::InputManagerListener::InstallConfigurationHooks(Game());
        // Stated ahead of the save calls, so that the error they log for the missing file is
        // already expected when it comes.
        ExpectErrors("save"); // a first run has no save file yet
        game::SaveDataManager& saves = game::SaveDataManager::Of(Game());
        saves.InitializeSaveDatas();
        // The flag is set on the cached record before the record is handed back through
        // SetVhSaveData and before a test opens the menu, so the menu starts for a captain who has
        // finished the tutorial.
        saves.LoadDatas().data_TutoComplete = true;
        saves.SetVhSaveData(saves.VhSaveData());
        Config().loadConfiguration();
    }
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    // Looked up afresh on each call, so it follows the current scene when a test opens the menu
    // again. The results of Find and GetComponent are dereferenced unchecked, here and in the
    // accessors below, so a test must have called OpenMenu first.
    TopMenuController& Hub()
    {
        return *GetScene().Find(TopMenuController::OBJECT_NAME)->GetComponent<TopMenuController>();
    }
    game::MenuManager& Menu() { return *GetScene().FindWithTag("Canvas")->GetComponent<game::MenuManager>(); }
    game::OnlineStatusOnBDD& Presence()
    {
        return *GetScene().Find(game::OnlineStatusOnBDD::OBJECT_NAME)->GetComponent<game::OnlineStatusOnBDD>();
    }
    game::PlayerStatsController& Player()
    {
        return *GetScene()
                    .Find(TopMenuController::OBJECT_NAME)
                    ->FindChild("PlayerPanel")
                    ->GetComponent<game::PlayerStatsController>();
    }
    // The frame after the load gives the scene's components a first update before a test touches
    // them.
    void OpenMenu()
    {
        Load(game::MAIN_MENU_SCENE);
        Step();
    }
};

TEST_F(MenuHubLinkTest, TheMenusPagingBackAndSearchKeysReachTheAccountScreens)
{
    // The fake is in place before the menu opens, so that a request made while the menu starts
    // already goes to it.
    UseFakeHttp();
    OpenMenu();
    auto& mails = Config().playerMailInGameList;
    // Fourteen mails fill two pages. One turn to the right goes from page 1 to page 2; two turns
    // to the left then go to page 1 and wrap round to page 2, which is why both checks below
    // expect 2.
    for (int i = 1; i <= 14; ++i)
        mails.push_back(
            std::make_shared<game::PlayerMailInGame>(i, "S", "M", 0, 41, 1, MailType::FriendMessage, 0, true));
    game::MailsController& mailScreen = *Hub().mailsControl();
    mailScreen.OpenMailsPanel();
    Menu().FireTwoButtonUp();
    EXPECT_EQ(mailScreen.CurrentMailPageIndex, 2) << "the right shoulder turns the mails' page";
    Menu().FireOneButtonUp();
    Menu().FireOneButtonUp();
    EXPECT_EQ(mailScreen.CurrentMailPageIndex, 2) << "and the left one back, wrapping round";

    // With the answer panel open, the back key closes only that panel.
    mailScreen.OpenMessage(1);
    mailScreen.OpenAnswerPanel();
    ASSERT_TRUE(mailScreen.answerPanel.Get()->ActiveSelf());
    Menu().OptionsButtonUp();
    EXPECT_FALSE(mailScreen.answerPanel.Get()->ActiveSelf());
    EXPECT_TRUE(mailScreen.messagePanel.Get()->ActiveSelf());
    // The mails are closed before the friends open because the same shoulder key is used on each
    // screen in turn, and its next press must reach the friends.
    mailScreen.CloseMainPanel();

    game::FriendsController& friends = *Hub().friendsControl();
    Hub().OpenFriendsScreen();
    // The starting tab is read instead of assumed, so the check is about the step of one and holds
    // whichever tab the screen opens on.
    const int before = friends.CurrentFriendListPageIndex;
    Menu().FireTwoButtonUp();
    EXPECT_EQ(friends.CurrentFriendListPageIndex, before + 1) << "friends: the next tab";
    // The search field belongs to category 3, so that tab is selected before the field is
    // displayed.
    friends.SwitchFriendsCategory(3);
    friends.DisplayInputField();
    ASSERT_TRUE(friends.isSearchActive);
    Menu().SelectPadButtonUp();
    EXPECT_FALSE(friends.isSearchActive) << "the select key cancels the search";
    friends.CloseMainPanel();

    Hub().OpenTransactionScreen();
    auto* transactions = GetScene()
                             .Find(TopMenuController::OBJECT_NAME)
                             ->FindChild("TransactionPanel")
                             ->GetComponent<game::TransactionController>();
    // The same call turned a mail page and a friends tab above; with the transaction screen open
    // it has to move that screen's page from 1 to 2.
    Menu().FireTwoButtonUp();
    EXPECT_EQ(transactions->CurrentTransactionPageIndex, 2) << "ingots: from converting to the packs";
}

TEST_F(MenuHubLinkTest, APadTypesInTheTopBarsFieldsOnTheOnScreenKeyboard)
{
    UseFakeHttp();
    OpenMenu();
    constexpr int PAD = 7;
    auto& devices = Game().Service<engine::InputDevices>();
    devices.InjectPadConnected(PAD, "pad", engine::GamepadFamily::Xbox);
    // A press is held for three frames and its release is followed by two more, so the polling
    // code sees the button down and then up before the next press. Without the frames after the
    // release, two presses of the same button could run together.
    auto press = [&](engine::GamepadButton button)
    {
        devices.InjectPadButton(PAD, button, true);
        Step(3);
        devices.InjectPadButton(PAD, button, false);
        Step(2);
    };
    // The top bar chooses the on-screen keyboard by the device last used, and connecting a pad is
    // not yet using it. A direction button makes the pad current without confirming anything.
    press(engine::GamepadButton::DpadDown); // the pad is what the player holds now
    ASSERT_TRUE(Hub().PadTyping());

    game::FriendsController& friends = *Hub().friendsControl();
    Hub().OpenFriendsScreen();
    friends.SwitchFriendsCategory(3);
    StepSeconds(0.3f); // past the menu's one-press debounce
    friends.DisplayInputField();
    ASSERT_NE(Hub().Keyboard(), nullptr) << "the name is typed on the on-screen keyboard";
    EXPECT_TRUE(Hub().IsVirtualKeyboardOn());
    Step();
    // The south button types the key the keyboard has selected when it opens, which is Q. No
    // direction is pressed first, so the expected text is exactly that one letter.
    press(engine::GamepadButton::ButtonSouth);
    EXPECT_EQ(friends.friendSearchField.Get()->GetText(), "Q") << "a name starts with a capital";
    Menu().StopButtonUp(); // the menu's erase key reaches the top bar's keyboard
    EXPECT_EQ(friends.friendSearchField.Get()->GetText(), "");
    Menu().SelectPadButtonUp(); // cancels the search, and the keyboard with it
    Step(2);
    EXPECT_FALSE(friends.isSearchActive);
    // The keyboard pointer and the on/off flag are both checked, since other code may ask either
    // one whether the keyboard is up.
    EXPECT_EQ(Hub().Keyboard(), nullptr);
    EXPECT_FALSE(Hub().IsVirtualKeyboardOn());
    friends.CloseMainPanel();

    // The answer to a mail: the south button on its field opens the keyboard there.
    Config().playerMailInGameList.push_back(
        std::make_shared<game::PlayerMailInGame>(1, "S", "M", 0, 41, 1, MailType::FriendMessage, 0, true));
    game::MailsController& mails = *Hub().mailsControl();
    mails.OpenMailsPanel();
    mails.OpenMessage(1);
    mails.OpenAnswerPanel();
    // This press opens the keyboard on the answer field and the next one types. The final text is
    // a single Q, which also shows that the opening press is not taken as a letter as well.
    press(engine::GamepadButton::ButtonSouth);
    ASSERT_NE(Hub().Keyboard(), nullptr);
    press(engine::GamepadButton::ButtonSouth);
    auto* answer = mails.answerPanel.Get()->FindChild("InputField")->GetComponent<engine::InputField>();
    EXPECT_EQ(answer->GetText(), "Q");
}

TEST_F(MenuHubLinkTest, TheHintsFollowTheDeviceLastUsed)
{
    UseFakeHttp();
    OpenMenu();
    engine::GameObject& canvas = *GetScene().Find(TopMenuController::OBJECT_NAME);
    engine::GameObject& padHint = GetScene().CreateObject("PadHint", &canvas);
    // The hints are found by tag, so plain objects created after the menu has opened are enough,
    // provided that they carry the tag before the device changes.
    padHint.SetTag(game::CrossPlatformDisplayManager::PAD_HINT_TAG);
    auto& padImage = padHint.AddComponent<engine::Image>();
    engine::GameObject& keyHint = GetScene().CreateObject("KeyHint", &canvas);
    keyHint.SetTag(game::CrossPlatformDisplayManager::KEYBOARD_HINT_TAG);
    auto& keyImage = keyHint.AddComponent<engine::Image>();
    auto& devices = Game().Service<engine::InputDevices>();
    devices.InjectPadConnected(3, "pad", engine::GamepadFamily::Xbox);
    // The button stays down during the step, so the frame that decides which device is current
    // sees it pressed. The release comes afterwards and needs no frame of its own for the checks.
    devices.InjectPadButton(3, engine::GamepadButton::ButtonNorth, true);
    Step();
    devices.InjectPadButton(3, engine::GamepadButton::ButtonNorth, false);
    // Changing device switches a hint through its image's alpha, 1 for shown and 0 for hidden. The
    // phone case further down switches the whole object off instead, so that part checks
    // ActiveSelf.
    EXPECT_EQ(padImage.color.a, 1.0f);
    EXPECT_EQ(keyImage.color.a, 0.0f);
    devices.InjectKeyDown(engine::Key::LeftShift);
    Step();
    devices.InjectKeyUp(engine::Key::LeftShift);
    EXPECT_EQ(padImage.color.a, 0.0f);
    EXPECT_EQ(keyImage.color.a, 1.0f);

    // On a phone, opening the top bar's screens takes every hint away.
    Config().appDevice = game::GameConfigurationManager::AppDeviceType::Mobile;
    engine::GameInstance::Scope running(Game()); // as within a frame, where the buttons call these
    Hub().OpenPlayerPanel();
    EXPECT_FALSE(padHint.ActiveSelf());
    EXPECT_FALSE(keyHint.ActiveSelf());
    // The pad hint is switched on again so that the next check proves the mails screen hides it
    // too, and does not just see what the player panel left behind.
    padHint.SetActive(true);
    Hub().mailsControl()->OpenMailsPanel();
    EXPECT_FALSE(padHint.ActiveSelf());
}

// ---- against the stand-in backend ----

class MenuHubBackendTest : public MenuHubLinkTest
{
protected:
    struct Captain
    {
        std::string email;
        std::string nick;
        std::string token;
    };
    // The steps depend on each other: the captains can be registered once the backend runs, and
    // their tokens are needed by every later PostAs. A failed ASSERT here ends the set-up, and the
    // test body is then not run.
    void SetUp() override
    {
        MenuHubLinkTest::SetUp();
        ASSERT_TRUE(UseBackend());
        runner = std::make_unique<engine::HeadlessRunner>(Game());
        calls = std::make_unique<testing_support::BackendCalls>(
            testing_support::BackendCalls{Game(), *runner, backend->BaseUrl(), {}});
        // Pointers are used so that the token is stored in the fixture's own anne and mary and not
        // in copies. An empty token means that the registration failed, and lastFailure tells why.
        for (Captain* c : {&anne, &mary})
        {
            c->token = calls->Register(*backend, c->email, c->nick, "Sail0r!Gold");
            ASSERT_FALSE(c->token.empty()) << calls->lastFailure;
        }
        Load(game::LOGIN_SCENE); // the ship catalogue comes from the backend's tables
        ASSERT_TRUE(WaitForMainScreen());
    }
    // Sends a request as a given captain whatever captain the menu is logged in as. The form is
    // taken by value, so adding the e-mail and the token leaves the caller's list unchanged.
    std::string PostAs(const Captain& c, const char* script, const char* action, engine::UrlFields form,
                       engine::UrlFields query = {})
    {
        // The token goes in the form: the game's own token (the menu's captain) stays as it is.
        form.insert(form.begin(), {"AccountEmail", c.email});
        form.push_back({game::DataBaseHttpCallController::SESSION_TOKEN_FIELD, c.token});
        return calls->Post(script, action, form, query);
    }
    // The menu of captain c, once its downloads are in and presence is on.
    void OpenMenuAs(const Captain& c)
    {
        // Token, user type, login name and captain's name are all set before the menu opens,
        // because its downloads and its presence report start with the scene and must already
        // belong to this captain.
        game::DataBaseHttpCallController::Shared::Of(Game()).sessionToken = c.token;
        Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
        Config().appUserLoginName = c.email;
        game::SaveDataManager::Of(Game()).LoadDatas().data_CaptName = c.nick;
        OpenMenu();
        // Presence comes on some frames after the scene has loaded, so waiting for it also gives
        // the start-up requests time to finish.
        ASSERT_TRUE(StepUntil([&] { return Presence().isPlayerConnected; }, 1200));
    }
    // Whether who sees the friend named nick online, as the backend answers now.
    std::optional<bool> SeesOnline(const Captain& who, const std::string& nick)
    {
        // Asks the backend on each call, so the answer is its present view and not something the
        // game has cached. Rows are split at '|': field 0 is the friend's name and field 13 is "1"
        // when online. The size check keeps a short row from being read past its end.
        const std::string rows = PostAs(who, "Varnholt", "RetrieveFriendList", {}, {{"Format", "Pipe"}});
        for (std::string_view line : game::DataBaseHttpCallController::AnswerLines(rows))
        {
            const auto f = game::DataBaseHttpCallController::SplitFields(line, '|');
            if (f.size() > 13 && f[0] == nick)
                return f[13] == "1";
        }
        // No row for that name is a third answer, neither online nor offline. An empty optional
        // equals neither true nor false, so a wait for false cannot be satisfied by a friend who
        // is missing from the list.
        return std::nullopt;
    }
    // The cells are named by column and row number: Row(1, "Score") reads LeaderboardPanel/Score1.
    std::string Row(int n, const char* column)
    {
        return Player()
            .GetObject()
            .FindChild(std::string("PlayerSettingsPanel/Panels/LeaderboardPanel/") + column + std::to_string(n))
            ->GetComponent<engine::Text>()
            ->text;
    }

    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<testing_support::BackendCalls> calls;
    Captain anne{"anne@example.com", "Anne Bonny", {}};
    Captain mary{"mary@example.com", "Mary Read", {}};
};

TEST_F(MenuHubBackendTest, LoggingOutOfTheMenuReportsTheCaptainOffline)
{
    // Presence is read from a friend's list, so the two captains have to be friends first. Anne
    // asks, and Mary accepts with the sender's id taken from the mail that the request produced.
    const std::string asked = PostAs(anne, "Varnholt", "FriendRequest", {{"NickName", mary.nick}});
    ASSERT_NE(asked.find("Success"), std::string::npos) << asked;
    int anneId = 0;
    const std::string mails = PostAs(mary, "Varnholt", "DisplayPlayerEmailList", {}, {{"Format", "Pipe"}});
    for (std::string_view line : game::DataBaseHttpCallController::AnswerLines(mails))
    {
        const auto f = game::DataBaseHttpCallController::SplitFields(line, '|');
        // Field 6 holds the mail's type, accepted as a name or as its number, and field 4 the
        // sender's id. The size check covers both fields. A missing mail or an id that does not
        // parse leaves 0, which the ASSERT below turns into a failure.
        if (f.size() > 6 && (f[6] == "FriendRequest" || f[6] == "7"))
            anneId = game::DataBaseHttpCallController::ParseWholeNumber(f[4]).value_or(0);
    }
    ASSERT_NE(anneId, 0) << mails;
    const std::string accepted =
        PostAs(mary, "Varnholt", "AcceptFriendRequest", {{"FuturFriendID", std::to_string(anneId)}});
    ASSERT_NE(accepted.find("Success"), std::string::npos) << accepted;

    OpenMenuAs(mary);
    // Anne's view is asked for with her own token while the menu runs as Mary, so watching does
    // not disturb the session under test. Seeing Mary online first matters: without it, the later
    // offline answer could just mean that she had never been reported online.
    ASSERT_TRUE(StepUntil([&] { return SeesOnline(anne, mary.nick) == true; }, 20))
        << "Mary's heartbeat is in: " << PostAs(anne, "Varnholt", "RetrieveFriendList", {}, {{"Format", "Pipe"}});
    Menu().Disconnect();
    EXPECT_TRUE(Config().appUserLoginName.empty());
    ASSERT_TRUE(StepUntil([&] { return SeesOnline(anne, mary.nick) == false; }, 20))
        << "the offline report reached the backend, long before its 48 s expiry";
    EXPECT_EQ(ActiveScene(), game::LOGIN_SCENE);
}

TEST_F(MenuHubBackendTest, ASoloRunShowsInTheStatisticsScreensNextTopList)
{
    OpenMenuAs(anne);
    Hub().OpenPlayerPanel();
    Player().OpenPlayerStatsPanel();
    Player().SwitchToStatsPanel("GoldenRun");
    // The rows hold a placeholder until the download answers. Waiting for it to go makes the next
    // check one of a real list and not of text that could not contain the name yet.
    ASSERT_TRUE(StepUntil([&] { return Row(1, "Name").find("Fetching") == std::string::npos; }, 300));
    EXPECT_EQ(Row(1, "Name").find("Anne Bonny"), std::string::npos) << "no run of Anne's yet";

    // The run ends: the game's own result form, for the captain logged in.
    game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    record.data_GoldInSoloMod = 4321;
    record.data_BestGoldInOneRun = 4321;
    game::SoloRunCounters run;
    // The multiplier is set to 2 while the score expected below stays 4321, so it must not be
    // applied to the gold a second time.
    run.piratesKilled = 3;
    run.goldMultiplier = 2;
    auto upload =
        game::DataBaseHttpCallController::SendForm(Game(), game::Highscores::BuildResultUrl(Game()),
                                                   game::Highscores::BuildResultForm(Game(), run, 3725.4f, record));
    ASSERT_TRUE(StepUntil([&] { return upload->IsDone(); }, 600));
    // A request is also done when it got no answer, so that case is ruled out before the body is
    // read.
    ASSERT_FALSE(upload->NoAnswer());
    ASSERT_NE(upload->Body().find("Success"), std::string::npos) << upload->Body();

    // The rows on screen were filled before the run was sent, so the list has to be fetched again
    // to show it.
    Player().SwitchToGoldenRunTop5();
    ASSERT_TRUE(StepUntil([&] { return Row(1, "Name").find("Anne Bonny") != std::string::npos; }, 600))
        << Row(1, "Name") << " / " << calls->Get("Varnholt", "DisplayScore", {{"Format", "Pipe"}});
    EXPECT_EQ(Row(1, "Name"), "1. Capt. Anne Bonny");
    EXPECT_EQ(Row(1, "Score"), "4321");
    // The run lasted 3725.4 seconds: 3600 make one hour, 120 make two minutes, 5 are left, and the
    // fraction is dropped.
    EXPECT_EQ(Row(1, "Time"), "01:02:05");
}

TEST_F(MenuHubBackendTest, TheBestRunShowsInThePersonalStatisticsAndASmallerOneLeavesIt)
{
    OpenMenuAs(anne);
    // The menu's profile download replaces the cached record, so it is looked up each time.
    auto record = [&]() -> game::SaveData& { return game::SaveDataManager::Of(Game()).LoadDatas(); };
    // A gold run as the game ends it: the banked gold and the run's best go with the result form,
    // and once the backend has taken it the record forgets both.
    auto sendRun = [&](int gold, float seconds)
    {
        record().data_GoldInSoloMod = gold;
        // The best is the larger of the record's value and this run. After a reset to 0 it is
        // simply this run's gold, so the second form below carries 1200.
        record().data_BestGoldInOneRun = std::max(record().data_BestGoldInOneRun, gold);
        auto upload = game::DataBaseHttpCallController::SendForm(
            Game(), game::Highscores::BuildResultUrl(Game()),
            game::Highscores::BuildResultForm(Game(), game::SoloRunCounters{}, seconds, record()));
        ASSERT_TRUE(StepUntil([&] { return upload->IsDone(); }, 600));
        ASSERT_NE(upload->Body().find("Success"), std::string::npos) << upload->Body();
        record().data_GoldInSoloMod = 0;
        record().data_BestGoldInOneRun = 0;
    };
    // Goes through the screens as a player would and reads the text on display, so the result
    // covers the record and its refresh on the panel.
    auto shownBest = [&]
    {
        Hub().OpenPlayerPanel();
        Player().OpenPlayerStatsPanel();
        Player().SwitchToStatsPanel("Personal");
        return Player()
            .GetObject()
            .FindChild("PlayerSettingsPanel/Panels/PersonalPanel/BestGoldInOneRun")
            ->GetComponent<engine::Text>()
            ->text;
    };
    auto reopenMenu = [&](float played)
    {
        OpenMenu();
        // The time played tells when the new profile has arrived, since the backend adds up the
        // seconds of the runs it took. Whole seconds of this size are exact in a float, so
        // comparing with == is sound.
        ASSERT_TRUE(StepUntil([&] { return record().data_TimePassed == played; }, 600)) << "the profile was not read";
    };

    sendRun(8450, 3725.0f);
    reopenMenu(3725.0f);
    EXPECT_EQ(shownBest(), "8450");

    // A smaller run, from a record that no longer holds the best (another device, a fresh save).
    record().data_BestGoldInOneRun = 0;
    // The form offers 1200 as the best, so the 8450 expected afterwards can come only from the
    // backend's own figure.
    sendRun(1200, 2.0f);
    // 3725 seconds from the first run and 2 from this one make 3727, a total that shows the second
    // run is counted in the profile read.
    reopenMenu(3727.0f);
    EXPECT_EQ(shownBest(), "8450") << "a smaller run does not lower the best";
}

TEST_F(MenuHubBackendTest, ExperienceBoughtWithIngotsIsChargedByTheBackend)
{
    // The ingots are granted before the menu opens, so that the profile it downloads already holds
    // them.
    const std::string granted =
        PostAs(anne, "VarnholtShopTransaction", "AddIngotBuyTransaction",
               {{"EntityID", "2"}, {"TransactionID", "2"}, {"Store", "Desktop"}, {"Payload", "Payload"}});
    ASSERT_NE(granted.find("Success"), std::string::npos) << granted;
    OpenMenuAs(anne);
    game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    const int ingots = record.data_GoldBarInLair;
    const int experience = record.data_GlobalExperience;
    const int level = record.data_PlayerLvl;
    // With at least three ingots held, the three additions below cannot be stopped by running out;
    // what stops them at one is the next level's limit.
    ASSERT_GE(ingots, 3);

    Hub().OpenPlayerPanel();
    Player().OpenEndXPPanel();
    for (int i = 0; i < 3; ++i)
        Player().AddIngots(); // the first goes past the next level, so one is chosen
    EXPECT_EQ(Player().ingotNbr, 1);
    Player().BuyXP();
    Player().ConfirmBuyXP();
    // No frame has run since the confirmation, so an ingot missing at this point would have been
    // taken by the panel itself.
    EXPECT_EQ(record.data_GoldBarInLair, ingots) << "nothing changes before the backend answers";
    ASSERT_TRUE(StepUntil([&] { return record.data_GoldBarInLair == ingots - 1; }, 900))
        << "the profile download the answer starts brings the backend's figures";
    // One ingot buys 10000 experience, so the figures must move together: one ingot less and 10000
    // more.
    EXPECT_EQ(record.data_GlobalExperience, experience + 10000);
    EXPECT_GT(record.data_PlayerLvl, level);
    ASSERT_TRUE(Player().mainPanel.Get()->ActiveSelf());
    const engine::Text* shown = Player().mainPanel.Get()->FindChild("Top/LevelUp/Text")->GetComponent<engine::Text>();
    // The panel copies the level from the record on its own refresh, so the text may follow the
    // record some frames later and is waited for.
    EXPECT_TRUE(StepUntil([&] { return shown->text == std::to_string(record.data_PlayerLvl); }, 10))
        << "the panel on screen shows the new level, not " << shown->text;
}

} // namespace
