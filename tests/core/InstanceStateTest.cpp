// Game state belongs to the game's thread: a worker thread that reaches it gets a logged error and a
// stand-in, never a trap, and the running instance's state is left alone.
#include "core/DataBaseHttpCallController.h"
#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

class InstanceState : public testing_support::HeadlessFixture
{
};

TEST_F(InstanceState, AWorkerThreadReachingGameStateGetsALoggedErrorNotATrap)
{
    ExpectErrors("engine");
    engine::GameInstance::Scope scope(Game());
    game::GameSettings& mine = game::GameSettings::Get();
    mine.GameMode = game::GameMode::SoloMode;
    game::GameSettings* seenByWorker = nullptr;
    std::thread worker(
        [&]
        {
            game::GameSettings& theirs = game::GameSettings::Get();
            theirs.GameMode = game::GameMode::OnlineMode;
            seenByWorker = &theirs;
            game::DataBaseHttpCallController::Shared::Get().urlBase = "http://elsewhere/";
        });
    worker.join();
    EXPECT_NE(seenByWorker, &mine) << "the worker got a stand-in, not the running game's state";
    EXPECT_EQ(mine.GameMode, game::GameMode::SoloMode);
    EXPECT_NE(game::DataBaseHttpCallController::Shared::Of(Game()).urlBase, "http://elsewhere/");
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "engine", "no running game instance"), 2u);
    // On the game's thread the same call is quiet.
    EXPECT_EQ(&game::GameSettings::Get(), &game::GameSettings::Of(Game()));
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "engine", "no running game instance"), 2u);
}

} // namespace
