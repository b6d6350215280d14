/*
 * Exercises the highscore path in both directions: bar-separated text parsed into lists and save
 * records, and a finished run sent out as a form. In the fixture tests a fake transport replaces
 * the network, so a test queues an answer, triggers the call, steps some frames and then reads the
 * recorded request and the resulting state. ResultsFixture builds on HighscoreFixture with a save
 * record, a ship and a clock whose values can be traced into the upload. The loopback test sends
 * the same upload to a running backend and reads the result back as a list.
 */
#include "core/Highscores.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/SceneManager.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using engine::FakeHttpAnswer;
using game::GameConfigurationManager;
using game::Highscore;
using game::Highscores;
using game::ZarnDatabaseController;

namespace
{

// The trailing slash matters: the expected addresses are BASE with the script name put straight
// after it.
constexpr const char* BASE = "http://backend.test/";

// ---- the complete list of the save-file controller ---------------------------------------------------

TEST(CompleteHighscores, RowsHeaderAndBadFields)
{
    engine::LogCapture logs;
    struct Case
    {
        const char* name;
        const char* text;
        // An empty pair of braces here is a default entry, which is what a line that could not be
        // read leaves at its place.
        std::vector<Highscore> want;
    };
    // The list length follows the number of lines, not of good rows. With Ann, a bad Bob and Cy
    // there are three entries: Ann is filled, the parse stops at "lots", and Bob and Cy stay
    // default. Bob loses even his readable name, so an entry is filled whole or not at all.
    const Case cases[] = {
        {"two rows in order, final line break dropped",
         "Ann|500|90\nBob|300|120\n",
         {{"Ann", 500, 90}, {"Bob", 300, 120}}},
        {"a header keeps an empty entry at its place", "Leaderboard\nAnn|500|90\n", {{}, {"Ann", 500, 90}}},
        {"a field that is no number ends the parse", "Ann|500|90\nBob|lots|1\nCy|1|1\n", {{"Ann", 500, 90}, {}, {}}},
        {"a row too short ends the parse", "Ann|500\nCy|1|1", {{}, {}}},
        {"nothing", "", {}},
    };
    // One controller runs through all the cases, so a parse must replace the previous list, not
    // add to it. The last case shows this best: empty text after a list of two has to give an
    // empty list.
    ZarnDatabaseController zarn;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        zarn.FormatHighscores(c.text);
        EXPECT_EQ(zarn.highscoresList, c.want);
    }
    // The two cases that end the parse early account for both warnings; a header line or empty
    // text is normal input and adds none.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "highscores"), 2u);
}

class HighscoreFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        fake_ = std::make_shared<engine::FakeHttpTransport>();
        // The client and the fixture share the one transport, so answers queued through fake_
        // reach the client and its requests can be read back afterwards.
        Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), fake_));
        game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = BASE;
    }

    std::shared_ptr<engine::FakeHttpTransport> fake_;
};

TEST_F(HighscoreFixture, CompleteListIsFetchedOnceAtStart)
{
    // The answer has to be queued before the frames run, because the component sends its request
    // by itself once it starts. It is queued under BASE alone and still serves the longer address
    // checked below.
    fake_->Queue(BASE, FakeHttpAnswer::Ok("Ann|500|90\nBob|300|120\n"));
    auto& zarn = GetScene().CreateObject("Leaderboard").AddComponent<ZarnDatabaseController>();
    Step(3);
    ASSERT_EQ(fake_->Calls().size(), 1u);
    EXPECT_EQ(fake_->Calls()[0].url, std::string(BASE) + "Varnholt?Action=DisplayScore&ListType=complete&Format=Pipe");
    EXPECT_EQ(zarn.highscoresList, (std::vector<Highscore>{{"Ann", 500, 90}, {"Bob", 300, 120}}));
    // Ten more frames must add no request: the list is fetched at the start, not polled.
    Step(10);
    EXPECT_EQ(fake_->Calls().size(), 1u);
}

