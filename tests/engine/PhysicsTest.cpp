/*
 * Runs small scenes through the physics world and checks queries, contact callbacks, and how
 * bodies, colliders and transforms stay in step. The fixture's helpers create static boxes and
 * moving balls, and a logging component appends each callback it hears to one journal shared by
 * the whole test. A typical test builds its objects, advances the simulation by steps, then
 * compares positions, query results or the number of matching journal entries. Expected positions
 * rest on 60 steps to the second.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/HeadlessFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using engine::BodyType;
using engine::BoxCollider2D;
using engine::CapsuleCollider2D;
using engine::CapsuleDirection;
using engine::CircleCollider2D;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::MaskOf;
using engine::Rigidbody2D;
using engine::Vec2;
namespace layer = engine::layer;

// Writes every contact callback into a shared journal as "<label>:<hook>:<other object>".
class ContactLog : public engine::Component
{
public:
    // The journal is borrowed, not owned, so it must outlive the component, including callbacks
    // sent during shutdown.
    ContactLog(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}

    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other); }
    void OnCollisionEnter(const Collision& c) override
    {
        Note("collision-enter", *c.collider);
        // Copied because the argument is a reference belonging to the caller, and the tests read
        // it after stepping. A later enter overwrites it, and the pointers inside are good only
        // while the objects they name exist.
        lastEnter = c;
    }
    void OnCollisionStay(const Collision& c) override { Note("collision-stay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Note("collision-exit", *c.collider); }

    Collision lastEnter;

private:
    void Note(const char* what, Collider& other)
    {
        // Uses the name of the object holding the collider, not of its body. A hit on the child
        // "bHull" is therefore logged under "bHull" even though the body belongs to "b".
        journal_->push_back(label_ + ":" + what + ":" + other.GetObject().Name());
    }
    std::vector<std::string>* journal_;
    std::string label_;
};

class PhysicsFixture : public testing_support::HeadlessFixture
{
protected:
    engine::PhysicsWorld& World() { return Game().Physics(); }

    // Without a Rigidbody2D the box is static. The size is the full width and height, so a wall at
    // x = 3 with width 1 covers 2.5 to 3.5.
    GameObject& Wall(const char* name, Vec2 at, Vec2 size, int layerIndex = layer::Default)
    {
        GameObject& o = GetScene().CreateObject(name);
        o.SetLayer(layerIndex);
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider2D>(size);
        return o;
    }

    // A dynamic ball on its way, with no gravity and no drag.
    GameObject& Ball(const char* name, Vec2 at, Vec2 velocity, int layerIndex = layer::Default)
    {
        GameObject& o = GetScene().CreateObject(name);
        o.SetLayer(layerIndex);
        o.GetTransform().SetPosition(at);
        o.AddComponent<CircleCollider2D>(0.25f);
        o.AddComponent<Rigidbody2D>().SetVelocity(velocity);
        return o;
    }

    // Counts whole entries that are equal to the given one, so label, hook and other object must
    // all match.
    int Count(const std::string& entry) const
    {
        int n = 0;
        for (const std::string& e : journal)
            n += e == entry ? 1 : 0;
        return n;
    }
    std::vector<std::string> journal; // outlives the instance, whose shutdown still reports
};

// ---- queries ----

TEST_F(PhysicsFixture, RayFromInsideAColliderHitsAtDistanceZero)
{
    GameObject& box = Wall("box", {0, 0}, {2, 2});
    GameObject& circle = GetScene().CreateObject("circle");
    circle.GetTransform().SetPosition({10, 0});
    circle.AddComponent<CircleCollider2D>(1.0f);
    GameObject& capsule = GetScene().CreateObject("capsule");
    capsule.GetTransform().SetPosition({20, 0});
    capsule.AddComponent<CapsuleCollider2D>(Vec2{1, 4}, CapsuleDirection::Vertical);
    GameObject& rock = GetScene().CreateObject("rock");
    rock.GetTransform().SetPosition({30, 0});
    // Concave outline: an L, decomposed into several pieces.
    rock.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});

    struct Case
    {
        const char* name;
        Vec2 origin;
        const GameObject* want;
    };
    // Each origin lies inside its shape. The capsule is 1 wide and 4 high, so its straight part
    // ends at y = 1.5 and 1.7 falls in the round end. The two rock points are (0.5, 2.5) and (2.5,
    // 0.5) in local terms, one in each arm of the L, so both must count as inside although no
    // single convex piece need cover them.
    const Case cases[] = {{"box", {0.5f, 0.5f}, &box},
                          {"circle", {10.3f, -0.3f}, &circle},
                          {"capsule round end", {20.0f, 1.7f}, &capsule},
                          {"rock, far arm", {30.5f, 2.5f}, &rock},
                          {"rock, other arm", {32.5f, 0.5f}, &rock}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto hit = World().Raycast(c.origin, {0, 1}, 5.0f);
        // An assertion, not an expectation, since the lines below dereference the optional.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(&hit->collider->GetObject(), c.want);
        EXPECT_FLOAT_EQ(hit->distance, 0.0f);
        EXPECT_FLOAT_EQ(hit->point.x, c.origin.x);
        EXPECT_FLOAT_EQ(hit->point.y, c.origin.y);
    }
    // The notch of the L is outside: a ray from there runs on and misses everything above.
    EXPECT_FALSE(World().Raycast({32.0f, 2.0f}, {0, 1}, 5.0f).has_value());
    // From outside, the distance is to the surface.
    auto outside = World().Raycast({-5, 0}, {1, 0}, 10.0f);
    ASSERT_TRUE(outside.has_value());
    // The box is 2 wide around x = 0, so its left face is at -1, which is 4 from the origin at -5.
    // The normal faces back along the ray.
    EXPECT_NEAR(outside->distance, 4.0f, 1e-3f);
    EXPECT_NEAR(outside->normal.x, -1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, RaycastLayerMaskTriggersAndLength)
{
    Wall("land", {3, 0}, {1, 4}, layer::Land);
    Wall("ship", {6, 0}, {1, 4}, layer::Player);
    GameObject& zone = Wall("zone", {1.5f, 0}, {1, 4}, layer::Player);
    // Along the ray the zone covers 1 to 2, the land 2.5 to 3.5 and the ship 5.5 to 6.5. The zone
    // shares the ship's layer, so a mask alone can't tell them apart and the trigger setting
    // decides.
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);

    auto first = World().Raycast({0, 0}, {1, 0});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->collider->GetObject().Name(), "land") << "triggers are skipped unless asked";

    auto masked = World().Raycast({0, 0}, {1, 0}, 100.0f, MaskOf(layer::Player));
    ASSERT_TRUE(masked.has_value());
    EXPECT_EQ(masked->collider->GetObject().Name(), "ship");
    // The mask drops the land and the default setting drops the zone, which leaves the ship's near
    // face at 6 - 0.5 = 5.5.
    EXPECT_NEAR(masked->distance, 5.5f, 1e-3f);

    auto withTriggers = World().Raycast({0, 0}, {1, 0}, 100.0f, MaskOf(layer::Player), engine::QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers.has_value());
    EXPECT_EQ(withTriggers->collider->GetObject().Name(), "zone");

    // A masked layer is ignored even when the ray starts inside it.
    auto fromInsideLand = World().Raycast({3, 0}, {1, 0}, 100.0f, MaskOf(layer::Player));
    ASSERT_TRUE(fromInsideLand.has_value());
    EXPECT_EQ(fromInsideLand->collider->GetObject().Name(), "ship");
    // A hit on the land would have distance 0, since the ray starts at its centre.
    EXPECT_GT(fromInsideLand->distance, 0.0f);

    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 2.0f).has_value()) << "land starts at 2.5";
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, 100.0f, MaskOf(layer::Clouds)).has_value());
    EXPECT_FALSE(World().Raycast({0, 0}, {0, 0}).has_value()) << "no direction";
    EXPECT_FALSE(World().Raycast({0, 0}, {1, 0}, -1.0f).has_value());

    // Results come nearest first, whatever the order of creation: the zone was made last but is
    // met first, at 1, before 2.5 and 5.5.
    auto all = World().RaycastAll({0, 0}, {1, 0}, 100.0f, engine::ALL_LAYERS, engine::QueryTriggers::Collide);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetObject().Name(), "zone");
    EXPECT_EQ(all[1].collider->GetObject().Name(), "land");
    EXPECT_EQ(all[2].collider->GetObject().Name(), "ship");
}

TEST_F(PhysicsFixture, RaycastAllReportsAComposedColliderOnce)
{
    GameObject& hull = GetScene().CreateObject("hull");
    // Lying on its side, the capsule reaches from x = -3 to 3, and the ray runs through its whole
    // length, both round ends included.
    hull.AddComponent<CapsuleCollider2D>(Vec2{6, 1}, CapsuleDirection::Horizontal);
    auto all = World().RaycastAll({-10, 0}, {1, 0}, 20.0f);
    ASSERT_EQ(all.size(), 1u);
    // From -10 to the left tip at -3.
    EXPECT_NEAR(all[0].distance, 7.0f, 1e-3f);
}

TEST_F(PhysicsFixture, OverlapQueriesByMask)
{
    Wall("land", {0, 0}, {2, 2}, layer::Land);
    Wall("ship", {5, 0}, {2, 2}, layer::Player);
    GameObject& coast = GetScene().CreateObject("coast");
    coast.SetLayer(layer::Land);
    // An open line with no inside, so it can be found only by a query shape that crosses it.
    coast.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{-10, 10}, {10, 10}});

    EXPECT_EQ(World().OverlapPointAll({0.5f, 0.5f}).size(), 1u);
    EXPECT_TRUE(World().OverlapPointAll({0.5f, 0.5f}, MaskOf(layer::Player)).empty());
    // The land ends at x = 1 and the ship starts at 4, so a centre of 2.5 is 1.5 from both. A
    // radius of 1.6 reaches the two, while 1.4 below reaches neither.
    EXPECT_EQ(World().OverlapCircleAll({2.5f, 0}, 1.6f).size(), 2u);
    EXPECT_EQ(World().OverlapCircleAll({2.5f, 0}, 1.6f, MaskOf(layer::Player)).size(), 1u);
    EXPECT_TRUE(World().OverlapCircleAll({2.5f, 0}, 1.4f).empty());
    EXPECT_EQ(World().OverlapBoxAll({0, 10}, {1, 1}, 45.0f).size(), 1u) << "the coast line";
    EXPECT_TRUE(World().OverlapBoxAll({0, 10}, {0, 0}, 0.0f).empty()) << "an empty box finds nothing";

    // The static Physics functions take no world argument and work on the current instance, which
    // this scope sets until the end of the test.
    engine::GameInstance::Scope scope(Game());
    Collider* found = engine::Physics::OverlapCircle({5, 0}, 0.5f, engine::ALL_LAYERS);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObject().Name(), "ship");
}

TEST_F(PhysicsFixture, QueriesWithNoRunningInstanceFindNothing)
{
    ExpectErrors("physics");
    EXPECT_FALSE(engine::Physics::Raycast({0, 0}, {1, 0}).has_value());
    EXPECT_EQ(engine::Physics::OverlapPoint({0, 0}), nullptr);
    // No scope is open here, so each of the two queries must log at least one error as well as
    // return an empty result.
    EXPECT_GE(Logs().Count(engine::LogLevel::Error, "physics"), 2u);
}

// ---- triggers and collisions ----

TEST_F(PhysicsFixture, TriggerEnterStayExitInOrderOverFrames)
{
    GameObject& zone = Wall("zone", {0, 0}, {1, 4});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    zone.AddComponent<ContactLog>(&journal, "zone");
    GameObject& ball = Ball("ball", {-3, 0}, {6, 0}); // crosses the zone in well under a second
    ball.AddComponent<ContactLog>(&journal, "ball");

    // The ball touches the zone when its centre reaches -0.75, after 0.375 s, and leaves at 0.75,
    // after 0.625 s. The remaining time carries it to about x = 6.
    StepSeconds(1.5f);

    for (const char* side : {"zone", "ball"})
    {
        SCOPED_TRACE(side);
        const std::string other = std::string(side) == "zone" ? "ball" : "zone";
        const std::string prefix = std::string(side) + ":trigger-";
        std::vector<std::string> mine;
        // rfind with position 0 tests only the start of the entry, so "zone:trigger-enter:ball" is
        // not taken for one of the ball's own.
        for (const std::string& e : journal)
            if (e.rfind(side, 0) == 0)
                mine.push_back(e);
        ASSERT_GE(mine.size(), 3u);
        EXPECT_EQ(mine.front(), prefix + "enter:" + other);
        EXPECT_EQ(mine.back(), prefix + "exit:" + other);
        // Skips the first and last entries, checked above as enter and exit, so everything between
        // them must be a stay.
        for (std::size_t i = 1; i + 1 < mine.size(); ++i)
            EXPECT_EQ(mine[i], prefix + "stay:" + other);
    }
    // The ball flies on: the trigger did not stop it.
    EXPECT_GT(ball.GetTransform().Position().x, 3.0f);
    EXPECT_EQ(Count("zone:collision-enter:ball"), 0);
}

TEST_F(PhysicsFixture, CollisionCallbacksReachBothObjectsAndTheBodyOfAChildCollider)
{
    GameObject& a = Ball("a", {-2, 0}, {4, 0});
    a.GetComponent<CircleCollider2D>()->SetBounciness(1.0f); // so they part again
    a.AddComponent<ContactLog>(&journal, "a");
    // b's collider sits on a child: b's own components hear it too, as the body is b's.
    GameObject& b = GetScene().CreateObject("b");
    b.GetTransform().SetPosition({2, 0});
    b.AddComponent<Rigidbody2D>().SetVelocity({-4, 0});
    b.AddComponent<ContactLog>(&journal, "b");
    GameObject& bHull = GetScene().CreateObject("bHull", &b);
    bHull.AddComponent<CircleCollider2D>(0.25f);
    bHull.AddComponent<ContactLog>(&journal, "bHull");

    // The centres start 4 apart and touch at 0.5, so the gap of 3.5 closes at 8 units per second
    // in about 0.44 s. That leaves time for the bounce and the exit.
    StepSeconds(1.0f);

    // One collision gives three entries: a hears it, the child that holds the collider hears it,
    // and so does the parent that holds the body. Each must hear it once.
    EXPECT_EQ(Count("a:collision-enter:bHull"), 1);
    EXPECT_EQ(Count("b:collision-enter:a"), 1);
    EXPECT_EQ(Count("bHull:collision-enter:a"), 1);

    const Collision& seenByA = a.GetComponent<ContactLog>()->lastEnter;
    const Collision& seenByB = b.GetComponent<ContactLog>()->lastEnter;
    ASSERT_FALSE(seenByA.contacts.empty());
    // The collider found is on bHull, but the rigidbody reported is the one on its parent b.
    EXPECT_EQ(seenByA.rigidbody, b.GetComponent<Rigidbody2D>());
    EXPECT_EQ(seenByB.gameObject, &a);
    // Normals point from the other towards the receiver; they met at 8 units per second.
    EXPECT_LT(seenByA.normal.x, -0.9f);
    EXPECT_GT(seenByB.normal.x, 0.9f);
    // The receiver's velocity minus the other's: for a it is 4 - (-4) = 8, for b it is -4 - 4 =
    // -8.
    EXPECT_NEAR(seenByA.relativeVelocity.x, 8.0f, 0.5f);
    EXPECT_NEAR(seenByB.relativeVelocity.x, -8.0f, 0.5f);
    // They bounced apart, so the contact ended on both sides.
    EXPECT_EQ(Count("a:collision-exit:bHull"), 1);
    EXPECT_EQ(Count("b:collision-exit:a"), 1);
}

TEST_F(PhysicsFixture, LayerMatrixStopsAContact)
{
    Wall("land", {0, 0}, {1, 4}, layer::Land).AddComponent<ContactLog>(&journal, "land");
    GameObject& bullet = Ball("bullet", {-3, 0}, {6, 0}, layer::PlayerBullet);
    GameObject& ship = Ball("ship", {-3, 3}, {6, 0}, layer::Player);
    // This box covers y from 2.5 to 3.5 and the first one -2 to 2, so the ship at y = 3 meets only
    // this one and the bullet at y = 0 only the first.
    Wall("land2", {0, 3}, {1, 1}, layer::Land).AddComponent<ContactLog>(&journal, "land2");

    // Set before any step, so bullet and land never begin a contact. The query below passes the
    // layers the other way round, as the rule holds for the pair in either order.
    World().IgnoreLayerCollision(layer::Land, layer::PlayerBullet);
    EXPECT_TRUE(World().GetIgnoreLayerCollision(layer::PlayerBullet, layer::Land));
    EXPECT_FALSE(World().GetIgnoreLayerCollision(layer::Player, layer::Land));
    StepSeconds(1.5f);

    EXPECT_GT(bullet.GetTransform().Position().x, 3.0f) << "passed through the land";
    EXPECT_EQ(Count("land:collision-enter:bullet"), 0);
    EXPECT_LT(ship.GetTransform().Position().x, 0.0f) << "stopped by the land";
    EXPECT_EQ(Count("land2:collision-enter:ship"), 1);

    ExpectErrors("physics");
    // An index past the last layer must be refused with a logged error.
    World().IgnoreLayerCollision(32, 0);
    EXPECT_EQ(Logs().Count(engine::LogLevel::Error, "physics", "out of range"), 1u);
}

TEST_F(PhysicsFixture, RunTimeTriggerSwitchLetsABallThrough)
{
    GameObject& wall = Wall("wall", {0, 0}, {1, 4});
    wall.AddComponent<ContactLog>(&journal, "wall");
    Ball("ball", {-3, 0}, {6, 0}).AddComponent<ContactLog>(&journal, "ball");
    // The chained call above returns the log component, not the ball, so the body is looked up by
    // name.
    Rigidbody2D& body = *GetScene().Find("ball")->GetComponent<Rigidbody2D>();

    StepSeconds(1.0f);
    EXPECT_EQ(Count("wall:collision-enter:ball"), 1);
    EXPECT_LT(body.Position().x, 0.0f);

    // Touching again, then the wall becomes a trigger: the solid contact ends, the trigger begins.
    body.SetVelocity({2, 0});
    // Pushes the ball up against the wall again, so there is a live solid contact for the switch
    // to end.
    StepSeconds(0.5f);
    // Cleared after contact is made, so the counts below cover only what the switch causes.
    journal.clear();
    wall.GetComponent<BoxCollider2D>()->SetTrigger(true);
    body.SetVelocity({2, 0}); // the wall had stopped it
    // At 2 units per second the ball goes from about -0.75 to beyond 0.75 in 0.75 s, which leaves
    // ample time for the trigger exit.
    StepSeconds(2.0f);
    EXPECT_EQ(Count("wall:collision-exit:ball"), 1);
    EXPECT_EQ(Count("wall:trigger-enter:ball"), 1);
    EXPECT_EQ(Count("ball:trigger-exit:wall"), 1);
    EXPECT_GT(body.Position().x, 1.0f);
}

TEST_F(PhysicsFixture, DisabledOrDestroyedColliderGetsItsExit)
{
    GameObject& zone = Wall("zone", {0, 0}, {4, 4});
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    zone.AddComponent<ContactLog>(&journal, "zone");
    GameObject& buoy = Ball("buoy", {0, 0}, {0, 0});
    GameObject& mine = Ball("mine", {1, 1}, {0, 0});
    // Buoy and mine both rest inside the zone, about 1.4 apart, so they don't touch each other and
    // the enters come from overlap alone.
    Step(3);
    ASSERT_EQ(Count("zone:trigger-enter:buoy"), 1);
    ASSERT_EQ(Count("zone:trigger-enter:mine"), 1);

    buoy.GetComponent<CircleCollider2D>()->SetEnabled(false);
    // There is no step between the switch and this check, so the exit has to be sent from within
    // SetEnabled.
    EXPECT_EQ(Count("zone:trigger-exit:buoy"), 1) << "at once, while both sides exist";
    // The reference must not be used after the next step. The exit entry still carries the name
    // "mine", so the object has to be readable when the callback runs.
    GetScene().Destroy(mine);
    Step(3);
    EXPECT_EQ(Count("zone:trigger-exit:mine"), 1);
    // Still one: the steps after disabling must not report the same exit again.
    EXPECT_EQ(Count("zone:trigger-exit:buoy"), 1);

    // Enabled again inside the zone: a new enter.
    journal.clear();
    buoy.GetComponent<CircleCollider2D>()->SetEnabled(true);
    // Two steps give one enter and then one stay. The destroyed mine must add nothing.
    Step(2);
    EXPECT_EQ(Count("zone:trigger-enter:buoy"), 1);
    EXPECT_EQ(Count("zone:trigger-stay:buoy"), 1);
    EXPECT_EQ(Count("zone:trigger-stay:mine"), 0);
}

// ---- bodies ----

TEST_F(PhysicsFixture, TeleportedBodyFollowsItsTransform)
{
    GameObject& ship = Ball("ship", {0, 0}, {1, 0});
    Step(60);
    EXPECT_NEAR(ship.GetTransform().Position().x, 1.0f, 0.02f) << "written back after each step";

    ship.GetTransform().SetPosition({50, 50});
    ship.GetTransform().SetRotation(90.0f);
    // The step takes over the new transform first and then simulates, so the body ends 1/60 past x
    // = 50, still moving at its old velocity.
    Step(1);
    Rigidbody2D& body = *ship.GetComponent<Rigidbody2D>();
    EXPECT_NEAR(body.Position().x, 50.0f + 1.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(body.Position().y, 50.0f, 1e-3f);
    EXPECT_NEAR(body.Rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 1.0f, 1e-4f) << "a teleport keeps the velocity";
    auto hit = World().Raycast({50, 45}, {0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetObject(), &ship);

    // Through the body's own setter, queries see the new place at once.
    body.SetPosition({-20, 0});
    // No step lies between the setter and this ray, in contrast to the move through the transform
    // above.
    EXPECT_TRUE(World().Raycast({-20, -5}, {0, 1}, 10.0f).has_value());
}

TEST_F(PhysicsFixture, BodySettingsTakeEffect)
{
    GameObject& o = GetScene().CreateObject("hull");
    o.AddComponent<BoxCollider2D>(Vec2{1, 1});
    Rigidbody2D& rb = o.AddComponent<Rigidbody2D>();
    rb.SetMass(4.0f);
    rb.AddForce({8, 0}, engine::ForceMode::Impulse);
    // 8 / 4 = 2, readable at once without a step. SetMass gives the mass of the body as a whole,
    // whatever the area of its collider.
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-4f) << "impulse over the whole-body mass";

    rb.SetVelocity({0, 0});
    // Any angular drag would slow the spin during the 60 steps, and the turn would fall short of
    // 90 degrees.
    rb.SetAngularDrag(0.0f);
    rb.SetAngularVelocity(90.0f);
    Step(60);
    EXPECT_NEAR(rb.AngularVelocity(), 90.0f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Rotation(), 90.0f, 0.1f) << "degrees counter-clockwise";

    rb.SetAngularVelocity(0.0f);
    rb.SetLinearDrag(1.0f);
    rb.SetVelocity({1, 0});
    Step(60);
    // Each step divides the velocity by 1 + drag / 60. After 60 steps that is (60/61) to the power
    // 60, about 0.371, and not the 0.368 of continuous decay.
    EXPECT_NEAR(rb.Velocity().x, std::pow(1.0f / (1.0f + 1.0f / 60.0f), 60.0f), 1e-3f) << "drag slows it";

    rb.SetLinearDrag(0.0f);
    rb.SetConstraints(engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezeRotation);
    rb.SetVelocity({5, 5});
    // Read just before stepping, because the drag test has already moved the hull along x. Its y
    // is still 0, so 30 steps at 5 units per second give 2.5.
    const float x = o.GetTransform().Position().x;
    const float rotation = o.GetTransform().Rotation();
    Step(30);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, x);
    EXPECT_NEAR(o.GetTransform().Position().y, 2.5f, 0.05f);
    EXPECT_NEAR(o.GetTransform().Rotation(), rotation, 1e-3f);

    GameObject& k = GetScene().CreateObject("remote copy");
    Rigidbody2D& kin = k.AddComponent<Rigidbody2D>(BodyType::Kinematic);
    kin.MovePosition({1, 0});
    kin.MoveRotation(45.0f);
    Step(1);
    EXPECT_NEAR(k.GetTransform().Position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(k.GetTransform().Rotation(), 45.0f, 1e-2f);
    // A leftover velocity would carry the body past its target on later steps.
    EXPECT_NEAR(kin.Velocity().x, 0.0f, 1e-5f) << "the move is over after its step";
    // Farther than a body may travel in one step: it jumps there.
    kin.MovePosition({40, 0});
    Step(1);
    EXPECT_NEAR(k.GetTransform().Position().x, 40.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ColliderSwitchesBetweenStaticAndTheRigidBody)
{
    GameObject& ship = GetScene().CreateObject("ship");
    Collider& hull = ship.AddComponent<BoxCollider2D>(Vec2{1, 1});
    // With no rigidbody on the object the collider is static. Adding one afterwards must take over
    // the existing collider, so the order of the two components doesn't matter here.
    EXPECT_EQ(hull.AttachedRigidbody(), nullptr);
    Rigidbody2D& rb = ship.AddComponent<Rigidbody2D>();
    EXPECT_EQ(hull.AttachedRigidbody(), &rb);
    rb.SetVelocity({1, 0});
    Step(30);
    EXPECT_NEAR(ship.GetTransform().Position().x, 0.5f, 0.02f);
    // Disabling the body hands the collider back to the static world where it stands. It stops
    // moving but must still be found by queries, now with no rigidbody in the hit.
    rb.SetEnabled(false);
    EXPECT_EQ(hull.AttachedRigidbody(), nullptr);
    Step(30);
    EXPECT_NEAR(ship.GetTransform().Position().x, 0.5f, 0.02f) << "static now";
    auto hit = World().Raycast({0.5f, -5}, {0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, nullptr);
}

TEST_F(PhysicsFixture, CapsuleHasRoundEndsAndFollowsItsSizeAndOffset)
{
    GameObject& hull = GetScene().CreateObject("hull");
    CapsuleCollider2D& capsule = hull.AddComponent<CapsuleCollider2D>(Vec2{2, 6}, CapsuleDirection::Vertical);
    // Width 2, length 6: round ends of radius 1 centred 2 from the middle.
    EXPECT_TRUE(capsule.OverlapPoint({0, 2.9f}));
    EXPECT_FALSE(capsule.OverlapPoint({0.9f, 2.9f})) << "inside the bounding box, outside the round end";
    // At y = 1.9 the point is still in the straight part, which has the full half-width of 1. At
    // 2.9 it would be about 1.27 from the centre of the round end.
    EXPECT_TRUE(capsule.OverlapPoint({0.9f, 1.9f}));
    auto top = World().Raycast({0, 10}, {0, -1}, 20.0f);
    ASSERT_TRUE(top.has_value());
    // The top is at y = 3, so 10 - 3 = 7.
    EXPECT_NEAR(top->distance, 7.0f, 1e-3f);

    capsule.SetDirection(CapsuleDirection::Horizontal);
    capsule.SetSize({6, 2});
    // The three setters take effect without a step. The capsule now covers x from 1 - 3 = -2 to 1
    // + 3 = 4.
    capsule.SetOffset({1, 0});
    auto side = World().Raycast({10, 0}, {-1, 0}, 20.0f);
    ASSERT_TRUE(side.has_value());
    EXPECT_NEAR(side->distance, 6.0f, 1e-3f) << "reaches x = 4 after the offset";
    // The top is now at y = 1, 9 below the origin, so a ray of 8.5 stops short.
    EXPECT_FALSE(World().Raycast({0, 10}, {0, -1}, 8.5f).has_value()) << "only 1 high now";

    // Scale reaches the shape; zero scale hides it.
    hull.GetTransform().SetLocalScale({2, 2});
    // A scale change reaches the shape through a step. Doubling applies to the offset as well:
    // centre 2 and half-length 6 give -4 to 8.
    Step(1);
    EXPECT_TRUE(capsule.OverlapPoint({7.5f, 0})) << "from -4 to 8 now";
    EXPECT_FALSE(capsule.OverlapPoint({8.5f, 0}));
    hull.GetTransform().SetLocalScale({0, 0});
    Step(1);
    EXPECT_FALSE(World().Raycast({10, 0}, {-1, 0}, 20.0f).has_value());
}

TEST_F(PhysicsFixture, BadShapesWarnAndNeverCrash)
{
    GameObject& o = GetScene().CreateObject("junk");
    o.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {1, 0}});
    o.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{0, 0}, {0, 0.001f}});
    o.AddComponent<BoxCollider2D>(Vec2{0, 0});
    // Self-crossing bow tie.
    o.AddComponent<engine::PolygonCollider2D>(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    // Flies along y = 1 towards the point (1, 1) where the bow tie's edges cross, so the steps
    // also run contacts against whatever was built from the bad shapes.
    Ball("ball", {-2, 1}, {4, 0});
    Step(60);
    // A lower bound, since one bad shape may warn more than once.
    EXPECT_GE(Logs().Count(engine::LogLevel::Warning, "physics"), 3u);
}

TEST_F(PhysicsFixture, NothingMovesAtTimeScaleZero)
{
    GameObject& ball = Ball("ball", {0, 0}, {3, 0});
    Game().GetTime().SetTimeScale(0.0f);
    // Steps still run at scale zero but must not advance the body. Its velocity survives, so 30
    // steps at normal scale then cover 3 * 0.5 = 1.5 without setting it again.
    Step(30);
    EXPECT_FLOAT_EQ(ball.GetTransform().Position().x, 0.0f);
    Game().GetTime().SetTimeScale(1.0f);
    Step(30);
    EXPECT_NEAR(ball.GetTransform().Position().x, 1.5f, 0.02f);
}

TEST_F(PhysicsFixture, ARayStartingInsideSeveralShapesHitsTheFirstMadeWhateverLiesAhead)
{
    // Made before the two boxes that hold the origin, so creation order alone would put it first.
    // Holding the origin has to count for more.
    Wall("ahead", {0, 3}, {4, 1});
    GameObject& first = Wall("first", {0, 0}, {2, 2});
    Wall("second", {0.5f, 0}, {2, 2});
    auto hit = World().Raycast({0.2f, 0.2f}, {0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetObject(), &first);
    EXPECT_FLOAT_EQ(hit->distance, 0.0f);
    // All of them: the two holding the origin at 0 by creation order, then the one ahead.
    const auto all = World().RaycastAll({0.2f, 0.2f}, {0, 1}, 10.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->GetObject().Name(), "first");
    EXPECT_EQ(all[1].collider->GetObject().Name(), "second");
    EXPECT_EQ(all[2].collider->GetObject().Name(), "ahead");
    // The lower face is at y = 2.5, so 2.5 - 0.2 = 2.3.
    EXPECT_NEAR(all[2].distance, 2.3f, 1e-3f);
    // From outside, the nearest crossing.
    auto outside = World().Raycast({-5, 0.2f}, {1, 0}, 20.0f);
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(&outside->collider->GetObject(), &first);
    // The first box starts at x = -1 and the second at -0.5, so the first is nearer, at -1 - (-5)
    // = 4.
    EXPECT_NEAR(outside->distance, 4.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ASleepingBodyOrItsShapeMovedByCodeIsWhereTheCodePutIt)
{
    GameObject& crate = Ball("crate", {0, 0}, {0, 0});
    GameObject& flag = GetScene().CreateObject("flag", &crate);
    flag.GetTransform().SetLocalPosition({0, 2});
    // The child has no rigidbody of its own, so its collider belongs to the crate's body and
    // sleeps with it.
    flag.AddComponent<CircleCollider2D>(0.25f);
    Step(120);
    Rigidbody2D& body = *crate.GetComponent<Rigidbody2D>();
    // A precondition of the test: with the body still awake, the moves below would prove nothing
    // about sleeping ones.
    ASSERT_FALSE(body.IsAwake()) << "at rest long enough to sleep";

    crate.GetTransform().SetPosition({10, 0});
    Step(1);
    EXPECT_NEAR(body.Position().x, 10.0f, 1e-4f);
    // Moves the shape within its body. With the crate at x = 10 the flag must now be at 13, clear
    // of the crate's own circle, so the ray can hit only the flag.
    flag.GetTransform().SetLocalPosition({3, 0});
    Step(1);
    auto hit = World().Raycast({13, -5}, {0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->GetObject(), &flag);
    // Left alone, it stays put and asleep.
    Step(30);
    EXPECT_NEAR(crate.GetTransform().Position().x, 10.0f, 1e-4f);
}

TEST_F(PhysicsFixture, ASolidBulletStillStopsAtAThinWall)
{
    Wall("wall", {5, 0}, {0.1f, 4});
    GameObject& slug = Ball("slug", {0, 0}, {600, 0});
    // At 600 units per second the ball covers 10 units in a step, from x = 0 to 10, right across a
    // wall only 0.1 thick. No step would end in contact, so the path between steps has to be
    // checked.
    slug.GetComponent<Rigidbody2D>()->SetBullet(true);
    Step(10);
    EXPECT_LT(slug.GetTransform().Position().x, 5.0f) << "swept, not stepped through";
}

} // namespace
