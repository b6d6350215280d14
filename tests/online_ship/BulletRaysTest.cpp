// What a networked ball meets besides ships, on the hub: rocks and the shore end it once on every
// client, a building hit reaches the master once whoever sees it, and a miss shows once.
#include "core/SoundPlayerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "online/GameManager.h"
#include "online_ship/BuildingColliderPun.h"
#include "tests/online_ship/WeaponsFixture.h"
#include "world/BuildingCollider.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::GameObject;
using engine::Vec2;
using game::Bullet;

// Far out at sea, away from the ships and the islands.
constexpr Vec2 OPEN_SEA{300.0f, 300.0f};

class BulletRaysTest : public WeaponsFixture
{
protected:
    // The same object on every client, as a map would place it.
    void PlaceEverywhere(const std::function<void(GameObject&)>& build)
    {
        for (Peer* p : peers_)
        {
            engine::GameInstance::Scope scope(*p->game);
            build(p->GetScene().CreateObject("Placed"));
        }
    }
    // The miss and hit effects sound through the scene's hit sounds: give every client one.
    void HitSounds()
    {
        for (Peer* p : peers_)
            if (!p->Find(game::SoundPlayerManager::OBJECT_NAME))
            {
                engine::GameInstance::Scope scope(*p->game);
                p->GetScene()
                    .CreateObject(game::SoundPlayerManager::OBJECT_NAME)
                    .AddComponent<game::SoundPlayerManager>();
            }
    }
    // A ball made by the shooter's client as its cannons make one, flying along `dir`.
    int32_t Launch(Peer& shooter, const char* kind, Vec2 at, Vec2 dir, int damage)
    {
        engine::GameInstance::Scope scope(*shooter.game);
        const float rotation = dir.SqrLength() > 0.0f ? std::atan2(dir.y, dir.x) * 180.0f / engine::PI - 90.0f : 0.0f;
        GameObject* o = shooter.Net().Instantiate(kind, at, rotation);
        EXPECT_NE(o, nullptr);
        if (!o)
            return 0;
        o->GetComponent<Bullet>()->direction = dir;
        auto* view = o->GetComponent<net::NetworkView>();
        view->Rpc("GetPlayerID", net::Target::All, shooter.Id());
        view->Rpc("TreatRealTimeSound", net::Target::All, damage);
        return view->ViewId();
    }
    static std::size_t Effects(const Peer& p, const std::string& path)
    {
        // An instance is named after the template's last path part.
        return p.GetScene().FindAllNamed(path.substr(path.rfind('/') + 1) + "(Clone)", true).size();
    }
    bool AllGone() const
    {
        for (const Peer* p : peers_)
            if (!Balls(*p).empty())
                return false;
        return true;
    }
    static game::BuildingCollider* Building(const Peer& p, const std::string& id)
    {
        GameObject* map = p.Gm().CurrentMap.Get();
        if (map)
            for (game::BuildingCollider* b : map->GetComponentsInChildren<game::BuildingCollider>(true))
                if (b->id == id)
                    return b;
        return nullptr;
    }
};

TEST_F(BulletRaysTest, ARockEndsABallOnceOnEveryClient)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& a = *peers_[0];
    PlaceEverywhere(
        [](GameObject& rock)
        {
            rock.SetTag("Rock");
            rock.GetTransform().SetPosition(OPEN_SEA + Vec2{0.0f, 8.0f});
            rock.AddComponent<engine::CircleCollider2D>(1.2f);
        });
    const int hullBefore = Hull(a, *peers_[1]);
    Launch(*peers_[1], Bullet::TEMPLATE, OPEN_SEA, {0.0f, 1.0f}, 20);
    Round(3);
    for (Peer* p : peers_)
        EXPECT_EQ(Effects(*p, Bullet::MUZZLE_FLASH_TEMPLATE), 1u) << "one flash on " << p->name;
    // The effects are short: they are counted as the last copy goes.
    ASSERT_TRUE(RoundsUntil([&] { return AllGone(); }, 60)) << "the ball ends at the rock";
    for (Peer* p : peers_)
    {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(Effects(*p, "Effects/OnlineRockHit"), 1u) << "the impact shows once, whoever saw it";
        EXPECT_EQ(Effects(*p, "Effects/OnlineWaterMiss"), 0u);
    }
    EXPECT_EQ(Hull(a, *peers_[1]), hullBefore);

    // Every client's copy meets the rock in the same frame: each still shows one impact.
    RoundsSeconds(2.0f);
    const int32_t id = Launch(*peers_[1], Bullet::TEMPLATE, OPEN_SEA, {}, 20);
    Round(5);
    for (Peer* p : peers_)
    {
        Bullet* copy = CopyOf(*p, id);
        ASSERT_NE(copy, nullptr) << p->name;
        engine::GameInstance::Scope scope(*p->game);
        engine::Collider* rock = engine::Physics::OverlapPoint(OPEN_SEA + Vec2{0.0f, 8.0f});
        ASSERT_NE(rock, nullptr);
        copy->OnRayHit(*rock, 0.1f);
    }
    ASSERT_TRUE(RoundsUntil([&] { return AllGone(); }, 60));
    for (Peer* p : peers_)
        EXPECT_EQ(Effects(*p, "Effects/OnlineRockHit"), 1u) << p->name;
}

