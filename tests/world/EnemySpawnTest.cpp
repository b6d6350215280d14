// The enemy spawner: its difficulty rows, the sweep, clear-water launches, the cap and its pauses.
#include "world/EnemySpawn.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldFixture.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
using game::EnemySpawn;
using game::SoloMode;
using BotType = game::EnemyController::BotType;

// RowFor is called without building a scene, so the table is checked apart from the launches.
TEST(EnemySpawnRows, EachModeHasItsOwnTable)
{
    struct Case
    {
        SoloMode mode;
        int m;
        float delay;
        int levelMin, levelMax, most;
    };
    // Neighbouring values of m pin where one row gives way to the next: in the golden run 7
    // expects a delay of 14 and at most 5 bots, 8 a delay of 11 and at most 6. TryShip at 100
    // expects the same figures as Challenge at 71.
    const Case cases[] = {
        {SoloMode::GoldenRun, 0, 20, 1, 1, 1},  {SoloMode::GoldenRun, 1, 20, 1, 1, 1},
        {SoloMode::GoldenRun, 3, 20, 1, 1, 2},  {SoloMode::GoldenRun, 4, 18, 1, 1, 3},
        {SoloMode::GoldenRun, 7, 14, 1, 2, 5},  {SoloMode::GoldenRun, 8, 11, 2, 3, 6},
        {SoloMode::GoldenRun, 14, 5, 2, 4, 8},  {SoloMode::GoldenRun, 15, 2, 3, 4, 8},
        {SoloMode::GoldenRun, 21, 1, 4, 4, 12}, {SoloMode::Challenge, 5, 12, 1, 1, 2},
        {SoloMode::Challenge, 6, 10, 2, 2, 4},  {SoloMode::Challenge, 30, 5, 1, 3, 15},
        {SoloMode::Challenge, 70, 2, 3, 4, 25}, {SoloMode::Challenge, 71, 1, 4, 4, 30},
        {SoloMode::FreeMode, 5, 20, 1, 1, 2},   {SoloMode::FreeMode, 16, 18, 1, 2, 6},
        {SoloMode::FreeMode, 51, 8, 1, 4, 12},  {SoloMode::TryShip, 100, 1, 4, 4, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " m " << c.m);
        const EnemySpawn::Row row = EnemySpawn::RowFor(c.mode, c.m);
        EXPECT_FLOAT_EQ(row.delay, c.delay);
        EXPECT_EQ(row.levelMin, c.levelMin);
        EXPECT_EQ(row.levelMax, c.levelMax);
        EXPECT_EQ(row.maxEnemies, c.most);
    }
}

class EnemySpawnTest : public WorldFixture
{
protected:
    // Looked up afresh on each call, so it stays right after a test builds a new scene. Build()
    // must have run first, as neither lookup is checked for null.
    EnemySpawn& Spawner() { return *GetScene().Find(game::world_names::SPAWNER_HANDLER)->GetComponent<EnemySpawn>(); }
    int Patrols() { return Spawner().CountPatrols(); }
    // One call does not last, so tests repeat it as frames pass. With the ship at the origin, a
    // bot's position is also its offset from the ship.
    void HoldShip()
    {
        auto* body = ShipObject().GetComponent<engine::Rigidbody2D>();
        body->SetPosition({0.0f, 0.0f});
        body->SetVelocity({});
    }
};

TEST_F(EnemySpawnTest, TheRowIsChosenOnceAtTheStart)
{
    Build({SoloMode::GoldenRun});
    EXPECT_EQ(Spawner().maxEnemies, 1);
    EXPECT_FLOAT_EQ(Spawner().startTimeBtwSpawn, 20.0f);
    // A multiplier of 21 already means a cap of 12 in the table above, so a row picked again
    // during these 60 frames would show in maxEnemies.
    Ship().goldMultiplier = 30;
    Step(60);
    EXPECT_EQ(Spawner().maxEnemies, 1);
    EXPECT_EQ(Spawner().randShip, 1);
}

TEST_F(EnemySpawnTest, TheSweepTakesNinetyFramesAndNeverReachesAFullTurn)
{
    Build({SoloMode::FreeMode});
    Spawner().timeBtwSpawn = 100.0f; // counting down: the sweep turns without launching
    const float start = Spawner().angle;
    float highest = 0.0f;
    // Ninety frames a turn averages 4 degrees a frame. The loop keeps the highest angle of the
    // first 89, which must stay under 2 pi; the ninetieth step has to land back on the start.
    for (int i = 0; i < 89; ++i)
    {
        Step();
        highest = std::max(highest, Spawner().angle);
    }
    EXPECT_LT(highest, 6.2831855f);
    Step();
    EXPECT_NEAR(Spawner().angle, start, 1e-4f);
    EXPECT_EQ(Patrols(), 0);
}

