// Special ammunition from the item stack on the hub: the order the fire buttons fire it in, chained
// shots and their slow, long shots and double fire, and the powers the ship reports.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "online_ship/StaticBullet.h"
#include "tests/online_ship/WeaponsFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace online_tests
{
namespace
{

using game::BonusAndStackController;
using game::OnlineShip;

// The first name given to Match is the master, whose records decide the hulls. These helpers place
// ships, wait out reloads and work out the expected figures, so that a loss of hull can be traced
// to one shot.
class AmmunitionTest : public WeaponsFixture
{
protected:
    // Puts the target's hull right in the line of the shooter's first right-hand cannon.
    void LineUpOnFirstCannon(Peer& shooter, Peer& target, float gap)
    {
        OnlineShip& own = Own(shooter);
        engine::GameObject* point = own.GetObject().FindChild("CannonRight0");
        ASSERT_NE(point, nullptr);
        OnlineShip& victim = Own(target);
        victim.GetTransform().SetPosition(point->GetTransform().Position() + own.GetTransform().Right() * gap);
        victim.GetTransform().SetRotation(own.GetTransform().Rotation());
        Round(40);
    }
    // A hull the master will not sink within a test, so each shot's damage reads whole.
    void Toughen(Peer& master, Peer& whose)
    {
        // Changed in the master's list. The 70 rounds, a little over a second, let the new hull
        // reach the other clients.
        auto& r = Record(master, whose);
        r.maxHealth = r.health = 20000;
        Round(70);
    }
    // The extra 0.2 seconds, 12 rounds, keep a check from falling on the very step the reload
    // ends.
    void Reloaded(const Peer& p) { RoundsSeconds(Cooldown(p) + 0.2f); }
    // Dropped mines and slicks blast the ships near them at the end of their life, and this ship
    // stays where it is: a case leaves none lying and none still to come.
    static void ClearDroppedShots(const Peer& p)
    {
        engine::GameInstance::Scope scope(*p.game);
        // The routines are stopped before the search, or one still running could drop another shot
        // after the list was made.
        Own(p).GetComponent<game::PlayerCannonsManager>()->StopAllRoutines();
        for (engine::GameObject* o : p.GetScene().FindAllWithTag(game::StaticBullet::TAG))
            p.Net().Destroy(*o);
    }
    // Five plain balls plus half a ball for each cannon. At 20 damage and 5 cannons that is 100 +
    // 50 = 150. Multiplying before halving keeps the odd cannon's share.
    int LongShotDamage(const Peer& p)
    {
        const auto& config = game::GameConfigurationManager::Of(*p.game);
        return config.DefaultBulletDamage * 5 + Own(p).cannonNumber * config.DefaultBulletDamage / 2;
    }
    // Counts the running slows of exactly a tenth of the base speed: at speed 5, entries of -0.5
    // with time left. Other speed changes and expired entries are passed over.
    static int ChainedSlows(const OnlineShip& ship)
    {
        const auto* health = ship.GetComponent<game::HealthController>();
        int n = 0;
        for (const auto& d : health->deltaSpeedList)
            if (d.Value == health->ShipSpeed / -10.0f && d.Time > 0.0f)
                ++n;
        return n;
    }
};

// Each case arms two kinds on the right side and fires twice, which shows the order between them.
// The cases share one ship, so each starts with a wait and ends by clearing what was dropped.
TEST_F(AmmunitionTest, ThePressFiresArmedAmmunitionInItsOrderAndTheReleaseWaits)
{
    ASSERT_TRUE(Match({"Anne", "Bart"}));
    Peer& a = *peers_[0];
    OnlineShip& own = Own(a);
    auto* cannons = own.GetComponent<game::PlayerCannonsManager>();
    BonusAndStackController& stack = StackOf(a);
    using Flag = bool BonusAndStackController::*;
    // Flag points to one of the stack's switches, so a case can name the two it arms and the loop
    // can set and read them alike.
    struct Case
    {
        const char* what;
        Flag first;
        Flag second;
        const char* firstBall; // the kind of ball the first press fires; "" when it drops no ball
        const char* secondBall;
    };
    const Case cases[] = {
        {"mines before dragon", &BonusAndStackController::minesRight, &BonusAndStackController::dragonRight, "",
         "Dragon_"},
        {"oil before firebrand", &BonusAndStackController::oilRight, &BonusAndStackController::firebrandRight, "",
         "Firebrand_"},
        {"firebrand before dragon", &BonusAndStackController::firebrandRight, &BonusAndStackController::dragonRight,
         "Firebrand_", "Dragon_"},
        {"mines before a chained release", &BonusAndStackController::minesRight,
         &BonusAndStackController::chainedBulletRight, "", ""},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        RoundsSeconds(6.0f); // the last case's balls are gone
        stack.*k.first = true;
        stack.*k.second = true;
        Press(own);
        EXPECT_FALSE(stack.*k.first) << "the first press uses the first in order";
        EXPECT_TRUE(stack.*k.second);
        // The value starts again near zero on a shot and grows until the side is loaded, so a
        // small one means it has just fired.
        EXPECT_LT(cannons->rightCanonsCooldown, 0.1f) << "the side fired on the press";
        // Mines and oil drop no ball, so for them the used-up flag and the fresh cooldown are the
        // proof.
        if (*k.firstBall)
        {
            EXPECT_EQ(Balls(a, k.firstBall).size(), 1u);
        }
        // Counted after the press, so the release is judged by what it adds.
        const std::size_t before = Balls(a).size();
        Release(own);
        Round(2);
        EXPECT_EQ(Balls(a).size(), before) << "the release fires nothing";
        EXPECT_TRUE(stack.*k.second);
        Reloaded(a);
        Press(own);
        if (*k.secondBall)
        {
            EXPECT_FALSE(stack.*k.second) << "the next press after the reload fires the second";
            EXPECT_EQ(Balls(a, k.secondBall).size(), 1u);
        }
        else
            EXPECT_TRUE(stack.*k.second) << "chained balls wait for the release";
        // For a chained second this release is what fires it. For the other kinds the flag was
        // already cleared by the press, so the check below holds either way.
        Release(own);
        EXPECT_FALSE(stack.*k.second);
        ClearDroppedShots(a);
    }
    // A fire boat leaves along the bow; a dragon shot off the side.
    Reloaded(a);
    stack.firebrandRight = true;
    Press(own);
    ASSERT_EQ(Balls(a, "Firebrand_").size(), 1u);
    // A dot product above 0.99 means within about 8 degrees of the bow.
    EXPECT_GT(engine::Vec2::Dot(Balls(a, "Firebrand_")[0]->direction, own.GetTransform().Up()), 0.99f);
    Release(own);
}

// Covers a chained broadside and then a charged chained shot at the same ship. Bart is struck,
// while Cleo looks on and shows that a bystander's copy is not slowed.
TEST_F(AmmunitionTest, AChainedReleaseSoundsEverywhereAndEachChainedHitSlowsTheStruckShip)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& a = *peers_[0];
    Peer& b = *peers_[1];
    Toughen(a, b);
    LineUp(a, b, 5.0f);
    OnlineShip& own = Own(a);
    BonusAndStackController& stack = StackOf(a);
    stack.chainedBulletRight = true;
    const int hull = Hull(a, b);
    Press(own);
    Release(own);
    EXPECT_FALSE(stack.chainedBulletRight);
    // The balls of a broadside leave one after another, so right after the release there is just
    // the first.
    EXPECT_EQ(Balls(a, "Chained_").size(), 1u) << "the first ball leaves with the release";
    // Long enough for the salvo to land, yet under two seconds, so that the first slow has not run
    // out when they are counted.
    Round(110);
    for (Peer* p : peers_)
    {
        SCOPED_TRACE(p->name);
        const auto& heard = p->ShipOf(a.Id())->heard;
        // One sound on each client for the whole broadside, not one for each ball.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "PlayOneShot:chainedRightClip"), 1);
    }
    // Each ball takes 20 off the hull, so a loss of 60 means 3 hits, and 3 slows must be running.
    const int hits = (hull - Hull(a, b)) / 20;
    ASSERT_GE(hits, 1) << "the chained broadside struck";
    EXPECT_EQ(ChainedSlows(Own(b)), hits) << "each chained ball slows by a tenth of the base speed";
    EXPECT_EQ(ChainedSlows(*a.ShipOf(b.Id())), 0) << "only the struck ship's own client slows it";
    EXPECT_EQ(ChainedSlows(*peers_[2]->ShipOf(b.Id())), 0);

    // A charged chained release is a long chained shot: four slows at once.
    RoundsSeconds(5.5f);
    ASSERT_EQ(ChainedSlows(Own(b)), 0) << "the slows last 5 s";
    // A long shot is a single ball, so the hull is put right before the first cannon, where a
    // broadside's spread is not needed to hit it.
    LineUpOnFirstCannon(a, b, 5.0f);
    stack.chainedBulletRight = true;
    const int before = Hull(a, b);
    Press(own);
    // Holding the button for 2.2 seconds charges the shot. The earlier release, straight after the
    // press, gave a broadside.
    RoundsSeconds(2.2f);
    Release(own);
    ASSERT_EQ(Balls(a, "Chained_").size(), 1u);
    EXPECT_TRUE(Balls(a, "Chained_")[0]->ISLongShot);
    Round(90);
    EXPECT_EQ(ChainedSlows(Own(b)), 4);
    EXPECT_EQ(before - Hull(a, b), LongShotDamage(a));
}

TEST_F(AmmunitionTest, ALongShotsDamageFollowsTheCannonsAndDoubleFireDoublesItOnce)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& a = *peers_[0];
    Peer& b = *peers_[1];
    Toughen(a, b);
    OnlineShip& own = Own(a);
    BonusAndStackController& stack = StackOf(a);
    const int plain = LongShotDamage(a);
    ASSERT_EQ(plain, 100 + own.cannonNumber * 10);
    // The plain shot is repeated after the doubled one to show that the doubling does not stay.
    // With 4 cannons the losses are 180 less 40 = 140, then 280, then 140 again.
    for (const auto& [doubled, want] : {std::pair{false, plain}, {true, plain * 2}, {false, plain}})
    {
        SCOPED_TRACE(doubled ? "double fire" : "plain");
        Reloaded(a);
        LineUpOnFirstCannon(a, b, 5.0f);
        stack.doubleFireRight = doubled;
        const int before = Hull(a, b);
        Press(own);
        RoundsSeconds(2.2f);
        Release(own);
        EXPECT_FALSE(stack.doubleFireRight) << "the long shot uses the double fire up";
        Round(2);
        ASSERT_EQ(Balls(a, "Normal_").size(), 1u);
        // The view id names the same ball on each client. It is taken two rounds after the
        // release, while the ball is still in flight.
        const int32_t id = Balls(a, "Normal_")[0]->GetComponent<net::NetworkView>()->ViewId();
        for (Peer* p : peers_)
        {
            game::Bullet* copy = CopyOf(*p, id);
            ASSERT_NE(copy, nullptr) << p->name;
            EXPECT_EQ(copy->bulletDamage, want) << "every copy carries the damage: " << p->name;
        }
        Round(90);
        EXPECT_EQ(before - Hull(a, b), want);
    }
}

