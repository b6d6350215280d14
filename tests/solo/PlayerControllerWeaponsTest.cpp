// The solo ship's side of the broadside: the special ammunition armed in the item stack, charged
// and double broadsides, the reload signal on the fire buttons, and the challenge upgrades.
#include "core/PlayerCannonsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/services/Resources.h"
#include "solo/CannonBulletMove.h"
#include "tests/solo/WeaponsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace solo_testing
{
namespace
{

using engine::Vec2;

// The tests count by difference: Mark remembers the root objects present, a shot is fired, and
// Added counts the clones that were not there before. Balls left over from an earlier case of a
// loop therefore do not disturb the next one.
class SoloBroadside : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        // The scene is built with its default settings here; ChallengeUpgrades below passes a mode
        // instead.
        WeaponsFixture::SetUp();
        BuildWeapons();
    }

    struct Counts
    {
        // The order is that of the braces in Added and of the expected rows further down, so {0,
        // 0, 0, 0, 1, 0} reads as one mine. A new kind of projectile has to go in at the same
        // place in all of them.
        int balls, chained, dragons, firebrands, mines, slicks;
    };
    // Projectiles made since `Mark`, whether still flying or not.
    void Mark()
    {
        seen_.clear();
        for (engine::GameObject* o : GetScene().Roots())
            seen_.emplace_back(o);
    }
    int New(const char* templatePath)
    {
        // A clone is named after its template with "(Clone)" added, and it counts when no
        // remembered handle points to it. It has to be findable in the scene at the time of the
        // call.
        int n = 0;
        const std::string name = Game().GetResources().TemplateName(templatePath) + "(Clone)";
        for (engine::GameObject* o : GetScene().FindAllNamed(name))
            if (std::none_of(seen_.begin(), seen_.end(), [&](const auto& h) { return h.Get() == o; }))
                ++n;
        return n;
    }
    Counts Added()
    {
        return {New(BALL_TEMPLATE),      New(CHAINED_TEMPLATE), New(DRAGON_TEMPLATE),
                New(FIREBRAND_TEMPLATE), New(MINE_TEMPLATE),    New(OIL_TEMPLATE)};
    }
    std::vector<engine::Handle<engine::GameObject>> seen_;
    void Clear()
    {
        // Disarms the left side; right-hand flags such as firebrandRight are not touched.
        for (bool* flag : {&Stack().minesLeft, &Stack().oilLeft, &Stack().firebrandLeft, &Stack().dragonLeft,
                           &Stack().chainedBulletLeft, &Stack().doubleFireLeft})
            *flag = false;
    }
};