TEST_F(EnemySpawnTest, ABlockedDirectionIsSkippedAndTheBotComesFiftyOutFacingTheShip)
{
    Build({SoloMode::FreeMode});
    AddRock({40.0f, 0.0f}, {2.0f, 60.0f}); // a wall east of the ship
    HoldShip();
    // The wall reaches 30 units to each side of the east axis at x = 40, so from the origin it
    // covers bearings up to atan(30/40), about 0.64 rad. The sweep starts inside that span with
    // the countdown spent; the 0.6 checked below leaves some slack.
    Spawner().angle = 0.0f;
    Spawner().timeBtwSpawn = 0.0f;
    ASSERT_TRUE(StepUntil(
        [&]
        {
            HoldShip();
            return Patrols() == 1;
        },
        120));
    engine::GameObject* bot = GetScene().FindWithTag(game::world_names::ENEMY_TAG);
    const engine::Vec2 at = bot->GetTransform().Position();
    EXPECT_NEAR(at.Length(), 50.0f, 1.0f);
    EXPECT_GT(std::abs(std::atan2(at.y, at.x)), 0.6f) << "launched past the end of the wall";
    const engine::Vec2 bow = bot->GetTransform().Up();
    // The vector runs from the ship to the bot, so a bow turned on the ship gives a dot product
    // near -1; -0.95 allows about 18 degrees of error.
    EXPECT_LT(engine::Vec2::Dot(bow, at.Normalized()), -0.95f) << "bow toward the ship";
    EXPECT_EQ(bot->Name().rfind("enemy_", 0), 0u);
    // Equality holds because the wait ends in the launch frame, before the refilled countdown has
    // lost any time.
    EXPECT_FLOAT_EQ(Spawner().timeBtwSpawn, Spawner().startTimeBtwSpawn);
}

TEST_F(EnemySpawnTest, TheCapCountsOnlyPatrols)
{
    Build({SoloMode::FreeMode}); // m = 1: at most two patrols
    // Neither of these two is a patrol: if they counted, they would fill the cap of two and no
    // patrol would come.
    AddBot({0.0f, 40.0f}, 1, BotType::Ambush);
    AddBot({10.0f, 40.0f}, 1, BotType::Guard);
    Spawner().startTimeBtwSpawn = 0.5f;
    Spawner().timeBtwSpawn = 0.0f;
    for (int i = 0; i < 600; ++i)
    {
        HoldShip();
        Step();
    }
    EXPECT_EQ(Patrols(), 2);
    EXPECT_LE(Spawner().timeBtwSpawn, 0.0f) << "the countdown waits at 0 while the cap is reached";
    // One patrol gone: the next frames launch again.
    GetScene().Destroy(*GetScene().FindAllWithTag(game::world_names::ENEMY_TAG).front());
    for (engine::GameObject* o : GetScene().FindAllWithTag(game::world_names::ENEMY_TAG))
        if (o->GetComponent<game::EnemyController>()->EnemyType == BotType::Patrol)
        {
            GetScene().Destroy(*o);
            break;
        }
    EXPECT_TRUE(StepUntil(
        [&]
        {
            HoldShip();
            return Patrols() == 2;
        },
        120));
}

TEST_F(EnemySpawnTest, NothingComesBeforeTheTutorialAtTheLairOrWhilePaused)
{
    struct Case
    {
        const char* what;
        bool tutorialDone;
        bool atBase;
        bool paused;
    };
    const Case cases[] = {
        {"tutorial not done", false, false, false}, {"at the lair", true, true, false}, {"paused", true, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build({SoloMode::GoldenRun});
        Config().data_TutoComplete = c.tutorialDone;
        Ship().atBase = c.atBase;
        // At the lair the frozen countdown is under test, so it starts at 5, less than the 400
        // frames would use up. The other cases start at 0, where a running spawner would launch.
        Spawner().timeBtwSpawn = c.atBase ? 5.0f : 0.0f;
        if (c.paused)
            Game().GetTime().SetTimeScale(0.0f);
        const float angle = Spawner().angle;
        for (int i = 0; i < 400; ++i)
        {
            Ship().atBase = c.atBase;
            Step();
        }
        EXPECT_EQ(Patrols(), 0);
        if (c.atBase)
            EXPECT_FLOAT_EQ(Spawner().timeBtwSpawn, 5.0f);
        else
            EXPECT_FLOAT_EQ(Spawner().angle, angle) << "the sweep does not move either";
        // Put back in each pass, so the next case builds its scene with time running and the
        // tutorial done.
        Game().GetTime().SetTimeScale(1.0f);
        Config().data_TutoComplete = true;
    }
}

} // namespace
} // namespace world_testing
