/*
 * Checks how a map's parts are hidden and shown by their distance from the ship, and what goes on
 * while they are hidden. A typical test builds a small map, steps a few frames so the first pass
 * has run, then moves the ship or deals damage and waits slightly over four seconds for the next
 * pass. Results are read from the state of renderers, colliders and shadows, and from the buffer's
 * count of passes. Distances are chosen around the 85 and 120 unit radii, so moving an object or
 * the ship can change which side of the limit it is on. The last test uses the real gold run scene
 * to check the pauses caused by the minimap.
 */
#include "world/Buffer.h"

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TargetGroup.h"
#include "solo/CanvasController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/BufferedElements.h"
#include "world/BuildingCollider.h"
#include "world/FortressCollider.h"
#include "world/FortressFire.h"
#include "world/PeopleController.h"
#include "world/PopulationTemplates.h"
#include "world/ShoreTemplates.h"
#include "world/SpriteShadow.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
namespace wt = game::shore_templates;

// A map root with its culling over buildings, a fort, a person and decor, round a ship at the
// origin; the camera group holds as many members as asked.
class BufferTest : public ShoreFixture
{
protected:
    // The mode, the ship and the camera group are in place before a test builds its buffer. The
    // group starts with the ship as its one member, which gives the 85 radius; a second member
    // raises it to 120.
    void SetUp() override
    {
        ShoreFixture::SetUp();
        game::GameSettings::Of(Game()).GameMode = game::GameMode::SoloMode;
        ship_ = &AddListener({0.0f, 0.0f});
        group_ = &GetScene().CreateObject("CameraTargetGroup").AddComponent<engine::TargetGroup>();
        group_->AddMember(*ship_, 1.0f, 10.0f);
    }
    // The buffer is added after fill has put its objects under the root, with the whole
    // construction in one batch. Fill runs before this returns, so tests can capture local
    // pointers by reference and use them afterwards.
    void Build(std::function<void(engine::GameObject& root)> fill)
    {
        GetScene().BeginBatch();
        engine::GameObject& root = GetScene().CreateObject("Test_Map");
        fill(root);
        buffer_ = &root.AddComponent<game::Buffer>();
        GetScene().EndBatch();
    }
    // A house takes 90 points of damage, so a single TreatDamage(90) leaves a ruin while a hit of
    // 40 leaves it standing.
    game::BuildingCollider& House(engine::GameObject& root, const std::string& name, engine::Vec2 at)
    {
        game::BuildingDef def;
        def.name = name;
        def.id = name;
        def.at = at;
        def.maxHits = 90;
        return *game::PlaceBuilding(GetScene(), def, &root)->GetComponent<game::BuildingCollider>();
    }
    // This reads the renderer's own switch, not whether the object is active: a culled building
    // can be hidden while its object stays active.
    bool Shown(const game::BuildingCollider& b) { return b.GetComponent<engine::SpriteRenderer>()->IsEnabled(); }
    bool Solid(const game::BuildingCollider& b) { return b.GetComponent<engine::Collider>()->IsEnabled(); }
    float ShadowAlpha(const game::BuildingCollider& b)
    {
        return b.GetComponent<game::SpriteShadow>()->ShadowRenderer()->color.a;
    }
    game::Buffer& B() { return *buffer_.Get(); }

    engine::GameObject* ship_ = nullptr;
    engine::TargetGroup* group_ = nullptr;
    engine::Handle<game::Buffer> buffer_;
};

TEST_F(BufferTest, APassRunsOnTheFirstFrameThenEveryFourSeconds)
{
    Build([](engine::GameObject&) {});
    Step(2); // asked on the first frame, run on the next
    EXPECT_EQ(B().PassesRun(), 1);
    // The first pass has just run, so 3.8 s falls short of the four-second interval and the
    // further 0.4 s, 4.2 s in total, goes past it.
    StepSeconds(3.8f);
    EXPECT_EQ(B().PassesRun(), 1);
    StepSeconds(0.4f);
    EXPECT_EQ(B().PassesRun(), 2);
}

