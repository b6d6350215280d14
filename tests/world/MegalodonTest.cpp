#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/VirtualCamera.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/MegalodonTrigger.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{

// The gold run's megalodon: its safe circle round the port and the lair, and open water beyond.
class MegalodonTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        ExpectErrors("highscores"); // a sunk ship's results find no backend here
        Load("GoldenRun");
        engine::GameObject* o = GetScene().Find(game::MegalodonTrigger::OBJECT_NAME);
        ASSERT_NE(o, nullptr);
        shark_ = o->GetComponent<game::MegalodonTrigger>();
        centre_ = o->GetTransform().Position();
    }
    void Put(float fromCentre)
    {
        ShipObject().GetTransform().SetPosition(centre_ + engine::Vec2{0.0f, -fromCentre});
        Ship().direction = {0.0f, 0.0f};
    }
    // Seconds pass with the ship held where it is.
    void Hold(float seconds, float fromCentre)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        {
            Put(fromCentre);
            Step();
        }
    }
    game::MegalodonTrigger& Shark() { return *shark_.Get(); }
    float Out() { return Shark().safeZoneRay + 5.0f; }
    float In() { return Shark().safeZoneRay - 10.0f; }

    engine::Handle<game::MegalodonTrigger> shark_;
    engine::Vec2 centre_;
};

TEST_F(MegalodonTest, LeavingTheCircleTheShadowSurfacesAtOnceWithItsWarningAndKills14AndAHalfSecondsLater)
{
    Hold(0.1f, In());
    EXPECT_FALSE(Shark().megalodonNear);
    Hold(1.0f / 60.0f, Out());
    ASSERT_TRUE(Shark().megalodonNear); // the same frame
    EXPECT_TRUE(Shark().warning);
    EXPECT_TRUE(Shark().warning->IsChildOf(*GetScene().Find("GamePanel")));
    const engine::Vec2 at = Shark().megalodonNear->GetTransform().Position() - ShipObject().GetTransform().Position();
    EXPECT_GE(std::abs(at.x), 30.0f - 0.01f);
    EXPECT_LE(std::abs(at.x), 49.0f + 0.01f);
    Hold(14.3f, Out());
    EXPECT_FALSE(Shark().death);
    EXPECT_GT(Health().Health, 0);
    Hold(0.3f, Out());
    EXPECT_TRUE(Shark().death);
    EXPECT_EQ(Health().Health, 0);
    EXPECT_TRUE(Health().megalodonDeath);
    // Taken once: one death scene.
    Step(5);
    EXPECT_EQ(GetScene().FindAllNamed("MegalodonDeath(Clone)").size(), 1u);
    // The view closes in on the kill, 0.25 a frame, down to 10.
    auto* rig = GetScene().Find("Main Camera/CM vcam1")->GetComponent<engine::VirtualCamera>();
    Step(200);
    EXPECT_FLOAT_EQ(rig->minimumOrthoSize, 10.0f);
}

TEST_F(MegalodonTest, BackInsideBeforeTheShadowGoesSparesTheShipAfterItDoesNot)
{
    struct Case
    {
        float backAt;
        bool killed;
    };
    for (const Case c : {Case{9.0f, false}, Case{11.0f, true}})
    {
        SCOPED_TRACE(c.backAt);
        Load("GoldenRun");
        shark_ = GetScene().Find(game::MegalodonTrigger::OBJECT_NAME)->GetComponent<game::MegalodonTrigger>();
        Hold(1.0f / 60.0f, Out());
        ASSERT_TRUE(Shark().megalodonNear);
        Hold(c.backAt, Out());
        Hold(8.0f, In());
        EXPECT_EQ(Shark().death, c.killed);
        EXPECT_EQ(Health().Health == 0, c.killed);
        if (!c.killed)
        {
            EXPECT_FALSE(Shark().megalodonNear);
            EXPECT_FALSE(Shark().warning);
        }
    }
}

TEST_F(MegalodonTest, ADiveLeftFromAnEscapedAttackNeitherTouchesTheNextShadowNorKills)
{
    Hold(1.0f / 60.0f, Out());
    Hold(8.0f, Out()); // the first dive is under way
    const int first = Shark().Attack();
    Hold(0.2f, In()); // escaped: the shadow goes
    Hold(3.0f, In());
    Hold(6.0f, Out()); // out again: a new attack surfaces
    ASSERT_TRUE(Shark().megalodonNear);
    EXPECT_GT(Shark().Attack(), first);
    const engine::Handle<engine::GameObject> second = Shark().megalodonNear;
    // The stale dive's end (14.5 s after the first surfacing) has passed meanwhile; the new
    // shadow is still hunting and the ship still afloat.
    EXPECT_TRUE(second);
    EXPECT_FALSE(Shark().death);
    EXPECT_GT(Health().Health, 0);
}

TEST(MegalodonSurfacing, EachQuadrantLiesOnItsSideOfTheShip)
{
    struct Case
    {
        const char* quadrant;
        engine::Vec2 at;
    };
    const Case cases[] = {{"North West", {-30.0f, 40.0f}},
                          {"North East", {30.0f, 40.0f}},
                          {"South West", {-30.0f, -40.0f}},
                          {"South East", {30.0f, -40.0f}},
                          {"Nowhere", {0.0f, 0.0f}}};
    for (const Case& c : cases)
        EXPECT_EQ(game::MegalodonTrigger::SurfacingPoint(c.quadrant, {0.0f, 0.0f}, 30, 40), c.at) << c.quadrant;
}

TEST_F(MegalodonTest, TheShadowComesOnlyFromTheQuadrantsInUse)
{
    Shark().megalodonQuadrants = {
        {"North West", false}, {"North East", true}, {"South West", false}, {"South East", false}};
    for (int attack = 0; attack < 4; ++attack)
    {
        // Surfacings come at least 5 s of open water apart.
        for (int frame = 0; frame < 400 && !Shark().megalodonNear; ++frame)
            Hold(1.0f / 60.0f, Out());
        ASSERT_TRUE(Shark().megalodonNear);
        const engine::Vec2 d =
            Shark().megalodonNear->GetTransform().Position() - ShipObject().GetTransform().Position();
        EXPECT_GT(d.x, 0.0f);
        EXPECT_GT(d.y, 0.0f);
        Hold(3.0f, In());
    }
}

} // namespace
} // namespace shore_testing
