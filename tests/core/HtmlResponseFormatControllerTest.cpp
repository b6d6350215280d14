/*
 * Checks how bar-separated friend rows become the friend list, first by direct parsing and then
 * through a worker thread. The worker parses on its own thread and keeps the result to itself; the
 * main thread polls IsDone and takes the list over with InstallInto, so readers never meet a
 * half-built list. The last test runs this inside a component and unloads its scene in mid-parse.
 */
#include "core/HtmlResponseFormatController.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <thread>

using game::GameConfigurationManager;
using game::HtmlResponseFormatController;

namespace
{

// Builds one row of twenty columns without a line break. The parameters are the columns the tests
// spoil or vary; the other columns are fixed, so a row that fails does so because of the argument
// given.
std::string Row(const std::string& name, const std::string& goldSpent = "12", const std::string& online = "1",
                const std::string& level = "4")
{
    return name + "|17|3|100100201|" + level + "|9000|2|4500|12.50|40|30|10|" + goldSpent + "|" + online +
           "|eu|Room 1|FFA|Map2|InGame|1700000000";
}

TEST(FriendRows, EveryColumnLandsInItsField)
{
    const auto list = HtmlResponseFormatController(Row("Ann") + "\n").FormatPlayerFriendListData();
    ASSERT_EQ(list.size(), 1u);
    const GameConfigurationManager::Friend& f = *list[0];
    EXPECT_EQ(f.playerName, "Ann");
    EXPECT_EQ(f.playerAccountID, 17);
    EXPECT_EQ(f.avatarID, 3);
    EXPECT_EQ(f.currentFrellID, 100100201);
    EXPECT_EQ(f.currentLevel, 4);
    EXPECT_EQ(f.globalExperience, 9000);
    EXPECT_EQ(f.goldBarInLair, 2);
    EXPECT_EQ(f.goldInLair, 4500);
    // Kept as text, so the final zero of "12.50" survives.
    EXPECT_EQ(f.moneySpent, "12.50");
    // No column of the row feeds this field, so it stays 0.
    EXPECT_EQ(f.bestGoldInOneRun, 0);
    EXPECT_EQ(f.gameNumber, 40);
    EXPECT_EQ(f.onlineGameNumber, 30);
    EXPECT_EQ(f.soloGameNumber, 10);
    EXPECT_EQ(f.goldSpent, 12);
    EXPECT_TRUE(f.onlineStatus);
    EXPECT_EQ(f.regionName, "eu");
    EXPECT_EQ(f.roomName, "Room 1");
    EXPECT_EQ(f.gameMode, "FFA");
    EXPECT_EQ(f.gameMap, "Map2");
    EXPECT_EQ(f.gameState, "InGame");
    EXPECT_EQ(f.lastActionDate, "1700000000");
}

TEST(FriendRows, RowRulesTable)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::size_t friends;
        int goldSpent;
        bool online;
    };
    // An empty gold column is read as 0 and keeps the friend, unlike the unreadable numbers in the
    // next test, which cost the whole row. For the online column only the exact text "1" counts.
    const Case cases[] = {
        {"no line with a bar", "<Status>Success</Status>\nnothing here\n", 0, 0, false},
        {"empty gold spent gives 0", Row("Ann", ""), 1, 0, true},
        {"online only for 1", Row("Ann", "5", "0"), 1, 5, false},
        {"true is not online", Row("Ann", "5", "true"), 1, 5, false},
        {"empty lines dropped", "\n\n" + Row("Ann") + "\n\n", 1, 12, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto list = HtmlResponseFormatController(c.text).FormatPlayerFriendListData();
        ASSERT_EQ(list.size(), c.friends);
        // The other two expectations mean nothing without a friend, and list[0] would not exist.
        if (c.friends == 0)
            continue;
        EXPECT_EQ(list[0]->goldSpent, c.goldSpent);
        EXPECT_EQ(list[0]->onlineStatus, c.online);
    }
}

