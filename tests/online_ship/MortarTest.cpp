// The heavy mortar of an online ship on the hub: anchored and loaded it aims, fires one shell that
// every client sees, the blast is counted once for the room by bands of each hull, and the mortar
// reloads while the view comes back.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "input/InputManagerListener.h"
#include "net/NetworkView.h"
#include "online/ScoreManager.h"
#include "online_ship/BallisticBullet.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "solo/PointerController.h"
#include "tests/online/OnlineFixture.h"
#include "world/Buffer.h"
#include "world/BuildingCollider.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::BallisticBullet;
using game::OnlineShip;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
// Open sea on the first map, farther from islands and rocks than any blast reaches.
const Vec2 SEA{0.0f, 30.0f};
constexpr int LANDSCAPE = 3;

class MortarTest : public OnlineFixture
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
        {
            Own(*p).respawnTimeLeft = [] { return 1.0f; }; // held where they are put
            game::GameConfigurationManager::Of(*p->game).screenOrient = LANDSCAPE;
        }
        return true;
    }
    static OnlineShip& Own(const Peer& p) { return *p.ShipOf(p.Id()); }
    // Puts a player's ship at a point, bow up; the other copies follow within a few rounds.
    static void Place(const Peer& p, Vec2 at)
    {
        OnlineShip& ship = Own(p);
        ship.GetTransform().SetPosition(at);
        ship.GetTransform().SetRotation(0.0f);
    }
    // The master's record (the first peer made the room).
    const game::ScoreManager::PlayerStats& Record(const Peer& whose) const
    {
        return *peers_.front()->Sm().GetPlayerStatsById(whose.Id());
    }
    int Hull(const Peer& whose) const { return Record(whose).health + Record(whose).armor; }
    // Gives a player's record on the master more health than any blast takes, so each blast's
    // damage shows whole instead of sinking the ship.
    void Sturdy(const Peer& whose) { peers_.front()->Sm().GetPlayerStatsById(whose.Id())->health = STURDY; }
    static constexpr int STURDY = 100000;
    static int Whole(const Peer& p)
    {
        const auto* health = Own(p).GetComponent<game::HealthController>();
        return health->MaxHealth + health->MaxArmor;
    }
    // A shell from the shooter's ship starting at a point (no aimed distance: it lands there).
    static BallisticBullet* ShellAt(const Peer& shooter, Vec2 at, float distance = 0.0f, Vec2 direction = {0, 1})
    {
        engine::GameInstance::Scope scope(*shooter.game);
        engine::GameObject& spot = shooter.GetScene().CreateObject("ShellSpot");
        spot.GetTransform().SetPosition(at);
        Own(shooter).CannonBallisticShot(BallisticBullet::TEMPLATE, spot.GetTransform(), at + direction * distance,
                                         distance, direction.x, direction.y);
        shooter.GetScene().Destroy(spot);
        auto shells = shooter.GetScene().FindAllWithTag(BallisticBullet::TAG);
        return shells.empty() ? nullptr : shells.back()->GetComponent<BallisticBullet>();
    }
    static std::vector<BallisticBullet*> Shells(const Peer& p)
    {
        std::vector<BallisticBullet*> out;
        for (engine::GameObject* o : p.GetScene().FindAllWithTag(BallisticBullet::TAG))
            out.push_back(o->GetComponent<BallisticBullet>());
        return out;
    }
    static game::OnlineUIController& Hud(const Peer& p)
    {
        return *p.Find(game::OnlineUIController::OBJECT_NAME)->GetComponent<game::OnlineUIController>();
    }
    static engine::GameObject* HudChild(const Peer& p, const char* path)
    {
        engine::GameObject* canvas = p.Find(game::OnlineUIController::OBJECT_NAME);
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    static bool Interactable(engine::GameObject* o)
    {
        auto* button = o ? o->GetComponentInChildren<engine::Button>(true) : nullptr;
        return button && button->Interactable();
    }
    static game::PointerController* Pointer(const Peer& p)
    {
        auto pointers = p.GetScene().FindObjectsOfType<game::PointerController>();
        return pointers.empty() ? nullptr : pointers.front();
    }
    static engine::VirtualCamera& Vcam(const Peer& p) { return *engine::VirtualCamera::Active(*p.game); }
    // Drops the anchor and waits until it holds.
    void Anchor(const Peer& p)
    {
        Own(p).StopButtonUp();
        RoundsSeconds(Own(p).deltaAnchor + 0.3f);
    }
    // The HUD's mortar button, pressed as a player does.
    static void PressMortar(const Peer& p)
    {
        engine::GameInstance::Scope scope(*p.game);
        HudChild(p, game::online_hud::MORTAR_BUTTON)->GetComponent<engine::Button>()->Press();
    }

    std::vector<Peer*> peers_;
};