TEST_F(AmmunitionTest, ADoubleBroadsideFiresFromTheDoublePointsOnce)
{
    ASSERT_TRUE(Match({"Anne", "Bart"}));
    Peer& a = *peers_[0];
    OnlineShip& own = Own(a);
    BonusAndStackController& stack = StackOf(a);
    // A plain broadside fires half the cannons, at least one; a double one fires them all, up to
    // 12. With 10 cannons that is 5 against 10. The ship needs two or more cannons for the double
    // to be the larger.
    const std::size_t plain = static_cast<std::size_t>(std::max(own.cannonNumber / 2, 1));
    stack.doubleFireRight = true;
    Press(own);
    Release(own);
    RoundsSeconds(1.0f); // the staggered balls are all out
    EXPECT_EQ(Balls(a, "Normal_").size(), std::min<std::size_t>(own.cannonNumber, 12));
    EXPECT_GT(Balls(a, "Normal_").size(), plain);
    EXPECT_FALSE(stack.doubleFireRight);
    // The left side kept its own double fire; the next right broadside is a plain one.
    RoundsSeconds(6.0f);
    Press(own);
    Release(own);
    RoundsSeconds(1.0f);
    EXPECT_EQ(Balls(a, "Normal_").size(), plain);
}

// The right side is fired and armed while the left is left alone, so each check on the left shows
// that the two sides do not share state.
TEST_F(AmmunitionTest, TheFireGaugesShowEachSidesReloadAndItsDoubleFire)
{
    ASSERT_TRUE(Match({"Anne", "Bart"}));
    Peer& a = *peers_[0];
    OnlineShip& own = Own(a);
    BonusAndStackController& stack = StackOf(a);
    auto* right = a.Find("RightLoader")->GetComponent<engine::Slider>();
    auto* left = a.Find("LeftLoader")->GetComponent<engine::Slider>();
    auto* rightBack = a.Find("RightFireBack")->GetComponent<engine::Image>();
    auto* leftBack = a.Find("LeftFireBack")->GetComponent<engine::Image>();
    auto* rightFill = a.Find("RightLoader")->FindChild("Fill")->GetComponent<engine::Image>();
    Press(own);
    Release(own);
    Round(2);
    // The gauge's full length is the reload time, and its value is how much of that has passed.
    EXPECT_FLOAT_EQ(right->MaxValue(), Cooldown(a));
    EXPECT_LT(right->Value(), 0.1f) << "the right side reloads";
    EXPECT_FLOAT_EQ(left->Value(), left->MaxValue()) << "the left side is loaded";
    // Set while the side is still reloading: the colour follows the double fire, whatever the
    // reload.
    stack.doubleFireRight = true;
    Round(2);
    // Allows 0.01 on red, green and blue. Alpha is not compared.
    const auto same = [](engine::Color c, engine::Color want)
    { return std::abs(c.r - want.r) < 0.01f && std::abs(c.g - want.g) < 0.01f && std::abs(c.b - want.b) < 0.01f; };
    EXPECT_TRUE(same(rightFill->color, {1.0f, 0.0f, 0.0f, 1.0f})) << "double fire turns the gauge red";
    EXPECT_TRUE(same(rightBack->color, {0.6f, 0.0f, 0.51f, 0.69f}));
    EXPECT_TRUE(same(leftBack->color, {0.0f, 0.58f, 1.0f, 0.69f})) << "the other side keeps its colours";
    RoundsSeconds(Cooldown(a));
    Press(own);
    Release(own);
    Round(2);
    EXPECT_TRUE(same(rightFill->color, {0.0f, 1.0f, 0.0f, 1.0f})) << "back to green once fired";
    EXPECT_TRUE(same(rightBack->color, {0.0f, 0.58f, 1.0f, 0.69f}));
}

