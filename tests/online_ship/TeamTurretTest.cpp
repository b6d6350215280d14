// Team turrets on the hub: what they fire at and when they hold, the one volley a room gets, and
// turret shots that hurt the other side once, pass through their own and strike the shore alike
// on every client.
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/BotBullet.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/TDMFortress.h"
#include "tests/online/OnlineFixture.h"
#include "world/BuildingCollider.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::BotBullet;
using game::GameStatus;
using game::TDMFortress;

const net::Properties TDM{{"map", 1}, {"mode", std::string("TDM")}, {"kills", 25}};

class TeamTurretTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
        all = {a, b, c};
        ASSERT_TRUE(StartMatch(all, TDM));
        ASSERT_TRUE(SpawnAll(all));
        // One turret of the black side watches; every other one on every client is switched off.
        for (Peer* p : all)
            for (TDMFortress* t : Turrets(*p))
                t->SetEnabled(false);
        Round(70);
        WaitUntilNoShots();
        for (Peer* p : all)
            p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; }; // held still
        turret = Turrets(*a).front();
        ASSERT_EQ(turret->turretTeamNumber, 1);
        turret->SetEnabled(true);
        turret->shootCooldown = HOLD;
        // Who sails for which side: Anne and Bart are on opposite sides.
        ASSERT_NE(Team(*a), Team(*b));
        own = Team(*c) == turret->turretTeamNumber ? c : a;
        enemy = Team(*b) != turret->turretTeamNumber ? b : c;
        ASSERT_EQ(Team(*own), turret->turretTeamNumber);
        ASSERT_NE(Team(*enemy), turret->turretTeamNumber);
        Park();
    }

    static std::vector<TDMFortress*> Turrets(const Peer& p)
    {
        engine::GameObject* map = p.Gm().CurrentMap.Get();
        engine::GameObject* black = map ? map->FindChild("BlackTurrets") : nullptr;
        return black ? black->GetComponentsInChildren<TDMFortress>(true) : std::vector<TDMFortress*>{};
    }
    int Team(const Peer& p) const
    {
        return a->ShipOf(p.Id())->GetComponent<game::HealthController>()->CurrentTeamNumber;
    }
    // The turret's ray (local direction) at that distance, in the world.
    Vec2 OnRay(Vec2 local, float distance) const
    {
        const Vec2 d = turret->GetTransform().TransformDirection(local);
        return turret->GetTransform().Position() + d * (distance / d.Length());
    }
    // Moves a player's ship on its owner's client and waits until every copy has it there.
    void Place(Peer& p, Vec2 at)
    {
        p.ShipOf(p.Id())->GetTransform().SetPosition(at);
        Round(40);
    }
    // Every ship out of the turret's sight, apart from one another.
    void Park()
    {
        float x = 20.0f;
        for (Peer* p : all)
        {
            p->ShipOf(p->Id())->GetTransform().SetPosition({x, 22.0f});
            x += 7.0f;
        }
        Round(40);
    }
    static int Shots(const Peer& p) { return static_cast<int>(p.GetScene().FindAllWithTag(BotBullet::TAG).size()); }
    game::ScoreManager::PlayerStats& Record(const Peer& whose) const { return *a->Sm().GetPlayerStatsById(whose.Id()); }
    void SetStatus(GameStatus status)
    {
        for (Peer* p : all)
            game::GameSettings::Of(*p->game).GameStatus = status;
    }
    // Lets the turret look once, then counts the shots on every client.
    std::vector<int> LookAndCount()
    {
        turret->shootCooldown = 0.0f;
        Round(8);
        std::vector<int> counts;
        for (Peer* p : all)
            counts.push_back(Shots(*p));
        turret->shootCooldown = HOLD;
        return counts;
    }
    void WaitUntilNoShots()
    {
        ASSERT_TRUE(RoundsUntil([&] { return Shots(*a) + Shots(*b) + Shots(*c) == 0; }, 400));
    }

    static constexpr float HOLD = 1000.0f;
    Peer* a = nullptr;
    Peer* b = nullptr;
    Peer* c = nullptr;
    std::vector<Peer*> all;
    Peer* own = nullptr;
    Peer* enemy = nullptr;
    TDMFortress* turret = nullptr;
};

