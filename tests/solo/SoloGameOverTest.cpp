/*
 * Ends solo runs by death, retry or the menu and checks what is sent to the server, what stays in
 * the save record and what the end screen shows. A test queues its HTTP answers first, in the
 * order the requests will come: the upload, then the leaderboard, then the profile. PlayARun fills
 * the counters and the record, the run is ended, and SettleRequests lets the answers arrive. The
 * banked gold in the record is cleared once the upload is confirmed and is kept otherwise.
 */
#include "core/BonusAndStackController.h"
#include "core/GameSettings.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/SoloResultsUpload.h"
#include "tests/solo/SoloRunFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::FakeHttpAnswer;
using engine::FakeHttpCall;
using engine::UrlFields;
using game::Highscore;

// The helpers carry a run from its figures to its end and look up the requests it made. The
// figures differ from one another for the most part, so a value in the wrong upload field shows.
class SoloGameOver : public solo_testing::SoloRunFixture
{
protected:
    // A run with something in every counter, and figures banked in the save record.
    void PlayARun()
    {
        game::PlayerController& ship = Ship();
        ship.piratesKilled = 3;
        ship.merchantsKilled = 2;
        ship.guardsKilled = 1;
        ship.cannonsFired = 40;
        ship.shotsHit = 12;
        ship.missedShot = 28;
        ship.buildingShooted = 4;
        ship.casualtiesKilled = 5;
        ship.experienceGained = 150;
        // Higher than the 4 put into the record below, so a test can tell the run's multiplier
        // from the stored one.
        ship.goldMultiplier = 6;
        game::SaveData& record = Record();
        record.data_GoldInSoloMod = 900;
        record.data_BestGoldInOneRun = 600;
        record.data_Multiplier = 4;
        record.data_CaptName = "Guest_123456";
        // The half second is there to show that the upload sends whole seconds, cut to 125.
        Hud().timePassed = 125.5f;
    }
    void Die()
    {
        Ship().ActivateDeath();
        // The end screen comes some time after the death, so the helper steps until it is up. The
        // assertion needs a function returning void; when it fails it leaves this helper, not the
        // calling test.
        ASSERT_TRUE(StepUntil([&] { return Hud().isGameOver; }, 10));
    }
    std::vector<FakeHttpCall> CallsTo(const std::string& action)
    {
        // Requests are picked by a piece of their URL and copied in the order they were made.
        std::vector<FakeHttpCall> out;
        for (const FakeHttpCall& call : Http().Calls())
            if (call.url.find(action) != std::string::npos)
                out.push_back(call);
        return out;
    }
    int UploadsInFlight()
    {
        // The upload is an object of its own in the scene, so none left means that it has
        // finished, whatever the result.
        return static_cast<int>(GetScene().FindAllNamed(game::SoloResultsUpload::OBJECT_NAME, true).size());
    }
};

