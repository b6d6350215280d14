#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "solo/CannonBulletMove.h"
#include "solo/PlayerController.h"
#include "tests/world/ShoreTestKit.h"
#include "world/AllyFire.h"
#include "world/FortHealthController.h"
#include "world/FortressCollider.h"
#include "world/FortressFire.h"
#include "world/ShoreTemplates.h"

#include <gtest/gtest.h>

namespace shore_testing
{
namespace
{

TEST(FortCannonTables, ReloadAndRangeFollowTheMultiplier)
{
    struct Case
    {
        int m;
        float fortReload;
        float allyReload;
        float range;
    };
    const Case cases[] = {{1, 8, 8, 32}, {2, 8, 8, 34}, {3, 8, 6, 36},  {4, 6, 6, 38},  {5, 6, 6, 40},
                          {6, 6, 5, 42}, {9, 5, 5, 48}, {10, 5, 3, 50}, {11, 3, 3, 52}, {40, 3, 3, 110}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(game::FortressFire::ReloadFor(c.m), c.fortReload);
        EXPECT_EQ(game::AllyFire::ReloadFor(c.m), c.allyReload);
        EXPECT_EQ(game::FortressFire::RangeFor(c.m), c.range);
    }
}

// The game's gold run with one fort raised on open water south of the ship, its guns facing the
// ship (the fort faces along its local down).
class FortCannonTest : public ShoreFixture
{
protected:
    void Raise(const char* templatePath, engine::Vec2 at)
    {
        // Only the fort under test: the forts the spawner raised on the coast are taken away.
        for (auto* bar : GetScene().FindObjectsOfType<game::FortHealthController>())
            GetScene().Destroy(bar->GetObject());
        fort_ = game::PlaceFort(GetScene(), templatePath, "TestFort", at, 0.0f, nullptr);
        ASSERT_NE(fort_.Get(), nullptr);
        Step();
    }
    std::vector<game::CannonBulletMove*> FortBalls()
    {
        std::vector<game::CannonBulletMove*> out;
        for (auto* b : GetScene().FindObjectsOfType<game::CannonBulletMove>())
            if (b->shooterId == game::FortressFire::FORT_SHOOTER_ID)
                out.push_back(b);
        return out;
    }
    // The ship sits still where it is put.
    void Hold(engine::Vec2 at)
    {
        ShipObject().GetTransform().SetPosition(at);
        Ship().direction = {0.0f, 0.0f};
    }
    engine::Handle<engine::GameObject> fort_;
};

TEST_F(FortCannonTest, InRangeTheFortFiresASalvoPerMuzzleWithTheMultipliersBall)
{
    struct Case
    {
        int m;
        int damage;
        int speed;
    };
    const Case cases[] = {{1, 20, 8}, {5, 30, 16}, {6, 20, 18}, {10, 40, 26}, {11, 20, 28}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        Load("GoldenRun");
        const engine::Vec2 ship = ShipObject().GetTransform().Position();
        Ship().goldMultiplier = c.m;
        Raise(game::shore_templates::FORT, ship + engine::Vec2{0.0f, 14.0f});
        Hold(ship);
        Audio().ClearCalls();
        ASSERT_TRUE(StepUntil([&] { return !FortBalls().empty(); }, 120));
        const auto balls = FortBalls();
        // Three segments: the wall's cannon faces the ship with two muzzles.
        EXPECT_EQ(balls.size() % 2, 0u);
        EXPECT_EQ(CallsOfClip("FortCannon"), static_cast<int>(balls.size()));
        for (const game::CannonBulletMove* b : balls)
        {
            EXPECT_EQ(b->damage, c.damage);
            EXPECT_EQ(b->bulletSpeed, c.speed);
            EXPECT_TRUE(b->fromHighLands);
            EXPECT_FLOAT_EQ(b->bulletLife, 3.0f);
        }
    }
}

TEST_F(FortCannonTest, TheFortWaitsForTheTutorialAndSparesADeadShip)
{
    Load("GoldenRun");
    const engine::Vec2 ship = ShipObject().GetTransform().Position();
    Raise(game::shore_templates::FORT, ship + engine::Vec2{0.0f, 14.0f});
    Hold(ship);
    SetTutorialDone(false);
    StepSeconds(3.0f);
    EXPECT_TRUE(FortBalls().empty());

    SetTutorialDone(true);
    ExpectErrors("highscores"); // the sunk ship's results find no backend here
    Health().Health = 0;
    StepSeconds(3.0f);
    EXPECT_TRUE(FortBalls().empty());
}

TEST_F(FortCannonTest, AFortOutOfRangeOrInFreeSailingStaysQuiet)
{
    Load("GoldenRun");
    const engine::Vec2 ship = ShipObject().GetTransform().Position();
    Raise(game::shore_templates::FORT, ship + engine::Vec2{0.0f, 45.0f});
    Hold(ship);
    StepSeconds(3.0f);
    EXPECT_TRUE(FortBalls().empty());

    // Free sailing has its practice fort: its cannons are never set up and never fire.
    Load("FreeMode");
    ASSERT_NE(GetScene().Find("PracticeFort"), nullptr);
    Hold(GetScene().Find("PracticeFort")->GetTransform().Position() + engine::Vec2{0.0f, -12.0f});
    StepSeconds(3.0f);
    EXPECT_TRUE(FortBalls().empty());
}

TEST_F(FortCannonTest, ARuinedSegmentsCannonsFallSilent)
{
    Load("GoldenRun");
    const engine::Vec2 ship = ShipObject().GetTransform().Position();
    Health().MaxHealth = Health().Health = 1000000; // stays afloat under the first salvo
    Raise(game::shore_templates::FORT, ship + engine::Vec2{0.0f, 14.0f});
    Hold(ship);
    for (auto* s : fort_->GetComponentsInChildren<game::FortressCollider>())
        s->TreatDamage(s->maxHits);
    StepSeconds(1.0f); // the ruins show: every cannon goes quiet
    for (auto* gun : fort_->GetComponentsInChildren<game::FortressFire>(true))
        EXPECT_FALSE(gun->GetObject().ActiveInHierarchy());
    const std::size_t before = GetScene().FindAllNamed("Ball(Clone)", true).size();
    StepSeconds(9.0f);
    EXPECT_LE(GetScene().FindAllNamed("Ball(Clone)", true).size(), before);
    EXPECT_TRUE(FortBalls().empty());
}

} // namespace
} // namespace shore_testing
