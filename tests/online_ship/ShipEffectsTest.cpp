// The online ship's plate, sounds, effects, rumble, death and return, on the in-process hub with
// several games and the fixed step: what each client shows and plays for each copy of a ship.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Slider.h"
#include "input/CheckControllerType.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/PlayerCanvasView.h"
#include "tests/online/OnlineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using engine::AudioCall;
using engine::AudioCallKind;
using engine::Vec2;
using game::OnlineShip;
using game::PlayerCanvasView;

// Plays whole matches with two to four clients and checks what each one shows and plays for each
// copy of a ship. A test usually starts a match, lets some rounds pass, triggers an event by a
// remote call from a chosen copy or by a method on the owner's ship, and runs more rounds so that
// it reaches the others. It then compares scene objects, the audio journal and the master's player
// records between clients. The first peer added acts as the master. Audio journals and motor logs
// keep growing, so they are cleared just before the event under test.
const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};
const net::Properties TDM{{"map", 1}, {"mode", std::string("TDM")}, {"kills", 25}};

class ShipEffectsTest : public OnlineFixture
{
protected:
    // Ships are spawned only if the match started; a false result must stop the test, because the
    // ship lookups that follow are dereferenced unchecked.
    bool Start(const std::vector<Peer*>& members, const net::Properties& props = FFA)
    {
        return StartMatch(members, props) && SpawnAll(members);
    }
    // The copy passed in decides who is speaking: Anne's copy of Bart's ship sends as Anne, Bart's
    // own copy as Bart. The scope makes that copy's game the current one while the call goes out.
    template <class... Args> static void Send(OnlineShip& s, const char* call, net::Target target, const Args&... args)
    {
        engine::GameInstance::Scope scope(s.Instance());
        s.GetComponent<net::NetworkView>()->Rpc(call, target, args...);
    }
    static PlayerCanvasView* Plate(OnlineShip& s)
    {
        return s.playerCanvas ? s.playerCanvas->GetComponent<PlayerCanvasView>() : nullptr;
    }
    // True only when hull drawing, collider and plate are all off, so a half-hidden ship counts as
    // visible. The ship must already have its plate.
    static bool Hidden(OnlineShip& s)
    {
        return !s.GetComponent<engine::ShapeRenderer>()->IsEnabled() &&
               !s.GetComponent<engine::Collider>()->IsEnabled() && !s.playerCanvas->ActiveSelf();
    }
    static engine::AudioDevice& Audio(Peer& p) { return p.game->Service<engine::AudioDevice>(); }
    // Journal lines of one clip on one client.
    static std::vector<AudioCall> CallsOf(Peer& p, const std::string& clip)
    {
        // Copies the entries, so a result stays usable after the journal is cleared.
        std::vector<AudioCall> out;
        for (const AudioCall& c : Audio(p).Calls())
            if (c.clip == clip)
                out.push_back(c);
        return out;
    }
    // The one loop source was stopped since the journal was last cleared.
    static bool LoopStopped(Peer& p)
    {
        // Tells only that the shared source was stopped, not which clip it was playing, so clear
        // the journal before the step being tested.
        const auto& calls = Audio(p).Calls();
        return std::any_of(calls.begin(), calls.end(),
                           [](const AudioCall& c)
                           { return c.kind == AudioCallKind::Stop && c.source == "Player_Source"; });
    }
    static std::size_t Named(Peer& p, const std::string& name)
    {
        // Spawned instances carry the clone suffix, so callers pass the bare prefab name.
        return p.GetScene().FindAllNamed(name + "(Clone)", true).size();
    }
    static void ClearAudio(const std::vector<Peer*>& peers)
    {
        for (Peer* p : peers)
            Audio(*p).ClearCalls();
    }
    // The master's scoring hurts a ship as a shore contact would, reported by its owner.
    static void ReportShoreDamage(Peer& owner, int damage)
    {
        // The owner's id goes in both as author and as the other party, since no second ship takes
        // part. The master alone receives the report, and clients learn of the damage through its
        // stats broadcast.
        engine::GameInstance::Scope scope(*owner.game);
        owner.Find(game::ScoreManager::OBJECT_NAME)
            ->GetComponent<net::NetworkView>()
            ->Rpc("CallEvent", net::Target::MasterClient, owner.Id(),
                  static_cast<int>(game::ScoreManager::Event::TakeLandDamage), owner.Id(), damage);
    }
};