TEST_F(SoloGameOver, GuestGoldRunSendsTheRunFieldByFieldThenShowsTheLeaderboard)
{
    Load("GoldenRun");
    // Answers for the two requests this run makes: first the upload's, then the leaderboard's.
    Confirm();
    Answer(FakeHttpAnswer::Ok("Ann|5000|300\nBob|3000|200\n"));
    PlayARun();
    Die();
    ASSERT_EQ(Http().Calls().size(), 1u) << "the leaderboard waits for the upload";
    SettleRequests();
    StepUntil([&] { return Http().Calls().size() >= 2 && Http().ActiveCount() == 0; }, 30);

    const auto uploads = CallsTo("UpdateGuestData");
    ASSERT_EQ(uploads.size(), 1u);
    // The whole form is compared, order included. Time is cut from 125.5 to 125 and the multiplier
    // is the run's 6, not the stored 4. The best gold goes as 0 although the record holds 600; the
    // logged-in free run below sends the 600.
    const UrlFields want = {{"AccountPlayerName", "Guest_123456"},
                            {"data_TimePassed", "125"},
                            {"data_KillPirates", "3"},
                            {"data_KillMerchants", "2"},
                            {"data_KillGuards", "1"},
                            {"data_Deaths", "1"},
                            {"data_Cannons", "40"},
                            {"data_Hits", "12"},
                            {"data_HitMiss", "28"},
                            {"data_BuildingShooted", "4"},
                            {"data_ExperienceGain", "150"},
                            {"data_CasualtiesKilled", "5"},
                            {"data_Multiplier", "6"},
                            {"data_GoldInLair", "900"},
                            {"data_GoldInOneRun", "0"},
                            {"data_SaveGameCategory", "GoldenRunSolo"}};
    EXPECT_EQ(uploads.front().Form(), want);
    EXPECT_EQ(uploads.front().method, engine::HttpMethod::Post);

    // Confirmed: the figures the upload carried are cleared, the guest's multiplier kept.
    EXPECT_EQ(Record().data_GoldInSoloMod, 0);
    EXPECT_EQ(Record().data_BestGoldInOneRun, 0);
    // The stored 4 has been raised to the run's 6 and survives the clearing of the gold.
    EXPECT_EQ(Record().data_Multiplier, 6);
    ASSERT_EQ(CallsTo("DisplayScore").size(), 1u);
    // The server sends names without places; the number comes from the position in the list.
    EXPECT_EQ(Hud().highscoreFieldName[0]->text, "1. Ann");
    EXPECT_EQ(CallsTo("DisplayProfil").size(), 0u) << "guests have no profile";
}

TEST_F(SoloGameOver, LoggedInFreeModeUploadsToTheProfileWithTheBestGold)
{
    Load("FreeMode");
    Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
    Config().appUserLoginName = "ann@example.com";
    Confirm();
    PlayARun();
    // Has to follow PlayARun, which writes a guest's name into the record.
    Record().data_CaptName = "Ann";
    Die();
    SettleRequests();

    const auto uploads = CallsTo("UpdateProfilData");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_NE(uploads.front().url.find("AccountEmail"), std::string::npos);
    const UrlFields form = uploads.front().Form();
    // A field that is not in the form comes back as a marker text, so its absence can be checked
    // like a value.
    auto field = [&](const std::string& name)
    {
        for (const auto& [key, value] : form)
            if (key == name)
                return value;
        return std::string("(missing)");
    };
    EXPECT_EQ(field("AccountPlayerName"), "Ann");
    EXPECT_EQ(field("data_GoldInOneRun"), "600");
    EXPECT_EQ(field("data_Multiplier"), "6");
    EXPECT_EQ(field("data_SaveGameCategory"), "FreeModeSolo");
    EXPECT_EQ(field("data_EntityID"), "(missing)") << "no owned ship chosen";
    EXPECT_EQ(Record().data_Multiplier, 0) << "a logged-in player's best multiplier lives on the server";
    EXPECT_TRUE(CallsTo("DisplayScore").empty()) << "the leaderboard is the gold run's";
}

TEST_F(SoloGameOver, TheProfileDownloadComesOnlyAfterTheUploadIsConfirmed)
{
    Load("GoldenRun");
    Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
    Config().appUserLoginName = "ann@example.com";
    FakeHttpAnswer slow = FakeHttpAnswer::Ok(solo_testing::CONFIRMED);
    // The upload's answer is held back 20 frames, which leaves room to look at the state while it
    // is under way.
    slow.delayFrames = 20;
    Answer(slow);
    Answer(FakeHttpAnswer::Ok("Ann|5000|300\n"));
    // The numbers rise by position, so a figure in the record tells which field it was read from:
    // the last one, 12, is the best gold and the tenth, 9, the multiplier.
    Answer(FakeHttpAnswer::Ok("100|1|2|3|4|5|6|7|8|9|10|11|12\n"));
    PlayARun();
    Die();
    // Half of the delay: the leaderboard must not have been asked for yet.
    Step(10);
    EXPECT_EQ(Http().Calls().size(), 1u);
    EXPECT_EQ(Record().data_GoldInSoloMod, 900) << "kept until confirmed";
    StepUntil([&] { return Http().Calls().size() == 3 && Http().ActiveCount() == 0; }, 60);
    ASSERT_EQ(Http().Calls().size(), 3u);
    EXPECT_NE(Http().Calls()[0].url.find("UpdateProfilData"), std::string::npos);
    EXPECT_NE(Http().Calls()[1].url.find("DisplayScore"), std::string::npos);
    EXPECT_NE(Http().Calls()[2].url.find("DisplayProfil"), std::string::npos);
    // The server's statistics arrive last and stay: nothing resets them afterwards.
    EXPECT_EQ(Record().data_BestGoldInOneRun, 12);
    EXPECT_EQ(Record().data_Multiplier, 9);
}

