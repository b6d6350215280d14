// Broadsides between online ships on the hub: networked balls, the hit reported by the struck
// ship's own client only, the kill counted once, the ray's impact limit and the fire buttons.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::OnlineShip;

// Room settings for the free-for-all tests. The mode is spelled as a std::string so that the
// property holds a string and not a character pointer.
const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

// Several clients run in one process, so a test drives them by hand: it adds peers, starts the
// match, spawns the ships, acts as one client inside that client's scope, then runs rounds so the
// others hear of it. LineUp walks peers_, which a test must therefore fill before calling it.
class BroadsideTest : public OnlineFixture
{
protected:
    // Holds every ship still and puts the target's hull beside the shooter's right side.
    void LineUp(Peer& shooter, Peer& target, float gap)
    {
        // Each client replaces the hook on the ship it owns. The answer is a constant second, so
        // the time left never runs out and the ship stays held for the rest of the test.
        for (Peer* p : peers_)
            p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; };
        OnlineShip& own = *shooter.ShipOf(shooter.Id());
        // The victim is taken from the target's own client, because the owner's pose is the one
        // the other clients receive.
        OnlineShip& victim = *target.ShipOf(target.Id());
        // With the shooter at (10, 0), Right() at (1, 0) and a gap of 5, the target lands at (15,
        // 0).
        const Vec2 at = own.GetTransform().Position() + own.GetTransform().Right() * gap;
        victim.GetTransform().SetPosition(at);
        victim.GetTransform().SetRotation(own.GetTransform().Rotation());
        Round(40); // every copy has the new pose
    }
    void FireRight(OnlineShip& ship)
    {
        // The scope picks the game that static lookups answer for. Press and release follow with
        // no round between them, so they count as one click on a loaded side.
        engine::GameInstance::Scope scope(ship.Instance());
        ship.FireTwoButtonDown();
        ship.FireTwoButtonUp();
    }
    // Gives a reference into the score table of the client `on`, so a later read through it sees
    // new values. The lookup is dereferenced unchecked: `whose` must already be a known player
    // there.
    game::ScoreManager::PlayerStats& Record(const Peer& on, const Peer& whose)
    {
        return *on.Sm().GetPlayerStatsById(whose.Id());
    }
    static float Cooldown(const Peer& p)
    {
        // The cool-down is a static call that takes no ship, so the scope alone decides whose
        // value comes back.
        engine::GameInstance::Scope scope(*p.game);
        return game::PlayerCannonsManager::GenericCoolDownForShoooting();
    }
    std::vector<Peer*> peers_;
};

TEST_F(BroadsideTest, BroadsidesSinkAShipAndTheKillIsCountedOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    peers_ = {&a, &b, &c};
    ASSERT_TRUE(StartMatch(peers_, FFA));
    ASSERT_TRUE(SpawnAll(peers_));
    LineUp(a, b, 5.0f);
    OnlineShip& shooter = *a.ShipOf(a.Id());
    // Health and armor are added up so that damage taken from either one shows in the total.
    const int hull = Record(a, b).health + Record(a, b).armor;
    ASSERT_GT(hull, 0);
    // One broadside: each ball that strikes takes its damage once, whatever the three clients see.
    FireRight(shooter);
    Round(10);
    for (Peer* p : peers_)
        EXPECT_FALSE(p->GetScene().FindAllWithTag(game::Bullet::TAG).empty()) << "every client sees the balls";
    Round(110);
    const int afterOne = Record(a, b).health + Record(a, b).armor;
    const int perBall = 20;
    EXPECT_LT(afterOne, hull) << "the broadside hit";
    EXPECT_EQ((hull - afterOne) % perBall, 0);
    // Only one side fires, so half the cannons bound the loss. With 8 cannons that is 4 balls and
    // at most 80 points: a loss of 100 would mean a ball counted twice, and a loss of 30 fails the
    // remainder check above. The max keeps one ball allowed for a ship with a single cannon.
    EXPECT_LE(hull - afterOne, perBall * std::max(shooter.cannonNumber / 2, 1));
    EXPECT_TRUE(a.GetScene().FindAllWithTag(OnlineShip::TAG_DEATH_FX).empty());
    // Broadside after broadside until B sinks.
    for (int shot = 0; shot < 20 && Record(a, b).deaths == 0; ++shot)
    {
        // Waits slightly longer than a full reload, since a press during the reload fires nothing
        // and would waste one of the 20 tries.
        RoundsSeconds(Cooldown(a) + 0.2f);
        FireRight(shooter);
        Round(60);
    }
    ASSERT_EQ(Record(a, b).deaths, 1);
    Round(70); // a broadcast
    for (Peer* p : peers_)
    {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(Record(*p, a).Kills, 1);
        EXPECT_EQ(Record(*p, b).deaths, 1);
        // B may have respawned by now, so either a wreck or a ship with health again is accepted.
        EXPECT_TRUE(p->ShipOf(b.Id())->IsDead || Record(*p, b).health > 0);
    }
    // Read on B's own client, the owner of the ship: balls that strike after the sinking one must
    // not send the effects again.
    EXPECT_EQ(b.ShipOf(b.Id())->deathEffectsSent, 1);
    // Every ball is gone once it hit or lived its life.
    RoundsSeconds(6.0f);
    for (Peer* p : peers_)
        EXPECT_TRUE(p->GetScene().FindAllWithTag(game::Bullet::TAG).empty()) << p->name;
}