// Each row arms some flags, fires the left side once and compares both what appeared and what
// stayed armed. Two rows arm two kinds together and so pin the precedence: mines go before oil and
// chained shot before double fire, and the kind passed over stays armed for the next shot.
TEST_F(SoloBroadside, ArmedAmmunitionFiresInItsOrderOfPrecedence)
{
    const int simple = static_cast<int>(Ship().CannonPointsLeft.size());
    const int dbl = static_cast<int>(Ship().DbleCannonPointsLeft.size());
    // With equal numbers of points the double fire row could not be told from a plain broadside.
    ASSERT_GT(dbl, simple);
    struct Case
    {
        const char* name;
        bool mines, oil, firebrand, dragon, chained, doubleFire;
        Counts added; // one frame after the release, staggered balls all out
        // Oil and double fire are the two flags that can outlast the shot in these rows; the other
        // four must be down after each one.
        bool oilLeftAfter, doubleLeftAfter;
    };
    const Case cases[] = {
        {"mines before oil", true, true, false, false, false, false, {0, 0, 0, 0, 1, 0}, true, false},
        {"oil", false, true, false, false, false, false, {0, 0, 0, 0, 0, 1}, false, false},
        {"firebrand", false, false, true, false, false, false, {0, 0, 0, 1, 0, 0}, false, false},
        {"dragon", false, false, false, true, false, false, {0, 0, 1, 0, 0, 0}, false, false},
        {"chained on the release", false, false, false, false, true, false, {0, simple, 0, 0, 0, 0}, false, false},
        {"chained before double fire", false, false, false, false, true, true, {0, simple, 0, 0, 0, 0}, false, true},
        {"double fire", false, false, false, false, false, true, {dbl, 0, 0, 0, 0, 0}, false, false},
        {"nothing armed", false, false, false, false, false, false, {simple, 0, 0, 0, 0, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        Stack().minesLeft = c.mines;
        Stack().oilLeft = c.oil;
        Stack().firebrandLeft = c.firebrand;
        Stack().dragonLeft = c.dragon;
        Stack().chainedBulletLeft = c.chained;
        Stack().doubleFireLeft = c.doubleFire;
        // Taken after arming and just before the tap, so that what is counted comes from this
        // shot.
        Mark();
        TapFireKey(true);
        // The balls of a broadside leave one after another; a count right after the tap could miss
        // the later ones.
        StepSeconds(0.4f);
        const Counts added = Added();
        EXPECT_EQ(added.balls, c.added.balls);
        EXPECT_EQ(added.chained, c.added.chained);
        EXPECT_EQ(added.dragons, c.added.dragons);
        EXPECT_EQ(added.firebrands, c.added.firebrands);
        EXPECT_EQ(added.mines, c.added.mines);
        EXPECT_EQ(added.slicks, c.added.slicks);
        EXPECT_FALSE(Stack().minesLeft || Stack().firebrandLeft || Stack().dragonLeft || Stack().chainedBulletLeft);
        EXPECT_EQ(Stack().oilLeft, c.oilLeftAfter);
        EXPECT_EQ(Stack().doubleFireLeft, c.doubleLeftAfter);
        // The next row needs a loaded side: ammunition armed on a reloading side is spent without
        // a shot, and its expected count would not be met.
        Reload();
    }
}

TEST_F(SoloBroadside, MinesGoOverTheSternAndSlicksUnderTheShip)
{
    engine::GameObject& sternPoint = *ShipObject().FindChild("MinesDropPoint");
    // The two places must be further apart than the tolerance below. With more than 1 unit between
    // them, a charge within 0.5 of one cannot also be within 0.5 of the other.
    ASSERT_GT(Vec2::Distance(sternPoint.GetTransform().Position(), ShipObject().GetTransform().Position()), 1.0f);
    struct Case
    {
        const char* name;
        bool mines;
        const char* templatePath;
    };
    const Case cases[] = {{"mine", true, MINE_TEMPLATE}, {"slick", false, OIL_TEMPLATE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Clear();
        Stack().minesLeft = c.mines;
        Stack().oilLeft = !c.mines;
        TapFireKey(true);
        // The ship sails on a little after the frame it laid the charge.
        const Vec2 expected = c.mines ? sternPoint.GetTransform().Position() : ShipObject().GetTransform().Position();
        const std::string name = Game().GetResources().TemplateName(c.templatePath) + "(Clone)";
        const auto laid = GetScene().FindAllNamed(name);
        // The whole scene is searched, without Mark; one is right because each case lays a
        // different template. The assertion also guards the call to front().
        ASSERT_EQ(laid.size(), 1u);
        EXPECT_LT(Vec2::Distance(laid.front()->GetTransform().Position(), expected), 0.5f);
        Reload();
    }
}

TEST_F(SoloBroadside, HudFireButtonChargesOnPressAndFiresOnRelease)
{
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // The pointer has to be over the button before the press, or the press would not land on it.
    devices.InjectMouseMove(ScreenOfButton("LeftFire"));
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    // Three frames with the button held: the charge time runs while no ball leaves, which shows
    // that the release is what fires.
    Step(3);
    EXPECT_GT(ShipObject().GetComponent<game::PlayerCannonsManager>()->timePressedL, 0.0f);
    EXPECT_EQ(Count(BALL_TEMPLATE), 0);
    devices.InjectMouseButton(engine::MouseButton::Left, false);
    StepSeconds(0.4f);
    // So short a charge gives a plain broadside, one ball for each simple gun point on the left.
    EXPECT_EQ(Count(BALL_TEMPLATE), static_cast<int>(Ship().CannonPointsLeft.size()));
}

TEST_F(SoloBroadside, FirebrandFliesAheadOfTheBow)
{
    Stack().firebrandRight = true;
    // False taps the right-hand fire key, matching the flag armed above; true is the left.
    TapFireKey(false);
    Step(5);
    engine::GameObject* ball = GetScene().FindAllNamed("Firebrand(Clone)").at(0);
    const Vec2 v = ball->GetComponent<engine::Rigidbody2D>()->Velocity();
    const Vec2 up = ShipObject().GetTransform().Up();
    // Dividing by the length leaves the direction, which must be the ship's own up axis, its bow,
    // although a side key was pressed.
    EXPECT_NEAR(v.x / v.Length(), up.x, 1e-3f);
    EXPECT_NEAR(v.y / v.Length(), up.y, 1e-3f);
    // The speed is the configured one by itself, with nothing added for the ship's motion.
    EXPECT_NEAR(v.Length(), static_cast<float>(Config().LocalDefaultBulletSpeed), 1e-3f);
}

TEST_F(SoloBroadside, AmmunitionArmedOnAReloadingSideIsSpentWithoutAShot)
{
    // This shot starts the reload; the mines are armed during it and the second tap falls within
    // it.
    TapFireKey(true);
    Stack().minesLeft = true;
    TapFireKey(true);
    EXPECT_FALSE(Stack().minesLeft);
    EXPECT_EQ(Count(MINE_TEMPLATE), 0);
}

TEST_F(SoloBroadside, ReloadSignalSoundsHalfASecondBeforeTheSideIsLoaded)
{
    // The buttons get animators here so that the test can read whether the trigger was set.
    engine::Animator& left = Find("LeftFire")->AddComponent<engine::Animator>();
    engine::Animator& right = Find("RightFire")->AddComponent<engine::Animator>();
    Ship().reloadClip = engine::AudioClip::Tone("reload", 440.0f, 0.1f);
    const float reload = game::PlayerCannonsManager::GenericCoolDownForShoooting();
    TapFireKey(true);
    // The signal is due 0.5 s before the end of the reload. This stops about 0.7 s before the end,
    // where nothing may have happened; the next 0.4 s lead to about 0.3 s before it, past the
    // signal but still short of loaded.
    StepSeconds(reload - 0.7f);
    EXPECT_FALSE(left.IsTriggerSet("Fire"));
    EXPECT_EQ(SoundCount("reload"), 0);
    StepSeconds(0.4f);
    EXPECT_TRUE(left.IsTriggerSet("Fire"));
    // Only the left side fired, so the right button must stay still.
    EXPECT_FALSE(right.IsTriggerSet("Fire"));
    // Many frames have passed since the signal fell due, and the sound must still have been played
    // once.
    EXPECT_EQ(SoundCount("reload"), 1);
}

// The tests do not know beforehand which upgrade they will get, so they take the figures before
// and after and let Which work out what changed.
class ChallengeUpgrades : public WeaponsFixture
{
protected:
    void SetUp() override
    {
        WeaponsFixture::SetUp();
        BuildWeapons({.mode = game::SoloMode::Challenge});
    }

    struct Stats
    {
        int maxHealth, maxArmor, repaired, cannons, turn, stack;
        float speed, reload;
        // Compares all members, the floats exactly; that works for an unchanged ship because the
        // same stored values are read twice.
        bool operator==(const Stats&) const = default;
    };
    // The values follow the order of the members in Stats. The reload time comes from a static
    // function of the cannons manager, not from the ship.
    Stats Now()
    {
        return {Health().MaxHealth,     Health().MaxArmor,
                Ship().healthRepaired,  Ship().cannonNumber,
                Health().TurningRadius, Ship().currentShip->ItemStackNumber(),
                Health().ShipSpeed,     game::PlayerCannonsManager::GenericCoolDownForShoooting()};
    }
    // Which one of the eight upgrades turned `before` into `after`; 0 for none, -1 for several.
    int Which(const Stats& before, const Stats& after)
    {
        const int b = Config().DefaultBulletDamage;
        // The position in the array plus one is the upgrade's number: health 1, armour 2, repair
        // 3, cannons 4, reload 5, turning 6, speed 7, stack 8. Turning may gain 1 to 5 and speed
        // 0.01 to 0.11, with 0.0001 of slack for rounding; the others must match one fixed amount.
        const bool changed[] = {
            after.maxHealth == before.maxHealth + b,
            after.maxArmor == before.maxArmor + b,
            after.repaired == before.repaired + b,
            after.cannons == before.cannons + 2,
            after.reload == before.reload - 0.5f,
            after.turn >= before.turn + 1 && after.turn <= before.turn + 5,
            after.speed >= before.speed + 0.0099f && after.speed <= before.speed + 0.1101f,
            after.stack == before.stack + 1,
        };
        int which = 0;
        // A first match at index 3 gives 4. A second match turns that into -1, and since -1 is not
        // 0 either, further matches leave it there.
        for (int i = 0; i < 8; ++i)
            if (changed[i])
                which = which == 0 ? i + 1 : -1;
        return which;
    }
};

TEST_F(ChallengeUpgrades, OpeningUpgradeThenOneForEachTenKills)
{
    // The challenge ship as loaded, before the opening draw (one of the first four).
    const Stats start{30,
                      30,
                      Config().DefaultBulletDamage,
                      Ship().currentShip->CannonNumber(),
                      Health().TurningRadius,
                      Ship().currentShip->ItemStackNumber(),
                      Health().ShipSpeed,
                      game::PlayerCannonsManager::GenericCoolDownForShoooting()};
    // SetUp has already applied the opening upgrade, so the state before it is put together from
    // base figures. Turning, speed, stack and reload are read live on both sides and come out
    // equal; the first four are the ones that can differ.
    const int opening = Which(start, Now());
    EXPECT_GE(opening, 1);
    EXPECT_LE(opening, 4);
    // Long enough for the challengeUpgrade flag raised by the opening draw to drop again.
    StepSeconds(3.1f);
    EXPECT_FALSE(Ship().challengeUpgrade);

    // The count of kills is set directly through goldMultiplier; 9 is one short of the first step.
    Ship().goldMultiplier = 9;
    Stats before = Now();
    Step(3);
    EXPECT_EQ(Now(), before);
    // The threshold counts in tens: at 1 the next upgrade waits for 10, at 2 for 20, at 3 for 30.
    EXPECT_FLOAT_EQ(Ship().killThreshold, 1.0f);

    Ship().goldMultiplier = 10;
    Step(3);
    // The snapshot from before the ninth kill still serves, as nothing had changed by then. Any
    // one of the eight is accepted, but not none and not several together.
    EXPECT_GE(Which(before, Now()), 1);
    EXPECT_FLOAT_EQ(Ship().killThreshold, 2.0f);
    StepSeconds(3.1f);

    // Two kills in one frame take the count past 20 without stopping on it: still an upgrade.
    before = Now();
    Ship().goldMultiplier = 21;
    Step(3);
    EXPECT_GE(Which(before, Now()), 1);
    EXPECT_FLOAT_EQ(Ship().killThreshold, 3.0f);
}

} // namespace
} // namespace solo_testing
