/*
 * Fires the player's balls and shells at houses, a fort wall and a cavern placed around the ship,
 * then reads the damage and state they are left with. FireAt covers a whole shot, from launch to
 * impact, so a test can read the result as soon as it returns. House gives each building 90 hits,
 * the figure that the expected damage totals are worked from. Shells are not flown: the cavern
 * test destroys them on the spot to set off their blast.
 */
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "solo/BallisticBulletMove.h"
#include "solo/CannonBulletMove.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/BuildingCollider.h"
#include "world/CavernCollider.h"
#include "world/FortressCollider.h"
#include "world/ShoreTemplates.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{
namespace wt = game::shore_templates;

// The player's own balls and shells, fired at the shore in the free sailing scene.
class ShoreHitsTest : public ShoreFixture
{
protected:
    void SetUp() override
    {
        ShoreFixture::SetUp();
        Load("FreeMode");
        // Read after Load, since the ship belongs to the loaded scene. Targets are placed relative
        // to this point.
        ship_ = ShipObject().GetTransform().Position();
    }
    // A ball of the player's, flying north into whatever stands 4 units ahead.
    void FireAt(engine::Vec2 target, int damage = 20, bool dragon = false)
    {
        // Starting 4 units south at 20 units a second, the ball covers up to 12 units in the 0.6 s
        // wait, enough to cross the target. Its 2 s life cannot run out first.
        engine::GameObject* o = GetScene().Instantiate("Solo/Ball", target - engine::Vec2{0.0f, 4.0f});
        ASSERT_NE(o, nullptr);
        auto* ball = o->GetComponent<game::CannonBulletMove>();
        ball->shooterId = Health().PlayerId;
        ball->direction = {0.0f, 1.0f};
        ball->bulletSpeed = 20;
        ball->bulletLife = 2.0f;
        ball->damage = damage;
        ball->isDragon = dragon;
        StepSeconds(0.6f);
    }
    game::BuildingCollider& House(engine::Vec2 at)
    {
        game::BuildingDef def;
        def.name = "TargetHouse";
        def.id = "TargetHouse";
        def.at = at;
        def.maxHits = 90;
        engine::GameObject* o = game::PlaceBuilding(GetScene(), def, nullptr);
        Step();
        return *o->GetComponent<game::BuildingCollider>();
    }
    engine::Vec2 ship_;
};

TEST_F(ShoreHitsTest, ABroadsideWalksABuildingThroughItsStatesToRuins)
{
    const engine::Vec2 at = ship_ + engine::Vec2{0.0f, -30.0f};
    game::BuildingCollider& b = House(at);
    // Hits are compared with this starting count, so the test does not depend on the counter being
    // zero.
    const int counted = Ship().buildingShooted;
    FireAt(at);
    EXPECT_EQ(b.hitNbr, 20);
    EXPECT_EQ(b.CurrentState(), game::BuildingCollider::State::Intact);
    // Damage adds up over the shots: 20 leaves the house intact, 40 smouldering, 60 blazing, and
    // the last 30 reaches the full 90 and ruins it.
    FireAt(at, 20);
    EXPECT_EQ(b.CurrentState(), game::BuildingCollider::State::Smouldering);
    FireAt(at, 20);
    EXPECT_EQ(b.CurrentState(), game::BuildingCollider::State::Blazing);
    FireAt(at, 30);
    EXPECT_EQ(b.CurrentState(), game::BuildingCollider::State::Ruined);
    EXPECT_EQ(Ship().buildingShooted, counted + 4);
    // Ruins let the next ball through: no collider left to strike.
    FireAt(at, 30);
    EXPECT_EQ(Ship().buildingShooted, counted + 4);
}

TEST_F(ShoreHitsTest, ADragonShotTakesHalfABuildingAndAFortSegmentItsDamage)
{
    const engine::Vec2 at = ship_ + engine::Vec2{0.0f, -30.0f};
    game::BuildingCollider& b = House(at);
    FireAt(at, 20, true);
    // Half of 90, so the ball's own damage of 20 is not what counts against a building.
    EXPECT_EQ(b.hitNbr, 45);

    engine::GameObject* fort =
        game::PlaceFort(GetScene(), wt::FORT, "Target", at + engine::Vec2{30.0f, 0.0f}, 0.0f, nullptr);
    Step();
    game::FortressCollider* wall = nullptr;
    // Picks the segment by name from the fort's children. If several are called Wall, the last one
    // found is used.
    for (auto* s : fort->GetComponentsInChildren<game::FortressCollider>())
        if (s->GetObject().Name() == "Wall")
            wall = s;
    ASSERT_NE(wall, nullptr);
    FireAt(wall->GetTransform().Position(), 20, true);
    EXPECT_EQ(wall->hitNbr, 20);
}

TEST_F(ShoreHitsTest, AShellBringsDownACavernOnceAndBlastsBuildingsByRing)
{
    const engine::Vec2 at = ship_ + engine::Vec2{0.0f, -40.0f};
    engine::GameObject* cave = game::PlaceCavern(GetScene(), "TargetCave", at, 0.0f, nullptr);
    // One unit from the blast. With a range of 20 the innermost ring reaches 2 units, so this
    // house takes its full 90.
    game::BuildingCollider& near = House(at + engine::Vec2{1.0f, 0.0f});
    Step();
    auto* cavern = cave->GetComponent<game::CavernCollider>();
    ASSERT_NE(cavern, nullptr);

    for (int blast = 0; blast < 2; ++blast)
    {
        engine::GameObject* o = GetScene().Instantiate("Solo/Shell", at);
        ASSERT_NE(o, nullptr);
        auto* shell = o->GetComponent<game::BallisticBulletMove>();
        shell->shooterId = Health().PlayerId;
        shell->bulletRange = 20.0f;
        shell->bulletLife = 0.0f;
        shell->direction = {0.0f, 0.0f};
        // Destroying the shell triggers the blast, so its shooter and range must be set before
        // this call.
        GetScene().Destroy(*o); // lands where it is
        Step(3);
        // Checked after the first blast, so the collapse cannot be credited to the second.
        if (blast == 0)
        {
            EXPECT_TRUE(cavern->IsCollapsed());
            EXPECT_EQ(near.hitNbr, near.maxHits); // within a tenth of the range: the whole house
        }
    }
    EXPECT_EQ(cavern->hitNbr, cavern->maxHits); // a second blast changes nothing
    EXPECT_FALSE(cave->GetComponent<engine::BoxCollider2D>()->IsEnabled());
}

} // namespace
} // namespace shore_testing
