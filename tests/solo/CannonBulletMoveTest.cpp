// Cannon balls: broadsides from the solo ship at still hulks, and single balls fired the way the
// solo world's shooters fire them, against ships, rocks, shores and open water.
#include "solo/CannonBulletMove.h"

#include "core/PlayerCannonsManager.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "solo/BulletCollider.h"
#include "tests/solo/WeaponsFixture.h"

#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;

constexpr int BOT_ID = -7; // never drawn for a ship: ids are 0 and up

// Describes one ball to fire. The defaults are a bot's plain ball flying to +x for 20 damage, so a
// test names only the fields that differ. Fire hands direction over as it is, with no scaling to
// unit length.
struct BallDef
{
    Vec2 at{};
    Vec2 direction{1.0f, 0.0f};
    int shooterId = BOT_ID;
    int damage = 20;
    bool fromHighLands = false;
    bool isChained = false;
    bool isDragon = false;
    bool isFirebrand = false;
    float life = 3.0f;
};

class CannonBalls : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons();
    }

    // A ball as any shooter makes one: instantiated, its fields set in the same frame.
    game::CannonBulletMove& Fire(const BallDef& def)
    {
        // No step runs between this call and the return, so the ball's first update already sees
        // its final fields.
        engine::GameObject* ball = GetScene().Instantiate(BALL_TEMPLATE, def.at);
        auto& move = *ball->GetComponent<game::CannonBulletMove>();
        move.shooterId = def.shooterId;
        // Single balls share this speed, and the distances in the tests are derived from it: a
        // hulk 8 units away is reached in about 0.8 s, well inside the default life of 3 s.
        move.bulletSpeed = 10;
        move.bulletLife = def.life;
        move.direction = def.direction;
        move.damage = def.damage;
        move.fromHighLands = def.fromHighLands;
        move.isChained = def.isChained;
        move.isDragon = def.isDragon;
        move.isFirebrand = def.isFirebrand;
        return move;
    }

    int PlayerId() { return Health().PlayerId; }

    // Long enough for any ball's life and its extra second.
    void UntilBallsEnd() { StepSeconds(5.5f); }
};

TEST_F(CannonBalls, BroadsideHitsTheTargetArmourFirstAndNeverItsOwnShip)
{
    // Tall enough to meet every ball while the ship sails on.
    game::HealthController& target = AddHulk({.at = {6.0f, 0.0f}, .health = 100, .armor = 50, .size = {1.0f, 40.0f}});
    const int balls = static_cast<int>(Ship().CannonPointsRight.size());
    ASSERT_GT(balls, 2);
    const int ownHealth = Health().Health;
    const int ownArmor = Health().Armor;

    TapFireKey(false); // right side, toward the target
    UntilBallsEnd();

    // The check on Health needs dealt to be from 50 to 150: armour is used up first and the rest
    // comes off the hull. With 3 balls of 20, dealt is 60, armour falls from 50 to 0 and 100 + 50
    // - 60 leaves 90.
    const int dealt = balls * Config().DefaultBulletDamage;
    EXPECT_EQ(target.Armor, 0);
    EXPECT_EQ(target.Health, 100 + 50 - dealt);
    EXPECT_EQ(Ship().shotsHit, balls);
    EXPECT_EQ(Ship().cannonsFired, balls);
    EXPECT_EQ(Ship().missedShot, 0);
    EXPECT_EQ(SoundCount(BOAT_HIT_CLIP), balls);
    EXPECT_EQ(Health().Health, ownHealth);
    EXPECT_EQ(Health().Armor, ownArmor);
    EXPECT_EQ(Count(BALL_TEMPLATE), 0);
}

TEST_F(CannonBalls, BroadsideAwayFromTheTargetMissesOnOpenWater)
{
    game::HealthController& target = AddHulk({.at = {6.0f, 0.0f}, .size = {1.0f, 40.0f}});
    const int balls = static_cast<int>(Ship().CannonPointsLeft.size());
    TapFireKey(true);
    UntilBallsEnd();
    EXPECT_EQ(target.Health, 100);
    EXPECT_EQ(target.Armor, 50);
    EXPECT_EQ(Ship().missedShot, balls);
    EXPECT_EQ(SoundCount(MISS_WATER_CLIP), balls);
}