TEST(FriendRows, BadRowsAreSkippedAndTheRestKept)
{
    engine::LogCapture logs;
    // Five rows, three of them bad: one has only four columns, one has a word as its level, and
    // one has a gold value too large for an integer. Ann and Cy remain, in their order.
    const std::string text = Row("Ann") + "\n" + "Short|1|2\n" + Row("Bo", "12", "1", "four") + "\n" + Row("Cy") +
                             "\n" + Row("Dee", "99999999999999999999");
    const auto list = HtmlResponseFormatController(text).FormatPlayerFriendListData();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->playerName, "Ann");
    EXPECT_EQ(list[1]->playerName, "Cy");
    // One warning sums up all the bad rows with their number, so a long broken answer does not
    // flood the log.
    EXPECT_EQ(logs.Count(engine::LogLevel::Warning, "friends", "3 unreadable row(s)"), 1u);
}

// ---- the worker thread ------------------------------------------------------------------------------

TEST(FriendWorker, ParsesOffTheMainThreadAndInstallsOnIt)
{
    engine::GameInstance game;
    auto& config = GameConfigurationManager::Of(game);
    config.friendList = HtmlResponseFormatController(Row("Old")).FormatPlayerFriendListData();
    // A copy of the list, as a screen would hold it. Its entries have to outlive the replacement
    // in config, which the last check of this test reads.
    const auto before = config.friendList;

    HtmlResponseFormatController::Worker worker(Row("Ann") + "\n" + Row("Bo"));
    // The list the main thread reads stays the old one until it installs the new one itself.
    while (!worker.IsDone())
        EXPECT_EQ(config.friendList, before);
    // Returns true only for the call that hands the list over; the second call below finds nothing
    // left to install.
    EXPECT_TRUE(worker.InstallInto(config));
    ASSERT_EQ(config.friendList.size(), 2u);
    EXPECT_EQ(config.friendList[1]->playerName, "Bo");
    EXPECT_FALSE(worker.InstallInto(config)); // once only
    EXPECT_EQ(before[0]->playerName, "Old");  // a screen holding the old list still reads it whole
}

// The main menu's top bar, as it refreshes: the worker is its own member, polled each frame.
class FriendRefresher final : public engine::Component
{
public:
    explicit FriendRefresher(std::string answer) : answer_(std::move(answer)) {}

    // The worker begins parsing as soon as it is constructed, so the refresh starts with the
    // component's first frame.
    void OnStart() override { worker_.emplace(answer_); }
    // Also true when there is no worker, both before the start and after the install, so a caller
    // must step one frame before waiting on it.
    bool Parsed() const { return !worker_ || worker_->IsDone(); }
    void OnUpdate(float) override
    {
        // Does nothing until the parse is done. Dropping the worker after the install ends the
        // polling.
        if (worker_ && worker_->InstallInto(GameConfigurationManager::Of(Instance())))
            worker_.reset();
    }

private:
    std::string answer_;
    // Owned by the component, so unloading the scene also destroys a worker that is still parsing.
    std::optional<HtmlResponseFormatController::Worker> worker_;
};

class FriendRefreshFixture : public testing_support::HeadlessFixture
{
};

TEST_F(FriendRefreshFixture, SceneUnloadedWhileRefreshingDoesNotCrash)
{
    std::string big;
    // Many rows, to make it likely that the parse is still running when the scene is left.
    for (int i = 0; i < 20000; ++i)
        big += Row("Captain" + std::to_string(i)) + "\n";
    Game().Scenes().Register(
        "MainMenu", 1, [&](engine::Scene& scene) { scene.CreateObject("TopMenu").AddComponent<FriendRefresher>(big); });
    Game().Scenes().Register("GoldenRun", 2, [](engine::Scene&) {});
    ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
    Step(1); // the refresh starts
    // Asks for the change and lets the coming frames carry it out, so the old scene goes away
    // during normal stepping.
    ASSERT_TRUE(Game().Scenes().LoadScene("GoldenRun"));
    Step(2);
    EXPECT_EQ(GetScene().Name(), "GoldenRun");
    // Nothing was installed behind the new scene's back, and the list stays usable.
    auto& config = GameConfigurationManager::Of(Game());
    for (const auto& f : config.friendList)
        EXPECT_TRUE(f);

    // The same with the refresh finishing first: the list is installed at a frame boundary.
    ASSERT_TRUE(Game().Scenes().LoadNow("MainMenu"));
    Step(1);
    auto* refresher = GetScene().FindObjectOfType<FriendRefresher>();
    ASSERT_NE(refresher, nullptr);
    while (!refresher->Parsed())
        std::this_thread::yield();
    // Parsed means only that the list is ready; it takes one more update to install it.
    Step(1);
    EXPECT_EQ(config.friendList.size(), 20000u);
}

} // namespace
