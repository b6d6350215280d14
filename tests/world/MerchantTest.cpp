// Merchant convoys in the gold run: their tables, route and port, the spawner's timings, guards,
// sinking, boarding and its rewards, merchant gunnery, the pointer, and the mutiny.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "solo/CannonBulletMove.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "tests/world/WorldRunFixture.h"
#include "world/Boarding.h"
#include "world/EnemyController.h"
#include "world/MerchantController.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/MerchantTarget.h"
#include "world/WorldNames.h"

#include <gtest/gtest.h>

namespace world_testing
{
namespace
{
using game::MerchantController;
using game::MerchantSpawn;
namespace names = game::world_names;

// Checks merchant convoys from the formulas up to whole scenes in the gold run. The first test
// calls the static tables directly; the others load the scene, moor the ship, force a launch by
// zeroing the spawner's countdown, then put the hull exactly where a rule should apply and step a
// few frames. Sinking is done by writing zero health and arrival by placing the hull in port, so
// no test depends on a fight or a voyage. A finished hull lingers for about half a second, so
// tests that launch again wait it out first.
TEST(MerchantTables, GoldSpeedGuardsAndRewardsFollowTheMultiplier)
{
    struct Case
    {
        int m;
        int gold;
        int guards;
        int levelLow, levelHigh;
    };
    // The columns are multiplier, gold, guards and the lowest and highest guard level. The last
    // row is a multiplier outside the table: gold and guard count then come back as the fallbacks
    // passed in, 77 and 2, and the levels are 1 to 1.
    const Case cases[] = {{1, 90, 0, 1, 1},   {3, 110, 1, 1, 1},  {5, 130, 1, 1, 1},  {6, 140, 2, 1, 2},
                          {7, 150, 2, 1, 2},  {8, 180, 2, 2, 3},  {9, 200, 3, 2, 3},  {10, 400, 3, 2, 4},
                          {11, 420, 3, 2, 4}, {12, 440, 4, 2, 4}, {15, 500, 4, 3, 4}, {0, 77, 2, 1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(MerchantController::GoldFor(c.m, 77), c.gold);
        EXPECT_EQ(MerchantController::GuardsFor(c.m, 2), c.guards);
        EXPECT_EQ(MerchantController::GuardLevelsFor(c.m), std::make_pair(c.levelLow, c.levelHigh));
    }
    // The multiplier scales the base speed: at 1 the factor is 1.1, so 3.0 gives 3.3, and at 2 and
    // 3 it is 1.2, so 2.0 gives 2.4 and 3.0 gives 3.6.
    EXPECT_FLOAT_EQ(MerchantController::SpeedFor(3.0f, 3), 3.6f);
    EXPECT_FLOAT_EQ(MerchantController::SpeedFor(3.0f, 1), 3.3f);
    EXPECT_FLOAT_EQ(MerchantController::SpeedFor(2.0f, 2), 2.4f);
    // The reward: gold value x f(m') x 3, m' after the pillage.
    EXPECT_EQ(MerchantController::PillagePrimeFor(110, 4), 1320);
    // Worked back from the results, f(4) is 4, f(6) is 12 and f(11) is 22: 110 x 4 x 3 = 1320, 130
    // x 12 x 3 = 4680 and 400 x 22 x 3 = 26400.
    EXPECT_EQ(MerchantController::PillagePrimeFor(130, 6), 4680);
    EXPECT_EQ(MerchantController::PillagePrimeFor(400, 11), 26400);
    // Spawn points: one of the three farthest; fewer than three stay in range.
    const std::vector<float> four{10.0f, 40.0f, 30.0f, 20.0f};
    // The second argument picks a rank by distance, farthest first: 40, 30 and 20 sit at indices
    // 1, 2 and 3, and the nearest point, index 0, cannot be drawn.
    EXPECT_EQ(MerchantSpawn::ChooseSpawnPoint(four, 0), 1);
    EXPECT_EQ(MerchantSpawn::ChooseSpawnPoint(four, 1), 2);
    EXPECT_EQ(MerchantSpawn::ChooseSpawnPoint(four, 2), 3);
    // Rank 2 does not exist among two points, so the last rank is used, which is the nearer point
    // at index 0. With no points at all the answer is -1.
    EXPECT_EQ(MerchantSpawn::ChooseSpawnPoint({5.0f, 9.0f}, 2), 0);
    EXPECT_EQ(MerchantSpawn::ChooseSpawnPoint({}, 0), -1);
}

// Fixture for the scene tests: it starts each one on a fresh gold run with the patrols off, and
// offers the steps to launch, freeze and place a merchant.
class MerchantTest : public WorldRunFixture
{
protected:
    void SetUp() override
    {
        WorldRunFixture::SetUp();
        Fresh();
    }
    // The gold run as it starts, the ship out on open water.
    void Fresh()
    {
        Load("GoldenRun");
        // Patrols stay away: this is about the convoys.
        GetScene().Find(names::SPAWNER_HANDLER)->SetActive(false);
        HoldShip(station_, 1.1f); // away from the scene's gold pick-ups
    }
    MerchantSpawn& Spawner()
    {
        return *GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<MerchantSpawn>();
    }
    game::MerchantGone& Gone()
    {
        return *GetScene().Find(names::MERCHANT_SPAWNER_HANDLER)->GetComponent<game::MerchantGone>();
    }
    // Returns the first object with the merchant tag, or null when there is none. A hull that has
    // been sunk or has made port still counts until it is removed, so calling this too early after
    // one ends can return the old merchant.
    MerchantController* Merchant()
    {
        engine::GameObject* o = GetScene().FindWithTag(names::MERCHANT_TAG);
        return o ? o->GetComponent<MerchantController>() : nullptr;
    }
    // A merchant launched now, started; held where it is when `still`.
    MerchantController& Launch(bool still = true)
    {
        // A zero countdown and a cleared lock let the spawner launch at once. Two frames pass
        // before Hold, so that the merchant has started and does not set its own speed afterwards.
        Spawner().timeBtwSpawn() = 0.0f;
        Spawner().spawnLocked() = false;
        HoldShip(station_, 2.0f / 60.0f);
        MerchantController* m = Merchant();
        EXPECT_NE(m, nullptr);
        if (m && still)
            Hold(*m);
        return *m;
    }
    void Hold(MerchantController& m)
    {
        // Zero speed alone would leave the hull drifting on the velocity it already has, so that
        // is cleared too.
        m.speed = 0.0f;
        m.rotateSpeed = 0.0f;
        m.GetComponent<engine::Rigidbody2D>()->SetVelocity({});
    }
    void Place(MerchantController& m, engine::Vec2 at)
    {
        auto* body = m.GetComponent<engine::Rigidbody2D>();
        body->SetPosition(at);
        // With no rotation the left side of the hull faces negative x and the right side positive
        // x. The boarding and gunnery tests rely on this when they put the ship beside it.
        body->SetRotation(0.0f);
        // A nudge wakes the body: a hull held still for long has gone to sleep and would feel
        // no trigger where it is put.
        body->SetVelocity({0.0f, 0.001f});
        body->SetAngularVelocity(0.0f);
    }
    std::string Text(const char* key) { return Game().Service<engine::Localisation>().Text(key); }
    // Counts live root objects whose name starts with the prefix. Objects already marked destroyed
    // are left out, though they may still be listed among the roots.
    int Count(const std::string& prefix)
    {
        int n = 0;
        for (engine::GameObject* root : GetScene().Roots())
            if (!root->IsDestroyed() && root->Name().rfind(prefix, 0) == 0)
                ++n;
        return n;
    }
    // About 55 units from sea_, so a merchant held there and the moored ship stay well apart until
    // a test brings them together.
    static constexpr engine::Vec2 station_{-10.0f, -55.0f};
    static constexpr engine::Vec2 sea_{45.0f, -50.0f}; // open water inside the megalodon's safe circle
};

TEST_F(MerchantTest, TheFirstMerchantComesAfterThirtySecondsAwayFromTheLair)
{
    Ship().atBase = true;
    for (int i = 0; i < 60 * 20; ++i)
    {
        // Set again before every step, so that nothing done during a frame can let time at the
        // lair slip into the count.
        Ship().atBase = true;
        Step();
    }
    Ship().atBase = false;
    EXPECT_EQ(Merchant(), nullptr) << "time at the lair does not count";
    HoldShip(station_, 27.5f); // with the set-up's second, 28.6 s away
    EXPECT_EQ(Merchant(), nullptr);
    // The time away is now 28.6 + 2.0 = 30.6 s, which crosses the thirty-second mark.
    HoldShip(station_, 2.0f);
    ASSERT_NE(Merchant(), nullptr);
    EXPECT_EQ(Spawner().merchantNumber(), 1);
    EXPECT_TRUE(Spawner().noSpawn);
    // The countdown starts again from 100 at the launch and has run for about half a second since,
    // hence the wide tolerance.
    EXPECT_NEAR(Spawner().timeBtwSpawn(), 100.0f, 2.5f);
    const std::string from = Merchant()->spawnerName->Name();
    EXPECT_EQ(from.rfind(MerchantSpawn::SPAWN_POINT_PREFIX, 0), 0u) << from;
}

TEST_F(MerchantTest, TheRouteIsSailedPointByPointThenThePort)
{
    MerchantController& m = Launch();
    ASSERT_FALSE(m.waypoints.empty());
    EXPECT_EQ(m.target.Get(), m.waypoints.front().Get());
    for (std::size_t i = 0; i < m.waypoints.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The hull is held, so only these placements move it. Trying 5.1 and then 4.9 units
        // brackets an arrival radius of 5 at each waypoint, and two frames are enough for the
        // merchant to notice.
        const engine::Vec2 at = m.waypoints[i]->GetTransform().Position();
        Place(m, at + engine::Vec2{5.1f, 0.0f});
        Step(2);
        EXPECT_EQ(m.targetNbr, static_cast<int>(i)) << "5.1 away is not there yet";
        Place(m, at + engine::Vec2{4.9f, 0.0f});
        Step(2);
        EXPECT_EQ(m.targetNbr, static_cast<int>(i) + 1);
    }
    EXPECT_EQ(m.target.Get(), GetScene().FindWithTag(names::MERCHANT_TARGET));
}

TEST_F(MerchantTest, PortArrivalsResetTheMultiplierWarnTwiceThenTheMutinyEndsTheRun)
{
    // A reference to the save data, not a copy, so that writes made by an arrival show up in the
    // checks below.
    game::SaveData& record = game::SaveDataManager::Of(Game()).LoadDatas();
    record.data_Multiplier = 4;
    const engine::Vec2 port = GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position();
    engine::GameObject* warning = GetScene().Find("Canvas")->FindChild("FirstMerchantGonePanel");
    engine::GameObject* mutiny = GetScene().Find("Canvas")->FindChild("MutinyPanel");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(mutiny, nullptr);
    auto text = [](engine::GameObject* panel, const char* name)
    { return panel->FindChild(name)->GetComponent<engine::Text>()->text; };
    struct Arrival
    {
        int m;
        int best;
        const char* line;
    };
    // The first arrival, at multiplier 6, beats the saved best of 4 and replaces it. The second,
    // at 3, must leave the 6 alone, although both put the current multiplier back to 1.
    const Arrival arrivals[] = {{6, 6, "GoldenRun.MerchantWarning01"}, {3, 6, "GoldenRun.MerchantWarning02"}};
    for (const Arrival& a : arrivals)
    {
        SCOPED_TRACE(a.line);
        Ship().goldMultiplier = a.m;
        MerchantController& m = Launch();
        // A countdown already past zero shows the bound at work: the arrival lifts it from -1 to
        // 10 instead of letting the next merchant out at once.
        Spawner().timeBtwSpawn() = -1.0f;
        Place(m, port);
        Step(2);
        EXPECT_TRUE(m.isAtPort);
        EXPECT_EQ(Ship().goldMultiplier, 1);
        EXPECT_EQ(record.data_Multiplier, a.best);
        EXPECT_FALSE(Spawner().noSpawn);
        EXPECT_NEAR(Spawner().timeBtwSpawn(), 10.0f, 0.1f) << "freed with the bound of 10";
        EXPECT_TRUE(warning->ActiveSelf());
        EXPECT_EQ(Game().GetTime().TimeScale(), 0.0f);
        EXPECT_EQ(text(warning, "CharaName"), Text("Chara.Hearties"));
        EXPECT_EQ(text(warning, "CharaText"), Text(a.line));
        // The panel stops game time, so it has to be closed before the wait below; the hull's half
        // second would not run down otherwise.
        warning->FindChild("ContinueButton")->GetComponent<engine::Button>()->onClick.Invoke();
        EXPECT_FALSE(warning->ActiveSelf());
        EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
        StepSeconds(1.0f); // removed half a second after its arrival
        EXPECT_EQ(Merchant(), nullptr);
    }
    MerchantController& third = Launch();
    Place(third, port);
    Step(2);
    EXPECT_TRUE(mutiny->ActiveSelf());
    EXPECT_EQ(Game().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(text(mutiny, "MutinyText"), Text("GoldenRun.Mutiny1"));
    auto* button = mutiny->FindChild("ContinueMutinyButton")->GetComponent<engine::Button>();
    const char* lines[] = {"GoldenRun.Mutiny2", "GoldenRun.Mutiny3", "GoldenRun.Mutiny4"};
    // Three presses turn the pages and must not end the run; only the fourth, further down, closes
    // the panel and does so.
    for (const char* line : lines)
    {
        button->onClick.Invoke();
        EXPECT_EQ(text(mutiny, "MutinyText"), Text(line));
        EXPECT_FALSE(Ship().isGameOver);
    }
    EXPECT_EQ(text(mutiny, "MutinyName"), Text("Chara.Vaskel"));
    button->onClick.Invoke();
    EXPECT_FALSE(mutiny->ActiveSelf());
    EXPECT_EQ(Game().GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(Ship().isGameOver);
    EXPECT_TRUE(Ship().achievmentMutiny);
    button->onClick.Invoke(); // further presses do nothing
    // Three arrivals leave the count at 4, not 3, because opening the mutiny moves it on by one.
    // The extra arrival below therefore makes it 5, a value for which CheckNumber opens no panel.
    EXPECT_EQ(Gone().merchantsAtPort, 4);
    // A fourth arrival counts and does nothing more.
    Gone().merchantsAtPort += 1;
    Gone().CheckNumber();
    EXPECT_FALSE(mutiny->ActiveSelf());
    EXPECT_FALSE(warning->ActiveSelf());
}

TEST_F(MerchantTest, AnArrivalWhileTheShipIsLostCountsButOpensNothing)
{
    MerchantController& m = Launch();
    // Zeroed after the launch and just before the arrival, so that the ship is already lost when
    // the merchant reaches port.
    ShipHealth().Health = 0;
    Place(m, GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position());
    Step(2);
    EXPECT_EQ(Gone().merchantsAtPort, 1);
    EXPECT_FALSE(GetScene().Find("Canvas")->FindChild("FirstMerchantGonePanel")->ActiveSelf());
}

TEST_F(MerchantTest, TheCountdownIsBoundedWhenAMerchantEnds)
{
    struct Case
    {
        const char* what;
        float after; // seconds after the launch
        bool toPort;
        float countdown;
    };
    // The launch sets the countdown to 100 and it keeps running below zero while the merchant is
    // out. A sinking lifts anything under 10 to 10: 100 - 30 = 70 stays, 100 - 97 = 3 becomes 10.
    // An arrival does so only once the time has run out: 3 stays 3, but 100 - 120 = -20 becomes
    // 10.
    const Case cases[] = {{"sunk after 30 s", 30.0f, false, 70.0f},
                          {"sunk after 97 s", 97.0f, false, 10.0f},
                          {"in port after 97 s", 97.0f, true, 3.0f},
                          {"in port after 120 s", 120.0f, true, 10.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reloading gives each case its own countdown and arrival count; otherwise the later port
        // case would meet the second warning.
        Fresh();
        // Afloat through the long waits: guards raised by the multiplier would otherwise end the run.
        ShipHealth().Health = ShipHealth().MaxHealth = 1000000;
        MerchantController& m = Launch();
        engine::Handle<MerchantController> alive(&m);
        Place(m, sea_);
        // Until the countdown shows the time the merchant has been out.
        const float left = 100.0f - c.after;
        // Waits on the countdown itself rather than on a number of frames, so the comparison below
        // starts from a known value. The limit of 130 s lies beyond the longest case, 120 s.
        for (int i = 0; i < 60 * 130 && Spawner().timeBtwSpawn() > left; ++i)
        {
            MoveShip(station_);
            Step();
        }
        ASSERT_TRUE(alive) << "held at sea until now";
        ASSERT_NEAR(Spawner().timeBtwSpawn(), left, 0.05f);
        if (c.toPort)
            Place(m, GetScene().Find(names::MERCHANT_TARGET)->GetTransform().Position());
        else
            m.GetComponent<game::HealthController>()->Health = 0;
        Step(2);
        EXPECT_NEAR(Spawner().timeBtwSpawn(), c.countdown, 0.1f);
        EXPECT_FALSE(Spawner().noSpawn);
        // The hull may still be there after two frames or be gone already. What must not appear is
        // a different merchant, launched too soon.
        EXPECT_EQ(Merchant() == nullptr || Merchant() == &m, true);
        // Closing the warning lets game time run again before the next case loads its scene.
        if (engine::GameObject* panel = GetScene().Find("Canvas")->FindChild("FirstMerchantGonePanel");
            panel->ActiveSelf())
            panel->FindChild("ContinueButton")->GetComponent<engine::Button>()->onClick.Invoke();
    }
}

TEST_F(MerchantTest, GuardsSailOnlyFromMultiplierTwoAndOnlyOnceTheTutorialIsDone)
{
    struct Case
    {
        int m;
        bool tutorialDone;
        int guards;
    };
    // The last row repeats multiplier 12, which gives four guards in the row before it, so the
    // missing tutorial is the only reason for the zero.
    const Case cases[] = {{1, true, 0}, {3, true, 1}, {12, true, 4}, {12, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m);
        Ship().goldMultiplier = c.m;
        Config().data_TutoComplete = c.tutorialDone;
        MerchantController& m = Launch(false);
        EXPECT_EQ(Count("MerchantGuard_"), c.guards);
        if (!c.tutorialDone)
            EXPECT_FLOAT_EQ(m.speed, 0.0f) << "the tutorial's merchants wait";
        else
            EXPECT_FLOAT_EQ(m.speed, MerchantController::SpeedFor(3.0f, c.m));
        // Guards are checked and then removed, because any left over would be counted again in the
        // next case. With no guards the loop does nothing.
        for (engine::GameObject* o : GetScene().FindAllWithTag(names::GUARD_TAG))
        {
            const auto* guard = o->GetComponent<game::EnemyController>();
            EXPECT_EQ(guard->EnemyType, game::EnemyController::BotType::Guard);
            EXPECT_TRUE(guard->IsGuarding);
            EXPECT_FLOAT_EQ(guard->guardSpeed, m.speed);
            EXPECT_FLOAT_EQ(guard->rotateSpeed, 120.0f);
            GetScene().Destroy(*o);
        }
        Config().data_TutoComplete = true;
        m.GetComponent<game::HealthController>()->Health = 0;
        Step();
        StepSeconds(1.0f);
        Spawner().timeBtwSpawn() = 50.0f;
    }
}

TEST_F(MerchantTest, ADevLaunchKeepsMerchantsStill)
{
    for (auto launch :
         {game::GameConfigurationManager::AppLaunchType::Dev, game::GameConfigurationManager::AppLaunchType::DevLocal})
    {
        Config().appLaunchType = launch;
        // Launched without Hold, which would set the speed to zero itself and make the check below
        // pass for any launch type.
        MerchantController& m = Launch(false);
        EXPECT_FLOAT_EQ(m.speed, 0.0f);
        m.GetComponent<game::HealthController>()->Health = 0;
        Step();
        StepSeconds(1.0f);
        Spawner().timeBtwSpawn() = 50.0f;
    }
    Config().appLaunchType = game::GameConfigurationManager::AppLaunchType::Release;
}

TEST_F(MerchantTest, SinkingRaisesTheMultiplierAndDropsAChest)
{
    Ship().goldMultiplier = 3;
    MerchantController& m = Launch();
    Place(m, sea_);
    Step();
    // The hull is destroyed a little later, after which the reference m is invalid. The handle can
    // still be tested then.
    engine::Handle<engine::GameObject> hull(&m.GetObject());
    m.GetComponent<game::HealthController>()->Health = 0;
    Step();
    EXPECT_EQ(Ship().goldMultiplier, 4);
    EXPECT_EQ(Ship().merchantsKilled, 1);
    EXPECT_EQ(Count("TreasureChest(Clone)"), 1);
    EXPECT_FALSE(Spawner().noSpawn);
    StepSeconds(0.6f);
    EXPECT_FALSE(hull);
}

// Adds the geometry of boarding: where a merchant's boarding point lies and where the ship has to
// be for a given gap. Alongside only works out that place, and the test decides when to move the
// ship there.
class Boarded : public MerchantTest
{
protected:
    // The held merchant at sea and the ship `gap` from one of its points.
    MerchantController& Alongside(bool left, float gap)
    {
        // Afloat under the merchant's own broadsides, which it fires from multiplier 2.
        ShipHealth().Health = ShipHealth().MaxHealth = 1000000;
        MerchantController& m = Launch();
        Place(m, sea_);
        // The boarding point is a child of the hull, so its position is read only after the hull
        // has been placed and stepped.
        Step();
        const engine::Vec2 point = m.GetObject()
                                       .FindChild(left ? names::LEFT_BOARDING_POINT : names::RIGHT_BOARDING_POINT)
                                       ->GetTransform()
                                       .Position();
        point_ = point;
        left_ = left;
        shipAt_ = At(gap);
        return m;
    }
    // Measures the gap straight out from the hull: with a left point at x = 43, a gap of 2 gives x
    // = 41, and on the right side the gap is added instead.
    engine::Vec2 At(float gap) const { return point_ + engine::Vec2{left_ ? -gap : gap, 0.0f}; }
    engine::Vec2 shipAt_;
    engine::Vec2 point_;
    bool left_ = true;
};

TEST_F(Boarded, TwoUnitsBoardsAndTwoPointZeroOneDoesNot)
{
    MerchantController& far = Alongside(true, 2.01f);
    HoldShip(shipAt_, 0.5f);
    EXPECT_FALSE(far.beginPillage);
    EXPECT_FALSE(Ship().beginBoarding);
    // The tolerance of zero is deliberate. If rounding put the ship slightly more than 2 units
    // away, the boarding below could fail for a reason that has nothing to do with the rule.
    ASSERT_NEAR((At(2.0f) - point_).Length(), 2.0f, 0.0f);
    MoveShip(At(2.0f));
    Step();
    EXPECT_TRUE(far.beginPillage);
    EXPECT_TRUE(Ship().beginBoarding);
    const engine::GameObject* other = far.GetObject().FindChild(names::RIGHT_BOARDING_POINT);
    EXPECT_TRUE(other == nullptr || other->IsDestroyed()) << "the far point goes";
}

TEST_F(Boarded, APillagePaysOnceOnEitherSide)
{
    struct Case
    {
        bool left;
        int m;
        int gold;
    };
    // The reward uses the multiplier after the pillage, one higher than the one listed. At 3 the
    // merchant carries 110, so it pays 110 x f(4) x 3 = 1320; at 5 it is 130 x f(6) x 3 = 4680.
    const Case cases[] = {{true, 3, 1320}, {false, 3, 1320}, {false, 5, 4680}, {true, 10, 26400}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.left ? "left" : "right") << " m " << c.m);
        Ship().goldMultiplier = c.m;
        Step(); // the tracker's multiplier milestones pay first
        // Cleared after the milestone step, so that the totals below hold the pillage reward
        // alone.
        Tracker().gold = 0;
        const int xp = Ship().experienceGained;
        const int pillaged = Ship().merchantsPillaged;
        MerchantController& m = Alongside(c.left, 1.5f);
        engine::Handle<engine::GameObject> hull(&m.GetObject());
        MoveShip(shipAt_);
        Step();
        ASSERT_TRUE(Ship().beginBoarding);
        // Five seconds alongside: no fire, repair or anchor, and the ship stays still.
        for (const char* name : {"LeftFire", "RightFire", "Repair"})
            EXPECT_FALSE(GetScene().Find(name)->GetComponent<engine::Button>()->Interactable()) << name;
        EXPECT_FALSE(Ship().anchorBtn->Interactable());
        EXPECT_FLOAT_EQ(Ship().speed, 0.0f);
        // At 4.8 s nothing may have been paid yet. The next half second brings the total to 5.3 s,
        // just past the payment at 5.2 s.
        StepSeconds(4.8f);
        EXPECT_EQ(Tracker().gold, 0);
        StepSeconds(0.5f); // the pillage ends at 5 s and pays 0.2 s later
        EXPECT_EQ(Tracker().gold, c.gold);
        // A pillage gives twice its gold as experience, 2640 for a reward of 1320. Experience
        // builds up over the cases, so the difference is compared.
        EXPECT_EQ(Ship().experienceGained - xp, 2 * c.gold);
        EXPECT_EQ(Ship().merchantsPillaged, pillaged + 1);
        EXPECT_EQ(Ship().goldMultiplier, c.m + 1);
        EXPECT_FALSE(Ship().beginBoarding);
        EXPECT_TRUE(GetScene().Find("LeftFire")->GetComponent<engine::Button>()->Interactable());
        EXPECT_EQ(Count("TreasureChest(Clone)"), 0) << "a pillaged hull is not also sunk";
        StepSeconds(1.0f);
        EXPECT_FALSE(hull);
        EXPECT_EQ(Tracker().gold, c.gold) << "paid once";
        Spawner().timeBtwSpawn() = 50.0f;
    }
}

TEST_F(Boarded, TheShipsLossOrTheMerchantsSinkingCutsThePillageShort)
{
    ExpectErrors("highscores"); // the lost run's results do not upload offline
    {
        SCOPED_TRACE("merchant sunk under the boarding");
        Ship().goldMultiplier = 3;
        MerchantController& m = Alongside(true, 1.0f);
        MoveShip(shipAt_);
        Step();
        ASSERT_TRUE(Ship().beginBoarding);
        m.GetComponent<game::HealthController>()->Health = 0;
        Step();
        EXPECT_FALSE(Ship().beginBoarding) << "released";
        EXPECT_TRUE(Ship().anchorBtn->Interactable());
        // This step comes from the sinking, as does the chest; no pillage has been completed.
        EXPECT_EQ(Ship().goldMultiplier, 4);
        EXPECT_EQ(Count("TreasureChest(Clone)"), 1);
        // Six seconds outlast the 5.2 s a full pillage needs, so a reward still pending after the
        // release would show up here.
        StepSeconds(6.0f);
        EXPECT_EQ(Tracker().gold, 0) << "no pillage reward";
        EXPECT_EQ(Ship().merchantsPillaged, 0);
    }
    {
        SCOPED_TRACE("ship lost alongside");
        Spawner().timeBtwSpawn() = 0.0f;
        MerchantController& m = Alongside(false, 1.0f);
        MoveShip(shipAt_);
        Step();
        ASSERT_TRUE(m.beginPillage);
        // Alongside raised the ship to a million points, so the ordinary maximum is put back
        // before the ship is lost.
        ShipHealth().Health = ShipHealth().MaxHealth = 100;
        ShipHealth().Health = 0;
        StepSeconds(6.0f);
        EXPECT_FALSE(m.shipPillaged);
        EXPECT_EQ(Ship().merchantsPillaged, 0);
        EXPECT_EQ(Tracker().gold, 0);
    }
}

TEST_F(MerchantTest, MerchantGunsFireFromMultiplierTwoOnly)
{
    for (int multiplier : {1, 2})
    {
        SCOPED_TRACE(multiplier);
        Ship().goldMultiplier = multiplier;
        MerchantController& m = Launch();
        Place(m, sea_);
        Step();
        // Balls are matched by the merchant's own player id, which keeps shots from guards or the
        // ship out of the count.
        const int shooter = m.GetComponent<game::HealthController>()->PlayerId;
        std::vector<int> frames;
        std::vector<engine::Handle<game::CannonBulletMove>> seen;
        for (int frame = 0; frame < 90; ++frame)
        {
            MoveShip(sea_ + engine::Vec2{7.0f, 0.0f}); // in the starboard zone
            ShipHealth().Health = ShipHealth().MaxHealth;
            Step();
            for (game::CannonBulletMove* ball : GetScene().FindObjectsOfType<game::CannonBulletMove>())
            {
                // A ball stays in the scene for many frames, so each is recorded only when first
                // seen. Handles are kept instead of raw pointers, because a new ball could reuse
                // the address of one already destroyed.
                bool known = false;
                for (const auto& h : seen)
                    known = known || h.Get() == ball;
                if (!known && ball->shooterId == shooter)
                {
                    seen.emplace_back(ball);
                    frames.push_back(frame);
                }
            }
        }
        if (multiplier == 1)
        {
            EXPECT_TRUE(frames.empty());
        }
        else
        {
            ASSERT_EQ(frames.size(), 4u) << "one broadside of four cannons in 1.5 s";
            // Four cannons fire one after another, so there are three gaps between the first and
            // the last: 3 x 0.2 s = 0.6 s, or 36 frames at 60 a second.
            EXPECT_NEAR(frames.back() - frames.front(), 36, 2) << "(n - 1) x 0.2 s";
        }
        m.GetComponent<game::HealthController>()->Health = 0;
        Step();
        StepSeconds(1.0f);
        Spawner().timeBtwSpawn() = 50.0f;
        Ship().goldMultiplier = 1;
    }
}

TEST_F(MerchantTest, ThePointerHidesWithinTwentyAndTheLookoutCallsOncePerRun)
{
    auto& pointer = *GetScene().Find(names::MERCHANT_POINTER)->GetComponent<game::MerchantTarget>();
    engine::GameObject* arrow = pointer.Pointer.Get();
    engine::GameObject* alert = Ship().alertMerchant.Get();
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(alert, nullptr);
    MerchantController& m = Launch();
    // The merchant starts 40 units off, then moves to 19 and 30, so the limit of 20 is crossed in
    // both directions while the ship stays put.
    Place(m, station_ + engine::Vec2{0.0f, 40.0f});
    HoldShip(station_, 6.0f); // past the launch alert
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_EQ(pointer.inRange(), 0);
    EXPECT_FALSE(alert->ActiveSelf());
    Place(m, station_ + engine::Vec2{0.0f, 19.0f});
    HoldShip(station_, 0.2f);
    EXPECT_FALSE(arrow->ActiveSelf());
    EXPECT_EQ(pointer.inRange(), 1);
    EXPECT_TRUE(alert->ActiveSelf()) << "the lookout's alert";
    HoldShip(station_, 5.5f);
    EXPECT_FALSE(alert->ActiveSelf());
    Place(m, station_ + engine::Vec2{0.0f, 30.0f});
    HoldShip(station_, 0.2f);
    EXPECT_TRUE(arrow->ActiveSelf());
    // The next merchant comes close too: no second alert in this run.
    m.GetComponent<game::HealthController>()->Health = 0;
    Step();
    StepSeconds(1.0f);
    MerchantController& next = Launch();
    // The launch raises an alert of its own on the same object, so it must have run out before the
    // merchant is brought close.
    HoldShip(station_, 6.0f);
    Place(next, station_ + engine::Vec2{0.0f, 10.0f});
    HoldShip(station_, 0.2f);
    EXPECT_FALSE(alert->ActiveSelf());
    // The merchant was noticed as in range, so the silent alert comes from the once-per-run rule
    // and not from a missed approach.
    EXPECT_EQ(pointer.inRange(), 1);
}

} // namespace
} // namespace world_testing