TEST_F(SoloGameOver, RetryUploadSurvivesTheSceneChangeAndKeepsTheFiguresUntilConfirmed)
{
    Load("GoldenRun");
    FakeHttpAnswer slow = FakeHttpAnswer::Ok(solo_testing::CONFIRMED);
    slow.delayFrames = 15;
    Answer(slow);
    PlayARun();
    // Kept for its address alone, to show that the canvas after the reload is a different object.
    game::CanvasController* before = &Hud();
    Hud().Retry();
    // Two frames are enough for the reload but well short of the 15 the answer takes, so the
    // upload is caught between the two scenes.
    Step(2);
    ASSERT_NE(&Hud(), before) << "the run was reloaded";
    EXPECT_EQ(GetScene().BuildIndex(), solo_testing::GOLDEN_RUN_INDEX);
    EXPECT_EQ(UploadsInFlight(), 1);
    EXPECT_EQ(Record().data_GoldInSoloMod, 900);
    EXPECT_EQ(Record().data_BestGoldInOneRun, 600);

    // The answer now reaches an upload whose scene is gone; it must still clear the record.
    SettleRequests();
    Step();
    EXPECT_EQ(UploadsInFlight(), 0);
    EXPECT_EQ(Record().data_GoldInSoloMod, 0);
    EXPECT_EQ(Record().data_BestGoldInOneRun, 0);
    const auto uploads = CallsTo("UpdateGuestData");
    ASSERT_EQ(uploads.size(), 1u);
    // The upload carries the 900 banked when the run ended, although the answer came in the next
    // one.
    EXPECT_EQ(uploads.front().FormValue("data_GoldInLair").value_or(""), "900");
}

TEST_F(SoloGameOver, AnUnconfirmedUploadKeepsTheFigures)
{
    ExpectErrors("highscores");
    struct Case
    {
        const char* name;
        FakeHttpAnswer answer;
    };
    // Three ways to fail: no answer, a good HTTP status whose body reports an error, and an HTTP
    // error. The second shows that a 200 alone does not count as confirmed.
    const Case cases[] = {{"no connection", FakeHttpAnswer::Refused()},
                          {"refused", FakeHttpAnswer::Ok("<Status>Error</Status><Information>x</Information>")},
                          {"error page", FakeHttpAnswer::Status(500, "oops")}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load("FreeMode");
        Answer(c.answer);
        // Writes the same figures again in each case, so a failure in one does not carry over to
        // the next.
        PlayARun();
        Hud().GoToMenu();
        SettleRequests();
        Step();
        EXPECT_EQ(UploadsInFlight(), 0);
        EXPECT_EQ(Record().data_GoldInSoloMod, 900);
        EXPECT_EQ(Record().data_BestGoldInOneRun, 600);
        // Still the stored 4: the run's 6 is taken over on confirmation, not before.
        EXPECT_EQ(Record().data_Multiplier, 4);
    }
}

TEST_F(SoloGameOver, EndScreenOnceAndNoSecondUploadWhenLeaving)
{
    Load("FreeMode");
    Confirm();
    PlayARun();
    Die();
    // A second end of the same run. The counter shows that the call arrived, and the single upload
    // at the bottom shows that neither it nor leaving by the menu sent the run again.
    Hud().GameOver();
    EXPECT_EQ(Hud().gameOverCalls, 2);
    SettleRequests();
    Hud().GoToMenu();
    Step(3);
    EXPECT_EQ(CallsTo("UpdateGuestData").size(), 1u);
}