TEST_F(CannonBalls, LongShotDamageFollowsTheCannonsAndDoublesWithDoubleFire)
{
    const int b = Config().DefaultBulletDamage;
    // The product is halved in whole numbers, and double fire doubles the rounded result. With b =
    // 5 and 3 cannons this is 25 + 15 / 2 = 25 + 7 = 32, and 64 when doubled, not 65.
    const int expected = 5 * b + (Ship().cannonNumber * b) / 2;
    for (bool doubleFire : {false, true})
    {
        SCOPED_TRACE(doubleFire ? "double fire" : "plain");
        // Read again on each pass: the ship sails on during the first one, and the new hulk has to
        // stand 6 units to the right of where it is now.
        const Vec2 ship = ShipObject().GetTransform().Position();
        game::HealthController& target =
            AddHulk({.at = {ship.x + 6.0f, ship.y}, .health = 5000, .armor = 0, .size = {1.0f, 40.0f}});
        Stack().doubleFireRight = doubleFire;
        engine::InputDevices& devices = Game().Service<engine::InputDevices>();
        devices.InjectKeyDown(engine::Key::E);
        StepSeconds(2.2f); // held past the long-shot charge
        devices.InjectKeyUp(engine::Key::E);
        UntilBallsEnd();
        EXPECT_EQ(5000 - target.Health, doubleFire ? 2 * expected : expected);
        // The flag is spent by the shot, so double fire lasts for one long shot.
        EXPECT_FALSE(Stack().doubleFireRight);
        GetScene().Destroy(target.GetObject());
        Reload();
    }
}

TEST_F(CannonBalls, HitRulesByLayerTagAndKindOfBall)
{
    struct Case
    {
        const char* name;
        int layer;
        const char* tag;
        BallDef ball;
        int hullLost; // from 1000 hull and 0 armour
        int missed;   // counted on the player's ship
    };
    constexpr int B = 20;
    const int me = PlayerId();
    // Dragon and firebrand shots carry 0 damage, so what the hull loses comes from the kind of
    // ball alone: half of 1000, and all of it. A bot's ball leaves a merchant unharmed while the
    // player's does not. No case adds to the player's misses, not even the bot balls that hurt
    // nothing.
    const Case cases[] = {
        {"player ball on a bot", engine::layer::Ennemy, "", {.shooterId = me}, B, 0},
        {"bot ball on a bot", engine::layer::Ennemy, "", {}, B, 0},
        {"bot ball through a merchant", engine::layer::Merchant, "Merchant", {}, 0, 0},
        {"player ball on a merchant", engine::layer::Merchant, "Merchant", {.shooterId = me}, B, 0},
        {"bot ball on a shore hull", engine::layer::NPC, "", {}, B, 0},
        {"dragon shot", engine::layer::Ennemy, "", {.damage = 0, .isDragon = true}, 1000 / 2, 0},
        {"firebrand", engine::layer::Ennemy, "", {.damage = 0, .isFirebrand = true}, 1000, 0},
        {"chained ball", engine::layer::Ennemy, "", {.isChained = true}, B, 0},
        {"ball with the hull's own id", engine::layer::Ennemy, "", {.shooterId = -1}, 0, 0},
    };
    // The lanes lie 25 units apart from y = -30 down, so the nine cases end at -230 and a ball
    // flying along +x meets only the hulk of its own lane.
    int lane = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case in a lane of its own, well behind the ship sailing north.
        const float y = -30.0f - 25.0f * static_cast<float>(lane++);
        game::HealthController& hull =
            AddHulk({.at = {8.0f, y}, .layer = c.layer, .tag = c.tag, .health = 1000, .armor = 0});
        BallDef ball = c.ball;
        ball.at = {0.0f, y};
        // -1 in the table marks a ball that must carry the hulk's own id. The id is known only
        // once the hulk exists, so it is filled in here. -1 differs from BOT_ID, so ordinary bot
        // balls are left alone.
        if (ball.shooterId == -1)
            ball.shooterId = hull.PlayerId;
        const int missedBefore = Ship().missedShot;
        Fire(ball);
        UntilBallsEnd();
        EXPECT_EQ(1000 - hull.Health, c.hullLost);
        EXPECT_EQ(Ship().missedShot - missedBefore, c.missed);
        if (c.ball.isChained)
        {
            // Stops here on a wrong size, since the lines below index the first entry. A hulk with
            // ShipSpeed 10 would get one slowdown of -2.
            ASSERT_EQ(hull.deltaSpeedList.size(), 1u);
            EXPECT_FLOAT_EQ(hull.deltaSpeedList[0].Value, -hull.ShipSpeed / 5.0f);
            EXPECT_FLOAT_EQ(hull.deltaSpeedList[0].Time, 10.0f);
        }
    }
}

// Both slowdowns are a fifth of the speed the ship had before the hits, not of the speed left by
// the first: at 10 that is -2 and -2, not -2 and -1.6.
TEST_F(CannonBalls, ChainedHitsOnThePlayersShipSlowItAndStack)
{
    const float base = Health().ShipSpeed;
    const Vec2 ship = ShipObject().GetTransform().Position();
    // Aimed where the ship sails to while the balls fly.
    Fire({.at = {ship.x - 6.0f, ship.y + 2.0f}, .isChained = true});
    Fire({.at = {ship.x - 6.0f, ship.y + 2.5f}, .isChained = true});
    Step(50);
    ASSERT_EQ(Health().deltaSpeedList.size(), 2u);
    for (const auto& slow : Health().deltaSpeedList)
        EXPECT_FLOAT_EQ(slow.Value, -base / 5.0f);
}

