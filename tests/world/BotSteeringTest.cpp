// Bots steering on a real sea: whiskers on a rock ahead, the test cadence on open water, the
// escort's short rays and speed, and the puff they go up in while gold is being banked.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldFixture.h"
#include "tests/world/WorldRunFixture.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
using BotType = game::EnemyController::BotType;
namespace names = game::world_names;

class BotSteering : public WorldFixture
{
};

TEST_F(BotSteering, ARockTenAheadTurnsTheBotRightAndOpenWaterIsTestedEveryFifteenSteps)
{
    Build({game::SoloMode::FreeMode, {0.0f, -80.0f}});
    // The whisker origin sits 0.7 x 4.2 ahead of the hull's centre: a rock face 12.94 ahead is 10
    // off, and too narrow for the front diagonals to find it.
    AddRock({0.0f, 13.44f}, {1.0f, 1.0f});
    game::EnemyController& bot = AddBot({0.0f, 0.0f});
    bot.target = &GetScene().CreateObject("Goal");
    bot.target->GetTransform().SetPosition({0.0f, 40.0f});
    Step();
    EXPECT_TRUE(bot.movingOnNextStep);
    // Heading 90 - 36: the steering point lies off the starboard bow.
    const engine::Vec2 to = bot.targetRef->GetTransform().Position() - bot.GetTransform().Position();
    EXPECT_NEAR(std::atan2(to.y, to.x) * 57.29578f, 54.0f, 2.0f);
    EXPECT_GT(bot.direction.x, 0.5f);

    // Open water: a clear test waits 15 physics steps before the next.
    Build({game::SoloMode::FreeMode, {0.0f, -80.0f}});
    game::EnemyController& free = AddBot({0.0f, 0.0f});
    Step();
    EXPECT_FALSE(free.movingOnNextStep);
    // Just after each clear test the countdown shows 29: those steps come 15 apart.
    std::vector<int> tests;
    for (int step = 0; step < 60; ++step)
    {
        Step();
        if (free.delayForNormalmoving == 29)
            tests.push_back(step);
    }
    ASSERT_GE(tests.size(), 3u);
    for (std::size_t i = 1; i < tests.size(); ++i)
        EXPECT_EQ(tests[i] - tests[i - 1], 15);
}

TEST_F(BotSteering, AnEscortingGuardUsesShortRaysAndTheConvoysSpeed)
{
    Build({game::SoloMode::GoldenRun, {0.0f, -80.0f}});
    AddRock({0.0f, 8.0f}, {30.0f, 1.0f}); // 5 off the whisker origin: within 15, beyond 3
    game::EnemyController& guard = AddBot({0.0f, 0.0f}, 1, BotType::Guard);
    guard.IsGuarding = true;
    guard.guardSpeed = 1.25f;
    guard.target = &GetScene().CreateObject("Station");
    guard.target->GetTransform().SetPosition({0.0f, 40.0f});
    Step(2);
    EXPECT_GT(guard.EnemyDistance, 20.0f);
    EXPECT_FALSE(guard.movingOnNextStep) << "3-unit rays do not reach the rock";
    EXPECT_NEAR(guard.GetComponent<engine::Rigidbody2D>()->Velocity().Length(), 1.25f, 0.05f);

    // The ship within 20: the guard chases at its own speed, with full-length rays.
    ShipObject().GetComponent<engine::Rigidbody2D>()->SetPosition({0.0f, -12.0f});
    Step(2);
    EXPECT_FALSE(guard.IsGuarding);
    EXPECT_TRUE(guard.target && guard.target->CompareTag(names::ENEMY_TARGET_TAG));
    const float own = guard.GetComponent<game::HealthController>()->CurrentSpeed;
    EXPECT_NEAR(guard.GetComponent<engine::Rigidbody2D>()->Velocity().Length(), own, 0.2f);
}

class BankingPuff : public WorldRunFixture
{
};

TEST_F(BankingPuff, WhileGoldIsBankedEveryBotGoesUpInAPuffWithNoReward)
{
    Load("GoldenRun");
    GetScene().Find(names::SPAWNER_HANDLER)->SetActive(false);
    std::vector<engine::Handle<engine::GameObject>> bots;
    for (int i = 0; i < 3; ++i)
    {
        engine::GameObject* bot = GetScene().Instantiate(names::ENEMY_TEMPLATE, {-40.0f + 8.0f * i, -70.0f});
        bot->GetComponent<game::HealthController>()->reloadBasicShip(100100402);
        bots.emplace_back(bot);
    }
    Step();
    Tracker().depositInProgress = true;
    Step();
    for (const auto& bot : bots)
        EXPECT_TRUE(bot && bot->GetComponent<game::EnemyController>()->isDestroyed);
    StepSeconds(0.6f);
    for (const auto& bot : bots)
        EXPECT_FALSE(bot);
    EXPECT_EQ(Ship().piratesKilled, 0);
    EXPECT_EQ(Ship().experienceGained, 0);
    Tracker().depositInProgress = false;
}

} // namespace
} // namespace world_testing