TEST_F(SoloGameOver, ResultTextsByMode)
{
    Load("GoldenRun");
    Confirm();
    Answer(FakeHttpAnswer::Ok("Ann|1|1\n"));
    // Three figures of which none is part of another's digits, so finding 35 in the text cannot be
    // a piece of 120 or 800.
    Tracker()->SetGold(120);
    Tracker()->goldLair = 800;
    Ship().experienceGained = 35;
    Hud().GameOver();
    const std::string text = Hud().GOScoreText->text;
    EXPECT_NE(text.find("800"), std::string::npos) << text;
    EXPECT_NE(text.find("120"), std::string::npos) << "the gold still carried shows too: " << text;
    EXPECT_NE(text.find("35"), std::string::npos) << text;
    EXPECT_TRUE(GetScene().Find("RetryButton"));
    EXPECT_TRUE(GetScene().Find("LeaderboardPanel"));
    EXPECT_FALSE(Hud().GOText->text.empty());
    // The requests of the first half are finished before the next scene is loaded.
    SettleRequests();

    Load("FreeMode");
    // Set after loading, so the scene is the free mode's but the end screen is that of a trial.
    game::GameSettings::Of(Game()).SoloMode = game::SoloMode::TryShip;
    Ship().goldMultiplier = 0;
    Hud().GameOver();
    EXPECT_EQ(GetScene().Find("RetryButton"), nullptr) << "a trial has no retry";
    EXPECT_EQ(GetScene().Find("LeaderboardPanel"), nullptr) << "the leaderboard is the gold run's";
    // With no retry button, the selection must fall on the menu button, so that a pad or the
    // keyboard has something to act on.
    engine::GameObject* selected = engine::EventSystem::Current(Game())->CurrentSelectedGameObject();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->Name(), "MenuButton");
}

// ---- the leaderboard rows

struct RowsCase
{
    const char* name;
    bool guest;
    int ownPlace; // 0: the captain has no entry
    std::vector<std::string> names;
    // Counted from zero while places count from one: place 4 is row 3.
    int greenRow; // -1: none
};

// Twelve entries are cut down to five rows. A captain within the first five stands in the plain
// list; one further down takes the last row, below the top three and a row of dots. Without an
// entry, the last row shows a dash and nothing is green.
TEST_F(SoloGameOver, LeaderboardRows)
{
    const RowsCase cases[] = {
        {"guest", true, 0, {"1. C1", "2. C2", "3. C3", "4. C4", "5. C5"}, -1},
        {"logged in at place 4", false, 4, {"1. C1", "2. C2", "3. C3", "4. Me", "5. C5"}, 3},
        {"logged in at place 9", false, 9, {"1. C1", "2. C2", "3. C3", "...", "9. Me"}, 4},
        {"logged in without an entry", false, 0, {"1. C1", "2. C2", "3. C3", "...", "-"}, -1},
        {"logged in at the top", false, 1, {"1. Me", "2. C2", "3. C3", "4. C4", "5. C5"}, 0},
    };
    for (const RowsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Load("GoldenRun");
        Config().appUserType = c.guest ? game::GameConfigurationManager::AppUserType::Guest
                                       : game::GameConfigurationManager::AppUserType::Login;
        Record().data_CaptName = "Me";
        std::vector<Highscore> list;
        // Score and time follow from the place, so they can be worked out for a row: place 9 has
        // 10000 - 900 = 9100 points and 3734 seconds.
        for (int place = 1; place <= 12; ++place)
            list.emplace_back(place == c.ownPlace ? "Me" : "C" + std::to_string(place), 10000 - place * 100,
                              3725 + place);
        // The list is handed over directly, without a request, so the layout is tested by itself.
        Hud().OnHighscoresDownloaded(list);
        for (int row = 0; row < game::CanvasController::LEADERBOARD_ROWS; ++row)
        {
            SCOPED_TRACE(row);
            EXPECT_EQ(Hud().highscoreFieldName[row]->text, c.names[static_cast<std::size_t>(row)]);
            const bool green = Hud().highscoreFieldName[row]->color == engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
            EXPECT_EQ(green, row == c.greenRow);
        }
        if (c.ownPlace == 9)
        {
            // Row 3 is the gap and row 4 the captain's own. 3734 seconds are 1 hour, 2 minutes and
            // 14 seconds.
            EXPECT_EQ(Hud().highscoreFieldScore[3]->text, "...");
            EXPECT_EQ(Hud().highscoreFieldScore[4]->text, "9100");
            EXPECT_EQ(Hud().highscoreFieldTime[4]->text, "01:02:14");
        }
    }
    // The rows still hold the last case, where the captain was at the top.
    Hud().OnHighscoresDownloaded({});
    EXPECT_EQ(Hud().highscoreFieldName[0]->text, "1. Me") << "an empty list changes nothing";
}

} // namespace

