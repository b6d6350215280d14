// Bot gunnery: the volley draws by level, the cannons of a side, the range gate, the two sides'
// own reloads, the special shots and short cannon lists.
#include "world/EnemyFire.h"

#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/CannonBulletMove.h"
#include "tests/world/WorldFixture.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>
#include <map>

namespace world_testing
{
namespace
{
using game::EnemyFire;
using Volley = game::EnemyFire::Volley;

TEST(EnemyFireVolley, LevelDecidesSpecialsAndSkips)
{
    struct Case
    {
        int r, s, level;
        bool ambush;
        Volley want;
    };
    const Case cases[] = {
        {1, 1, 1, false, Volley::Skip},    {2, 0, 1, false, Volley::Normal}, {8, 0, 1, false, Volley::Normal},
        {1, 1, 2, false, Volley::Chained}, {1, 2, 4, false, Volley::Dragon}, {1, 3, 4, false, Volley::Firebrand},
        {1, 3, 4, true, Volley::Skip},     {5, 0, 4, true, Volley::Normal},  {3, 0, 5, false, Volley::Normal},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "r " << c.r << " s " << c.s << " level " << c.level);
        EXPECT_EQ(EnemyFire::VolleyFor(c.r, c.s, c.level, c.ambush), c.want);
    }
}

class EnemyFireTest : public WorldFixture
{
protected:
    struct Shot
    {
        int frame;
        bool special;
        bool portSide;
    };
    // The bot holds still broadside on, its port side toward the ship, which is kept in place.
    EnemyFire& Gunner(int level, float distance)
    {
        Build({game::SoloMode::FreeMode});
        // A firebrand sinks any hull at once; the run's results then fail to upload offline.
        ExpectErrors("highscores");
        game::EnemyController& bot = AddBot({distance, 0.0f}, level);
        bot.isDestroyed = true; // steering held: the guns are under test
        bot_ = &bot;
        HoldShipAt({0.0f, 0.0f});
        Step(); // started: the ship's id its balls carry is drawn at the start
        return *bot.GetObject().GetComponentInChildren<EnemyFire>();
    }
    // Kept in place and afloat, so the run does not end under the guns.
    void HoldShipAt(engine::Vec2 at)
    {
        ShipObject().GetComponent<engine::Rigidbody2D>()->SetPosition(at);
        ShipObject().GetComponent<engine::Rigidbody2D>()->SetVelocity({});
        ShipHealth().Health = ShipHealth().MaxHealth = 100000;
    }
    // Shots grouped into volleys: a volley lasts under 2 s and the side reloads for 3.
    std::vector<std::vector<Shot>> Volleys() const
    {
        std::vector<std::vector<Shot>> out;
        for (const Shot& s : balls_)
        {
            if (out.empty() || s.frame - out.back().front().frame > 120)
                out.emplace_back();
            out.back().push_back(s);
        }
        return out;
    }
    // Balls the bot has fired so far, by the frame they appeared in.
    void Record(int frame)
    {
        const int shooter = bot_->GetComponent<game::HealthController>()->PlayerId;
        for (game::CannonBulletMove* ball : GetScene().FindObjectsOfType<game::CannonBulletMove>())
            if (ball->shooterId == shooter && Unseen(*ball))
                balls_.push_back({frame, ball->isChained || ball->isDragon || ball->isFirebrand,
                                  ball->GetTransform().Position().x < bot_->GetTransform().Position().x});
    }
    engine::Handle<game::EnemyController> bot_;
    // Handles, not addresses: a new ball may take a sunk one's place in memory.
    bool Unseen(game::CannonBulletMove& ball)
    {
        for (const auto& h : seen_)
            if (h.Get() == &ball)
                return false;
        seen_.emplace_back(&ball);
        return true;
    }
    std::vector<engine::Handle<game::CannonBulletMove>> seen_;
    std::vector<Shot> balls_;
};

TEST_F(EnemyFireTest, LevelOneFiresThreeBallsHalfASecondApartAndSkipsSomeVolleysButNeverASpecial)
{
    EnemyFire& fire = Gunner(1, 10.0f);
    EXPECT_EQ(fire.cannonNumberUnlocked, 3); // six cannons on 100100402
    for (int frame = 0; frame < 60 * 90; ++frame)
    {
        HoldShipAt({0.0f, 0.0f});
        Step();
        Record(frame);
    }
    for (const Shot& s : balls_)
    {
        EXPECT_FALSE(s.special);
        EXPECT_TRUE(s.portSide);
    }
    const auto volleys = Volleys();
    for (const auto& shots : volleys)
    {
        SCOPED_TRACE(shots.front().frame);
        ASSERT_EQ(shots.size(), 3u);
        EXPECT_NEAR(shots[1].frame - shots[0].frame, 30, 1);
        EXPECT_NEAR(shots[2].frame - shots[1].frame, 30, 1);
    }
    // One volley in eight is skipped: about 4 of 30.
    EXPECT_GE(volleys.size(), 22u);
    EXPECT_LE(volleys.size(), 29u);
}

TEST_F(EnemyFireTest, EightCannonsGiveFourBallsAVolley)
{
    EnemyFire& fire = Gunner(2, 10.0f);
    EXPECT_EQ(fire.cannonNumberUnlocked, 4);
    for (int frame = 0; frame < 60 * 30; ++frame)
    {
        HoldShipAt({0.0f, 0.0f});
        Step();
        Record(frame);
    }
    bool sawNormal = false;
    for (const auto& shots : Volleys())
    {
        SCOPED_TRACE(shots.front().frame);
        if (shots.front().special)
        {
            // A chained volley has four balls, a dragon or a firebrand one.
            EXPECT_TRUE(shots.size() == 1 || shots.size() == 4);
            continue;
        }
        sawNormal = true;
        ASSERT_EQ(shots.size(), 4u);
        EXPECT_NEAR(shots[3].frame - shots[0].frame, 90, 2);
    }
    EXPECT_TRUE(sawNormal);
}

TEST_F(EnemyFireTest, OutOfRangeRechecksEveryHalfSecondAndSidesReloadApart)
{
    EnemyFire& fire = Gunner(1, 31.0f);
    for (int frame = 0; frame < 120; ++frame)
    {
        HoldShipAt({0.0f, 0.0f});
        Step();
        Record(frame);
    }
    EXPECT_TRUE(balls_.empty()) << "31 units is out of reach";
    EXPECT_GT(fire.shootLeftCooldown, 0.0f);
    EXPECT_LE(fire.shootLeftCooldown, EnemyFire::OUT_OF_RANGE_RECHECK);

    // In reach on the port side: it fires within the half-second re-check.
    int firstPort = -1;
    for (int frame = 0; frame < 40 && firstPort < 0; ++frame)
    {
        HoldShipAt({21.0f, 0.0f});
        Step();
        Record(frame);
        if (!balls_.empty())
            firstPort = frame;
    }
    ASSERT_GE(firstPort, 0);
    StepSeconds(1.0f);
    // The ship crosses to starboard: that side is loaded and fires at once, the port side waits.
    const std::size_t before = balls_.size();
    for (int frame = 0; frame < 10; ++frame)
    {
        HoldShipAt({41.0f, 0.0f});
        Step();
        Record(1000 + frame);
    }
    bool starboard = false;
    for (std::size_t i = before; i < balls_.size(); ++i)
        starboard = starboard || !balls_[i].portSide;
    EXPECT_TRUE(starboard || fire.shootRightCooldown > 2.5f) << "the starboard side fired or skipped its draw";
    EXPECT_GT(fire.shootLeftCooldown, 1.0f);
}

TEST_F(EnemyFireTest, DragonBallsFlyTwiceAsFastAndLiveFiveSeconds)
{
    EnemyFire& fire = Gunner(4, 60.0f);
    ASSERT_FALSE(fire.cannonballsLeft.empty());
    fire.StartRoutine(fire.NextCannon(game::world_names::DRAGON_BALL_TEMPLATE, fire.cannonballsLeft[1], 0.0f,
                                      {-1.0f, 0.0f}, "Dragon"));
    fire.StartRoutine(
        fire.NextCannon(game::world_names::BALL_TEMPLATE, fire.cannonballsLeft[0], 0.0f, {-1.0f, 0.0f}, "Normal"));
    Step();
    std::vector<game::CannonBulletMove*> balls = GetScene().FindObjectsOfType<game::CannonBulletMove>();
    ASSERT_EQ(balls.size(), 2u);
    const game::CannonBulletMove* dragon = balls[0]->isDragon ? balls[0] : balls[1];
    const game::CannonBulletMove* normal = balls[0]->isDragon ? balls[1] : balls[0];
    EXPECT_TRUE(dragon->isDragon);
    EXPECT_EQ(dragon->bulletSpeed, 2 * normal->bulletSpeed);
    EXPECT_FLOAT_EQ(dragon->bulletLife, 5.0f);
    EXPECT_FLOAT_EQ(normal->bulletLife, 3.0f);
}

TEST_F(EnemyFireTest, AShortCannonListIsWarnedAboutAndFiresWhatItHas)
{
    EnemyFire& fire = Gunner(5, 10.0f); // twelve cannons a side wanted
    engine::GameObject& guns = fire.GetObject();
    for (engine::GameObject* point : guns.Children())
        if (point->Name() != "L0" && point->Name() != "R0")
            point->SetActive(false);
    fire.ReloadCanon();
    EXPECT_EQ(fire.cannonballsLeft.size(), 1u);
    for (int frame = 0; frame < 60 * 7; ++frame) // the volley begun before the cut runs out
    {
        HoldShipAt({0.0f, 0.0f});
        Step();
        Record(frame);
    }
    balls_.clear();
    bool warned = false;
    for (const engine::LogEntry& e : Logs().Entries())
        warned = warned || (e.level == engine::LogLevel::Warning && e.text.find("cannon points") != std::string::npos);
    EXPECT_TRUE(warned);
    for (int frame = 0; frame < 60 * 20; ++frame)
    {
        HoldShipAt({0.0f, 0.0f});
        Step();
        Record(frame);
    }
    EXPECT_FALSE(balls_.empty());
    for (const auto& shots : Volleys())
    {
        std::string frames;
        for (const Shot& shot : shots)
            frames += std::to_string(shot.frame) + (shot.portSide ? "p " : "s ");
        EXPECT_EQ(shots.size(), 1u) << frames;
    }
}

TEST_F(EnemyFireTest, APausedSeaFiresNothing)
{
    Gunner(1, 10.0f);
    Game().GetTime().SetTimeScale(0.0f);
    Record(-1); // what the first frame fired before the pause
    balls_.clear();
    for (int frame = 0; frame < 300; ++frame)
    {
        Step();
        Record(frame);
    }
    EXPECT_TRUE(balls_.empty());
    Game().GetTime().SetTimeScale(1.0f);
}

} // namespace
} // namespace world_testing