class PowersTest : public WeaponsFixture
{
protected:
    // What the master's scoring was sent, in order; outlives the handler's client.
    std::vector<std::tuple<std::string, int, std::string, int>> heard_;
};

TEST_F(PowersTest, EachPowerReportsItsValueToTheMaster)
{
    ASSERT_TRUE(Match({"Anne", "Bart"}));
    Peer& a = *peers_[0];
    Peer& b = *peers_[1];
    auto& heard = heard_;
    engine::GameObject* manager = a.Find("ScoreManager");
    ASSERT_NE(manager, nullptr);
    // Listens on the master's own view, where the reports arrive. The four types must match the
    // arguments of CallEvent in kind and order.
    manager->GetComponent<net::NetworkView>()->On<std::string, int, std::string, int>(
        "CallEvent", [&heard](const net::RpcInfo&, std::string author, int event, std::string id, int value)
        { heard.emplace_back(author, event, id, value); });
    Round(70); // every ship has its own hull and armour
    OnlineShip& ship = Own(b);
    auto* health = ship.GetComponent<game::HealthController>();
    int shipHull = 0;
    {
        engine::GameInstance::Scope scope(*b.game);
        shipHull = game::GameConfigurationManager::Of(*b.game).CurrentShipInGame->MaxHealth();
    }
    ASSERT_GT(shipHull, 0);
    // A running Choirs raises the live maximum: the hammer and the Choirs' end go by the ship's own.
    health->MaxHealth = shipHull + 40;
    struct Case
    {
        const char* what;
        std::function<void()> use;
        int event;
        int value;
    };
    // The live maximum is 40 above the hull, so the two can be told apart. With a hull of 200 the
    // hammer must report 20, not 24, and the end of the Choirs 200, not 240. The 37 is just passed
    // through.
    const Case cases[] = {
        {"hammer tick", [&] { ship.HammerPower(); }, 7, shipHull / 10},
        {"armor", [&] { ship.ArmorPower(); }, 8, health->MaxArmor},
        {"choirs", [&] { ship.AdrenalineChoirsPower(37); }, 9, 37},
        {"choirs end", [&] { ship.AdrenalineChoirsPowerEnd(); }, 10, shipHull},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        heard.clear();
        {
            // The power is used as Bart's game, whose ship this is, and not as the last one
            // stepped.
            engine::GameInstance::Scope scope(*b.game);
            k.use();
        }
        Round(5);
        // The list is cleared for each case, so a power that reported twice would show here.
        ASSERT_EQ(heard.size(), 1u) << "one report reaches the master";
        // Bart is both author and subject, as each of these powers acts on the ship that uses it.
        EXPECT_EQ(heard[0], std::make_tuple(b.Id(), k.event, b.Id(), k.value));
    }
    const auto& sounds = a.ShipOf(b.Id())->heard;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "PlayOneShot:armorClip"), 1) << "the armor is heard";
}