namespace
{

// ---- leaving the run, the backend down, the row of this run

TEST_F(SoloGameOver, MainMenuPressedThreeTimesUploadsOnceAndLeaves)
{
    Load("GoldenRun");
    // Answers for three uploads, so that extra ones would go through and be counted instead of
    // failing for want of an answer.
    Confirm(3);
    PlayARun();
    Hud().GoToPause();
    engine::GameObject* menu = GetScene().Find("PauseMenuButton");
    ASSERT_NE(menu, nullptr) << "the main menu exists, so its button shows";
    // All three presses fall in one frame, before the scene changes, so the button object is still
    // there for each of them.
    for (int i = 0; i < 3; ++i)
        menu->GetComponent<engine::Button>()->Press();
    Step();
    EXPECT_EQ(GetScene().Name(), game::CanvasController::MAIN_MENU_SCENE);
    SettleRequests();
    EXPECT_EQ(CallsTo("UpdateGuestData").size(), 1u);
}

class SoloGameOverWithoutMenu : public SoloGameOver
{
protected:
    // Set in the constructor because GoogleTest runs it before SetUp, in time for the scenes to be
    // built without a main menu.
    SoloGameOverWithoutMenu() { withMainMenu = false; }
};

TEST_F(SoloGameOverWithoutMenu, MenuButtonsAreHiddenAndTheMenuKeyChangesNothing)
{
    Load("GoldenRun");
    Confirm(3);
    PlayARun();
    Hud().GoToPause();
    EXPECT_EQ(GetScene().Find("PauseMenuButton"), nullptr) << "no main menu to go to in this build";
    // Called directly, since the button that would lead here is hidden.
    for (int i = 0; i < 3; ++i)
        Hud().GoToMenu(); // a key or pad press reaching it anyway
    Step(3);
    EXPECT_EQ(GetScene().Name(), "GoldenRun");
    EXPECT_TRUE(CallsTo("UpdateGuestData").empty()) << "the run goes on: nothing to upload yet";
    Hud().ReturnToGame();
    Die();
    EXPECT_EQ(GetScene().Find("MenuButton"), nullptr);
    EXPECT_NE(GetScene().Find("RetryButton"), nullptr);
    SettleRequests();
    // The run still gets its upload at death: the calls that led nowhere did not use it up.
    EXPECT_EQ(CallsTo("UpdateGuestData").size(), 1u);
}

TEST_F(SoloGameOver, WithTheBackendDownTheEndScreenSaysTheRunWasNotSaved)
{
    ExpectErrors("highscores");
    Load("GoldenRun");
    // Two refusals, one for the upload and one for the leaderboard.
    Answer(FakeHttpAnswer::Refused());
    Answer(FakeHttpAnswer::Refused());
    PlayARun();
    Die();
    engine::GameObject* status = GetScene().Find("SaveStatusText");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->GetComponent<engine::Text>()->text.empty()) << "nothing said before the answer";
    SettleRequests();
    Step(2);
    // Compared through the localisation key, so the test does not depend on the wording or the
    // language.
    EXPECT_EQ(status->GetComponent<engine::Text>()->text,
              Game().Service<engine::Localisation>().Text("GameOver.NotSaved"));
    // What it says holds: the run's gold is kept, in the save file too, for the next result.
    auto saved = game::ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->data_GoldInSoloMod, 900);

    // A second run without PlayARun: the 900 can only come from what the failed upload left in the
    // record.
    Load("GoldenRun");
    Confirm();
    Answer(FakeHttpAnswer::Ok("Ann|1|1\n"));
    Die();
    SettleRequests();
    Step(2);
    EXPECT_TRUE(GetScene().Find("SaveStatusText")->GetComponent<engine::Text>()->text.empty());
    // Index 13 is data_GoldInLair in the field order that the first test spells out, and back()
    // picks the later of the two uploads.
    EXPECT_EQ(CallsTo("UpdateGuestData").back().Form()[13].second, "900") << "the kept gold went with this run";
}