TEST_F(MortarTest, AnchoredAndLoadedTheMortarAimsFiresAndReloads)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    OnlineShip& own = Own(b);
    Place(b, SEA - Vec2{0.0f, 25.0f});
    Place(a, SEA + Vec2{3.0f, 10.0f}); // three units from where the shell will land
    Sturdy(a);
    Round(40);
    engine::GameObject* mortar = HudChild(b, game::online_hud::MORTAR_BUTTON);
    engine::GameObject* mapButton = HudChild(b, game::online_hud::MAP_BUTTON);
    ASSERT_NE(mortar, nullptr);
    EXPECT_FALSE(mortar->ActiveSelf()) << "hidden while sailing";

    Anchor(b);
    EXPECT_TRUE(mortar->ActiveSelf());
    EXPECT_TRUE(Interactable(mortar));
    EXPECT_FALSE(Interactable(mapButton)) << "anchored and loaded, the map button gives way to the mortar";

    PressMortar(b);
    EXPECT_TRUE(own.isBerthaActive);
    EXPECT_FALSE(Interactable(mortar));
    EXPECT_FLOAT_EQ(Vcam(b).maximumOrthoSize, Hud(b).inGameOrthoSizeMax * 1.2f) << "the view widens for aiming";
    RoundsSeconds(0.4f);
    EXPECT_EQ(Pointer(b), nullptr) << "the pointer comes after half a second";
    RoundsSeconds(0.2f);
    game::PointerController* pointer = Pointer(b);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(game::InputManagerListener::Of(*b.game).CurrentInputListener(),
              static_cast<game::InputManagerListenerInterface*>(pointer));

    // Fire thirty-five units ahead of the bow.
    {
        engine::GameInstance::Scope scope(*b.game);
        pointer->GetTransform().SetPosition(own.GetTransform().Position() + Vec2{0.0f, 35.0f});
        pointer->MiniMapButtonUp();
    }
    Round(1);
    EXPECT_EQ(Pointer(b), nullptr);
    EXPECT_FALSE(own.isBerthaActive);
    EXPECT_FALSE(own.MortarLoaded());
    EXPECT_FALSE(Interactable(mortar));
    EXPECT_EQ(game::InputManagerListener::Of(*b.game).CurrentInputListener(),
              static_cast<game::InputManagerListenerInterface*>(&own));
    ASSERT_EQ(Shells(b).size(), 1u);
    EXPECT_FLOAT_EQ(Shells(b).front()->bulletSpeed, 7.0f);
    Round(5);
    EXPECT_EQ(Shells(a).size(), 1u) << "the other client sees the shell";

    const int before = Hull(a);
    RoundsSeconds(0.8f);
    EXPECT_FLOAT_EQ(Vcam(b).maximumOrthoSize, Hud(b).inGameOrthoSizeMax * 1.2f);
    RoundsSeconds(0.3f);
    EXPECT_FLOAT_EQ(Vcam(b).minimumOrthoSize, Hud(b).inGameOrthoSizeMin) << "the view is back a second after";
    EXPECT_FLOAT_EQ(Vcam(b).maximumOrthoSize, Hud(b).inGameOrthoSizeMax);

    RoundsSeconds(3.6f); // 4.8 s of flight
    EXPECT_EQ(Hull(a), before) << "still flying";
    RoundsSeconds(0.6f);
    EXPECT_EQ(before - Hull(a), Whole(a) / 2) << "three units from the blast: half the hull, once";
    for (Peer* p : peers_)
        for (BallisticBullet* shell : Shells(*p))
            EXPECT_EQ(shell->explosionsShown, 1) << p->name;
    RoundsSeconds(1.2f);
    for (Peer* p : peers_)
        EXPECT_TRUE(Shells(*p).empty()) << p->name << ": the landed shell is removed";

    // The loader fills again in its full time from the shot.
    const float full = game::GameConfigurationManager::Of(*b.game).GrosseBerthaLoading;
    const float since = own.berthaGauge;
    EXPECT_NEAR(since, 6.6f, 0.05f);
    RoundsSeconds(full - since - 0.2f);
    EXPECT_FALSE(own.MortarLoaded());
    EXPECT_FALSE(Interactable(mortar));
    RoundsSeconds(0.4f);
    EXPECT_TRUE(own.MortarLoaded());
    EXPECT_TRUE(Interactable(mortar));
}