TEST_F(HighscoreFixture, DownloadErrorsOnlyLog)
{
    // The 500 answer carries a row that would parse, so a list that stays unchanged proves that
    // the status counts and not just the text. The refused one covers a call that gets no answer.
    const FakeHttpAnswer answers[] = {FakeHttpAnswer::Status(500, "Ann|1|1"), FakeHttpAnswer::Refused()};
    for (const FakeHttpAnswer& answer : answers)
    {
        fake_->Queue(BASE, answer);
        auto& zarn = GetScene().CreateObject("Leaderboard").AddComponent<ZarnDatabaseController>();
        // Filled before the first frame, so that a failed download which cleared or replaced the
        // list would show.
        zarn.highscoresList = {{"Kept", 1, 2}};
        Step(3);
        EXPECT_EQ(zarn.highscoresList, (std::vector<Highscore>{{"Kept", 1, 2}}));
    }
    EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "highscores", "Error Downloading: "), 2u);
}

// ---- the leaderboard and results client ------------------------------------------------------------

class Board final : public engine::Component, public game::HighscoresDisplay
{
public:
    void OnHighscoresDownloaded(const std::vector<Highscore>& list) override
    {
        // Keeps its own copy, so the test can compare the list after the download has finished.
        shown = list;
        ++calls;
    }
    std::vector<Highscore> shown;
    // Counts deliveries, so a list handed over twice is noticed even if its content is right.
    int calls = 0;
};

// Plays the part of the ship: it hands the results client whatever counters the test has set.
class SoloShip final : public engine::Component, public game::SoloRunCounterSource
{
public:
    game::SoloRunCounters GetSoloRunCounters() const override { return counters; }
    game::SoloRunCounters counters;
};

// Plays the part of the run clock, with a time that moves only when the test sets it.
class SoloHud final : public engine::Component, public game::SoloRunClock
{
public:
    float TimePassed() const override { return time; }
    float time = 0.0f;
};

TEST(Leaderboard, HeaderLineDropsOneEntry)
{
    engine::LogCapture logs;
    struct Case
    {
        const char* name;
        const char* text;
        std::vector<Highscore> want;
    };
    // Unlike the complete list above, a header leaves no empty entry in front: "Top" and three
    // rows are four lines but give three entries. Without a header nothing is dropped, and a bad
    // row still leaves its default entry at the end.
    const Case cases[] = {
        {"header and three rows", "Top\nA|3|30\nB|2|20\nC|1|10\n", {{"A", 3, 30}, {"B", 2, 20}, {"C", 1, 10}}},
        {"rows only", "A|3|30\nB|2|20", {{"A", 3, 30}, {"B", 2, 20}}},
        {"a bad row leaves an empty entry at the end", "A|3|30\nB|x|20", {{"A", 3, 30}, {}}},
        {"no lines", "\n\n", {}},
    };
    Highscores board;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        board.FormatHighscores(c.text);
        EXPECT_EQ(board.highscoresList, c.want);
    }
}

TEST_F(HighscoreFixture, LeaderboardGoesToTheScreenOfTheScene)
{
    Game().Scenes().Register(Highscores::GOLDEN_RUN_SCENE, 2,
                             [](engine::Scene& scene)
                             {
                                 auto& manager =
                                     scene.CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
                                 // The display is assigned by hand here; the main menu test below
                                 // leaves it unset and relies on the manager finding its panel.
                                 manager.highscoreDisplay = &scene.CreateObject("Canvas").AddComponent<Board>();
                             });
    // Loading runs the function registered above, so the manager and the board can be looked up
    // only after this.
    ASSERT_TRUE(Game().Scenes().LoadNow(Highscores::GOLDEN_RUN_SCENE));
    auto* manager = GetScene().FindObjectOfType<Highscores>();
    auto* board = GetScene().FindObjectOfType<Board>();
    ASSERT_TRUE(manager && board);
    fake_->Queue(BASE, FakeHttpAnswer::Ok("Ann|500|90\n"));
    manager->DownloadHighscores();
    Step(3);
    // The same action as for the complete list, but without the ListType field; that field is all
    // that tells the two requests apart.
    EXPECT_EQ(fake_->Calls()[0].url, std::string(BASE) + "Varnholt?Action=DisplayScore&Format=Pipe");
    EXPECT_EQ(board->calls, 1);
    EXPECT_EQ(board->shown, (std::vector<Highscore>{{"Ann", 500, 90}}));
}

