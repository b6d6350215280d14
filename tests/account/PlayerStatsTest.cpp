// The player panel's statistics screen (tabs, the gold-run top list and its run times) and the
// experience bought with ingots: the choice of ingots, and what the confirmation sends.
#include "account/OnlineStatusOnBDD.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "core/GameConfigurationManager.h"
#include "core/Highscore.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/UiKit.h"
#include "scenes/AccountScreens.h"
#include "tests/account/AccountFixture.h"

#include <gtest/gtest.h>

namespace
{
using engine::FakeHttpAnswer;
using game::PlayerStatsController;
using game::TopMenuController;
using testing_support::AccountFixture;

// Tests the player panel on a bare top bar with fake HTTP, so no backend decides the results. The
// set-up builds the screens in a small scene; helpers then reach widgets by their path under the
// panel and put a captain's experience and ingots into the save record. The tests call the
// controller or press its buttons, and read back its fields, the texts on screen and the requests
// recorded by the fake. The panel works out the level from the total experience when it opens, so
// the record must be filled before that.
class PlayerStatsTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        UseFakeHttp();
        Game().Scenes().Register(
            "TopBar", 35,
            [](engine::Scene& scene)
            {
                // The presence object and the controller are in the scene before the top bar's
                // screens are built on the canvas.
                scene.CreateObject(game::OnlineStatusOnBDD::OBJECT_NAME).AddComponent<game::OnlineStatusOnBDD>();
                engine::GameObject& canvas = game::ui::MenuCanvas(scene, TopMenuController::OBJECT_NAME);
                canvas.AddComponent<TopMenuController>();
                game::account_ui::BuildTopBarScreens(scene, canvas);
            });
        Load("TopBar");
        Step();
    }
    PlayerStatsController& Player()
    {
        return *GetScene()
                    .Find(TopMenuController::OBJECT_NAME)
                    ->FindChild("PlayerPanel")
                    ->GetComponent<PlayerStatsController>();
    }
    engine::GameObject* Under(const std::string& path)
    {
        return GetScene().Find(TopMenuController::OBJECT_NAME)->FindChild("PlayerPanel/" + path);
    }
    // A path that leads nowhere gives a text naming it, so a renamed widget shows up as a readable
    // failed comparison and not as a null pointer.
    std::string TextOf(const std::string& path)
    {
        engine::GameObject* o = Under(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "(missing " + path + ")";
    }
    // A missing object or one without a button counts as not usable.
    bool Usable(const std::string& path)
    {
        engine::GameObject* o = Under(path);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        return button && button->IsInteractable();
    }
    game::SaveData& Record() { return game::SaveDataManager::Of(Game()).LoadDatas(); }
    // A captain at that level with that much experience on it, holding that many ingots.
    void Captain(int level, int onLevel, int ingots)
    {
        // The record keeps experience as a total, so the cost of each level already reached is
        // added to what is held on the current one. Level 2 costs 4500, so Captain(2, 3000, 5)
        // stores 7500. The level itself is not written here; the panel derives it.
        int global = onLevel;
        for (int l = 2; l <= level; ++l)
            global += game::GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(l);
        Record().data_GlobalExperience = global;
        Record().data_GoldBarInLair = ingots;
    }
};

TEST(RunTimeFormat, HoursMinutesSecondsOrDashesForNoTime)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // 3725 is 1 x 3600 + 2 x 60 + 5. Zero stands for no recorded time and gives dashes. Hours are
    // not wrapped at a day or cut to two digits: 360000 / 3600 is 100.
    for (const Case c : {Case{3725, "01:02:05"}, Case{0, "--:--"}, Case{59, "00:00:59"}, Case{3600, "01:00:00"},
                         Case{360000, "100:00:00"}})
        EXPECT_EQ(PlayerStatsController::FormatRunTime(c.seconds), c.text) << c.seconds;
}

TEST_F(PlayerStatsTest, TheTopListFillsItsRowsAndLeavesTheRestNumbered)
{
    const std::string fetching = "Fetching...";
    EXPECT_EQ(TextOf("PlayerSettingsPanel/Panels/LeaderboardPanel/Name1"), "1" + fetching) << "before any answer";
    EXPECT_EQ(TextOf("PlayerSettingsPanel/Panels/LeaderboardPanel/Time5"), fetching);
    // Three scores for five rows cover the cases: a full entry, one without a name or time, and
    // rows with no entry. The nameless one keeps its place and its score, and only its name and
    // time become dashes.
    Player().OnHighscoresDownloaded({game::Highscore("Anne & Mary", 900, 3725), game::Highscore("", 50, 0),
                                     game::Highscore("Guest_424242", 10, 59)});
    struct Row
    {
        int n;
        const char* name;
        const char* score;
        const char* time;
    };
    for (const Row r :
         {Row{1, "1. Capt. Anne & Mary", "900", "01:02:05"}, Row{2, "2. ----------------", "50", "--:--"},
          Row{3, "3. Capt. Guest_424242", "10", "00:00:59"}, Row{4, "4. ", "", ""}, Row{5, "5. ", "", ""}})
    {
        const std::string row = "PlayerSettingsPanel/Panels/LeaderboardPanel/";
        const std::string n = std::to_string(r.n);
        EXPECT_EQ(TextOf(row + "Name" + n), r.name);
        EXPECT_EQ(TextOf(row + "Score" + n), r.score);
        EXPECT_EQ(TextOf(row + "Time" + n), r.time);
    }
}

