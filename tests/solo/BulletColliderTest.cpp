// The surface a ball flies over and the miss it ends with: water, land, a city, a ship, and
// static balls that keep to the water.
#include "solo/BulletCollider.h"

#include "core/SoundPlayerManager.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/solo/WeaponsFixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;

// A ball is carried by hand over open water, a land block, a city block and the ship, and its
// surface flags are read after each move. The miss sound is then asked for directly, so no shot
// has to be fired.
class BallSurface : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons();
        AddBlock({30.0f, -30.0f}, {6.0f, 6.0f}, "Land");
        AddBlock({50.0f, -30.0f}, {6.0f, 6.0f}, "City");
    }

    // A ball with only its surface tracking, carried about by hand.
    game::BulletCollider& Ball(Vec2 at, bool isStatic = false)
    {
        engine::GameObject& o = GetScene().CreateObject("Ball");
        o.SetLayer(engine::layer::PlayerBullet);
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::Rigidbody2D>();
        // The ball starts as a trigger, the state it has over water; the surface tracking changes
        // this over land.
        o.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
        auto& surface = o.AddComponent<game::BulletCollider>();
        surface.IsStaticBullet = isStatic;
        surface.missWaterClip = engine::AudioClip::Tone(MISS_WATER_CLIP, 440.0f, 0.1f);
        surface.missLandClip = engine::AudioClip::Tone(MISS_LAND_CLIP, 440.0f, 0.1f);
        surface.missCityHit = engine::AudioClip::Tone(MISS_CITY_CLIP, 440.0f, 0.1f);
        return surface;
    }
    void Carry(game::BulletCollider& ball, Vec2 to)
    {
        // Moved through its body so that physics sees the new place; the two steps let the
        // contacts update the surface flags.
        ball.GetComponent<engine::Rigidbody2D>()->SetPosition(to);
        Step(2);
    }
    // Adds up the four flags as 0 or 1, so a result of 1 means that exactly one surface is set.
    static int Flags(const game::BulletCollider& b) { return b.isOnPlayer + b.isOnLand + b.isOnWater + b.isOnCity; }
};

TEST_F(BallSurface, OneSurfaceAtATimeAndBackToWaterOnLeaving)
{
    game::BulletCollider& ball = Ball({10.0f, -30.0f});
    engine::Collider* own = ball.GetComponent<engine::Collider>();
    Step();
    EXPECT_TRUE(ball.isOnWater);

    Carry(ball, {30.0f, -30.0f});
    EXPECT_TRUE(ball.isOnLand);
    EXPECT_FALSE(own->IsTrigger()); // solid over land, so a firebrand meets the shore
    EXPECT_EQ(Flags(ball), 1);

    // Nothing marks the water itself: leaving the land is what brings the water flag and the
    // trigger back.
    Carry(ball, {10.0f, -30.0f});
    EXPECT_TRUE(ball.isOnWater);
    EXPECT_TRUE(own->IsTrigger());

    Carry(ball, {50.0f, -30.0f});
    EXPECT_TRUE(ball.isOnCity);
    EXPECT_TRUE(own->IsTrigger());
    EXPECT_EQ(Flags(ball), 1);

    // Carried straight from the city to the ship, with no stop on water, so the old flag must be
    // cleared on the way.
    Carry(ball, ShipObject().GetTransform().Position());
    EXPECT_TRUE(ball.isOnPlayer);
    EXPECT_EQ(Flags(ball), 1);
}

TEST_F(BallSurface, StaticBallStaysOnTheWaterOverTheShore)
{
    game::BulletCollider& mine = Ball({10.0f, -30.0f}, true);
    Carry(mine, {30.0f, -30.0f});
    EXPECT_TRUE(mine.isOnWater);
    EXPECT_TRUE(mine.GetComponent<engine::Collider>()->IsTrigger());
    // Goes from land to city directly, so neither block may take the ball off the water.
    Carry(mine, {50.0f, -30.0f});
    EXPECT_TRUE(mine.isOnWater);
}

TEST_F(BallSurface, MissSoundsFromTheShipsSideAndFadesWithDistance)
{
    const Vec2 ship = ShipObject().GetTransform().Position();
    // Both balls are 12 units below the ship, about 16 and 61 units from it, and over water, so
    // they share one clip and differ only in side and distance.
    game::BulletCollider& nearRight = Ball({ship.x + 10.0f, ship.y - 12.0f});
    game::BulletCollider& farLeft = Ball({ship.x - 60.0f, ship.y - 12.0f});
    Step();
    Audio().ClearCalls();
    nearRight.PlaySound();
    farLeft.PlaySound();
    ASSERT_EQ(SoundCount(MISS_WATER_CLIP), 2);
    const auto& calls = Audio().Calls();
    // Calls are kept in the order they were played, so the last two are the near ball and then the
    // far one. The count asserted above makes this index valid.
    const engine::AudioCall& first = calls[calls.size() - 2];
    const engine::AudioCall& second = calls.back();
    // Ten units give half pan, so full pan is reached at twenty; sixty to the left would be -3 and
    // is held at -1.
    EXPECT_NEAR(first.pan, 0.5f, 1e-3f); // ten units to the right
    EXPECT_FLOAT_EQ(second.pan, -1.0f);  // far to the left, clamped
    EXPECT_GT(first.volume, second.volume);
}

TEST_F(BallSurface, EachSurfaceHasItsMissAndAShipNone)
{
    struct Case
    {
        Vec2 at;
        const char* clip;
    };
    const Case cases[] = {
        {{10.0f, -30.0f}, MISS_WATER_CLIP}, {{30.0f, -30.0f}, MISS_LAND_CLIP}, {{50.0f, -30.0f}, MISS_CITY_CLIP}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.clip);
        // Every ball starts on open water away from the blocks, so its surface comes from being
        // carried there.
        game::BulletCollider& ball = Ball({10.0f, -50.0f});
        Carry(ball, c.at);
        Audio().ClearCalls();
        ball.PlaySound();
        EXPECT_EQ(SoundCount(c.clip), 1);
        // One call in all means that no second surface sounded along with the expected one.
        EXPECT_EQ(Audio().Calls().size(), 1u);
    }
    game::BulletCollider& overShip = Ball({10.0f, -50.0f});
    Carry(overShip, ShipObject().GetTransform().Position());
    Audio().ClearCalls();
    overShip.PlaySound();
    EXPECT_TRUE(Audio().Calls().empty());
}

TEST_F(BallSurface, NoSoundHubNoMiss)
{
    game::BulletCollider& ball = Ball({10.0f, -30.0f});
    // Destroyed after the ball was made, so the ball has to cope with a hub that disappears during
    // play.
    GetScene().Destroy(*Find(game::SoundPlayerManager::OBJECT_NAME));
    Step();
    Audio().ClearCalls();
    ball.PlaySound();
    ball.PlayHit(game::SoundPlayerManager::HitType::Boat);
    EXPECT_TRUE(Audio().Calls().empty());
}

} // namespace
} // namespace solo_testing