TEST_F(TeamTurretTest, FiresAtTheOtherSideOnEitherRayAndHoldsOnItsOwnAndOnTheSunk)
{
    ASSERT_EQ(game::GameSettings::Of(*a->game).GameStatus, GameStatus::InGame);
    struct Case
    {
        const char* what;
        bool enemyOnLower, enemyOnUpper, ownOnLower, ownOnUpper, enemySunk;
        bool fires;
    };
    const Case cases[] = {
        {"enemy on the lower ray", true, false, false, false, false, true},
        {"enemy on the upper ray", false, true, false, false, false, true},
        {"own ship on the lower ray, enemy on the upper one", false, true, true, false, false, false},
        {"own ship on the upper ray alone", false, false, false, true, false, false},
        {"enemy with no hull left on the lower ray", true, false, false, false, true, false},
        {"nobody in sight", false, false, false, false, false, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Park();
        if (k.enemyOnLower || k.enemyOnUpper)
            Place(*enemy, OnRay(k.enemyOnLower ? TDMFortress::LOWER_RAY : TDMFortress::UPPER_RAY, 22.0f));
        if (k.ownOnLower || k.ownOnUpper)
            Place(*own, OnRay(k.ownOnLower ? TDMFortress::LOWER_RAY : TDMFortress::UPPER_RAY, 14.0f));
        auto* health = a->ShipOf(enemy->Id())->GetComponent<game::HealthController>();
        const int hull = health->Health;
        const int recorded = Record(*enemy).health;
        if (k.enemySunk)
            health->Health = Record(*enemy).health = 0;
        const std::vector<int> counts = LookAndCount();
        health->Health = hull;
        Record(*enemy).health = recorded;
        // One volley for the room, whichever client looks: two muzzles, two shots on every client.
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(counts[i], k.fires ? 2 : 0) << all[i]->name;
        WaitUntilNoShots();
    }
}

TEST_F(TeamTurretTest, OutOfTheGameTheTurretNeitherFiresNorReloads)
{
    Place(*enemy, OnRay(TDMFortress::LOWER_RAY, 22.0f));
    for (GameStatus status : {GameStatus::waitingForSpawn, GameStatus::ShopInGame, GameStatus::EndGame})
    {
        SCOPED_TRACE(static_cast<int>(status));
        SetStatus(status);
        turret->shootCooldown = 0.5f;
        RoundsSeconds(2.0f);
        EXPECT_FLOAT_EQ(turret->shootCooldown, 0.5f) << "the reload waits too";
        for (Peer* p : all)
            EXPECT_EQ(Shots(*p), 0) << p->name;
    }
    SetStatus(GameStatus::InGame);
    RoundsSeconds(0.6f);
    EXPECT_EQ(Shots(*a), 2) << "back in game, the reload ends and the turret fires";
    EXPECT_GT(turret->shootCooldown, 0.0f) << "and reloads";
}

TEST_F(TeamTurretTest, AVolleyHurtsOnceWhateverTheRoomSizeAndASinkingIsNoKill)
{
    // Close ahead, the ship lies across both rays and both shots strike it.
    Place(*enemy, turret->GetTransform().Position() + turret->GetTransform().Right() * 4.5f);
    Record(*enemy).armor = 0;
    Record(*enemy).health = 200; // more than a volley
    const int before = Record(*enemy).health;
    turret->shootCooldown = 0.0f;
    Round(1);
    turret->shootCooldown = HOLD;
    WaitUntilNoShots();
    EXPECT_EQ(before - Record(*enemy).health, 2 * 2 * 20) << "two shots of twice the ball damage, each counted once";

    // A volley that sinks the ship: a death for the victim, a kill for nobody.
    Record(*enemy).health = 30;
    turret->shootCooldown = 0.0f;
    Round(1);
    turret->shootCooldown = HOLD;
    WaitUntilNoShots();
    Round(70);
    EXPECT_EQ(Record(*enemy).deaths, 1);
    for (Peer* p : all)
        EXPECT_EQ(Record(*p).Kills, 0) << p->name;
}

TEST_F(TeamTurretTest, AShotPassesThroughItsOwnSideAndOnlyItsCreatorReportsHits)
{
    // The enemy seen on the upper ray; our ship sits in the line of fire, clear of both rays.
    Place(*enemy, OnRay(TDMFortress::UPPER_RAY, 22.0f));
    const Vec2 inLine = turret->GetTransform().Position() + turret->GetTransform().Right() * 8.0f;
    Place(*own, inLine);
    Record(*own).armor = 0;
    const int ownHull = Record(*own).health;
    turret->shootCooldown = 0.0f;
    Round(1);
    turret->shootCooldown = HOLD;
    ASSERT_EQ(Shots(*a), 2);
    RoundsSeconds(1.5f);
    // Past our ship and still flying.
    ASSERT_EQ(Shots(*a), 2);
    for (engine::GameObject* shot : a->GetScene().FindAllWithTag(BotBullet::TAG))
        EXPECT_GT(Vec2::Dot(shot->GetTransform().Position() - inLine, turret->GetTransform().Right()), 2.0f);
    EXPECT_EQ(Record(*own).health, ownHull);

    // A client that did not make the shot cannot report a hit with it, nor end it.
    engine::GameObject* copy = b->GetScene().FindAllWithTag(BotBullet::TAG).front();
    auto* view = copy->GetComponent<net::NetworkView>();
    view->Rpc("CollisionShipTreatement", net::Target::All, enemy->Id());
    view->Rpc("DestroyDispatch", net::Target::All, true);
    // Nor send a turret event of its own to the scoring.
    b->Find(game::ScoreManager::OBJECT_NAME)
        ->GetComponent<net::NetworkView>()
        ->Rpc("CallEvent", net::Target::MasterClient, std::string("Turret"),
              static_cast<int>(game::ScoreManager::Event::BotBullet), enemy->Id(), 40);
    const int enemyHull = Record(*enemy).health;
    Round(10);
    EXPECT_EQ(Record(*enemy).health, enemyHull);
    EXPECT_EQ(Shots(*a), 2) << "the shots fly on";
    WaitUntilNoShots();
    EXPECT_EQ(Record(*own).health, ownHull);
}

TEST_F(TeamTurretTest, AShotStrikesBuildingsAndRocksAlikeOnEveryClient)
{
    auto building = [](const Peer& p, const std::string& id) -> game::BuildingCollider*
    {
        for (auto* bc : p.Gm().CurrentMap->GetComponentsInChildren<game::BuildingCollider>(true))
            if (bc->id == id)
                return bc;
        return nullptr;
    };
    // The master's shot, aimed by hand from the water at a hut and at a rock.
    auto fire = [&](Vec2 from, Vec2 to)
    {
        engine::GameInstance::Scope scope(*a->game);
        engine::GameObject* o = a->Net().Instantiate(BotBullet::TEMPLATE, from);
        auto* shot = o->GetComponent<BotBullet>();
        shot->direction = (to - from) * (1.0f / (to - from).Length());
        shot->bulletSpeed = 12.0f;
        shot->bulletDamage = 40;
        shot->teamNumber = 1;
        shot->fromHighLands = true;
    };
    game::BuildingCollider* hut = building(*a, "OM1_1");
    ASSERT_NE(hut, nullptr);
    const Vec2 at = hut->GetTransform().Position();
    fire(at + Vec2{0.0f, -9.0f}, at);
    WaitUntilNoShots();
    Round(10);
    for (Peer* p : all)
        EXPECT_EQ(building(*p, "OM1_1")->hitNbr, 40) << p->name << ": one hit, shown alike";

    engine::GameObject* rock = a->Gm().CurrentMap->FindChild("Shore/Rock1");
    ASSERT_NE(rock, nullptr);
    const Vec2 r = rock->GetTransform().Position();
    fire(r + Vec2{-8.0f, 0.0f}, r);
    // Eight units at twelve a second: the rock ends it long before its three seconds.
    Round(60);
    for (Peer* p : all)
        EXPECT_EQ(Shots(*p), 0) << p->name;
}

} // namespace
} // namespace online_tests