// Looks at all four pairs of viewer and ship, so that the owner's copy and the remote copy are
// held to the same layout.
TEST_F(ShipEffectsTest, EveryCopyHasAPlateWithBarsAndFiveEmptyBadgeSlots)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    for (Peer* on : {&a, &b})
        for (Peer* whose : {&a, &b})
        {
            SCOPED_TRACE(on->name + " sees " + whose->name);
            OnlineShip& ship = *on->ShipOf(whose->Id());
            PlayerCanvasView* plate = Plate(ship);
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->GetObject().Name(), OnlineShip::CANVAS_PREFIX + whose->Id());
            // Compares the slider objects themselves, not their values: the health code must write
            // to the very bars this plate shows.
            auto* health = ship.GetComponent<game::HealthController>();
            EXPECT_EQ(health->HealthSlider.Get(), plate->HealthBar()) << "the hull bar is the ship's";
            EXPECT_EQ(health->ArmorSlider.Get(), plate->ArmorBar());
            for (std::size_t i = 0; i < ship.playerWantedDisplay.size(); ++i)
            {
                engine::GameObject* slot = ship.playerWantedDisplay[i].Get();
                ASSERT_NE(slot, nullptr) << i;
                // Slot names count from 1, so index 0 is the slot ending in 1.
                EXPECT_EQ(slot->Name(), PlayerCanvasView::BADGE_SLOT + std::to_string(i + 1));
                for (auto* sprite : slot->GetComponentsInChildren<engine::SpriteRenderer>(true))
                    EXPECT_FALSE(sprite->IsEnabled()) << "no badge before any treasure";
            }
            // The plate stays under its ship.
            const Vec2 under = ship.GetTransform().Position() - plate->GetTransform().Position();
            // Ship minus plate is +4 in y, which puts the plate four units below the ship with no
            // sideways shift.
            EXPECT_NEAR(under.x, 0.0f, 1e-3f);
            EXPECT_NEAR(under.y, 4.0f, 1e-3f);
        }
}

// The expected fill is worked out from the master's record and then looked for on every client, so
// a client that computed damage for itself would show up as a mismatch.
TEST_F(ShipEffectsTest, HullBarsFollowTheMastersFiguresOnEveryClient)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    Round(40);
    const int full = b.ShipOf(b.Id())->GetComponent<game::HealthController>()->MaxHealth;
    // Two hits of 20 must leave the ship afloat for the fire check further down.
    ASSERT_GT(full, 40);
    for (int hits = 1; hits <= 2; ++hits)
    {
        SCOPED_TRACE(hits);
        ReportShoreDamage(b, 20);
        Round(40); // one stats broadcast at least
        const auto& record = *a.Sm().GetPlayerStatsById(b.Id());
        // With 80 left of 100 the bar should stand at 0.8; the casts keep integer division from
        // turning that into 0.
        const float want = static_cast<float>(record.health) / static_cast<float>(record.maxHealth);
        // Without this, a report that did nothing would pass, since full bars would match a full
        // record.
        ASSERT_LT(want, 1.0f);
        for (Peer* on : {&a, &b, &c})
        {
            PlayerCanvasView& plate = *Plate(*on->ShipOf(b.Id()));
            EXPECT_NEAR(plate.HealthFill(), want, 1e-4f) << on->name;
        }
        // The others' bars do not move.
        EXPECT_FLOAT_EQ(Plate(*c.ShipOf(a.Id()))->HealthFill(), 1.0f);
    }
    // At half the hull or below, the ship burns on every client.
    const int left = a.Sm().GetPlayerStatsById(b.Id())->health;
    // Reports just enough to land on half: with 60 left of 100 it sends 10. If the hull is already
    // at half or lower, no further hit is needed.
    if (left > full / 2)
        ReportShoreDamage(b, left - full / 2);
    Round(40);
    // The ship has to be burning, not sunk, for the next checks to mean anything.
    ASSERT_GT(a.Sm().GetPlayerStatsById(b.Id())->health, 0);
    for (Peer* on : {&a, &b, &c})
    {
        engine::ParticleSystem* fire = on->ShipOf(b.Id())->GetComponent<game::HealthController>()->fireShip.Get();
        ASSERT_NE(fire, nullptr) << on->name;
        EXPECT_TRUE(fire->IsPlaying()) << on->name;
        // An undamaged ship has no fire object at all, rather than one that is stopped.
        EXPECT_EQ(on->ShipOf(a.Id())->GetComponent<game::HealthController>()->fireShip.Get(), nullptr);
    }
}