TEST_F(BulletRaysTest, AFireBoatStopsAtTheShoreWhereABroadsideBallFliesOn)
{
    ASSERT_TRUE(Match({"Anne", "Bart"}));
    Peer& a = *peers_[0];
    PlaceEverywhere(
        [](GameObject& land)
        {
            land.SetTag("Land");
            land.GetTransform().SetPosition(OPEN_SEA + Vec2{0.0f, 10.0f});
            land.AddComponent<engine::EdgeCollider2D>(
                std::vector<Vec2>{{-20.0f, -3.0f}, {20.0f, -3.0f}, {20.0f, 30.0f}, {-20.0f, 30.0f}}, true);
        });
    struct Case
    {
        const char* kind;
        bool stops;
    };
    for (const Case& k : {Case{Bullet::FIREBRAND_TEMPLATE, true}, Case{Bullet::TEMPLATE, false}})
    {
        SCOPED_TRACE(k.kind);
        const int32_t id = Launch(a, k.kind, OPEN_SEA, {0.0f, 1.0f}, 20);
        // Both reach the shore within 1.8 s, and neither lives its life by then.
        const bool ended = RoundsUntil([&] { return CopyOf(a, id) == nullptr; }, 108);
        EXPECT_EQ(ended, k.stops);
        if (k.stops)
        {
            EXPECT_EQ(Effects(a, "Effects/OnlineRockHit"), 1u);
        }
        RoundsSeconds(6.0f);
        EXPECT_EQ(CopyOf(a, id), nullptr);
    }
}

TEST_F(BulletRaysTest, ABuildingHitReachesTheMasterOnceWhoeverSeesIt)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& a = *peers_[0]; // the master
    Peer& b = *peers_[1];
    Peer& c = *peers_[2];
    ASSERT_TRUE(a.Net().IsMasterClient());
    ASSERT_TRUE(RoundsUntil([&] { return Building(a, "OM1_1") && Building(b, "OM1_1") && Building(c, "OM1_1"); }));
    const Vec2 house = Building(a, "OM1_1")->GetTransform().Position();
    struct Case
    {
        const char* what;
        std::vector<Peer*> detectors; // the clients whose copy of the ball meets the building
    };
    const Case cases[] = {
        {"only a client that is not the master", {&c}},
        {"only the master", {&a}},
        {"every client", {&c, &b, &a}},
        {"the shooter and another client", {&b, &c}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const int before = Building(a, "OM1_1")->hitNbr;
        // B's ball waits just off the building, its bow on it: the copies meet it when told to.
        const int32_t id = Launch(b, Bullet::TEMPLATE, house - Vec2{0.0f, 4.0f}, {}, 1);
        Round(5);
        for (Peer* d : k.detectors)
        {
            Bullet* copy = CopyOf(*d, id);
            ASSERT_NE(copy, nullptr) << d->name;
            engine::GameInstance::Scope scope(*d->game);
            copy->OnRayHit(*Building(*d, "OM1_1")->GetComponent<engine::Collider>(), 0.0f);
        }
        Round(10);
        EXPECT_EQ(Building(a, "OM1_1")->hitNbr, before + 1) << "one hit on the master";
        for (Peer* p : peers_)
        {
            EXPECT_EQ(Building(*p, "OM1_1")->hitNbr, before + 1) << "the master's count reaches " << p->name;
            EXPECT_EQ(CopyOf(*p, id), nullptr) << "the ball ends on " << p->name;
        }
    }
    // A ball that really flies into the building, seen by all three copies.
    const int before = Building(a, "OM1_1")->hitNbr;
    Launch(b, Bullet::TEMPLATE, house - Vec2{0.0f, 9.0f}, {0.0f, 1.0f}, 1);
    ASSERT_TRUE(RoundsUntil([&] { return AllGone(); }, 90));
    EXPECT_EQ(Building(a, "OM1_1")->hitNbr, before + 1);
    for (Peer* p : peers_)
        EXPECT_GE(Effects(*p, "Effects/OnlineBuildingHit"), 1u) << p->name;
}

TEST_F(BulletRaysTest, ABallThatMeetsNothingShowsTheMissOfWhereItEndsOnceOnEveryClient)
{
    ASSERT_TRUE(Match({"Anne", "Bart", "Cleo"}));
    Peer& a = *peers_[0];
    HitSounds();
    const Vec2 city = OPEN_SEA + Vec2{40.0f, 0.0f};
    PlaceEverywhere(
        [city](GameObject& town)
        {
            town.SetTag("City");
            town.GetTransform().SetPosition(city);
            town.AddComponent<engine::BoxCollider2D>(Vec2{6.0f, 6.0f});
        });
    struct Case
    {
        const char* what;
        Vec2 at;
        const char* miss;
        const char* notMiss;
    };
    const Case cases[] = {
        {"at sea", OPEN_SEA, "Effects/OnlineWaterMiss", "Effects/OnlineCityMiss"},
        {"inside a city", city, "Effects/OnlineCityMiss", "Effects/OnlineWaterMiss"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        RoundsSeconds(5.5f); // the effects of the case before are gone
        Launch(a, Bullet::TEMPLATE, k.at, {}, 20);
        RoundsSeconds(4.0f); // a ball lives 4.2 s at least
        ASSERT_TRUE(RoundsUntil([&] { return AllGone(); }, 90)) << "the ball has lived its life";
        for (Peer* p : peers_)
        {
            SCOPED_TRACE(p->name);
            EXPECT_EQ(Effects(*p, k.miss), 1u);
            EXPECT_EQ(Effects(*p, k.notMiss), 0u);
        }
    }
}

} // namespace
} // namespace online_tests