TEST_F(HighscoreFixture, MainMenuLeaderboardGoesToThePlayerPanel)
{
    Game().Scenes().Register(Highscores::MAIN_MENU_SCENE, 1,
                             [](engine::Scene& scene)
                             {
                                 engine::GameObject& canvas = scene.CreateObject("MenuCanvas");
                                 // No display is assigned to the manager in this scene, so the
                                 // list can reach this Board only if the manager finds it on the
                                 // player panel.
                                 scene.CreateObject("PlayerPanel", &canvas).AddComponent<Board>();
                                 scene.CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
                             });
    // Before a scene with a manager is loaded there is none to return, so callers have to expect
    // null.
    EXPECT_EQ(Highscores::instance(Game()), nullptr);
    ASSERT_TRUE(Game().Scenes().LoadNow(Highscores::MAIN_MENU_SCENE));
    Highscores* manager = Highscores::instance(Game());
    ASSERT_NE(manager, nullptr);
    auto* panel = GetScene().FindObjectOfType<Board>();
    // The header line must be gone by the time the panel gets the list, so this also covers the
    // parse on the way to the display.
    fake_->Queue(BASE, FakeHttpAnswer::Ok("Header\nAnn|500|90\n"));
    manager->DownloadHighscores();
    Step(3);
    EXPECT_EQ(panel->shown, (std::vector<Highscore>{{"Ann", 500, 90}}));
}

TEST(Leaderboard, StatisticsRowIntoTheRecord)
{
    game::SaveData record;
    record.data_PlayerLvl = 7;
    // Thirteen fields, read by position: time comes first, cannons sixth with 10, hits seventh
    // with 4, the multiplier tenth with 8 and the best gold last with 1500.
    Highscores::FormatProfilData("3600|5|4|3|2|10|4|6|7|8|12|900|1500\n", record);
    EXPECT_FLOAT_EQ(record.data_TimePassed, 3600.0f);
    EXPECT_EQ(record.data_KillPirates, 5);
    EXPECT_EQ(record.data_Cannons, 10);
    EXPECT_EQ(record.data_Hits, 4);
    EXPECT_EQ(record.data_HitMiss, 6);
    EXPECT_EQ(record.data_Multiplier, 8);
    EXPECT_EQ(record.data_BestGoldInOneRun, 1500);
    EXPECT_EQ(record.data_PlayerLvl, 7); // not taken from this row

    // A row that does not read changes nothing; the empty row zeroes the counters.
    Highscores::FormatProfilData("1|2|x|4|5|6|7|8|9|10|11|12|13\n1|2|3\n", record);
    // The bad field is the third, after a readable 2 for the pirates. The count staying 5 shows
    // that the whole row is read before anything is written to the record.
    EXPECT_EQ(record.data_KillPirates, 5);
    Highscores::FormatProfilData(Highscores::EMPTY_STATISTICS, record);
    EXPECT_FLOAT_EQ(record.data_TimePassed, 0.0f);
    EXPECT_EQ(record.data_Cannons, 0);
    EXPECT_EQ(record.data_HitMiss, 0);
    EXPECT_EQ(record.data_BestGoldInOneRun, 0);
}

// Prepares a finished solo run: the record, the ship and the clock hold different values for the
// same or similar things, so a form field shows which of them it came from.
class ResultsFixture : public HighscoreFixture
{
protected:
    void SetUp() override
    {
        HighscoreFixture::SetUp();
        // Makes this game the running instance until the function ends, for code that asks for
        // game state without naming a game.
        engine::GameInstance::Scope scope(Game());
        // As at a first start: the splash makes the save file before anything reads it.
        game::SaveDataManager::Of(Game()).InitializeSaveDatas();
        game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
        // The ampersand, the equals sign and the accented letter would split or spoil a form field
        // that was not escaped.
        record.data_CaptName = "Ann&Bob=1é";
        record.data_Multiplier = 3;
        record.data_BestGoldInOneRun = 2500;
        record.data_GoldInSoloMod = 4000;
        ship_ = &GetScene().CreateObject("Ship").AddComponent<SoloShip>();
        ship_->GetObject().SetTag("Player");
        // In order: pirates 5, merchants 4, guards 3, deaths 1, cannons 40, hits 30, misses 10,
        // buildings 6, casualties 7, multiplier 2, experience 900. The multiplier differs from the
        // record's 3 on purpose, since both turn up in the checks.
        ship_->counters = {5, 4, 3, 1, 40, 30, 10, 6, 7, 2, 900};
        hud_ = &GetScene().CreateObject("Hud").AddComponent<SoloHud>();
        hud_->GetObject().SetTag("Canvas");
        // Just below a full minute, so cutting to 59 and rounding to 60 give different results.
        hud_->time = 59.9f;
        manager_ = &GetScene().CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
    }

