// A solo result the backend did not take is kept on disk and sent when the menu opens again; the
// backend then lists the run on its leaderboard.
#include "core/PendingResults.h"

#include "account/AccountScenes.h"
#include "core/GameConfigurationManager.h"
#include "core/Highscores.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "tests/account/AccountFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{
using testing_support::AccountFixture;

class PendingResultsTest : public AccountFixture
{
protected:
    void SetUp() override
    {
        AccountFixture::SetUp();
        auto withBoard = [](engine::Scene& scene)
        { scene.CreateObject(game::Highscores::LEADERBOARD_MANAGER).AddComponent<game::Highscores>(); };
        Game().Scenes().Register("SoloEnd", 33, withBoard);
        Game().Scenes().Register(std::string(game::MAIN_MENU_SCENE), game::MAIN_MENU_SCENE_INDEX, withBoard);
    }
    game::Highscores& Board()
    {
        return *GetScene().Find(game::Highscores::LEADERBOARD_MANAGER)->GetComponent<game::Highscores>();
    }
};

TEST_F(PendingResultsTest, ResultKeptThroughAnOutageIsSentWhenTheMenuOpensAndReachesTheLeaderboard)
{
    ExpectErrors("highscores");
    ASSERT_TRUE(UseBackend());
    std::unique_ptr<testing_support::LoopbackBackend> down = std::move(backend); // the server stops
    down.reset();

    game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    record.data_CaptName = "Guest_424242";
    record.data_GoldInSoloMod = 900; // what a short run may bank
    Load("SoloEnd");
    Step();
    Board().SaveData();
    Step(30);
    ASSERT_EQ(Game().Service<game::PendingResults>().All().size(), 1u) << "the failed upload is kept";
    EXPECT_EQ(game::PendingResults(Game()).All().size(), 1u) << "and its file holds it";
    EXPECT_EQ(record.data_GoldInSoloMod, 0) << "the run's counters are reset as before";

    // A new session of the game: the kept result is read back from the file.
    Game().ProvideService(std::make_shared<game::PendingResults>(Game()));
    ASSERT_EQ(Game().Service<game::PendingResults>().All().size(), 1u);
    ASSERT_TRUE(UseBackend()); // the server is back, at another address even
    Load(game::MAIN_MENU_SCENE);
    ASSERT_TRUE(StepUntil([&] { return Game().Service<game::PendingResults>().All().empty(); }, 600));
    EXPECT_TRUE(game::PendingResults(Game()).All().empty()) << "the file no longer holds it";

    engine::HeadlessRunner runner(Game());
    testing_support::BackendCalls calls{Game(), runner, backend->BaseUrl(), {}};
    const std::string board = calls.Get("Varnholt", "DisplayScore", {{"Format", "Pipe"}});
    EXPECT_NE(board.find("Guest_424242|900|"), std::string::npos) << board;
}

} // namespace