// Every client colours every plate and map mark: its own ship and its team-mates friendly, the
// rest enemies; its own name is drawn larger.
class PlateColoursTest : public ShipEffectsTest, public ::testing::WithParamInterface<bool>
{
};

// The parameter picks the mode: true for teams, false for everyone alone. Each of the four clients
// is checked against all four ships, sixteen pairs in all.
TEST_P(PlateColoursTest, NamesAndMapMarksShowFriendsAndFoes)
{
    const bool teams = GetParam();
    std::vector<Peer*> all;
    for (const char* name : {"Anne", "Bart", "Cleo", "Dirk"})
        all.push_back(&AddPeer(name));
    ASSERT_TRUE(Start(all, teams ? TDM : FFA));
    Round(70);
    // One client's colours serve as the yardstick for every client's plates.
    const auto& config = game::GameConfigurationManager::Of(*all.front()->game);
    for (Peer* on : all)
    {
        const int myTeam = on->ShipOf(on->Id())->GetComponent<game::HealthController>()->CurrentTeamNumber;
        int friends = 0;
        for (Peer* whose : all)
        {
            SCOPED_TRACE(on->name + " sees " + whose->name);
            OnlineShip& ship = *on->ShipOf(whose->Id());
            const bool own = on == whose;
            const int team = ship.GetComponent<game::HealthController>()->CurrentTeamNumber;
            // Team numbers count only in a team match; in a free-for-all two ships with the same
            // number are still enemies.
            const bool friendly = own || (teams && team == myTeam);
            friends += friendly;
            engine::TextRenderer& name = *Plate(ship)->NameLabel();
            EXPECT_EQ(name.text, whose->name);
            EXPECT_EQ(name.color, friendly ? config.FriendlyPlayerNameColor : config.EnemyPlayerNameColor);
            EXPECT_EQ(name.fontSize, own ? PlayerCanvasView::OWN_NAME_SIZE : PlayerCanvasView::NAME_SIZE);
            ASSERT_TRUE(ship.mapIcon);
            // Icon colour 0 is for friends and 1 for enemies.
            EXPECT_EQ(ship.mapIcon->color, ship.icons[friendly ? 0 : 1]);
            EXPECT_EQ(ship.mapIcon->GetObject().Layer(), engine::layer::Minimap);
        }
        // Two teams of two: each captain has one team-mate.
        EXPECT_EQ(friends, teams ? 2 : 1) << on->name;
    }
}

