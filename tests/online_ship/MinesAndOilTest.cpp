// Mines and oil slicks dropped by online ships on the hub: a mine is harmless for its first 4 s, a
// touch costs the whole hull, the end-of-life blast reaches strictly under 5 units, an oil slick
// burns through the middle third of its life, and every hurt ship is counted once for the room.
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/StaticBullet.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::OnlineShip;
using game::StaticBullet;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
// Open sea on the first map, clear of islands and rocks.
const Vec2 SEA{0.0f, 30.0f};

class MinesAndOilTest : public OnlineFixture
{
protected:
    bool Start(std::vector<Peer*> members)
    {
        peers_ = std::move(members);
        if (!StartMatch(peers_, FFA) || !SpawnAll(peers_))
            return false;
        // Every copy of every ship has its hull from its definition, not the placeholder.
        const bool defined = RoundsUntil(
            [&]
            {
                for (Peer* p : peers_)
                    for (OnlineShip* ship : p->Ships())
                        if (ship->GetComponent<game::HealthController>()->MaxHealth <= OnlineShip::PLACEHOLDER_HEALTH)
                            return false;
                return true;
            });
        if (!defined)
            return false;
        for (Peer* p : peers_)
            Own(*p).respawnTimeLeft = [] { return 1.0f; }; // held where they are put
        return true;
    }
    static OnlineShip& Own(const Peer& p) { return *p.ShipOf(p.Id()); }
    static void Place(const Peer& p, Vec2 at)
    {
        Own(p).GetTransform().SetPosition(at);
        Own(p).GetTransform().SetRotation(0.0f);
    }
    // The master's record (the first peer made the room).
    const game::ScoreManager::PlayerStats& Record(const Peer& whose) const
    {
        return *peers_.front()->Sm().GetPlayerStatsById(whose.Id());
    }
    int Hull(const Peer& whose) const { return Record(whose).health + Record(whose).armor; }
    // A mine or a slick dropped astern of the shooter's ship, as its cannons drop them.
    static StaticBullet* Drop(const Peer& shooter, const char* type)
    {
        engine::GameInstance::Scope scope(*shooter.game);
        Own(shooter).CannonStaticShot("", Own(shooter).GetTransform(), 20.0f, 0.0f, 0.0f, type);
        auto shots = shooter.GetScene().FindAllWithTag(StaticBullet::TAG);
        return shots.empty() ? nullptr : shots.back()->GetComponent<StaticBullet>();
    }
    static std::vector<StaticBullet*> Shots(const Peer& p)
    {
        std::vector<StaticBullet*> out;
        for (engine::GameObject* o : p.GetScene().FindAllWithTag(StaticBullet::TAG))
            out.push_back(o->GetComponent<StaticBullet>());
        return out;
    }
    // Each client's copy of a shot, by its view.
    std::vector<StaticBullet*> Copies(const StaticBullet& shot) const
    {
        const int32_t id = shot.GetComponent<net::NetworkView>()->ViewId();
        std::vector<StaticBullet*> out;
        for (Peer* p : peers_)
            for (StaticBullet* s : Shots(*p))
                if (s->GetComponent<net::NetworkView>()->ViewId() == id)
                    out.push_back(s);
        return out;
    }

    std::vector<Peer*> peers_;
};

TEST_F(MinesAndOilTest, AMineIsHarmlessForFourSecondsThenATouchCostsTheWholeHullOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    Place(b, SEA);
    Place(c, SEA + Vec2{20.0f, 0.0f});
    Round(40);
    const Vec2 astern = Own(b).GetTransform().Position() - Own(b).GetTransform().Up() * 4.0f;
    StaticBullet* mine = Drop(b, "Mines");
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->GetObject().Name().rfind("Mines_", 0), 0u);
    const Vec2 at = mine->GetTransform().Position();
    EXPECT_LT(Vec2::Distance(at, astern), 0.01f) << "dropped astern, clear of the hull";
    Place(b, SEA + Vec2{0.0f, 20.0f});
    Round(5);
    const auto copies = Copies(*mine);
    ASSERT_EQ(copies.size(), 3u) << "every client holds the mine";
    for (StaticBullet* copy : copies)
        EXPECT_EQ(copy->killerID, b.Id());

    const int whole = Hull(c);
    // Sailing over it while it arms does nothing.
    Place(c, at);
    RoundsSeconds(2.0f);
    EXPECT_EQ(Hull(c), whole);
    Place(c, at + Vec2{10.0f, 0.0f});
    RoundsSeconds(2.0f);
    EXPECT_EQ(Hull(c), whole);
    for (StaticBullet* copy : Copies(*mine))
        EXPECT_TRUE(copy->IsArmed());

    // Armed, a touch blows it: the whole hull, once for the three clients.
    Place(c, at);
    RoundsSeconds(0.5f);
    EXPECT_EQ(Record(c).deaths, 1);
    for (StaticBullet* copy : Copies(*mine))
    {
        EXPECT_EQ(copy->explosionsShown, 1);
        EXPECT_FALSE(copy->IsArmed());
    }
    RoundsSeconds(1.0f);
    for (Peer* p : peers_)
        EXPECT_TRUE(Shots(*p).empty()) << p->name << ": the shooter removed it for everyone";
    Round(70); // a broadcast
    for (Peer* p : peers_)
    {
        EXPECT_EQ(p->Sm().GetPlayerStatsById(b.Id())->Kills, 1) << p->name;
        EXPECT_EQ(p->Sm().GetPlayerStatsById(c.Id())->deaths, 1) << p->name;
    }
}