    // Only starts the upload. The caller has to step frames before the request is answered and the
    // record is updated.
    void Upload()
    {
        engine::GameInstance::Scope scope(Game());
        manager_->SaveData();
    }

    // These point at components that live in the scene; the fixture does not own them.
    SoloShip* ship_ = nullptr;
    SoloHud* hud_ = nullptr;
    Highscores* manager_ = nullptr;
};

TEST_F(ResultsFixture, GuestResultsFormInOrder)
{
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
    Upload();
    Step(3);
    ASSERT_EQ(fake_->Calls().size(), 1u);
    EXPECT_EQ(fake_->Calls()[0].url, std::string(BASE) + "Varnholt?Action=UpdateGuestData");
    // Compared as a list, so the order counts too. The multiplier is the record's 3, not the
    // ship's 2, and the lair gold of 4000 comes from data_GoldInSoloMod. The gold of one run is
    // sent as 0 although the record holds 2500.
    const engine::UrlFields want = {{"AccountPlayerName", "Ann&Bob=1é"},
                                    {"data_TimePassed", "59"},
                                    {"data_KillPirates", "5"},
                                    {"data_KillMerchants", "4"},
                                    {"data_KillGuards", "3"},
                                    {"data_Deaths", "1"},
                                    {"data_Cannons", "40"},
                                    {"data_Hits", "30"},
                                    {"data_HitMiss", "10"},
                                    {"data_BuildingShooted", "6"},
                                    {"data_ExperienceGain", "900"},
                                    {"data_CasualtiesKilled", "7"},
                                    {"data_Multiplier", "3"},
                                    {"data_GoldInLair", "4000"},
                                    {"data_GoldInOneRun", "0"},
                                    {"data_SaveGameCategory", "GoldenRunSolo"}};
    EXPECT_EQ(fake_->Calls()[0].Form(), want);
    const game::SaveData& record = *game::SaveDataManager::Of(Game()).VhSaveData();
    EXPECT_EQ(record.data_Multiplier, 2); // a guest keeps the run's multiplier
    // Both gold values are used up by the upload: 2500 and 4000 go back to 0, so they cannot be
    // counted again with the next run.
    EXPECT_EQ(record.data_BestGoldInOneRun, 0);
    EXPECT_EQ(record.data_GoldInSoloMod, 0);
}

TEST_F(ResultsFixture, LoggedInFreeSailingAddsTheShip)
{
    auto& config = GameConfigurationManager::Of(Game());
    config.appUserType = GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "ann@port.org";
    config.CurrentShip = std::make_shared<game::UpgradableShipDefinition>(100100201, 0);
    // The mode picks the save category: free sailing is sent as FreeModeSolo, where the guest run
    // above went out as GoldenRunSolo.
    game::GameSettings::Of(Game()).SoloMode = game::SoloMode::FreeMode;
    fake_->Queue(BASE, FakeHttpAnswer::Ok("<Status>Success</Status>"));
    Upload();
    Step(3);
    ASSERT_EQ(fake_->Calls().size(), 1u);
    const engine::FakeHttpCall& call = fake_->Calls()[0];
    EXPECT_EQ(call.QueryValue("Action"), "UpdateProfilData");
    EXPECT_EQ(call.QueryValue("AccountEmail"), "ann@port.org");
    const engine::UrlFields form = call.Form();
    // Must stop the test here if the form is empty, because back() on an empty list is undefined.
    ASSERT_FALSE(form.empty());
    EXPECT_EQ(form.back(), (std::pair<std::string, std::string>{"data_EntityID", "100100201"}));
    EXPECT_EQ(call.FormValue("data_GoldInOneRun"), "2500");
    EXPECT_EQ(call.FormValue("data_SaveGameCategory"), "FreeModeSolo");
    // A logged-in player's multiplier is cleared, where a guest ends up with the run's 2.
    EXPECT_EQ(game::SaveDataManager::Of(Game()).VhSaveData()->data_Multiplier, 0);
    // The address belongs in the request, as checked above, but must not appear in the log.
    EXPECT_FALSE(Logs().Contains("ann@port.org"));
}