// Names the two runs by mode, so a failure report shows which one broke instead of an index.
INSTANTIATE_TEST_SUITE_P(Matches, PlateColoursTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TeamMatch" : "FreeForAll"; });

// Follows one anchor manoeuvre from the looping chain to the single drop sound, comparing what the
// owner hears with what a captain some distance away hears.
TEST_F(ShipEffectsTest, ShipSoundsPlayAtEachClientsOwnCopy)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    OnlineShip& own = *a.ShipOf(a.Id());
    ClearAudio({&a, &b});
    own.StopButtonUp();
    Round(3);
    for (Peer* p : {&a, &b})
    {
        const auto loop = CallsOf(*p, "ShipAnchorChain");
        ASSERT_EQ(loop.size(), 1u) << p->name;
        EXPECT_TRUE(loop.front().loop);
        EXPECT_EQ(loop.front().source, "Player_Source");
    }
    // The drop sound comes when the manoeuvre ends, so the wait is its full length plus a margin
    // for the call to travel.
    RoundsSeconds(own.deltaAnchor + 0.3f);
    const float sfx = game::GameConfigurationManager::Of(*a.game).SFXVolumeSetting;
    const auto onA = CallsOf(a, "ShipAnchorDown");
    const auto onB = CallsOf(b, "ShipAnchorDown");
    ASSERT_EQ(onA.size(), 1u);
    ASSERT_EQ(onB.size(), 1u);
    // The setting is clamped because a volume outside 0 to 1 would not reach the device as such.
    EXPECT_NEAR(onA.front().volume, std::clamp(sfx, 0.0f, 1.0f), 1e-3f) << "the owner hears it aboard";
    EXPECT_NEAR(onA.front().pan, 0.0f, 1e-3f);
    // Bart hears Anne's anchor from his own ship: fainter, and from her side.
    const Vec2 anneOnB = b.ShipOf(a.Id())->GetTransform().Position();
    const Vec2 bart = b.ShipOf(b.Id())->GetTransform().Position();
    // Ships lying almost together would leave too little difference in volume and pan to compare.
    ASSERT_GT(Vec2::Distance(anneOnB, bart), 5.0f);
    EXPECT_LT(onB.front().volume, onA.front().volume);
    // Positive pan means the right side, so its sign has to agree with whether Anne lies to the
    // right of Bart on his own client.
    EXPECT_EQ(onB.front().pan > 0.0f, anneOnB.x > bart.x);
    EXPECT_TRUE(LoopStopped(b)) << "the chain stops with the manoeuvre";
    // A call naming another ship, or no clip, plays nothing anywhere.
    ClearAudio({&a, &b});
    // The first call comes from Anne's ship but carries Bart's id; the second has the right id and
    // an unknown clip. Each must be dropped on its own account.
    Send(own, "PlayOneShot", net::Target::All, b.Id(), 3, std::string("reloadClip"));
    Send(own, "PlayOneShot", net::Target::All, a.Id(), 3, std::string("noSuchClip"));
    Round(3);
    for (Peer* p : {&a, &b})
        EXPECT_TRUE(Audio(*p).Calls().empty()) << p->name;
}

// Both ships share one loop source per client, so a stop has to be ignored when the source has
// since gone over to another ship's loop.
TEST_F(ShipEffectsTest, OneShipsLoopIsNotCutWhenAnotherShipStopsItsOwn)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    OnlineShip& anne = *a.ShipOf(a.Id());
    OnlineShip& bart = *b.ShipOf(b.Id());
    Send(anne, "PlayOneShot", net::Target::All, a.Id(), 3, std::string("anchorageLoopClip"));
    Round(3);
    // Bart's repair loop takes the one loop source on both clients.
    Send(bart, "PlayOneShot", net::Target::All, b.Id(), 3, std::string("repairLoopClip"));
    Round(3);
    ClearAudio({&a, &b});
    Send(anne, "StopOneShot", net::Target::All, a.Id(), 3, std::string("anchorageLoopClip"));
    Round(3);
    // Anne's stop arrives late, when the source already plays Bart's repair loop, and must not
    // touch it.
    for (Peer* p : {&a, &b})
        EXPECT_FALSE(LoopStopped(*p)) << p->name << ": the repair goes on";
    // The rightful stop does work, which shows that the silence above was not just a stop call
    // that never has any effect.
    Send(bart, "StopOneShot", net::Target::All, b.Id(), 3, std::string("repairLoopClip"));
    Round(3);
    for (Peer* p : {&a, &b})
        EXPECT_TRUE(LoopStopped(*p)) << p->name;
}