TEST_F(PlayerStatsTest, EachTabShowsItsOwnPanelAndTheScreenComesBackToTheMainPanel)
{
    // 3723 seconds are 1 hour, 2 minutes and 3 seconds. The values go into the record before the
    // screen opens, since opening it is what refreshes the texts.
    Record().data_TimePassed = 3723.0f;
    Record().data_KillPirates = 6;
    Player().OpenMainPanel();
    Player().OpenPlayerStatsPanel();
    EXPECT_FALSE(Player().mainPanel.Get()->ActiveSelf());
    EXPECT_TRUE(Player().PlayerStatsPanel.Get()->ActiveSelf());
    EXPECT_EQ(TextOf("PlayerSettingsPanel/Panels/PersonalPanel/GameTime"), "01:02:03") << "refreshed as it opens";
    EXPECT_EQ(TextOf("PlayerSettingsPanel/Panels/PersonalPanel/PiratesNbr"), "6");
    struct Case
    {
        const char* tab;
        const char* shown; // null: none of the five
    };
    const char* panels[] = {"PersonalPanel", "LeaderboardPanel", "FFAPanel", "OnlineGNRPanel", "TDMPanel"};
    for (const Case c :
         {Case{"GoldenRun", "LeaderboardPanel"}, Case{"FFA", "FFAPanel"}, Case{"OnlineGNR", "OnlineGNRPanel"},
          Case{"TDM", "TDMPanel"}, Case{"Personal", "PersonalPanel"}, Case{"Treasure", nullptr}})
    {
        SCOPED_TRACE(c.tab);
        Player().SwitchToStatsPanel(c.tab);
        // All five panels are checked for every tab, so a panel left open by the previous tab
        // would be noticed. The unknown tab "Treasure" must leave all five closed.
        for (const char* panel : panels)
            EXPECT_EQ(Under(std::string("PlayerSettingsPanel/Panels/") + panel)->ActiveSelf(),
                      c.shown && std::string(c.shown) == panel)
                << panel;
    }
    // The tab buttons lead to the same panels.
    Under("PlayerSettingsPanel/Panels/Buttons/TDM")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(Player().TDMPanel.Get()->ActiveSelf());
    Under("PlayerSettingsPanel/Panels/Buttons/Personal")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(Player().personalPanel.Get()->ActiveSelf());
    EXPECT_FALSE(Player().TDMPanel.Get()->ActiveSelf());
    Player().ClosePlayerStatsPanel();
    EXPECT_TRUE(Player().mainPanel.Get()->ActiveSelf());
    EXPECT_FALSE(Player().PlayerStatsPanel.Get()->ActiveSelf());
}

TEST_F(PlayerStatsTest, TheLevelUpChoiceBuysWhatTheNextLevelNeedsAtLeastOneIngot)
{
    struct Case
    {
        int level;
        int onLevel;
        int ingots;
        int wantIngots;
        int wantExperience;
    };
    // Level 6 needs 500 x 7 x 7 + 2500 = 27000 for level 7.
    for (const Case c :
         {Case{1, 0, 5, 1, 10000}, Case{2, 3000, 5, 1, 10000}, Case{6, 2000, 5, 2, 20000}, Case{6, 2000, 1, 1, 10000}})
    {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.onLevel) + " / " + std::to_string(c.ingots));
        Captain(c.level, c.onLevel, c.ingots);
        Player().OpenEndXPPanel();
        EXPECT_EQ(Record().data_PlayerLvl, c.level) << "the level is worked out again as the panel opens";
        // The choice is the experience still missing divided by 10000, rounded down, but at least
        // one ingot and at most those held. Level 6 with 2000 lacks 25000, which gives 2; with a
        // single ingot held it gives 1. Level 2 with 3000 lacks 4000, which would give 0 and is
        // raised to 1.
        Player().IngotsForLevelUp();
        EXPECT_EQ(Player().ingotNbr, c.wantIngots);
        EXPECT_EQ(Player().experienceNbr, c.wantExperience);
        EXPECT_EQ(TextOf("BuyXPPanel/BuyXPBackground/Convert/IngotText"), std::to_string(c.wantIngots));
        EXPECT_EQ(TextOf("BuyXPPanel/BuyXPBackground/Convert/XPText"), std::to_string(c.wantExperience));
        const int maximum = game::GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(c.level + 1);
        // The first number is what the captain would have after buying, so it may pass the second:
        // level 2 shows 13000/7000.
        EXPECT_EQ(TextOf("BuyXPPanel/BuyXPBackground/Slider/CurrentXPSlider/Experience"),
                  std::to_string(c.onLevel + c.wantExperience) + "/" + std::to_string(maximum));
        EXPECT_TRUE(Usable("BuyXPPanel/BuyXPBackground/BuyXP"));
    }
}

