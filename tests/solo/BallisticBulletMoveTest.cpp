// The mortar shell: its flight to the aimed point, the rings of its blast, the ship that fires it,
// and a scene left with a shell in the air.
#include "solo/BallisticBulletMove.h"

#include "engine/core/SceneManager.h"
#include "input/InputManagerListener.h"
#include "tests/solo/WeaponsFixture.h"

#include <gtest/gtest.h>

namespace solo_testing
{
namespace
{

using engine::Vec2;
using game::BallisticBulletMove;

TEST(ShellRings, DamageFallsFromTheWholeShipToNothingAtThreeQuarters)
{
    struct Case
    {
        float distance;
        int damage;
    };
    // Range 20: rings end at 2, 5, 10 and 15 units, each bound outside its ring.
    const Case cases[] = {{0.0f, 150}, {1.9f, 150}, {2.0f, 75},  {4.9f, 75}, {5.0f, 30},
                          {9.9f, 30},  {10.0f, 15}, {14.9f, 15}, {15.0f, 0}, {20.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(BallisticBulletMove::RingDamage(c.distance, 20.0f, 150), c.damage);
    }
}

class MortarShell : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons();
    }

    // Holds the ship still at anchor, as the mortar is only fired there.
    void AtAnchor()
    {
        Ship().StopButtonUp();
        StepSeconds(3.5f);
    }

    // Fired by the ship as the pointer fires it.
    void FireShell(float distance, Vec2 direction)
    {
        Ship().CannonBallisticShot(SHELL_TEMPLATE, ShipObject().GetTransform(),
                                   ShipObject().GetTransform().Position() + direction * distance, distance, direction.x,
                                   direction.y);
    }

    Vec2 ShipAt() { return ShipObject().GetTransform().Position(); }
};

TEST_F(MortarShell, ShellAimedAtFortySevenPointNineLandsFortyFiveOut)
{
    AtAnchor();
    const Vec2 from = ShipAt();
    game::HealthController& atFortyFive = AddHulk({.at = {from.x + 45.0f, from.y}, .health = 100, .armor = 50});
    game::HealthController& atTheMark = AddHulk({.at = {from.x + 47.9f, from.y}, .health = 1000, .armor = 0});
    FireShell(47.9f, {1.0f, 0.0f});
    EXPECT_EQ(Count(SHELL_TEMPLATE), 1);
    EXPECT_TRUE(Ship().grosseBerthaFired);

    StepSeconds(4.9f);
    EXPECT_EQ(atFortyFive.Health, 100);
    StepSeconds(0.2f);
    EXPECT_EQ(Count(SHELL_TEMPLATE), 0);
    EXPECT_TRUE(atFortyFive.IsDead()); // within a tenth of the range: the whole ship
    EXPECT_EQ(1000 - atTheMark.Health, 1000 / 2);
    EXPECT_EQ(Health().Health, Health().MaxHealth);
    EXPECT_EQ(SoundCount(SHELL_BLAST_CLIP), 1);
    EXPECT_EQ(Ship().missedShot, 1);
    EXPECT_FALSE(Ship().isBerthaActive);
}

TEST_F(MortarShell, ShellWithoutARangeStillLandsClearOfTheShipThatFiredIt)
{
    AtAnchor();
    const int health = Health().Health;
    const int armor = Health().Armor;
    for (float distance : {0.0f, 3.0f, 12.0f})
    {
        SCOPED_TRACE(distance);
        FireShell(distance, {0.0f, 1.0f});
        StepSeconds(5.2f);
        EXPECT_EQ(Count(SHELL_TEMPLATE), 0);
        EXPECT_EQ(Health().Health, health);
        EXPECT_EQ(Health().Armor, armor);
    }
    EXPECT_EQ(SoundCount(SHELL_BLAST_CLIP), 3);
}

TEST_F(MortarShell, ShipSailingIntoItsOwnShellIsHurtLikeAnyOther)
{
    // Under way north at about 5 units a second: in the shell's five seconds the ship reaches the
    // point it aimed at.
    StepSeconds(3.0f);
    FireShell(26.0f, {0.0f, 1.0f});
    StepSeconds(5.2f);
    EXPECT_TRUE(Health().IsDead());
}

TEST_F(MortarShell, LeavingTheSceneWithAShellInTheAirSetsNothingOff)
{
    Game().Scenes().Register("Elsewhere", 7, [](engine::Scene&) {});
    AtAnchor();
    FireShell(40.0f, {1.0f, 0.0f});
    StepSeconds(2.0f);
    Audio().ClearCalls();
    ASSERT_TRUE(Game().Scenes().LoadScene("Elsewhere"));
    Step(2);
    EXPECT_EQ(SoundCount(SHELL_BLAST_CLIP), 0);
    EXPECT_EQ(GetScene().ObjectCount(), 0u);
    // Nobody listens for the old ship any more.
    EXPECT_EQ(game::InputManagerListener::Of(Game()).CurrentInputListener(), nullptr);
}

} // namespace
} // namespace solo_testing