// The owner sends one call to all, and each client should answer it with one effect and one sound,
// with nothing doubled by its several ship copies.
TEST_F(ShipEffectsTest, AHullHitShowsEverywhereWithOneSoundPerClient)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    Round(10);
    ClearAudio({&a, &b, &c});
    Send(*b.ShipOf(b.Id()), "PlayerHit", net::Target::All);
    Round(4);
    for (Peer* p : {&a, &b, &c})
    {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(Named(*p, "OnlineShipHit"), 1u);
        int hits = 0;
        // Matches by prefix, so whichever hull hit clip is chosen counts; each match adds 1.
        for (const AudioCall& call : Audio(*p).Calls())
            hits += call.clip.starts_with("ShipHullHit");
        EXPECT_EQ(hits, 1);
    }
}

// Rumble and the sinking sound belong to the owner's client alone, although the call behind the
// sinking reaches everyone.
TEST_F(ShipEffectsTest, OnlyTheOwnerHearsItsShipSinkAndFeelsItsAnchor)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    std::vector<engine::RumbleCall> motors[2];
    for (int i = 0; i < 2; ++i)
    {
        Peer& p = i == 0 ? a : b;
        // The callback logs motor levels per captain. It takes the index by value, because it runs
        // long after this loop has ended.
        p.game->Service<engine::InputDevices>().InjectPadConnected(1, "pad", engine::GamepadFamily::Xbox,
                                                                   [&motors, i](float l, float r) {
                                                                       motors[i].push_back({l, r});
                                                                   });
    }
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    // Both clients get rumble switched on and a gamepad as the current device, so Anne's still
    // motors can only come from her not being the owner.
    for (Peer* p : {&a, &b})
    {
        game::GameConfigurationManager::Of(*p->game).RumbleSetting = true;
        game::GameConfigurationManager::Of(*p->game).RumbleMultiplier = 1.0f;
        game::CheckControllerType::OnCanvas(p->GetScene())->currentType =
            game::CheckControllerType::DeviceType::Gamepad;
    }
    // Drops whatever the motors did during the start of the match.
    motors[0].clear();
    motors[1].clear();
    b.ShipOf(b.Id())->StopButtonUp();
    Round(5);
    // A call with zero strength, such as one that stops the motor, does not count as rumble.
    auto rumbled = [](const std::vector<engine::RumbleCall>& calls)
    { return std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.lowFrequency > 0.0f; }); };
    EXPECT_TRUE(rumbled(motors[1])) << "Bart's pad feels his anchor";
    EXPECT_FALSE(rumbled(motors[0])) << "Anne's pad does not";
    ClearAudio({&a, &b});
    // Sent by the master from its copy of Bart's ship, so the owner learns of the sinking from
    // outside.
    Send(*a.ShipOf(b.Id()), "DieProcess", net::Target::All, std::string("Normal"));
    Round(3);
    const auto sinkOnB = CallsOf(b, "ShipSinks");
    ASSERT_EQ(sinkOnB.size(), 1u);
    EXPECT_NEAR(sinkOnB.front().pan, 0.0f, 1e-3f);
    EXPECT_TRUE(CallsOf(a, "ShipSinks").empty());
}