TEST_F(BufferTest, TheRadiusFollowsHowManyTheCameraFrames)
{
    // At 100 units the house is beyond 85 but inside 120, so it changes from hidden to shown
    // without anything moving; only the camera group grows. The new radius is read at a pass,
    // hence the wait of 4.1 s.
    game::BuildingCollider* b = nullptr;
    Build([&](engine::GameObject& root) { b = &House(root, "Far", {100.0f, 0.0f}); });
    Step(3);
    EXPECT_EQ(B().distance, 85.0f);
    EXPECT_FALSE(Shown(*b));
    group_->AddMember(GetScene().CreateObject("Merchant"), 1.0f, 5.0f);
    StepSeconds(4.1f);
    EXPECT_EQ(B().distance, 120.0f);
    EXPECT_TRUE(Shown(*b) && Solid(*b));
}

TEST_F(BufferTest, QueuedRemoteHitsReachEveryBuildingWithinFourUnits)
{
    game::BuildingCollider *a = nullptr, *c = nullptr, *far = nullptr;
    Build(
        [&](engine::GameObject& root)
        {
            // All three houses are about 200 units from the ship, outside the 85 radius, so the
            // hits are queued. Far lies exactly 4.0 from the point of impact and must stay
            // unharmed, which makes the limit exclusive.
            a = &House(root, "A", {200.0f, 3.9f});
            c = &House(root, "C", {200.0f, -3.9f});
            far = &House(root, "Far", {204.0f, 0.0f});
        });
    Step(3);
    B().HitBuilding(200.0f, 0.0f, 40); // 3.9 from A and C, 4.0 from Far
    B().HitBuilding(200.0f, 0.0f, 0);  // nothing, but taken off the queue all the same
    EXPECT_EQ(B().damagebufferQueueSize, 2);
    StepSeconds(0.5f); // the next pass is brought forward to 0.4 s
    EXPECT_EQ(a->hitNbr, 40);
    EXPECT_EQ(c->hitNbr, 40);
    EXPECT_EQ(far->hitNbr, 0);
    EXPECT_EQ(B().damagebufferQueueSize, 0);
    // The size is a field of its own beside the queue, so both must return to empty together.
    EXPECT_TRUE(B().damagebufferQueue.empty());

    // A hit in range is the building's own business: not queued, no early pass.
    const int passes = B().PassesRun();
    // Ten units from the ship is well inside the radius. The one-second wait is longer than the
    // 0.4 s of an early pass but too short for the regular one, so an unchanged count shows that
    // none was brought forward.
    B().HitBuilding(10.0f, 0.0f, 40);
    EXPECT_EQ(B().damagebufferQueueSize, 0);
    StepSeconds(1.0f);
    EXPECT_EQ(B().PassesRun(), passes);
}

TEST_F(BufferTest, RuinsComeBackIntoViewWithoutColliderOrShadow)
{
    game::BuildingCollider* b = nullptr;
    Build([&](engine::GameObject& root) { b = &House(root, "Ruin", {50.0f, 0.0f}); });
    Step(3);
    // The full 90 points ruin the house while it is in view. Moving the ship to -60 hides it at
    // 110 units, and returning to the origin brings it back at 50, so the last checks cover the
    // restoring of a ruin and not just its destruction.
    b->TreatDamage(90);
    ship_->GetTransform().SetPosition({-60.0f, 0.0f}); // 110 away
    StepSeconds(4.1f);
    EXPECT_FALSE(Shown(*b));
    ship_->GetTransform().SetPosition({0.0f, 0.0f});
    StepSeconds(4.1f);
    EXPECT_TRUE(Shown(*b));
    EXPECT_FALSE(Solid(*b));
    EXPECT_EQ(ShadowAlpha(*b), 0.0f);
}