// Nothing flies here. The ball is made far from the ships and OnRayHit is called by hand on one
// client's copy, so the outcome depends only on who detects the hit, whose ship it is and the
// distance.
TEST_F(BroadsideTest, TheRayHitsAtAQuarterUnitAndNeverTheShootersShip)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    peers_ = {&a, &b};
    ASSERT_TRUE(StartMatch(peers_, FFA));
    ASSERT_TRUE(SpawnAll(peers_));
    for (Peer* p : peers_)
        p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; };
    struct Case
    {
        const char* what;
        Peer* detector; // the client whose copy of the ball meets the ship
        Peer* shipOf;
        float distance;
        bool reported;
    };
    // The first two rows sit on either side of the limit, which includes 0.25 itself. The last two
    // use distance 0, so that range cannot be the reason they report nothing.
    const Case cases[] = {
        {"B's own client at 0.25", &b, &b, 0.25f, true},
        {"B's own client at 0.26", &b, &b, 0.26f, false},
        {"another client's copy", &a, &b, 0.0f, false},
        {"the shooter's own ship", &a, &a, 0.0f, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        engine::GameObject* ballObject = nullptr;
        {
            engine::GameInstance::Scope scope(*a.game);
            ballObject = a.Net().Instantiate(game::Bullet::TEMPLATE, {500.0f, 500.0f});
            ASSERT_NE(ballObject, nullptr);
            auto* view = ballObject->GetComponent<net::NetworkView>();
            // Both calls go out before the rounds below, so each copy knows its shooter and its
            // damage of 20 before it meets a hull.
            view->Rpc("GetPlayerID", net::Target::All, a.Id());
            view->Rpc("TreatRealTimeSound", net::Target::All, 20);
        }
        // The view id is the same on every client's copy of the ball, while object pointers differ
        // from client to client.
        const int32_t id = ballObject->GetComponent<net::NetworkView>()->ViewId();
        Round(5);
        game::Bullet* copy = nullptr;
        // Balls share their name, so the name only narrows the search and the view id decides.
        for (engine::GameObject* o : k.detector->GetScene().FindAllNamed(ballObject->Name(), true))
            if (auto* v = o->GetComponent<net::NetworkView>(); v && v->ViewId() == id)
                copy = o->GetComponent<game::Bullet>();
        ASSERT_NE(copy, nullptr);
        const int before = Record(a, *k.shipOf).health;
        // The collider must come from the detector's own scene, where the copy of the ball also
        // lives.
        auto* hull = k.detector->ShipOf(k.shipOf->Id())->GetComponent<engine::Collider>();
        {
            engine::GameInstance::Scope scope(*k.detector->game);
            copy->OnRayHit(*hull, k.distance);
        }
        Round(10);
        // One comparison serves both outcomes: the record must drop when a report is expected and
        // must not when none is.
        EXPECT_EQ(Record(a, *k.shipOf).health < before, k.reported);
        {
            engine::GameInstance::Scope scope(*a.game);
            if (engine::GameObject* o = ballObject; o && !o->IsDestroyed())
                a.Net().Destroy(*o);
        }
        Round(3);
    }
}