// Both captains own a ship with the same id, so a client that charged its own fleet for someone
// else's death would be caught by the number.
TEST_F(ShipEffectsTest, DeathWearsTheOwnersOwnedShipAndLeavesOtherFleetsAlone)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    constexpr int SHIP = game::UpgradableShipDefinition::DEFAULT_SHIP_ID;
    constexpr int SPARE = game::UpgradableShipDefinition::ALWAYS_AVAILABLE_SHIP_ID;
    // Both captains own the same ship at 12 condition, and the spare that never wears.
    for (Peer* p : {&a, &b})
    {
        engine::GameInstance::Scope scope(*p->game);
        auto& config = game::GameConfigurationManager::Of(*p->game);
        auto owned = std::make_shared<game::UpgradableShipDefinition>(SHIP, 0);
        owned->SetStoreType(game::UpgradableShipDefinition::StoreShipType::Owned);
        owned->SetConditionOfUse(12);
        auto spare = std::make_shared<game::UpgradableShipDefinition>(SPARE, 0);
        spare->SetStoreType(game::UpgradableShipDefinition::StoreShipType::Owned);
        // The fleet has to be in place before the match starts, because the ship that sails is
        // taken from it at the spawn.
        config.ownedShipDefinitionList = {owned, spare};
        config.CurrentShip = owned;
    }
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    // Looks the ship up by id, so it keeps reading the worn one even after the captain changes to
    // the spare.
    auto condition = [](Peer& p)
    { return game::GameConfigurationManager::Of(*p.game).GetOwnedShipDefinitionById(SHIP)->ConditionOfUse(); };
    ASSERT_EQ(game::GameConfigurationManager::Of(*a.game).CurrentShipInGame->EntityID(), SHIP);
    // Each death costs 5 points: 12, 7, 2, then -3. The value is not held at zero.
    for (int want : {7, 2, -3})
    {
        SCOPED_TRACE(want);
        OnlineShip& onMaster = *a.ShipOf(a.Id());
        Send(onMaster, "DieProcess", net::Target::All, std::string("Normal"));
        Round(3);
        EXPECT_EQ(condition(a), want);
        EXPECT_EQ(condition(b), 12) << "Bart's fleet never pays for Anne's deaths";
        EXPECT_TRUE(Hidden(*b.ShipOf(a.Id())));
        // Another death may only be sent once she is alive again; the rounds after it let the
        // return finish.
        ASSERT_TRUE(RoundsUntil([&] { return !a.ShipOf(a.Id())->IsDead; }, 900)) << "the match brings her back";
        Round(120);
    }
    // Worn out: the next spawn sails the spare.
    EXPECT_EQ(game::GameConfigurationManager::Of(*a.game).CurrentShipInGame->EntityID(), SPARE);
}

// Times the return in frames on both the owner's copy and the remote one, since each client runs
// its own delays after the call.
TEST_F(ShipEffectsTest, TheReturnShowsTheShipAfterHalfASecondAndItsWakeAfterMore)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    // The wake needs some sailing time to appear, and the test must see it before it can see it
    // vanish.
    RoundsSeconds(2.0f);
    OnlineShip& own = *b.ShipOf(b.Id());
    OnlineShip& copy = *a.ShipOf(b.Id());
    ASSERT_TRUE(own.trailParticle) << "a sailing ship leaves a wake";
    Send(copy, "DieProcess", net::Target::All, std::string("Normal"));
    Round(3);
    for (OnlineShip* s : {&own, &copy})
    {
        EXPECT_TRUE(Hidden(*s));
        EXPECT_FALSE(s->trailParticle) << "no wake behind a wreck";
    }
    Send(own, "Revive", net::Target::All);
    // This round delivers the call and is left out of the count, so frame 1 is the first one after
    // it.
    Round(1);
    // -1 stands for not seen yet. A ship or wake that never appears keeps it and fails the lower
    // bounds below.
    int shownAt[2] = {-1, -1};
    int wakeAt[2] = {-1, -1};
    // The latest times allowed are frame 33 for the ship and 91 later for the wake, 124 in all, so
    // 150 frames leave room to spare.
    for (int frame = 1; frame <= 150; ++frame)
    {
        Round(1);
        for (int i = 0; i < 2; ++i)
        {
            OnlineShip& s = i == 0 ? own : copy;
            // Only the first sighting is stored, as later frames find the value already set.
            if (shownAt[i] < 0 && !Hidden(s))
                shownAt[i] = frame;
            if (wakeAt[i] < 0 && s.trailParticle)
                wakeAt[i] = frame;
        }
    }
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i == 0 ? "owner" : "remote copy");
        // Half a second is 30 frames at 60 a second; the bounds leave a little slack for delivery
        // and rounding.
        EXPECT_GE(shownAt[i], 29);
        EXPECT_LE(shownAt[i], 33);
        // Counted from the moment the ship shows, not from the call: about 1 to 1.5 seconds at the
        // same rate.
        EXPECT_GE(wakeAt[i] - shownAt[i], 59);
        EXPECT_LE(wakeAt[i] - shownAt[i], 91);
    }
}

