// Ambushes: the cap, level and chance tables, zones springing in the 120-140 band and going
// beyond 140, the gold and cap conditions, and the trigger zones' single ambush.
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TargetGroup.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/AmbushCount.h"
#include "world/AmbushSpawning.h"
#include "world/EnemyController.h"
#include "world/TopAmbushSpawn.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
using game::AmbushCount;
using game::AmbushSpawning;
namespace names = game::world_names;

TEST(AmbushTables, CapLevelAndChanceFollowTheMultiplier)
{
    struct Case
    {
        int m;
        int cap;
        int level;
        int luckCeiling; // springs when Random(1, ceiling) gives 1: ceiling 1 or 2 is always
    };
    const Case cases[] = {{1, 0, 1, 4},  {2, 1, 1, 4},  {3, 1, 1, 3}, {4, 1, 2, 3}, {5, 1, 2, 2},
                          {6, 2, 3, 2},  {7, 2, 3, 1},  {8, 2, 4, 1}, {9, 3, 4, 0}, {10, 3, 5, 0},
                          {11, 3, 4, 1}, {12, 4, 4, 1}, {20, 4, 4, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(AmbushCount::MaxAmbushFor(c.m), c.cap);
        EXPECT_EQ(AmbushSpawning::LevelFor(c.m), c.level);
        EXPECT_EQ(AmbushSpawning::LuckCeilingFor(c.m), c.luckCeiling);
    }
}

class AmbushTest : public WorldRunFixture
{
protected:
    // A zone of our own, far from the scene's, and the ship well beyond its reach.
    AmbushSpawning& Zone(engine::Vec2 at)
    {
        engine::GameObject* zone = GetScene().Instantiate(names::AMBUSH_ZONE_TEMPLATE, at);
        return *zone->GetComponent<AmbushSpawning>();
    }
    AmbushCount& Count() { return *GetScene().Find(names::AMBUSH_HANDLER)->GetComponent<AmbushCount>(); }
    int Standing()
    {
        int n = 0;
        for (engine::GameObject* root : GetScene().Roots())
            if (!root->IsDestroyed() && root->Name().rfind("Ambush_", 0) == 0)
                ++n;
        return n;
    }
    void Prepare(int m, int gold)
    {
        Load("GoldenRun");
        HoldShip(far_, 1.1f); // away from the scene's gold pick-ups first
        Ship().goldMultiplier = m;
        Tracker().gold = gold;
        // Patrols stay away: this is about the zones.
        GetScene().Find(names::SPAWNER_HANDLER)->SetActive(false);
    }
    static constexpr engine::Vec2 far_{400.0f, -400.0f};
};

TEST_F(AmbushTest, AZoneSpringsInTheBandAndGoesBeyondIt)
{
    Prepare(6, 100); // always springs, level 3
    AmbushSpawning& zone = Zone({400.0f, -600.0f});
    HoldShip(far_, 4.1f); // beyond 140: armed
    EXPECT_TRUE(zone.ambushAvailableForPop);
    HoldShip({400.0f, -470.0f}, 4.1f); // 130 off
    ASSERT_EQ(Standing(), 3);
    EXPECT_TRUE(zone.ambushPop);
    EXPECT_EQ(Count().nbrAmbuses, 1);
    for (engine::GameObject* root : GetScene().Roots())
        if (root->Name().rfind("Ambush_", 0) == 0)
        {
            const auto* body = root->GetComponent<engine::Rigidbody2D>();
            EXPECT_TRUE(engine::HasConstraint(body->Constraints(), engine::RigidbodyConstraints::FreezePosition));
            EXPECT_FALSE(engine::HasConstraint(body->Constraints(), engine::RigidbodyConstraints::FreezeRotation));
            EXPECT_FLOAT_EQ(body->Mass(), 20000.0f);
            EXPECT_EQ(root->FindChild(names::WAVE_TRAIL), nullptr);
            const auto* bot = root->GetComponent<game::EnemyController>();
            EXPECT_EQ(bot->EnemyType, game::EnemyController::BotType::Ambush);
            EXPECT_EQ(bot->shipLevel, 3);
            EXPECT_EQ(root->GetComponent<game::HealthController>()->ShipID, 100100404);
        }
    HoldShip({400.0f, -459.0f}, 4.1f); // 141 off
    EXPECT_EQ(Standing(), 0);
    EXPECT_EQ(Count().nbrAmbuses, 0);
    EXPECT_TRUE(zone.ambushAvailableForPop) << "armed again at once";
}

TEST_F(AmbushTest, WithoutGoldTheZoneWaitsUntilThePlayerHasBeenBeyondAgain)
{
    Prepare(6, 0);
    AmbushSpawning& zone = Zone({400.0f, -600.0f});
    HoldShip(far_, 4.1f);
    HoldShip({400.0f, -470.0f}, 4.1f);
    EXPECT_EQ(Standing(), 0);
    EXPECT_FALSE(zone.ambushAvailableForPop);
    Tracker().gold = 100; // gold aboard now, but the zone has had its chance
    HoldShip({400.0f, -470.0f}, 8.2f);
    EXPECT_EQ(Standing(), 0);
    HoldShip(far_, 4.1f);
    HoldShip({400.0f, -470.0f}, 4.1f);
    EXPECT_EQ(Standing(), 3);
}

TEST_F(AmbushTest, AtMultiplierFourASecondZoneWaitsForTheFirst)
{
    Prepare(4, 100); // one ambush at a time, one approach in two springs
    AmbushSpawning& a = Zone({400.0f, -600.0f});
    AmbushSpawning& b = Zone({400.0f, -340.0f});
    const engine::Vec2 beyondBoth{100.0f, -470.0f};
    const engine::Vec2 inBothBands{400.0f, -470.0f}; // 130 from each
    for (int tries = 0; Standing() == 0 && tries < 12; ++tries)
    {
        HoldShip(beyondBoth, 4.1f);
        HoldShip(inBothBands, 4.1f);
    }
    ASSERT_EQ(Standing(), 3);
    EXPECT_NE(a.ambushPop, b.ambushPop);
    // The other zone keeps trying every 4 s while the first stands, and waits.
    HoldShip(inBothBands, 12.3f);
    EXPECT_EQ(Standing(), 3);
    EXPECT_NE(a.ambushPop, b.ambushPop);
    EXPECT_EQ(Count().nbrAmbuses, 1);
}

TEST_F(AmbushTest, ATriggerZoneRaisesOneAmbushAndTakesItAway)
{
    Prepare(5, 100);
    engine::GameObject* zoneObject = GetScene().Instantiate(names::TOP_AMBUSH_ZONE_TEMPLATE, {400.0f, -300.0f});
    auto& zone = *zoneObject->GetComponent<game::TopAmbushSpawn>();
    auto* group = GetScene().Find(names::CAMERA_TARGET_GROUP)->GetComponent<engine::TargetGroup>();
    auto tops = [&]
    {
        int n = 0;
        for (engine::GameObject* root : GetScene().Roots())
            if (!root->IsDestroyed() && root->Name().find("AmbushTop") != std::string::npos)
                ++n;
        return n;
    };
    HoldShip(far_, 0.2f);
    for (int visit = 0; visit < 3; ++visit)
    {
        SCOPED_TRACE(visit);
        HoldShip({400.0f, -300.0f}, 0.5f);
        EXPECT_EQ(tops(), 1);
        EXPECT_GE(group->FindMember(*zoneObject), 0);
        EXPECT_TRUE(zone.ambushPop);
        HoldShip(far_, 0.5f);
        EXPECT_EQ(tops(), 0);
        EXPECT_LT(group->FindMember(*zoneObject), 0);
    }
    // Back in and out within the removal delay: never two at once.
    HoldShip({400.0f, -300.0f}, 0.2f);
    MoveShip(far_);
    Step(2);
    HoldShip({400.0f, -300.0f}, 0.2f);
    EXPECT_LE(tops(), 1);
    HoldShip(far_, 0.5f);
    EXPECT_EQ(tops(), 0);
}

} // namespace
} // namespace world_testing