TEST_F(BroadsideTest, APressWhileReloadingFreezesTheSideAndItsReleaseFiresNothing)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    peers_ = {&a, &b};
    ASSERT_TRUE(StartMatch(peers_, FFA));
    ASSERT_TRUE(SpawnAll(peers_));
    OnlineShip& own = *a.ShipOf(a.Id());
    auto* cannons = own.GetComponent<game::PlayerCannonsManager>();
    FireRight(own);
    // This timer counts up from zero, so a value below the full cool-down means the side is still
    // reloading.
    EXPECT_LT(cannons->rightCanonsCooldown, Cooldown(a));
    // Lets the timer climb well away from zero, so that a wrongly fired shot would show as a reset
    // further down.
    Round(30);
    {
        engine::GameInstance::Scope scope(*a.game);
        own.FireTwoButtonDown();
    }
    EXPECT_TRUE(own.rightCanonsFreeze);
    const float cooling = cannons->rightCanonsCooldown;
    {
        engine::GameInstance::Scope scope(*a.game);
        own.FireTwoButtonUp();
    }
    EXPECT_FALSE(own.rightCanonsFreeze);
    EXPECT_GE(cannons->rightCanonsCooldown, cooling) << "the release fired nothing: the side keeps cooling";
    // After the cool-down the side fires again.
    RoundsSeconds(Cooldown(a));
    FireRight(own);
    // A value near zero proves that a new reload has begun, and so that the side did fire.
    EXPECT_LT(cannons->rightCanonsCooldown, 0.1f);
}

} // namespace
} // namespace online_tests

namespace online_tests
{
namespace
{

class RepairTest : public OnlineFixture
{
};

// The button is pressed on B's client while health is set and read in A's record, so both
// directions of the exchange are covered.
TEST_F(RepairTest, ARepairHealsOnTheMasterAfterItsTimeWithTheCannonsOff)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    OnlineShip& own = *b.ShipOf(b.Id());
    float repairTime = 0.0f;
    int capacity = 0;
    {
        engine::GameInstance::Scope scope(*b.game);
        const auto& ship = game::GameConfigurationManager::Of(*b.game).CurrentShipInGame;
        // RepairSpeed is used as a duration in seconds: the waits below are built on it.
        repairTime = ship->RepairSpeed();
        capacity = ship->repairCapacity;
    }
    // With a capacity of zero the last check would pass without any healing.
    ASSERT_GT(capacity, 0);
    auto& record = *a.Sm().GetPlayerStatsById(b.Id());
    auto press = [&]
    {
        engine::GameInstance::Scope scope(*b.game);
        own.RepairButtonUp();
    };
    // At full health a ready repair does nothing.
    record.health = record.maxHealth;
    // The repair has to be ready first, otherwise the refusal below could come from its timer and
    // not from the full hull.
    RoundsSeconds(repairTime + 0.2f);
    auto* health = own.GetComponent<game::HealthController>();
    ASSERT_EQ(health->Health, health->MaxHealth);
    press();
    EXPECT_FALSE(own.isRepairing);
    // Damaged: the hull comes back by the ship's capacity, capped, after the repair time.
    record.health = record.maxHealth - capacity - 5;
    // The damage was written on A's side only. These rounds carry it to B's HealthController,
    // which must show it before the press.
    Round(70);
    ASSERT_LT(own.GetComponent<game::HealthController>()->Health,
              own.GetComponent<game::HealthController>()->MaxHealth);
    press();
    EXPECT_TRUE(own.isRepairing);
    {
        engine::GameInstance::Scope scope(*b.game);
        own.FireTwoButtonDown();
        own.FireTwoButtonUp();
    }
    EXPECT_TRUE(b.GetScene().FindAllWithTag(game::Bullet::TAG).empty()) << "no broadside while repairing";
    const int before = record.health;
    // A second press while repairing starts nothing more.
    RoundsSeconds(0.5f);
    press();
    // 0.5 s have passed, so this stops 0.3 s short of the repair time and the next wait ends 0.3 s
    // past it. A timer restarted by the second press would still have 0.2 s to run then, and the
    // checks would fail.
    RoundsSeconds(repairTime - 0.8f);
    EXPECT_EQ(record.health, before) << "not before the repair time";
    RoundsSeconds(0.6f);
    EXPECT_FALSE(own.isRepairing);
    // With a maximum of 100 and a capacity of 30 the hull was set to 65 and ends at 95. The 5
    // points left over keep the cap from hiding part of the gain.
    EXPECT_EQ(record.health, before + capacity);
}

} // namespace
} // namespace online_tests