TEST_F(MortarTest, EachShipInTheBlastIsHurtOnceByBandsWithExclusiveLimits)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    const float range = 20.0f;
    const int whole = Whole(a);
    ASSERT_EQ(Whole(c), whole);
    ASSERT_GE(whole, 10);
    struct Case
    {
        const char* what;
        float anne; // distance east of the blast
        float cleo; // distance west
        float bart; // the shooter's own distance north (south when negative)
        int anneTakes;
        int cleoTakes;
        int bartTakes;
    };
    const Case cases[] = {
        {"a tenth of the range falls in the half band", 0.10f * range, 0.25f * range, -35.0f, whole / 2, whole / 5, 0},
        {"just inside a tenth, and just inside a quarter", 1.9f, 4.9f, -35.0f, whole, whole / 2, 0},
        {"just inside a half, and at a half", 9.9f, 0.50f * range, -35.0f, whole / 5, whole / 10, 0},
        {"just inside three quarters, and at three quarters", 14.9f, 0.75f * range, -35.0f, whole / 10, 0, 0},
        {"the shooter's own ship", 30.0f, 30.0f, 1.9f, 0, 0, whole},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        Place(a, SEA + Vec2{k.anne, 0.0f});
        Place(c, SEA - Vec2{k.cleo, 0.0f});
        Place(b, SEA + Vec2{0.0f, k.bart});
        for (Peer* p : peers_)
            Sturdy(*p);
        Round(40);
        const int anne = Hull(a), cleo = Hull(c), bart = Hull(b);
        ASSERT_NE(ShellAt(b, SEA), nullptr);
        Round(10);
        // A report of the blast from anyone but the shooter is not booked.
        for (BallisticBullet* copy : Shells(c))
        {
            engine::GameInstance::Scope scope(*c.game);
            copy->GetComponent<net::NetworkView>()->Rpc("CollisionShipTreatement", net::Target::All, a.Id(), 50);
        }
        RoundsSeconds(5.5f);
        EXPECT_EQ(anne - Hull(a), k.anneTakes);
        EXPECT_EQ(cleo - Hull(c), k.cleoTakes);
        EXPECT_EQ(bart - Hull(b), k.bartTakes);
        for (Peer* p : peers_)
            for (BallisticBullet* shell : Shells(*p))
                EXPECT_EQ(shell->explosionsShown, 1) << p->name << ": one explosion on every client";
        RoundsSeconds(1.2f);
    }
}

TEST_F(MortarTest, AnAimOfTwelvePointNineFliesAtTwoAndFallsShort)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Place(b, SEA - Vec2{0.0f, 30.0f});
    Place(a, SEA + Vec2{30.0f, 0.0f});
    Round(40);
    BallisticBullet* shell = ShellAt(b, SEA, 12.9f, {0.0f, 1.0f});
    ASSERT_NE(shell, nullptr);
    EXPECT_FLOAT_EQ(shell->bulletSpeed, 2.0f);
    RoundsSeconds(5.1f);
    auto blasts = b.GetScene().FindAllWithTag(BallisticBullet::EXPLOSION_TAG);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(Vec2::Distance(blasts.front()->GetTransform().Position(), SEA), 10.0f, 0.3f)
        << "ten units out of the 12.9 aimed";
}

