/*
 * Pins the match settings: how mode and status texts become enum values, what a fresh game starts
 * with, and how the lobby steps through maps and limits. The text and step tests run tables
 * through plain function calls, while the settings test creates two game instances to show that
 * each has a settings object of its own.
 */
#include "core/GameSettings.h"

#include "core/MatchLimits.h"
#include "engine/core/GameInstance.h"

#include <gtest/gtest.h>
#include <string>

using game::GameSettings;
using game::GameStatus;
using game::OnlineMode;

TEST(GameModeByString, ExactNamesElseFfa)
{
    struct Case
    {
        const char* text;
        OnlineMode want;
    };
    // The text must match exactly: another case or a space on either side falls back to FFA.
    const Case cases[] = {{"FFA", OnlineMode::FFA},  {"GoldenRun", OnlineMode::GoldenRun},
                          {"TDM", OnlineMode::TDM},  {"tdm", OnlineMode::FFA},
                          {"", OnlineMode::FFA},     {"goldenrun", OnlineMode::FFA},
                          {" TDM", OnlineMode::FFA}, {"TDM ", OnlineMode::FFA}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameSettings::GetGameModeByString(c.text), c.want);
    }
}

TEST(GameStatusByString, PeerTextsElseLobby)
{
    struct Case
    {
        const char* text;
        GameStatus want;
    };
    // Some accepted spellings differ from the enumerator names, as with RegionChange and the
    // capital P in waitingForSPawn. Tidying such a text would turn the status into Lobby.
    const Case cases[] = {
        {"Lobby", GameStatus::Lobby},
        {"LookingForRoom", GameStatus::LookingForRoom},
        {"CreatingRoom", GameStatus::CreatingRoom},
        {"RegionChange", GameStatus::ChangingRegion},
        {"ChangingRegion", GameStatus::Lobby}, // only the peers' spelling counts
        {"waitingForSPawn", GameStatus::waitingForSpawn},
        {"waitingForSpawn", GameStatus::Lobby},
        {"InGame", GameStatus::InGame},
        {"ingame", GameStatus::Lobby},
        {"EndGame", GameStatus::Lobby},
        {"ShopInGame", GameStatus::Lobby},
        {"ChoosingTeam", GameStatus::Lobby},
        {"None", GameStatus::Lobby},
        {"", GameStatus::Lobby},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GameSettings::GetGameStatusByString(c.text), c.want);
    }
}

TEST(GameSettingsValues, StartAsAFreshGameAndBelongToTheirInstance)
{
    engine::GameInstance first;
    engine::GameInstance second;
    GameSettings& a = GameSettings::Of(first);
    EXPECT_EQ(a.GameMode, game::GameMode::SoloMode);
    EXPECT_EQ(a.SoloMode, game::SoloMode::GoldenRun);
    EXPECT_EQ(a.OnlineMode, OnlineMode::FFA);
    EXPECT_EQ(a.mapChosen, game::Map::Random);
    EXPECT_EQ(a.GameStatus, GameStatus::Lobby);
    EXPECT_EQ(static_cast<int>(a.killLimit), 10);
    EXPECT_EQ(static_cast<int>(a.ticketLimit), 25);
    EXPECT_EQ(static_cast<int>(a.timeLimit), 10);

    // Changed before the second instance's settings are first asked for, so a shared object would
    // show up in the next checks.
    a.GameMode = game::GameMode::OnlineMode;
    a.GameStatus = GameStatus::InGame;
    EXPECT_EQ(GameSettings::Of(second).GameMode, game::GameMode::SoloMode);
    EXPECT_EQ(GameSettings::Of(second).GameStatus, GameStatus::Lobby);
    // Get finds the settings through the current instance, which this scope sets to the first one.
    engine::GameInstance::Scope scope(first);
    EXPECT_EQ(&GameSettings::Get(), &a);
}

TEST(MatchLimits, LobbyStepsWrapAround)
{
    using game::Map;
    // Random is itself a stop on the ring: it follows Map06 going up and leads back to it going
    // down.
    EXPECT_EQ(game::StepMap(Map::Map06, +1), Map::Random);
    EXPECT_EQ(game::StepMap(Map::Random, -1), Map::Map06);
    EXPECT_EQ(game::StepMap(Map::Map02, +1), Map::Map03);

    struct Case
    {
        int from;
        int direction;
        int want;
    };
    // Kill limits 10, 15, 20, 25, 30, 40.
    const Case kills[] = {{10, +1, 15}, {30, +1, 40}, {40, +1, 10}, {10, -1, 40}, {25, -1, 20}};
    for (const Case& c : kills)
    {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.direction));
        EXPECT_EQ(static_cast<int>(game::StepKillNumber(static_cast<game::KillNumber>(c.from), c.direction)), c.want);
    }
    EXPECT_EQ(static_cast<int>(game::StepTicketNumber(game::TicketNumber::Value6, +1)), 25);
    EXPECT_EQ(static_cast<int>(game::StepTicketNumber(game::TicketNumber::Value1, -1)), 150);
    // 45 is reached both by stepping up from Value5 and by wrapping down from Value1, so it closes
    // the list of time limits.
    EXPECT_EQ(static_cast<int>(game::StepTimeNumber(game::TimeNumber::Value5, +1)), 45);
    EXPECT_EQ(static_cast<int>(game::StepTimeNumber(game::TimeNumber::Value1, -1)), 45);
}