namespace online_tests
{
namespace
{

class TeamFireTest : public OnlineFixture
{
};

TEST_F(TeamFireTest, InATeamMatchABallPassesThroughTheShootersTeam)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    const net::Properties tdm{{"map", 1}, {"mode", std::string("TDM")}, {"kills", 25}};
    ASSERT_TRUE(StartMatch({&a, &b, &c}, tdm));
    ASSERT_TRUE(SpawnAll({&a, &b, &c}));
    // Gives the team numbers time to reach every client's copies of the ships.
    Round(70);
    // Reads the team of one player's ship as another client sees it.
    auto team = [&](Peer& on, Peer& whose)
    { return on.ShipOf(whose.Id())->GetComponent<game::HealthController>()->CurrentTeamNumber; };
    // If B does not share Anne's team, C is taken as the mate. The two assertions below confirm
    // the choice on the clients that will judge the hits.
    Peer* mate = team(a, b) == team(a, a) ? &b : &c;
    Peer* enemy = mate == &b ? &c : &b;
    ASSERT_EQ(team(*mate, a), team(*mate, *mate)) << "one of the two sails with Anne";
    ASSERT_NE(team(*enemy, a), team(*enemy, *enemy));
    for (auto [target, hurt] : {std::pair{mate, false}, {enemy, true}})
    {
        SCOPED_TRACE(target->name);
        engine::GameObject* ball = nullptr;
        {
            engine::GameInstance::Scope scope(*a.game);
            ball = a.Net().Instantiate(game::Bullet::TEMPLATE, {500.0f, 500.0f});
            auto* view = ball->GetComponent<net::NetworkView>();
            view->Rpc("GetPlayerID", net::Target::All, a.Id());
            view->Rpc("TreatRealTimeSound", net::Target::All, 20);
        }
        const int32_t id = ball->GetComponent<net::NetworkView>()->ViewId();
        // Taken while the ball surely exists. Once a hit has destroyed the ball, the handle yields
        // null where the raw pointer would dangle.
        const engine::Handle<engine::GameObject> alive(ball);
        Round(5);
        game::Bullet* copy = nullptr;
        for (engine::GameObject* o : target->GetScene().FindAllWithTag(game::Bullet::TAG))
            if (o->GetComponent<net::NetworkView>()->ViewId() == id)
                copy = o->GetComponent<game::Bullet>();
        ASSERT_NE(copy, nullptr);
        auto& record = *a.Sm().GetPlayerStatsById(target->Id());
        const int before = record.health + record.armor;
        {
            engine::GameInstance::Scope scope(*target->game);
            // The target's own client detects the hit at distance 0, which is enough for a report
            // in a free-for-all, so only the team can hold it back.
            copy->OnRayHit(*target->ShipOf(target->Id())->GetComponent<engine::Collider>(), 0.0f);
        }
        Round(10);
        EXPECT_EQ(record.health + record.armor < before, hurt);
        {
            engine::GameInstance::Scope scope(*a.game);
            // The hit ball is gone already: only a handle knows.
            if (engine::GameObject* left = alive.Get(); left && !left->IsDestroyed())
                a.Net().Destroy(*left);
        }
        // Lets the removal reach the other clients before the next target gets its ball.
        Round(3);
    }
}

} // namespace
} // namespace online_tests