// The victim's client starts the kill, yet every client must end up with exactly one staged scene
// and the master with one death on record.
TEST_F(ShipEffectsTest, TheMegalodonsKillIsStagedByTheMasterOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    Round(10);
    {
        engine::GameInstance::Scope scope(*b.game);
        b.ShipOf(b.Id())->MegalodonDeath(); // the hunting client is the victim's own
    }
    Round(10);
    for (Peer* p : {&a, &b, &c})
    {
        SCOPED_TRACE(p->name);
        OnlineShip& victim = *p->ShipOf(b.Id());
        // If every client staged the scene for all, three would stand here instead of one.
        EXPECT_EQ(Named(*p, "OnlineMegalodonDeath"), 1u);
        // The ship logs the calls it received, the death call together with its cause, so this
        // proves that both steps reached this copy.
        EXPECT_NE(std::find(victim.heard.begin(), victim.heard.end(), "ShipForMonsterDeath"), victim.heard.end());
        EXPECT_NE(std::find(victim.heard.begin(), victim.heard.end(), "DieProcess:Megalodon"), victim.heard.end());
        EXPECT_TRUE(victim.IsDead);
        EXPECT_TRUE(Hidden(victim));
    }
    // A call handled twice would show here as a second death.
    EXPECT_EQ(a.Sm().GetPlayerStatsById(b.Id())->deaths, 1);
    RoundsSeconds(5.5f);
    for (Peer* p : {&a, &b, &c})
        EXPECT_EQ(Named(*p, "OnlineMegalodonDeath"), 0u) << p->name << ": the kill is cleared from every client";
}

TEST_F(ShipEffectsTest, ASteeringClickAnswersAtMostEveryTenSecondsAndMarksThePoint)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    OnlineShip& own = *a.ShipOf(a.Id());
    // Counts one-shot sounds with the navigation prefix, whichever variant was played.
    auto voices = [](Peer& p)
    {
        int n = 0;
        for (const AudioCall& c : Audio(p).Calls())
            n += c.kind == AudioCallKind::OneShot && c.clip.starts_with("ShipNav");
        return n;
    };
    // The offset is added to the ship's position at that moment, so every click lies on the same
    // side however far she has sailed.
    auto click = [&](Vec2 offset)
    {
        engine::GameInstance::Scope scope(*a.game);
        own.SteerFromScreen(own.GetTransform().Position() + offset);
    };
    ClearAudio({&a, &b});
    // Starts the interval from a known point, so the times in the table count from here.
    own.timerNavAudio = 0.0f;
    // Seconds after the last answer, and the answers heard by then.
    const std::pair<float, int> clicks[] = {{0.0f, 0}, {5.0f, 0}, {10.2f, 1}, {15.2f, 1}, {20.5f, 2}};
    float at = 0.0f;
    // The click at 5 seconds is too early, the one at 10.2 is answered and restarts the wait, 15.2
    // comes only 5 seconds later, and 20.5 is 10.3 after the last answer.
    for (auto [when, answers] : clicks)
    {
        SCOPED_TRACE(when);
        // Waits only for the gap since the previous click, as the table holds running times.
        RoundsSeconds(when - at);
        at = when;
        click({8.0f, 3.0f});
        Round(1);
        EXPECT_EQ(voices(a), answers);
    }
    EXPECT_EQ(voices(b), 0) << "the helmsman speaks to his own captain only";
    // The marker stands where the click steered, on the clicking client only, for 1.2 s.
    const Vec2 point = own.target->GetTransform().Position();
    const auto markers = a.GetScene().FindAllNamed("OnlineShipClickMarker(Clone)", true);
    ASSERT_FALSE(markers.empty());
    // Clicks are about five seconds apart and a marker lasts 1.2, so the last one found belongs to
    // the final click.
    EXPECT_LT(Vec2::Distance(markers.back()->GetTransform().Position(), point), 1e-3f);
    EXPECT_EQ(Named(b, "OnlineShipClickMarker"), 0u);
    RoundsSeconds(1.3f);
    EXPECT_EQ(Named(a, "OnlineShipClickMarker"), 0u);
}