TEST_F(SoloGameOver, TheRowOfTheRunJustPlayedIsTheGreenOne)
{
    Load("GoldenRun");
    Config().appUserType = game::GameConfigurationManager::AppUserType::Login;
    Config().appUserLoginName = "me@example.com";
    Confirm();
    // An older, better run of the same captain first; this run (900 gold, 125 s) fourth.
    Answer(FakeHttpAnswer::Ok("C1|9000|10\nMe|8000|500\nC3|5000|20\nMe|900|125\nC5|100|9\n"));
    // The third answer is for the profile, which a logged-in player asks for after the
    // leaderboard.
    Answer(FakeHttpAnswer::Ok("||||||||||||\n"));
    PlayARun();
    // After PlayARun, which would put the guest's name back.
    Record().data_CaptName = "Me";
    Die();
    SettleRequests();
    Step(2);
    ASSERT_EQ(Hud().highscoreFieldName[3]->text, "4. Me");
    const engine::Color green{0.0f, 1.0f, 0.0f, 1.0f};
    // Two rows carry this name, so the name is not enough. The row with 900 gold and 125 seconds
    // has the figures of the run just played.
    EXPECT_EQ(Hud().highscoreFieldName[3]->color, green);
    EXPECT_NE(Hud().highscoreFieldName[1]->color, green) << "the older run is not the one just played";
}

TEST_F(SoloGameOver, ThePauseMenuDoesNotOpenBehindTheEndScreen)
{
    Load("GoldenRun");
    Confirm();
    Die();
    // Both ways into the pause menu are tried, the button and the key, since either could reach
    // the canvas behind the end screen.
    GetScene().Find("PauseButton")->GetComponent<engine::Button>()->Press();
    Ship().OptionsButtonUp(); // the pause key
    Step();
    EXPECT_FALSE(Hud().isGamePaused);
    EXPECT_EQ(GetScene().Find("PausePanel"), nullptr);
    EXPECT_NE(GetScene().Find("GameOverPanel"), nullptr);
}

} // namespace

namespace
{

TEST_F(SoloGameOver, TheEndScreenIsDrawnOverTheHudAndEndsTheTutorial)
{
    // Both flags have to be down before the scene is loaded, so that the run starts with the
    // tutorial.
    Record().data_TutoComplete = false;
    Config().data_TutoComplete = false;
    Load("GoldenRun");
    // Without a panel here, its absence after the death would prove nothing.
    ASSERT_NE(GetScene().Find("TutorialPanel"), nullptr);
    Confirm();
    Ship().ActivateDeath();
    Step(2);
    EXPECT_EQ(GetScene().Find("TutorialPanel"), nullptr) << "no lesson over the end screen";
    engine::GameObject* panel = GetScene().Find("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    engine::GameObject* canvas = panel->Parent();
    // Children are drawn in order, so the last one lies on top of its siblings.
    EXPECT_EQ(canvas->Children().back(), panel) << "HUD buttons would show through the end screen";
    for (const char* name : {"PauseButton", "MapButton", "StackButton", "LeftFire", "RightFire"})
        EXPECT_FALSE(GetScene().Find(name)->GetComponent<engine::Button>()->IsInteractable()) << name;
    // Called past the disabled button, as a key or pad press could do; the stack must stay closed
    // all the same.
    Hud().DisplayStack();
    EXPECT_FALSE(Hud().GetComponent<game::BonusAndStackController>()->isStackDisplayed);
    // Time enough for a lesson that was waiting on a delay to show itself.
    StepSeconds(5.0f);
    EXPECT_EQ(GetScene().Find("TutorialPanel"), nullptr) << "and none begins afterwards";
}

} // namespace