TEST_F(BufferTest, AHiddenFortStillFallsSilentAndRepairsAndAHiddenPersonStillBurnsToDeath)
{
    engine::GameObject* fort = nullptr;
    game::PeopleController* person = nullptr;
    Build(
        [&](engine::GameObject& root)
        {
            fort = game::PlaceFort(GetScene(), wt::FORT, "FarFort", {300.0f, 0.0f}, 0.0f, &root);
            engine::GameObject* p =
                GetScene().Instantiate(game::population_templates::CIVILIAN, {300.0f, 40.0f}, 0.0f, &root);
            person = p->GetComponent<game::PeopleController>();
            person->keepDraws = true;
            person->changeRotateTimer = 1.0f;
            person->changeDirNbr = 4;
            // With both speeds at zero the person stays at (300, 40), four units from the fire
            // placed later at (300, 44).
            person->walkSpeed = person->runSpeed = 0.0f;
        });
    Step(3);
    std::vector<game::FortressCollider*> segments = fort->GetComponentsInChildren<game::FortressCollider>();
    ASSERT_FALSE(segments.empty());
    for (auto* s : segments)
        EXPECT_TRUE(s->IsCulled());
    game::FortressCollider& wall = *segments[1];
    wall.TreatDamage(wall.maxHits);
    engine::GameObject& fire = GetScene().CreateObject(game::PeopleController::FIRE_OBJECT);
    fire.GetTransform().SetPosition({300.0f, 44.0f});
    // The handle turns false once the person is destroyed, when the raw pointer can no longer be
    // read; that is why it is asserted before person->burning is checked.
    const engine::Handle<game::PeopleController> alive = person;
    StepSeconds(2.0f);
    ASSERT_TRUE(alive);
    EXPECT_TRUE(person->burning);
    EXPECT_TRUE(wall.CannonsSilenced());
    // Two seconds have already passed, so this reaches 5.5 s: enough for the four seconds of
    // burning even if the fire took a moment to catch.
    StepSeconds(3.5f); // 4 s of burning
    EXPECT_FALSE(alive);
    StepSeconds(40.0f); // 30 s to the repair site, then the rebuild
    EXPECT_FALSE(wall.dead);
    EXPECT_EQ(wall.hitNbr, 0);
    EXPECT_FALSE(wall.CannonsSilenced());
    // Still out of sight, its cannons rest until the ship comes near.
    for (auto* gun : wall.GetObject().GetComponentsInChildren<game::FortressFire>(true))
        EXPECT_FALSE(gun->GetObject().ActiveSelf());
    // The ship is now about 14 units from the fort, so the next pass brings it into range. The
    // repaired wall was no longer silenced before this, which shows that silencing and culling are
    // separate conditions on the guns.
    ship_->GetTransform().SetPosition({290.0f, -10.0f});
    StepSeconds(4.1f);
    for (auto* gun : wall.GetObject().GetComponentsInChildren<game::FortressFire>(true))
        EXPECT_TRUE(gun->GetObject().ActiveSelf());
}

TEST_F(BufferTest, DecorSnapsOffOrFadesFirstAndGoesAtTheFollowingPass)
{
    engine::GameObject *snap = nullptr, *fade = nullptr;
    Build(
        [&](engine::GameObject& root)
        {
            // The loop goes over the addresses of the two pointers, so it can fill each one and
            // also tell by address which is being made. They differ only in name and hasAlpha.
            for (auto** o : {&snap, &fade})
            {
                *o = &GetScene().CreateObject(o == &snap ? "Palm" : "Cloud", &root);
                (*o)->GetTransform().SetPosition({20.0f, 0.0f});
                (*o)->AddComponent<engine::ShapeRenderer>();
                auto& e = (*o)->AddComponent<game::BufferedElements>();
                e.Type = game::BufferedElements::SHAPE;
                // Decor is culled by this limit of its own: 20 units is inside it and 40 outside,
                // although both are well within the 85 used for buildings.
                e.distanceMax = 30.0f;
                e.hasAlpha = o == &fade;
            }
        });
    Step(3);
    EXPECT_TRUE(snap->ActiveSelf() && fade->ActiveSelf());
    ship_->GetTransform().SetPosition({-20.0f, 0.0f}); // 40 away
    // One pass switches the plain element off at once but only starts the fade of the other, which
    // is still active here and goes at the second pass. One more pass with the ship back in range
    // restores both.
    StepSeconds(4.1f);
    EXPECT_FALSE(snap->ActiveSelf());
    EXPECT_TRUE(fade->ActiveSelf()); // fading out
    StepSeconds(4.0f);
    EXPECT_FALSE(fade->ActiveSelf());
    ship_->GetTransform().SetPosition({0.0f, 0.0f});
    StepSeconds(4.0f);
    EXPECT_TRUE(snap->ActiveSelf() && fade->ActiveSelf());
}

