// What an online ship's hull meets, on the hub: rams reported by each owner naming the other
// ship, the shore hurting a ship pressed against it once per 30 frames, an oil slick reported
// once per 30 frames with three clients, and shore triggers of shots slowing the ship or not.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision.h"
#include "engine/services/Resources.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "solo/BulletCollider.h"
#include "tests/online_ship/ShipContactsFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
// Name under which every client registers the same slick, so that a networked Instantiate can find
// it on each of them.
constexpr const char* TEST_SLICK = "Test/OilSlick";
// Open water well away from the map's islands.
constexpr Vec2 SEA{400.0f, 400.0f};

// The tests bring hulls into contact, run frames and then read the collected reports. In a report
// the sender is the client that spoke, the author the one credited with the damage and the other
// the ship that took it; Of() picks out one kind of event.
class ContactsTest : public ShipContactsFixture
{
protected:
    void SetUp() override
    {
        // The base has to be set up before peers can be added to it.
        ShipContactsFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
    }

    // Sails the ship toward a point, bow first, from where it is put.
    void SailFrom(const Peer& p, Vec2 at, float heading, Vec2 toward)
    {
        // A held ship would not sail, so the hold is lifted before it is placed and steered.
        Hold(p, false);
        engine::GameInstance::Scope scope(*p.game);
        game::OnlineShip& ship = Own(p);
        ship.GetTransform().SetPosition(at);
        ship.GetTransform().SetRotation(heading);
        ship.SteerToward(toward);
    }

    Peer* a = nullptr;
    Peer* b = nullptr;
};

// Each client speaks only for the damage to its own ship, so one ram gives reports from both sides
// with author and victim swapped.
TEST_F(ContactsTest, EachOwnerReportsTheRamNamingTheOtherShip)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    HoldAll();
    struct Case
    {
        const char* what;
        bool bartBoosted;
        // What Anne's client reports for being rammed by Bart; the next field is what Bart's
        // client reports for being rammed by Anne.
        int bartRamsFor;
        int anneRamsFor;
    };
    const Case cases[] = {{"no boost", false, 10, 10}, {"Bart rams with the damage boost", true, 300, 10}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Place(*a, SEA);
        // The ships are first parted by 20 units, so that moving them together again starts a new
        // contact in each case.
        Place(*b, SEA + Vec2{20.0f, 0.0f});
        Frames(30);
        // Anne's client decides how hard Bart rams from its own copy of Bart's ship.
        a->ShipOf(b->Id())->boatDamagedPowered = k.bartBoosted;
        // Cleared after the parting and before the ram, so that nothing from the earlier case is
        // counted.
        reports.clear();
        Place(*b, SEA + Vec2{2.0f, 0.0f}); // the hulls overlap
        Frames(30);
        const auto rams = Of(Event::TakeBoatDamage);
        // The checks in the loop pass on an empty list. These flags make sure that both sides
        // really reported.
        bool anneHurt = false;
        bool bartHurt = false;
        for (const Reported& r : rams)
        {
            if (r.sender == a->Id())
            {
                EXPECT_EQ(r.author, b->Id()) << "the rammer is named as the author";
                EXPECT_EQ(r.other, a->Id());
                EXPECT_EQ(r.value, k.bartRamsFor);
                anneHurt = true;
            }
            else
            {
                EXPECT_EQ(r.sender, b->Id());
                EXPECT_EQ(r.author, a->Id());
                EXPECT_EQ(r.other, b->Id());
                EXPECT_EQ(r.value, k.anneRamsFor);
                bartHurt = true;
            }
        }
        EXPECT_TRUE(anneHurt) << "Anne's client reports the damage her ship takes";
        EXPECT_TRUE(bartHurt) << "Bart's client reports the damage his ship takes";
    }
}

