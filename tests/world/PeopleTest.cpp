/*
 * Sets people, birds and penguins in open water and checks how they react to balls, fire,
 * obstacles and hits, and how many a generator puts down. Place makes a motionless subject, so
 * distances chosen at the start still hold when a reaction is read. PlayerBall, Fire and Touch
 * supply the threats, and Step or StepSeconds then lets the controllers act. Where a subject may
 * die, its test also keeps an engine::Handle, which turns false once the object is gone, while the
 * plain reference would dangle.
 */
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/CannonBulletMove.h"
#include "tests/world/ShoreTestKit.h"
#include "world/PeopleController.h"
#include "world/PeopleGenerator.h"
#include "world/PopulationTemplates.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
namespace pt = game::population_templates;
using State = game::PeopleController::State;

// Free sailing, with people placed in open water far from its village.
class PeopleTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        Load("FreeMode");
    }
    game::PeopleController& Place(const char* kind, engine::Vec2 at)
    {
        engine::GameObject* o = GetScene().Instantiate(kind, at);
        EXPECT_NE(o, nullptr);
        auto* p = o->GetComponent<game::PeopleController>();
        p->walkSpeed = p->runSpeed = 0.0f; // stands where it is put
        // Zero speeds alone would leave a velocity the body already has, so that is cleared too. A
        // kind with no body is accepted.
        if (auto* body = o->GetComponent<engine::Rigidbody2D>())
            body->SetVelocity({0.0f, 0.0f});
        return *p;
    }
    // A ball of the player's, hanging in the air where it is put.
    void PlayerBall(engine::Vec2 at)
    {
        // The player's id makes the ball count as the player's. Speed 0 holds it at the chosen
        // distance, and its 60 s life outlasts the waits in these tests.
        engine::GameObject* o = GetScene().Instantiate("Solo/Ball", at);
        auto* ball = o->GetComponent<game::CannonBulletMove>();
        ball->shooterId = Health().PlayerId;
        ball->bulletSpeed = 0;
        ball->bulletLife = 60.0f;
        ball->direction = {0.0f, 1.0f};
    }
    engine::GameObject& Fire(engine::Vec2 at)
    {
        engine::GameObject& fire = GetScene().CreateObject(game::PeopleController::FIRE_OBJECT);
        fire.GetTransform().SetPosition(at);
        return fire;
    }
    // Calls the handler directly with a collision that carries only the object, so the subject
    // gets exactly one enter event, and just the layer tells a wall from a water edge.
    void Touch(game::PeopleController& p, int layer)
    {
        engine::GameObject& wall = GetScene().CreateObject("Wall");
        wall.SetLayer(layer);
        engine::Collision c;
        c.gameObject = &wall;
        p.OnCollisionEnter(c);
    }
    const engine::Vec2 far_{200.0f, -200.0f};
};

TEST_F(PeopleTest, APlayerBallScaresAtTwelveUnitsNotBeyond)
{
    struct Case
    {
        const char* kind;
        float distance;
        bool scared;
    };
    const Case cases[] = {{pt::CIVILIAN, 12.0f, true},
                          {pt::CIVILIAN, 12.1f, false},
                          {pt::BIRD, 12.0f, true},
                          {pt::PENGUIN, 12.1f, false}};
    int n = 0;
    for (const Case& c : cases)
    {
        // Subjects and balls of earlier cases stay in the scene. With 60 units between cases, the
        // first ball at 72 is 48 from the second subject at 120, far beyond the 12 that scares.
        const engine::Vec2 at = far_ + engine::Vec2{60.0f * ++n, 0.0f};
        game::PeopleController& p = Place(c.kind, at);
        PlayerBall(at + engine::Vec2{c.distance, 0.0f});
        StepSeconds(1.1f);
        EXPECT_EQ(p.NPCState == State::Fleeing, c.scared) << c.kind << " " << c.distance;
    }
}

TEST_F(PeopleTest, CloseToTheFireAPersonBurnsThenDiesAFurtherOneOnlyFlees)
{
    game::PeopleController& near = Place(pt::CIVILIAN, far_);
    near.keepDraws = true;
    near.changeRotateTimer = 0.5f;
    near.changeDirNbr = 3;
    // Both are near enough to see the fire and flee, but the limit for catching fire lies between
    // them: 8 units burns, 8.1 does not.
    game::PeopleController& wary = Place(pt::CIVILIAN, far_ + engine::Vec2{16.1f, 0.0f});
    Fire(far_ + engine::Vec2{8.0f, 0.0f}); // 8 from the one, 8.1 from the other
    const engine::Handle<game::PeopleController> burning = &near;
    Step();
    EXPECT_TRUE(near.seeFire && wary.seeFire);
    EXPECT_EQ(wary.NPCState, State::Fleeing);
    // Seeing the fire takes the first step and catching alight shows after the second, so the
    // burning checks have to wait until here.
    Step();
    ASSERT_TRUE(near.burning);
    EXPECT_FALSE(wary.burning);
    StepSeconds(0.9f);
    EXPECT_TRUE(near.burning->GetObject().IsChildOf(near.GetObject()));
    StepSeconds(0.2f); // past 1 s: the flames have left it
    // Stops the test if the person died early, because the next line reads through near. About 1.1
    // s have passed since it caught fire, between the 1 s and 1.5 s marks.
    ASSERT_TRUE(burning);
    EXPECT_FALSE(near.burning->GetObject().IsChildOf(near.GetObject()));
    StepSeconds(0.5f); // past 1.5 s: dead of its burns
    EXPECT_FALSE(burning);
}