// Sends the same call twice, first from Cleo's copy of Bart's ship and then from Bart's own, so
// the sender is the only thing that differs.
TEST_F(ShipEffectsTest, ItemEffectsPlayOnEveryCopyOnlyOnTheOwnersWord)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Start({&a, &b, &c}));
    Round(10);
    auto effect = [&](Peer& on, const char* name) -> engine::ParticleSystem*
    {
        // Finds the named effect on one client's copy of Bart's ship and gives null if the
        // display, the child or its particle system is absent.
        auto* display = on.ShipOf(b.Id())->GetComponent<game::HealthController>()->playerFXDisplayer.Get();
        engine::GameObject* child = display ? display->FindChild(name) : nullptr;
        return child ? child->GetComponent<engine::ParticleSystem>() : nullptr;
    };
    // Settles that the effect exists on every client, since the checks below dereference it
    // directly.
    for (Peer* p : {&a, &b, &c})
        ASSERT_NE(effect(*p, "HolyHammer"), nullptr) << p->name;
    // Cleo cannot light Bart's effects.
    Send(*c.ShipOf(b.Id()), "PlayerFXDisplay", net::Target::All, std::string("HolyHammer"), true);
    Round(3);
    for (Peer* p : {&a, &b, &c})
        EXPECT_FALSE(effect(*p, "HolyHammer")->IsPlaying()) << p->name;
    Send(*b.ShipOf(b.Id()), "PlayerFXDisplay", net::Target::All, std::string("HolyHammer"), true);
    Round(3);
    for (Peer* p : {&a, &b, &c})
    {
        EXPECT_TRUE(effect(*p, "HolyHammer")->IsPlaying()) << p->name;
        // The name in the call must light that one effect and leave its neighbours dark.
        EXPECT_FALSE(effect(*p, "Choirs")->IsPlaying()) << p->name;
    }
}

// Sinks a ship that lies at anchor with the pause menu open, and checks that neither state
// outlives the sinking.
TEST_F(ShipEffectsTest, SinkingAtAnchorRaisesItOnEveryClient)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(Start({&a, &b}));
    Round(10);
    OnlineShip& own = *b.ShipOf(b.Id());
    OnlineShip& copy = *a.ShipOf(b.Id());
    {
        engine::GameInstance::Scope scope(*b.game);
        own.StopButtonUp();
    }
    // Waits out the whole anchor manoeuvre, plus time for the change to reach the other client.
    RoundsSeconds(own.deltaAnchor + 0.5f);
    // Anne must first see the anchored ship, or the return to the sailing sprite would prove
    // nothing.
    ASSERT_EQ(copy.shownSprite, "StopSprite");
    // The captain had the pause open: a sunk ship's HUD goes back to the game.
    auto& hud = *b.Find(game::OnlineUIController::OBJECT_NAME)->GetComponent<game::OnlineUIController>();
    {
        engine::GameInstance::Scope scope(*b.game);
        hud.GoToPause();
    }
    ASSERT_TRUE(hud.isPauseDisplayed);
    Send(copy, "DieProcess", net::Target::All, std::string("Normal"));
    Round(5);
    EXPECT_FALSE(hud.isPauseDisplayed);
    // Only the owner's flag is read here; for the other client the sprite is the evidence that the
    // anchor came up.
    EXPECT_FALSE(own.isAnchorOn);
    for (OnlineShip* s : {&own, &copy})
        EXPECT_EQ(s->shownSprite, "SailSprite");
    for (engine::GameObject* mortar : b.GetScene().FindAllNamed("GrosseBertha", true))
    {
        EXPECT_FALSE(mortar->ActiveSelf()) << "no mortar for a wreck";
    }
}

} // namespace
} // namespace online_tests