// Bart boosts his ship for two seconds. Cleo's ship is checked on each client as well, so a boost
// that lit up every ship would be noticed.
TEST_F(PowersTest, ADamageBoostShowsOnEveryCopyUntilItEnds)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& b = *peers_[1];
    Peer& c = *peers_[2];
    {
        engine::GameInstance::Scope scope(*b.game);
        Own(b).GetComponent<game::HealthController>()->DamageBoost(2);
    }
    Round(5);
    for (Peer* p : peers_)
    {
        SCOPED_TRACE(p->name);
        EXPECT_TRUE(p->ShipOf(b.Id())->boatDamagedPowered);
        EXPECT_FALSE(p->ShipOf(c.Id())->boatDamagedPowered);
    }
    // With the five rounds already run this passes the two seconds by about a quarter of a second.
    RoundsSeconds(2.2f);
    for (Peer* p : peers_)
        EXPECT_FALSE(p->ShipOf(b.Id())->boatDamagedPowered) << p->name;
    // Another player cannot switch someone's boost on.
    {
        engine::GameInstance::Scope scope(*c.game);
        // Cleo sends through her own copy of Bart's ship. The view belongs to Bart, so the
        // receivers must go by the sender and leave the boost off.
        c.ShipOf(b.Id())->GetComponent<net::NetworkView>()->Rpc("DamageBoostPower", net::Target::All);
    }
    Round(5);
    for (Peer* p : peers_)
        EXPECT_FALSE(p->ShipOf(b.Id())->boatDamagedPowered) << p->name;
}

} // namespace
} // namespace online_tests