TEST_F(PlayerStatsTest, AddingStopsOncePastTheLevelAndRemovingStopsAtNothing)
{
    Captain(2, 3000, 5); // 3000 of 7000
    Player().OpenEndXPPanel();
    EXPECT_EQ(TextOf("BuyXPPanel/BuyXPBackground/Slider/CurrentXPSlider/Experience"), "3000/7000");
    EXPECT_FALSE(Usable("BuyXPPanel/BuyXPBackground/BuyXP")) << "nothing chosen yet";
    // The limit is tested with the ingots chosen so far, before the new one counts. That lets one
    // purchase carry the captain past the level, but not a second.
    Player().AddIngots();
    EXPECT_EQ(Player().ingotNbr, 1) << "3000 + 0 is within 7000";
    EXPECT_EQ(TextOf("BuyXPPanel/BuyXPBackground/Slider/CurrentXPSlider/Experience"), "13000/7000");
    Player().AddIngots();
    EXPECT_EQ(Player().ingotNbr, 1) << "3000 + 10000 is past 7000";
    Player().RemoveIngots();
    // The second removal finds nothing chosen and must leave the count at 0, not take it below.
    Player().RemoveIngots();
    EXPECT_EQ(Player().ingotNbr, 0);
    EXPECT_EQ(Player().experienceNbr, 0);
    EXPECT_FALSE(Usable("BuyXPPanel/BuyXPBackground/BuyXP"));
    engine::Text* caption = Under("BuyXPPanel/BuyXPBackground/BuyXP")->GetComponentInChildren<engine::Text>(true);
    EXPECT_EQ(caption->color, (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));

    Captain(1, 0, 1);
    Player().OpenEndXPPanel();
    for (int i = 0; i < 3; ++i)
        Player().AddIngots();
    EXPECT_EQ(Player().ingotNbr, 1) << "never more than the ingots held";

    // Without ingots there is nothing to choose, so the three choice buttons are disabled as the
    // panel opens.
    Captain(1, 0, 0);
    Player().OpenEndXPPanel();
    for (const char* button : {"RemoveXP", "AddXP", "LevelUp"})
        EXPECT_FALSE(Usable(std::string("BuyXPPanel/BuyXPBackground/Buttons/") + button)) << button;
}

TEST_F(PlayerStatsTest, TheConfirmationSendsTheIngotsChosenAndNothingWithoutAny)
{
    Captain(1, 0, 5);
    Player().OpenMainPanel();
    Under("MainPanel/Top/BuyXPButton")->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(Player().XPLevelPanel.Get()->ActiveSelf());
    EXPECT_FALSE(Player().mainPanel.Get()->ActiveSelf());
    // The confirmation panel opens even with no ingot chosen; it is the confirmation itself that
    // then sends nothing.
    Player().BuyXP();
    EXPECT_TRUE(Player().ConfirmXPLevelPanel.Get()->ActiveSelf());
    Player().ConfirmBuyXP();
    // A few frames pass before the check, so that a request sent by mistake would have reached the
    // fake by then.
    Step(3);
    EXPECT_TRUE(http->Calls().empty()) << "no ingot chosen, nothing sent";
    Player().CancelBuyXP();
    EXPECT_FALSE(Player().ConfirmXPLevelPanel.Get()->ActiveSelf());
    EXPECT_TRUE(Player().XPLevelPanel.Get()->ActiveSelf());

    Player().AddIngots();
    Player().AddIngots(); // 0 + 10000 is past 4500: stays at one
    // One ingot is already chosen, and the level-up choice sets the count instead of adding to it,
    // so it remains 1.
    Player().IngotsForLevelUp();
    Player().BuyXP();
    EXPECT_EQ(TextOf("ConfirmBuyXP/Background/IngotText"), "1");
    Player().ConfirmBuyXP();
    Step(3);
    // The fake has kept its calls since the start of the test, so a count of one also confirms
    // that the earlier empty confirmation sent nothing.
    ASSERT_EQ(http->Calls().size(), 1u);
    EXPECT_EQ(http->Calls().front().QueryValue("Action"), "AddIngotUsedTransaction");
    EXPECT_EQ(http->Calls().front().FormValue("IngotUsed"), "1");
    EXPECT_EQ(http->Calls().front().FormValue("ExperienceGained"), "10000");
    EXPECT_FALSE(Player().XPLevelPanel.Get()->ActiveSelf());
    EXPECT_FALSE(Player().ConfirmXPLevelPanel.Get()->ActiveSelf());
    EXPECT_TRUE(Player().mainPanel.Get()->ActiveSelf());
    EXPECT_EQ(Record().data_GoldBarInLair, 5) << "the backend, not the panel, takes the ingots";

    // Set before the panel opens, because opening it is when the lock is applied to the controls.
    Player().contentLocked = true;
    Player().OpenEndXPPanel();
    EXPECT_FALSE(Player().XPLevelPanelBackground.Get()->ActiveSelf()) << "locked content hides the controls";
}

} // namespace