TEST_F(ContactsTest, AShipPressedOnTheShoreIsHurtOncePerThirtyFrames)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    HoldAll();
    // Bart is kept far off so that no ram mixes with the shore hits, which the last check
    // confirms.
    Place(*b, SEA + Vec2{-60.0f, 0.0f});
    {
        // The wall stands in Anne's scene alone, which is enough because her client detects what
        // her ship touches.
        engine::GameInstance::Scope scope(*a->game);
        engine::GameObject& wall = a->GetScene().CreateObject("TestShore");
        wall.SetTag("Land");
        wall.GetTransform().SetPosition(SEA + Vec2{0.0f, 5.0f});
        wall.AddComponent<engine::BoxCollider2D>(Vec2{12.0f, 1.0f});
    }
    // The point steered for lies well beyond the wall, so the ship keeps pressing against it after
    // the first touch.
    SailFrom(*a, SEA, 0.0f, SEA + Vec2{0.0f, 30.0f});
    ASSERT_TRUE(FramesUntil([&] { return !Of(Event::TakeLandDamage).empty(); }, 240)) << "the ship reaches the shore";
    Frames(150);
    const auto hits = Of(Event::TakeLandDamage);
    // 150 frames at one hit per 30 give five hits.
    ASSERT_GE(hits.size(), 5u);
    const int rockHalf = game::GameConfigurationManager::Of(*a->game).DefaultRockDamage / 2;
    const int shipHalf = game::GameConfigurationManager::Of(*a->game).DefaultShipDamage / 2;
    EXPECT_EQ(hits.front().value, rockHalf) << "the first touch";
    for (std::size_t i = 0; i < hits.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].author, a->Id());
        EXPECT_EQ(hits[i].other, a->Id());
        if (i == 0)
            continue;
        EXPECT_EQ(hits[i].value, shipHalf) << "a lasting contact hurts by half the ship damage";
        // The gap between the first touch and the first lasting hit is not checked. From the third
        // hit on, both ends of the gap are lasting hits, and the spacing is exact.
        if (i >= 2)
        {
            EXPECT_EQ(hits[i].frame - hits[i - 1].frame, 30) << "once per 30 frames";
        }
    }
    // The first touch, the first lasting hit and one for each of the five intervals of 30 frames:
    // 7 at most.
    EXPECT_LE(hits.size(), 2u + 150u / 30u);
    EXPECT_TRUE(Of(Event::TakeBoatDamage).empty());
}

// OnCollisionStay is called by hand, so the spacing does not depend on how the physics engine
// keeps the hulls together. Ram and scrape each have a cool-down of their own, and a step that
// cannot ram may still scrape.
TEST_F(ContactsTest, ALastingRamHurtsOncePerThirtyFramesAndAsTheShoreBetween)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    // Anne's hull stays against her copy of Bart's ship for 62 physics steps.
    engine::GameObject& bart = a->ShipOf(b->Id())->GetObject();
    engine::Collision touching;
    // The contact names Anne's own copy of Bart's ship, since her handler looks at objects in her
    // scene.
    touching.gameObject = &bart;
    touching.collider = bart.GetComponent<engine::Collider>();
    const int start = frame_;
    // Rams fall on steps 0, 30 and 60 and scrapes on steps 1, 31 and 61, so 62 steps are the
    // fewest that give three of each.
    for (int i = 0; i < 62; ++i)
    {
        {
            engine::GameInstance::Scope scope(*a->game);
            Own(*a).OnCollisionStay(touching);
        }
        // One frame per call lets the cool-downs advance by one step each time.
        Frames(1);
    }
    Frames(5);
    std::vector<int> rams;
    std::vector<int> scrapes;
    const int shipHalf = game::GameConfigurationManager::Of(*a->game).DefaultShipDamage / 2;
    for (const Reported& r : reports)
    {
        EXPECT_EQ(r.sender, a->Id());
        EXPECT_EQ(r.other, a->Id());
        // Both kinds carry the same value, so only the event and the author tell a ram from a
        // scrape.
        EXPECT_EQ(r.value, shipHalf);
        if (r.event == Event::TakeBoatDamage)
        {
            EXPECT_EQ(r.author, b->Id());
            rams.push_back(r.frame - start);
        }
        else if (r.event == Event::TakeLandDamage)
        {
            EXPECT_EQ(r.author, a->Id()) << "a scrape during the ship cool-down counts as the shore";
            scrapes.push_back(r.frame - start);
        }
    }
    ASSERT_EQ(rams.size(), 3u);
    EXPECT_EQ(rams[1] - rams[0], 30);
    EXPECT_EQ(rams[2] - rams[1], 30);
    ASSERT_EQ(scrapes.size(), 3u);
    EXPECT_EQ(scrapes[0] - rams[0], 1) << "the frame after the ram";
    EXPECT_EQ(scrapes[1] - scrapes[0], 30);
    EXPECT_EQ(scrapes[2] - scrapes[1], 30);
}