TEST_F(MinesAndOilTest, TheEndOfLifeBlastReachesStrictlyUnderFiveUnitsForMinesAndOil)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    Peer& d = AddPeer("Dana");
    ASSERT_TRUE(Start({&a, &b, &c, &d}));
    struct Case
    {
        const char* type;
        Peer* hit;    // 4.9 units away
        Peer* spared; // 5 units away
    };
    const Case cases[] = {{"Mines", &c, &d}, {"Oil", &d, &a}};
    int kills = 0;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.type);
        Place(b, SEA);
        Place(*k.hit, SEA + Vec2{0.0f, -30.0f});
        Place(*k.spared, SEA + Vec2{20.0f, -30.0f});
        Round(40);
        StaticBullet* shot = Drop(b, k.type);
        ASSERT_NE(shot, nullptr);
        const Vec2 at = shot->GetTransform().Position();
        Place(b, at + Vec2{0.0f, 20.0f});
        Place(*k.hit, at + Vec2{4.9f, 0.0f});
        Place(*k.spared, at - Vec2{5.0f, 0.0f});
        Round(10);
        const int spared = Hull(*k.spared);
        // Only the shooter says when its shot's life ends.
        for (StaticBullet* copy : Shots(*k.spared))
        {
            engine::GameInstance::Scope scope(*k.spared->game);
            copy->GetComponent<net::NetworkView>()->Rpc("DestroyDispatch", net::Target::All);
        }
        Round(10);
        EXPECT_EQ(Record(*k.hit).deaths, 0);
        EXPECT_EQ(Copies(*shot).size(), peers_.size());
        RoundsSeconds(shot->bulletLife);
        EXPECT_EQ(Record(*k.hit).deaths, 1) << "4.9 units: the whole hull";
        EXPECT_EQ(Hull(*k.spared), spared) << "5 units: untouched";
        // A repeated end of life on the spent shot changes nothing.
        {
            engine::GameInstance::Scope scope(*b.game);
            shot->GetComponent<net::NetworkView>()->Rpc("DestroyDispatch", net::Target::All);
        }
        Round(10);
        for (StaticBullet* copy : Copies(*shot))
            EXPECT_EQ(copy->explosionsShown, 1);
        RoundsSeconds(1.0f);
        for (Peer* p : peers_)
            EXPECT_TRUE(Shots(*p).empty()) << p->name;
        EXPECT_EQ(Record(*k.hit).deaths, 1);
        EXPECT_EQ(Record(b).Kills, ++kills);
    }
}

TEST_F(MinesAndOilTest, AnOilSlickOfLifeNineBurnsFromThreeToSixSecondsOnEveryClient)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Place(b, SEA);
    Place(a, SEA + Vec2{30.0f, 0.0f});
    Round(40);
    StaticBullet* slick = Drop(b, "Oil");
    ASSERT_NE(slick, nullptr);
    EXPECT_FLOAT_EQ(slick->bulletLife, 9.0f);
    Place(b, SEA + Vec2{0.0f, 20.0f}); // sails off before the end-of-life blast
    Round(5);
    const auto copies = Copies(*slick);
    ASSERT_EQ(copies.size(), 2u);
    // The ship's own contact code knows the slick by its ball's flag and shooter.
    for (StaticBullet* copy : copies)
    {
        const auto* ball = copy->GetComponent<game::Bullet>();
        ASSERT_NE(ball, nullptr);
        EXPECT_TRUE(ball->IsOilBullet);
        EXPECT_EQ(ball->killerID, b.Id());
    }
    auto burning = [&](bool on)
    {
        for (StaticBullet* copy : Copies(*slick))
        {
            EXPECT_EQ(copy->oilOnFire, on);
            EXPECT_EQ(copy->GetObject().FindChild(StaticBullet::FIRES)->ActiveSelf(), on);
            const auto* loop = copy->GetComponent<engine::AudioSource>();
            EXPECT_EQ(loop != nullptr && loop->IsPlaying(), on);
        }
    };
    RoundsSeconds(2.7f);
    burning(false);
    RoundsSeconds(0.5f);
    burning(true);
    RoundsSeconds(2.6f);
    burning(true);
    RoundsSeconds(0.5f);
    burning(false);
    RoundsSeconds(3.2f);
    for (StaticBullet* copy : Copies(*slick))
        EXPECT_EQ(copy->explosionsShown, 1) << "its life is over";
    RoundsSeconds(1.2f);
    for (Peer* p : peers_)
        EXPECT_TRUE(Shots(*p).empty()) << p->name;
}

} // namespace
} // namespace online_tests