TEST_F(CannonBalls, RocksStopBallsButNotAFortsBallFromHighGround)
{
    const int me = PlayerId();
    AddBlock({5.0f, -40.0f}, {1.0f, 4.0f}, "Rock");
    game::HealthController& behind = AddHulk({.at = {10.0f, -40.0f}, .health = 1000, .armor = 0});
    Fire({.at = {0.0f, -40.0f}, .shooterId = me});
    UntilBallsEnd();
    EXPECT_EQ(behind.Health, 1000);
    EXPECT_EQ(Ship().missedShot, 1);
    EXPECT_EQ(SoundCount(ROCK_HIT_CLIP), 1);
    EXPECT_EQ(SoundCount(MISS_WATER_CLIP), 0); // a hit is not also a miss

    // The same path over the same rock, now from high ground: the ball passes and takes its
    // default 20 from the hulk.
    Fire({.at = {0.0f, -40.0f}, .fromHighLands = true});
    UntilBallsEnd();
    EXPECT_EQ(behind.Health, 1000 - 20);
}

TEST_F(CannonBalls, BallEndsWithTheMissOfTheSurfaceUnderIt)
{
    struct Case
    {
        const char* name;
        const char* tag; // block under the end of the ball's flight; none for open water
        const char* clip;
    };
    const Case cases[] = {
        {"open water", nullptr, MISS_WATER_CLIP},
        {"city", "City", MISS_CITY_CLIP},
    };
    int lane = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float y = -30.0f - 25.0f * static_cast<float>(lane++);
        // A 1 s flight at 10 units a second (plus up to one more second) ends inside the block.
        if (c.tag)
            AddBlock({15.0f, y}, {12.0f, 6.0f}, c.tag);
        Audio().ClearCalls();
        Fire({.at = {0.0f, y}, .shooterId = PlayerId(), .life = 1.0f});
        StepSeconds(2.5f);
        EXPECT_EQ(SoundCount(c.clip), 1);
        EXPECT_EQ(SoundCount(MISS_WATER_CLIP) + SoundCount(MISS_LAND_CLIP) + SoundCount(MISS_CITY_CLIP), 1);
    }
    EXPECT_EQ(Ship().missedShot, 2);
}

TEST_F(CannonBalls, BallIntoTheShoreStrikesItAndFliesNoFurther)
{
    AddBlock({6.0f, -40.0f}, {2.0f, 10.0f}, "Land");
    game::HealthController& inland = AddHulk({.at = {12.0f, -40.0f}, .health = 1000, .armor = 0});
    for (bool firebrand : {false, true})
    {
        SCOPED_TRACE(firebrand ? "firebrand" : "ball");
        Audio().ClearCalls();
        const int missedBefore = Ship().missedShot;
        game::CannonBulletMove& ball =
            Fire({.at = {0.0f, -40.0f}, .shooterId = PlayerId(), .damage = 0, .isFirebrand = firebrand});
        // A handle turns false when the collider goes away, so it can be asked after the strike; a
        // plain pointer would dangle.
        engine::Handle<game::BulletCollider> surface = ball.GetComponent<game::BulletCollider>();
        // At 10 units a second the ball is near x = 4 after this wait and would be near 8 after
        // the next, so the shore at 6 is struck in between.
        StepSeconds(0.4f);
        ASSERT_TRUE(surface); // still short of the shore
        StepSeconds(0.4f);
        EXPECT_FALSE(surface); // struck it, three seconds early
        EXPECT_GE(Ship().missedShot - missedBefore, 1);
        EXPECT_GE(SoundCount(ROCK_HIT_CLIP), 1);
        // A strike is not a miss on the water as well.
        EXPECT_EQ(SoundCount(MISS_LAND_CLIP) + SoundCount(MISS_WATER_CLIP), 0);
    }
    // A firebrand takes a whole hull even at 0 damage, so an untouched hulk shows that the ball
    // did not get past the shore.
    EXPECT_EQ(inland.Health, 1000);
}

TEST_F(CannonBalls, LeavingTheSceneWithBallsInFlightHurtsNothingAndPlaysNothing)
{
    // The scene is built empty, so an object count of 0 shows that no ball was carried over and
    // none left anything behind.
    Game().Scenes().Register("Elsewhere", 7, [](engine::Scene&) {});
    AddHulk({.at = {6.0f, 0.0f}, .size = {1.0f, 40.0f}});
    // One side fires at the hulk and the other over open water, so both a hit and a miss could
    // sound if leaving the scene ended the balls as usual.
    TapFireKey(false);
    TapFireKey(true);
    ASSERT_GT(Count(BALL_TEMPLATE), 0);
    Audio().ClearCalls();
    ASSERT_TRUE(Game().Scenes().LoadScene("Elsewhere"));
    Step(2);
    EXPECT_EQ(Game().Scenes().ActiveSceneName(), "Elsewhere");
    EXPECT_EQ(SoundCount(MISS_WATER_CLIP), 0);
    EXPECT_EQ(SoundCount(BOAT_HIT_CLIP), 0);
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
}

} // namespace
} // namespace solo_testing