TEST_F(ContactsTest, AnOilSlickIsReportedOncePerThirtyFramesWhateverTheClients)
{
    Peer* c = &AddPeer("Cleo");
    // Every client needs the template, because each builds its own copy when Bart instantiates the
    // slick.
    for (Peer* p : {a, b, c})
        p->game->GetResources().RegisterTemplate(TEST_SLICK,
                                                 [](engine::GameObject& root)
                                                 {
                                                     root.AddComponent<net::NetworkView>();
                                                     root.AddComponent<engine::CircleCollider2D>(3.0f).SetTrigger(true);
                                                     auto& slick = root.AddComponent<game::Bullet>();
                                                     slick.IsOilBullet = true;
                                                     slick.isLocked = true; // it lies still and looks for nothing
                                                     // A long shot's life is its own plus a few seconds: the slick
                                                     // outlives the test.
                                                     slick.ISLongShot = true;
                                                     slick.durationUpgraded = 60.0f;
                                                 });
    ASSERT_TRUE(Begin({a, b, c}, FFA));
    HoldAll();
    Place(*a, SEA);
    // Cleo and Bart wait 40 units away, far outside the slick's radius of 3, so only Anne's ship
    // touches it.
    Place(*c, SEA + Vec2{0.0f, -40.0f});
    Place(*b, SEA + Vec2{0.0f, 40.0f});
    Frames(30);
    {
        engine::GameInstance::Scope scope(*b->game);
        engine::GameObject* slick = b->Net().Instantiate(TEST_SLICK, SEA);
        ASSERT_NE(slick, nullptr);
        // Tells every copy that the slick is Bart's. Anne's client needs this to credit him.
        slick->GetComponent<net::NetworkView>()->Rpc("GetPlayerID", net::Target::All, b->Id());
    }
    ASSERT_TRUE(FramesUntil([&] { return !Of(Event::ShootBulletOn).empty(); }, 60));
    // Counted from the first report, the others come at 30 and 60 frames. The next would come at
    // 90, so 80 frames hold exactly three.
    Frames(80);
    const auto burns = Of(Event::ShootBulletOn);
    ASSERT_EQ(burns.size(), 3u) << "one report, then one per 30 frames, from Anne's client alone";
    const int damage = game::GameConfigurationManager::Of(*a->game).DefaultShipDamage;
    for (std::size_t i = 0; i < burns.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(burns[i].sender, a->Id());
        EXPECT_EQ(burns[i].author, b->Id()) << "credited to the slick's owner";
        EXPECT_EQ(burns[i].other, a->Id());
        EXPECT_EQ(burns[i].value, damage);
        if (i > 0)
        {
            EXPECT_EQ(burns[i].frame - burns[i - 1].frame, 30);
        }
    }
}

// Each case lays a Land trigger on Anne's ship, with or without the parts of a shot, and looks for
// the slowdown in her HealthController.
TEST_F(ContactsTest, AShoreTriggerSlowsTheShipUnlessItIsTheLocalPlayersOwnShot)
{
    ASSERT_TRUE(Begin({a, b}, FFA));
    HoldAll();
    Place(*b, SEA + Vec2{-60.0f, 0.0f});
    struct Case
    {
        const char* what;
        bool isShot;
        bool withBullet;
        bool anneFired;
        bool slows;
    };
    const Case cases[] = {
        {"a plain shore trigger", false, false, false, true},
        {"Anne's own shot", true, true, true, false},
        {"Bart's shot", true, true, false, true},
        {"a shot part without its ball", true, false, false, true},
    };
    float x = 0.0f;
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        // The triggers of earlier cases stay in the scene. Steps of 30 units keep the ship clear
        // of them, as their radius is only 2.
        x += 30.0f;
        Place(*a, SEA + Vec2{x, 0.0f});
        Frames(5);
        auto* health = Own(*a).GetComponent<game::HealthController>();
        // Emptied so that a slowdown found below can only come from this case's trigger.
        health->deltaSpeedList.clear();
        {
            engine::GameInstance::Scope scope(*a->game);
            engine::GameObject& trigger = a->GetScene().CreateObject("TestShoreTrigger");
            trigger.SetTag("Land");
            trigger.GetTransform().SetPosition(SEA + Vec2{x, 0.0f});
            trigger.AddComponent<engine::CircleCollider2D>(2.0f).SetTrigger(true);
            if (k.isShot)
                trigger.AddComponent<game::BulletCollider>();
            if (k.withBullet)
            {
                auto& shot = trigger.AddComponent<game::Bullet>();
                shot.isLocked = true;
                // The shooter's id is what separates Anne's own shot, which is ignored, from
                // Bart's, which slows her.
                shot.killerID = k.anneFired ? a->Id() : b->Id();
            }
        }
        Frames(2);
        bool slowed = false;
        // The shore takes half the ship's speed: a ship of speed 4 gets an entry of -2. Other
        // entries in the list do not count.
        for (const auto& change : health->deltaSpeedList)
            slowed = slowed || change.Value == health->ShipSpeed * -0.5f;
        EXPECT_EQ(slowed, k.slows);
    }
}

} // namespace
} // namespace online_tests