TEST_F(BufferTest, OnlineAnElementIsSwitchedWithoutBeingDeactivated)
{
    game::BuildingCollider *standing = nullptr, *ruined = nullptr;
    Build(
        [&](engine::GameObject& root)
        {
            standing = &House(root, "Standing", {10.0f, 0.0f});
            ruined = &House(root, "Ruined", {20.0f, 0.0f});
        });
    Step(3);
    ruined->TreatDamage(90);
    // Half a second at 60 steps a second lets the ruin settle, and no regular pass falls due
    // before the direct calls below.
    Step(30);
    // Switching off comes first so that the second round has something to restore. The standing
    // house follows the switch in full, its component included, while its object stays active.
    for (bool enable : {false, true})
    {
        SCOPED_TRACE(enable);
        for (auto* b : {standing, ruined})
            B().SetEnabledBufferElement(b->GetObject(), enable);
        EXPECT_TRUE(standing->GetObject().ActiveSelf());
        EXPECT_EQ(Shown(*standing), enable);
        EXPECT_EQ(Solid(*standing), enable);
        EXPECT_EQ(standing->IsEnabled(), enable);
        EXPECT_EQ(ShadowAlpha(*standing) > 0.0f, enable);
        EXPECT_EQ(Shown(*ruined), enable);
        EXPECT_FALSE(Solid(*ruined) && enable); // ruins get no collider back
        // A ruin's shadow runs opposite to its sprite: the alpha is above zero after switching off
        // and zero after switching on.
        EXPECT_EQ(ShadowAlpha(*ruined) > 0.0f, !enable);
    }
}

} // namespace
} // namespace shore_testing

namespace shore_testing
{
namespace
{

// The gold run's own culling and HUD: while the minimap shows, no pass runs; the pass asked on
// opening gives the decor the map's radius, and the first pass after closing is back to 85 or 120.
class MinimapCulling : public ShoreFixture
{
};

TEST_F(MinimapCulling, TheMinimapStopsThePassesAndClosingItRestoresTheRadius)
{
    Load("GoldenRun");
    auto* buffer = GetScene().Find("GoldenRun_Map")->GetComponent<game::Buffer>();
    ASSERT_NE(buffer, nullptr);
    // These lists must hold something in the real scene, or the passes counted below would have
    // nothing to cull.
    EXPECT_FALSE(buffer->allBuildings.empty());
    EXPECT_FALSE(buffer->allPeople.empty());
    EXPECT_FALSE(buffer->allElements.empty()); // the palms
    EXPECT_FALSE(buffer->cavernColliders.empty());
    auto* hud = GetScene().FindWithTag("Canvas")->GetComponent<game::CanvasController>();
    StepSeconds(1.0f);
    const int before = buffer->PassesRun();
    hud->isMapDislayed = true;
    // The flag is set directly on the HUD and noticed by the buffer within a few frames, so the
    // test steps before reading isMapActive.
    Step(3);
    EXPECT_TRUE(buffer->isMapActive);
    EXPECT_EQ(buffer->PassesRun(), before + 1); // the opening pass
    // Two regular passes would fit into 8.5 s, so an unchanged count shows that the timer is held,
    // not merely between passes.
    StepSeconds(8.5f);
    EXPECT_EQ(buffer->PassesRun(), before + 1); // none while the map shows
    hud->isMapDislayed = false;
    Step(3);
    EXPECT_FALSE(buffer->isMapActive);
    EXPECT_EQ(buffer->PassesRun(), before + 2);
    // Either radius is accepted because it depends on how many members the camera group holds in
    // this scene, which the test does not set.
    EXPECT_TRUE(buffer->distance == 85.0f || buffer->distance == 120.0f);
}

} // namespace
} // namespace shore_testing