TEST_F(PeopleTest, AFrightenedPersonCalmsDownAfterTenSecondsAndLooksForFireAgain)
{
    game::PeopleController& p = Place(pt::CIVILIAN, far_);
    // At 12 units the fire frightens without burning, since burning stops at 8.
    engine::GameObject& fire = Fire(far_ + engine::Vec2{12.0f, 0.0f});
    Step();
    ASSERT_EQ(p.NPCState, State::Fleeing);
    // With the fire gone nothing can frighten the person anew, so the waits to 9.5 s and 10.5 s
    // bracket the 10 s of fleeing.
    GetScene().Destroy(fire);
    StepSeconds(9.5f);
    EXPECT_EQ(p.NPCState, State::Fleeing);
    StepSeconds(1.0f);
    EXPECT_EQ(p.NPCState, State::Walking);
    EXPECT_FALSE(p.seeFire);
}

TEST_F(PeopleTest, ObstaclesTurnWalkersOnceAndOnlyTheWaterEdgeTakesAFleeingPenguin)
{
    game::PeopleController& walker = Place(pt::CIVILIAN, far_);
    const float before = walker.GetTransform().Rotation();
    Touch(walker, game::PeopleController::OBSTACLE_LAYER);
    // Adding 720 keeps the value positive, so fmod gives a turn from 0 up to 360. From 350 to 70
    // the difference is -280, plus 720 is 440, which leaves 80. The accepted turn is 80 to 210
    // degrees, with 0.1 to spare.
    const float turned = std::fmod(walker.GetTransform().Rotation() - before + 720.0f, 360.0f);
    EXPECT_GE(turned, 79.9f);
    EXPECT_LE(turned, 210.1f);
    const float after = walker.GetTransform().Rotation();
    StepSeconds(0.5f); // the contact lasting does not spin it
    EXPECT_NEAR(walker.GetTransform().Rotation(), after, 0.01f);

    game::PeopleController& penguin = Place(pt::PENGUIN, far_ + engine::Vec2{30.0f, 0.0f});
    const engine::Handle<game::PeopleController> gone = &penguin;
    penguin.TriggerRun();
    Touch(penguin, game::PeopleController::OBSTACLE_LAYER);
    // Longer than the 2 s a dive takes, so a penguin still here never began one.
    StepSeconds(2.5f);
    EXPECT_TRUE(gone); // a wall does not make it dive
    Touch(penguin, game::PeopleController::WATER_EDGE_LAYER);
    StepSeconds(2.5f);
    EXPECT_FALSE(gone); // dived and gone after 2 s
}

TEST_F(PeopleTest, GeneratorsFillEveryPointToTheirScaledNumber)
{
    struct Case
    {
        int scale;
        int maxNumber;
        int points;
        std::size_t placed;
    };
    // Each point gets maxNumber times the scale: 4 x 1 over 2 points is 8, and 2 x 2 is 4. Scale 0
    // does not mean nobody: 5 gives 2, which fits half rounded down.
    const Case cases[] = {{1, 4, 2, 8}, {0, 5, 1, 2}, {2, 2, 1, 4}};
    int n = 0;
    for (const Case& c : cases)
    {
        Config().NPCScale = c.scale;
        // The generator gets its fields and points while the batch is open. People are counted
        // right after EndBatch with no step between, so closing the batch must do the filling,
        // once the points are in place.
        GetScene().BeginBatch();
        engine::GameObject& o = GetScene().CreateObject("Generator" + std::to_string(++n));
        auto& g = o.AddComponent<game::PeopleGenerator>();
        g.isNative = true;
        g.indigenePrefabs = {pt::NATIVE};
        g.maxNumber = c.maxNumber;
        g.distance = 1.0f;
        for (int i = 0; i < c.points; ++i)
        {
            engine::GameObject& point = GetScene().CreateObject("Point", &o);
            point.GetTransform().SetPosition(far_ + engine::Vec2{40.0f * n, 10.0f * i});
            g.spawnPoints.emplace_back(&point);
        }
        GetScene().EndBatch();
        EXPECT_EQ(g.allPeople.size(), c.placed) << c.scale << " " << c.maxNumber;
    }
}

TEST_F(PeopleTest, AProjectileKillsAtOnce)
{
    game::PeopleController& p = Place(pt::CIVILIAN, far_);
    const engine::Handle<game::PeopleController> alive = &p;
    p.ReceiveShoreHit(0);
    // The handle is read after a step, which gives the removal time to take effect.
    Step();
    EXPECT_FALSE(alive);
}

} // namespace
} // namespace shore_testing