TEST_F(MortarTest, RaisingTheAnchorOrDyingWhileAimingEndsTheAimAndBringsTheViewBack)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    OnlineShip& own = Own(b);
    // Dying last: the ship stays sunk.
    for (const bool dies : {false, true})
    {
        SCOPED_TRACE(dies ? "dying" : "raising the anchor");
        Anchor(b);
        PressMortar(b);
        RoundsSeconds(0.6f);
        ASSERT_NE(Pointer(b), nullptr);
        if (dies)
        {
            engine::GameInstance::Scope scope(*a.game);
            a.ShipOf(b.Id())->GetComponent<net::NetworkView>()->Rpc("DieProcess", net::Target::All,
                                                                    std::string("Normal"));
        }
        else
        {
            engine::GameInstance::Scope scope(*b.game);
            Pointer(b)->StopButtonUp(); // the pointer's cancel raises the anchor
        }
        Round(10);
        EXPECT_EQ(Pointer(b), nullptr);
        EXPECT_FALSE(own.isBerthaActive);
        EXPECT_FALSE(own.isAnchorOn);
        EXPECT_TRUE(own.MortarLoaded()) << "no shot: the mortar keeps its charge";
        EXPECT_FALSE(HudChild(b, game::online_hud::MORTAR_BUTTON)->ActiveSelf());
        EXPECT_EQ(a.ShipOf(b.Id())->shownSprite, "SailSprite");
        RoundsSeconds(1.0f);
        EXPECT_FLOAT_EQ(Vcam(b).minimumOrthoSize, Hud(b).inGameOrthoSizeMin) << "the view is back";
        EXPECT_FLOAT_EQ(Vcam(b).maximumOrthoSize, Hud(b).inGameOrthoSizeMax);
        RoundsSeconds(own.deltaAnchor);
    }
}

TEST_F(MortarTest, TheBlastSparesCulledBuildingsAndHitsTheOthersForEveryClient)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    auto building = [](const Peer& p, const char* name)
    {
        auto found = p.GetScene().FindAllNamed(name, true);
        return found.empty() ? nullptr : found.front()->GetComponent<game::BuildingCollider>();
    };
    const char* hit = "OM1_Building_1";    // the shell lands on it
    const char* culled = "OM1_Building_2"; // three units east: the half band when shown
    for (Peer* p : peers_)
    {
        ASSERT_NE(building(*p, hit), nullptr);
        ASSERT_NE(building(*p, culled), nullptr);
    }
    const int maxHits = building(a, culled)->maxHits;
    ASSERT_GE(maxHits, 2);
    const Vec2 at = building(a, hit)->GetTransform().Position();
    // The room's buildings are the master's to hit: its culling around its own ship decides.
    auto buffers = a.GetScene().FindObjectsOfType<game::Buffer>();
    ASSERT_EQ(buffers.size(), 1u);
    game::Buffer& buffer = *buffers.front();
    auto cullAround = [&](float westOfTheHit)
    {
        Place(a, at - Vec2{westOfTheHit, 0.0f});
        RoundsSeconds(4.5f); // a pass of the buffer
    };
    Place(b, {60.0f, -30.0f}); // far from the master's ship, which the view then frames alone
    const float reach = buffer.selfFocusDistance;
    ASSERT_GT(reach, 20.0f);
    cullAround(reach - 1.5f); // the hit building just inside the reach, the other just beyond
    ASSERT_TRUE(building(a, hit)->IsShownForBlast());
    ASSERT_FALSE(building(a, culled)->IsShownForBlast());
    ShellAt(b, at);
    RoundsSeconds(5.5f);
    for (Peer* p : peers_)
    {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(building(*p, hit)->hitNbr, building(*p, hit)->maxHits);
        EXPECT_EQ(building(*p, culled)->hitNbr, 0) << "culled: untouched";
    }
    RoundsSeconds(1.2f);
    // Closer, the master sees it: the next blast hits it for everyone.
    cullAround(reach - 5.0f);
    ASSERT_TRUE(building(a, culled)->IsShownForBlast());
    ShellAt(b, at);
    RoundsSeconds(5.5f);
    for (Peer* p : peers_)
        EXPECT_EQ(building(*p, culled)->hitNbr, maxHits / 2) << p->name << ": shown, it takes the half band";
}

} // namespace
} // namespace online_tests