// ---- against the stand-in backend ------------------------------------------------------------------

class HighscoreLoopback : public testing_support::BackendLoopbackFixture
{
};

// Follows one guest run all the way round: uploaded by the results client, stored by the backend,
// then downloaded and parsed by the other controller.
TEST_F(HighscoreLoopback, GuestRunReachesTheCompleteList)
{
    {
        engine::GameInstance::Scope scope(Game());
        game::SaveDataManager::Of(Game()).InitializeSaveDatas();
        game::SaveDataManager::Of(Game()).LoadDatas().data_CaptName = "Ann&Bob=1é";
    }
    auto& ship = GetScene().CreateObject("Ship").AddComponent<SoloShip>();
    ship.GetObject().SetTag("Player");
    ship.counters.goldMultiplier = 2;
    auto& hud = GetScene().CreateObject("Hud").AddComponent<SoloHud>();
    hud.GetObject().SetTag("Canvas");
    hud.time = 59.9f;
    auto& manager = GetScene().CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
    {
        engine::GameInstance::Scope scope(Game());
        manager.SaveData();
    }
    // The answer has to be in before the list is asked for; otherwise the download could overtake
    // the run it should contain.
    ASSERT_TRUE(StepUntil([&] { return Logs().Contains("[SaveData Upload Header]  <Status>"); }, 2000));
    EXPECT_TRUE(Logs().Contains("<Status>Success</Status>"));

    // Created only now because this component fetches its list once, at its start, and would not
    // ask again.
    auto& zarn = GetScene().CreateObject("Complete").AddComponent<ZarnDatabaseController>();
    ASSERT_TRUE(StepUntil([&] { return !zarn.highscoresList.empty(); }, 2000));
    // Searched by content, so the test does not depend on where the run is ranked. The guest form
    // carries the plain name; the "Guest_" in front is there only when the list comes back.
    bool found = false;
    for (const Highscore& h : zarn.highscoresList)
        found = found || (h.username == "Guest_Ann&Bob=1é" && h.timeRun == 59);
    EXPECT_TRUE(found);
}

} // namespace

namespace
{

TEST_F(ResultsFixture, StatisticsDownloadFillsTheSavedRecord)
{
    // Guests have no statistics on the backend: nothing is asked.
    manager_->LoadDatasFromDB();
    // Frames are stepped so that a request sent late would still be caught by the check below.
    Step(2);
    EXPECT_TRUE(fake_->Calls().empty());

    auto& config = GameConfigurationManager::Of(Game());
    config.appUserType = GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "ann@port.org";
    fake_->Queue(BASE, FakeHttpAnswer::Ok("3600|5|4|3|2|10|4|6|7|8|12|900|1500\n"));
    manager_->LoadDatasFromDB();
    Step(3);
    ASSERT_EQ(fake_->Calls().size(), 1u);
    EXPECT_EQ(fake_->Calls()[0].QueryValue("Action"), "DisplayProfil");
    EXPECT_EQ(fake_->Calls()[0].QueryValue("AccountEmail"), "ann@port.org");
    EXPECT_EQ(fake_->Calls()[0].QueryValue("Format"), "Pipe");
    EXPECT_EQ(game::SaveDataManager::Of(Game()).VhSaveData()->data_HitMiss, 6);
    // Written to the save file, not only kept in memory.
    const auto onDisk = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->data_Cannons, 10);
    EXPECT_EQ(onDisk->data_BestGoldInOneRun, 1500);

    // An error page is no statistics row.
    fake_->Queue(BASE, FakeHttpAnswer::Status(500, "||||||||||||"));
    manager_->LoadDatasFromDB();
    Step(3);
    // The error body is made of bars alone and so has the shape of a row; the count must still be
    // the 10 of the earlier download.
    EXPECT_EQ(game::SaveDataManager::Of(Game()).VhSaveData()->data_Cannons, 10);
}

} // namespace
