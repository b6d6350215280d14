// The online ship on the in-process hub with two and three games and the fixed step: identity
// and skin on every copy, late joiners, steering and the remote copy's pose, the anchor, the
// sound calls, death and return, and the leaver's ship.
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Display.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace online_tests
{
namespace
{

using engine::Vec2;
using game::OnlineShip;

// Start hands these properties to StartMatch. The mode is built as a std::string, so the list
// receives a string and not a pointer to characters.
const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

// SetUp adds two games, and a test that needs a third adds it itself. All games run in one
// process, so the helpers that build ship definitions or send calls first enter the scope of the
// game concerned. Time passes only when a test runs rounds, so a sent call needs some rounds
// before its effect is checked on another copy.
class ShipLifecycleTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        // The address is kept for the whole test, and some tests call AddPeer again later. This
        // relies on the returned references staying valid as peers are added.
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
    }
    // Ships are spawned only if the match has started. False means that one of the two steps
    // failed, so callers wrap this in ASSERT_TRUE before they look up a ship.
    bool Start(const std::vector<Peer*>& members) { return StartMatch(members, FFA) && SpawnAll(members); }
    // The view is dereferenced without a check, so the ship must carry a NetworkView.
    static net::NetworkView& ViewOf(OnlineShip& s) { return *s.GetComponent<net::NetworkView>(); }
    // A call on a ship's view, sent from the game that holds that copy.
    template <class... Args> static void Send(OnlineShip& s, const char* call, net::Target target, const Args&... args)
    {
        // The scope must last until the Rpc below has gone out, because the tests of refused calls
        // depend on which game is the sender.
        engine::GameInstance::Scope scope(s.Instance());
        ViewOf(s).Rpc(call, target, args...);
    }
    // True needs both the hull renderer and the collider switched off. A false result therefore
    // shows that at least one of them is on, not that both are.
    static bool Hidden(OnlineShip& s)
    {
        auto* hull = s.GetComponent<engine::ShapeRenderer>();
        auto* collider = s.GetComponent<engine::Collider>();
        return !hull->IsEnabled() && !collider->IsEnabled();
    }
    // The master sinks a ship as its scoring does.
    static void Sink(OnlineShip& onMaster) { Send(onMaster, "DieProcess", net::Target::All, std::string("Normal")); }

    // A's ship id with its hull upgraded to the given level (the first upgrade slot).
    static std::string HullLevel(const Peer& p, int level)
    {
        engine::GameInstance::Scope scope(*p.game);
        std::string id = game::GameConfigurationManager::Of(*p.game).CurrentShipInGame->GetUniqueGlobalId();
        const std::size_t from = id.find('/') + 1;
        // The id needs a second '/' after the first. Without one, this is npos and the last substr
        // throws std::out_of_range.
        const std::size_t to = id.find('/', from);
        const int upgrade = std::stoi(id.substr(from, to - from));
        // The last two decimal digits hold the level and the rest is kept: 301 at level 2 gives
        // 301 - 1 + 2 = 302. A level above 99 would spill into the hundreds.
        return id.substr(0, from) + std::to_string(upgrade - upgrade % 100 + level) + id.substr(to);
    }
    // The player's ship id with its hull and armour both upgraded to the given level.
    static std::string Upgraded(const Peer& p, int level)
    {
        engine::GameInstance::Scope scope(*p.game);
        std::string id = game::GameConfigurationManager::Of(*p.game).CurrentShipInGame->GetUniqueGlobalId();
        std::size_t from = id.find('/') + 1;
        // The two slots are neighbouring fields, both changed by the same digit rule as in
        // HullLevel.
        for (int slot = 0; slot < 2; ++slot)
        {
            const std::size_t to = id.find('/', from);
            const int upgrade = std::stoi(id.substr(from, to - from));
            const std::string upgraded = std::to_string(upgrade - upgrade % 100 + level);
            id = id.substr(0, from) + upgraded + id.substr(to);
            // The step uses the length of the new number, since it can differ from the old one: 12
            // at level 2 becomes 2, so the next field starts two characters on, not three.
            from += upgraded.size() + 1;
        }
        return id;
    }
    static std::shared_ptr<game::UpgradableShipDefinition> Definition(const Peer& p, const std::string& id)
    {
        engine::GameInstance::Scope scope(*p.game);
        return game::UpgradableShipDefinition::FromGlobalId(id);
    }
    // Hull and armour of the ship an id names, as the given game builds it.
    static std::pair<int, int> Stats(const Peer& p, const std::string& id)
    {
        engine::GameInstance::Scope scope(*p.game);
        const auto def = game::UpgradableShipDefinition::FromGlobalId(id);
        // An id that yields no definition gives {-1, -1}, so the caller has figures to compare
        // instead of a null pointer to follow.
        return def ? std::pair{def->MaxHealth(), def->MaxShield()} : std::pair{-1, -1};
    }
    // A game that joins the running match.
    bool JoinLate(Peer& p)
    {
        net::ConnectSettings settings;
        settings.fixedRegion = "eu";
        settings.nickName = p.name;
        // The second condition runs rounds until the connection is ready, and is skipped if the
        // connect call itself was refused. Joining the room comes only after both have succeeded.
        if (!p.Net().ConnectUsingSettings(settings) || !RoundsUntil([&] { return p.Net().IsConnectedAndReady(); }))
            return false;
        p.Net().JoinRoom("Battle");
        // Being in the room is not enough, as the match scene must be loaded too. The ships may
        // still be absent at this point, so the caller waits for them separately.
        return RoundsUntil([&] { return p.Net().InRoom() && p.SceneName() == game::online::MATCH_SCENE; });
    }

    Peer* a = nullptr;
    Peer* b = nullptr;
};

TEST_F(ShipLifecycleTest, EveryCopyIsNamedAfterItsPlayerAndSailsItsOwnersShip)
{
    ASSERT_TRUE(Start({a, b}));
    Round(30);
    // The pairs include a player's view of their own ship, so four copies are checked: two owned
    // and two remote.
    for (Peer* on : {a, b})
        for (Peer* whose : {a, b})
        {
            SCOPED_TRACE(on->name + " sees " + whose->name);
            OnlineShip* ship = on->ShipOf(whose->Id());
            ASSERT_NE(ship, nullptr);
            EXPECT_EQ(ship->GetObject().Name(), whose->name + "_" + whose->Id());
            EXPECT_EQ(ship->ActorNumber(), whose->Net().LocalPlayer().actorNumber);
            const auto canvases = on->GetScene().FindAllNamed(OnlineShip::CANVAS_PREFIX + whose->Id(), true);
            // This must be an ASSERT, because front() on an empty vector in the next statement
            // would be undefined.
            ASSERT_EQ(canvases.size(), 1u);
            EXPECT_EQ(canvases.front()->FindChild("PlayerName")->GetComponent<engine::TextRenderer>()->text,
                      whose->name);
            // The remote copy holds the owner's ship definition, not the placeholder.
            auto* own = whose->ShipOf(whose->Id())->GetComponent<game::HealthController>();
            auto* copy = ship->GetComponent<game::HealthController>();
            EXPECT_EQ(copy->MaxHealth, own->MaxHealth);
            EXPECT_EQ(copy->MaxArmor, own->MaxArmor);
            // Equality with the owner's figures would also hold if both copies were still on the
            // placeholder, so the value itself is checked as well.
            EXPECT_GT(copy->MaxHealth, OnlineShip::PLACEHOLDER_HEALTH);
        }
}

TEST_F(ShipLifecycleTest, UpgradeLevelsReachTheRemoteCopy)
{
    ASSERT_TRUE(Start({a, b}));
    // Collects the hull seen at each level. If the three levels gave equal hulls, the comparisons
    // in the loop could pass without the new definition having been applied.
    std::set<int> hulls;
    for (int level = 0; level < 3; ++level)
    {
        SCOPED_TRACE(level);
        const std::string id = HullLevel(*a, level);
        Send(*a->ShipOf(a->Id()), "ReloadShip", net::Target::AllBuffered, id, 1);
        Round(5);
        // The expected figures are built by Bart's game, the one that receives the id, not by the
        // sender's.
        const auto [hull, armour] = Stats(*b, id);
        auto* copy = b->ShipOf(a->Id())->GetComponent<game::HealthController>();
        EXPECT_EQ(copy->MaxHealth, hull);
        EXPECT_EQ(copy->MaxArmor, armour);
        hulls.insert(copy->MaxHealth);
    }
    EXPECT_EQ(hulls.size(), 3u) << "each level is a different hull";
}

TEST_F(ShipLifecycleTest, TheMastersRecordHoldsTheHullAndArmourOfEveryCopy)
{
    Peer* c = &AddPeer("Cleo");
    ASSERT_TRUE(Start({a, b, c}));
    const struct
    {
        const char* what;
        int level;
    } ships[] = {{"catalogue ship", 0}, {"hull and armour upgraded", 2}};
    std::set<int> hulls;
    for (const auto& k : ships)
    {
        SCOPED_TRACE(k.what);
        const std::string id = Upgraded(*b, k.level);
        {
            // The current ship is replaced before the event goes out, so the id and the entity id
            // in the call describe the same ship that the player's game now holds.
            engine::GameInstance::Scope scope(*b->game);
            auto& config = game::GameConfigurationManager::Of(*b->game);
            config.CurrentShipInGame = game::UpgradableShipDefinition::FromGlobalId(id);
            b->Find(game::ScoreManager::OBJECT_NAME)
                ->GetComponent<net::NetworkView>()
                ->Rpc("CallEvent", net::Target::MasterClient, b->Id(),
                      static_cast<int>(game::ScoreManager::Event::Spawn), id, config.CurrentShipInGame->EntityID());
        }
        const auto [hull, armour] = Stats(*a, id);
        // A ship is reduced to the sum of hull and armour, so the size check at the end shows that
        // the two totals differ.
        hulls.insert(hull + armour);
        // Just after the spawn, and again once the master's figures have been broadcast.
        for (int frames : {5, 40})
        {
            // The waits add up: the first look comes 5 rounds after the spawn call and the second
            // after 45.
            Round(frames);
            const game::ScoreManager::PlayerStats& record = *a->Sm().GetPlayerStatsById(b->Id());
            EXPECT_EQ(record.health, hull);
            EXPECT_EQ(record.maxHealth, hull);
            EXPECT_EQ(record.armor, 0) << "a new ship has no armour yet";
            EXPECT_EQ(record.maxArmor, armour);
            // The record has just been compared with the definition, so matching the copies
            // against it ties the master, the owner and the onlooker to the same figures.
            for (Peer* on : {a, b, c})
            {
                SCOPED_TRACE(on->name + " after " + std::to_string(frames) + " frames");
                const auto* copy = on->ShipOf(b->Id())->GetComponent<game::HealthController>();
                EXPECT_EQ(copy->Health, record.health);
                EXPECT_EQ(copy->MaxHealth, record.maxHealth);
                EXPECT_EQ(copy->Armor, record.armor);
                EXPECT_EQ(copy->MaxArmor, record.maxArmor);
            }
        }
    }
    EXPECT_EQ(hulls.size(), 2u) << "two different ships";
}

TEST_F(ShipLifecycleTest, ALateJoinerSeesTheLastShipAndItsSkinRequestIsAnswered)
{
    ASSERT_TRUE(Start({a, b}));
    // A sails two ships one after the other; the master's spawn calls are kept for joiners.
    for (int level : {1, 2})
    {
        // On the second pass the id comes from the ship set by the first. Since the level digits
        // are replaced and not added to, level 2 comes out the same either way.
        const std::string id = HullLevel(*a, level);
        {
            engine::GameInstance::Scope scope(*a->game);
            auto& config = game::GameConfigurationManager::Of(*a->game);
            config.CurrentShipInGame = game::UpgradableShipDefinition::FromGlobalId(id);
            a->Find(game::ScoreManager::OBJECT_NAME)
                ->GetComponent<net::NetworkView>()
                ->Rpc("CallEvent", net::Target::MasterClient, a->Id(),
                      static_cast<int>(game::ScoreManager::Event::Spawn), id, config.CurrentShipInGame->EntityID());
        }
        Round(5);
    }
    Round(5);
    Peer* c = &AddPeer("Cleo");
    ASSERT_TRUE(JoinLate(*c));
    ASSERT_TRUE(RoundsUntil([&] { return c->ShipOf(a->Id()) && c->ShipOf(b->Id()); }, 300));
    // The ships exist by now, but the stored calls that give them their definition and identity
    // may still need rounds to take effect.
    Round(30);
    OnlineShip* copy = c->ShipOf(a->Id());
    EXPECT_EQ(copy->ActorNumber(), a->Net().LocalPlayer().actorNumber);
    EXPECT_EQ(copy->GetComponent<game::HealthController>()->MaxHealth,
              a->ShipOf(a->Id())->GetComponent<game::HealthController>()->MaxHealth);
    // Matching the owner is not proof enough, since both might hold an older ship. Level 2 is the
    // second ship sent, so this shows that the last one won.
    EXPECT_EQ(copy->GetComponent<game::HealthController>()->MaxHealth, Stats(*c, HullLevel(*a, 2)).first);
    EXPECT_EQ(copy->GetObject().Name(), "Anne_" + a->Id());
}

TEST_F(ShipLifecycleTest, DefineUserIdIsIgnoredUnlessItNamesThisCopyWithARealId)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    OnlineShip& copy = *b->ShipOf(a->Id());
    // The owner's view id also names the copy in the other game, so adding one to it makes an id
    // that does not fit this ship.
    const int view = ViewOf(own).ViewId();
    struct Case
    {
        const char* what;
        std::string id;
        int viewId;
        bool changes;
    };
    // The first id has twelve characters, enough to pass the length rule, so only the view id can
    // refuse it. The next two put the limit between ten and eleven. The accepted case comes last
    // because it changes the copy's id.
    const Case cases[] = {
        {"wrong view id", "abcdefghijkl", view + 1, false},
        {"ten characters", "abcdefghij", view, false},
        {"eleven characters", "abcdefghijk", view, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::string before = copy.NetWorkId();
        Send(own, "DefineUserID", net::Target::Others, k.id, k.viewId, 1);
        Round(3);
        EXPECT_EQ(copy.NetWorkId() == k.id, k.changes) << before;
        EXPECT_EQ(own.NetWorkId(), a->Id()) << "the owner's copy keeps its id";
    }
    // A third party cannot rename A's ship on B.
    Send(*a->ShipOf(b->Id()), "DefineUserID", net::Target::Others, std::string("forged-id-000"), view, 1);
    Round(3);
    EXPECT_NE(copy.NetWorkId(), "forged-id-000");
}

TEST_F(ShipLifecycleTest, SteeringTurnsTheBowAndTheRemoteCopyFollows)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    OnlineShip& copy = *b->ShipOf(a->Id());
    const Vec2 start = own.GetTransform().Position();
    const Vec2 goal = start + Vec2{30.0f, 0.0f};
    own.SteerToward(goal);
    RoundsSeconds(4.0f);
    const Vec2 travelled = own.GetTransform().Position() - start;
    EXPECT_GT(travelled.x, 3.0f) << "the ship sails toward the point";
    const Vec2 bow = own.GetTransform().Up();
    // The bow is the transform's local up direction. An x above 0.9 puts it within about 26
    // degrees of the goal, which lies straight along x.
    EXPECT_GT(bow.x, 0.9f) << "the bow points at the steering point";
    EXPECT_NEAR(own.currentSpeed, own.GetComponent<game::HealthController>()->CurrentSpeed, 1e-3f);
    own.direction = {};
    RoundsSeconds(1.0f);
    EXPECT_LT(Vec2::Distance(copy.GetTransform().Position(), own.GetTransform().Position()), 0.8f);
    // The difference is wrapped before its size is taken: headings of 359 and 1 degrees differ by
    // 358, which wraps to -2 and passes.
    EXPECT_LT(std::abs(engine::WrapAngle(copy.GetTransform().Rotation() - own.GetTransform().Rotation())), 5.0f);
}

TEST_F(ShipLifecycleTest, AClickOnTheSeaMovesTheSteeringPoint)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    engine::GameInstance& g = *a->game;
    engine::Camera* camera = engine::Camera::Main(g);
    ASSERT_NE(camera, nullptr);
    const engine::Display& display = g.Service<engine::Display>();
    const Vec2 viewport{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    // The point is offset on both axes, so a swapped or mirrored coordinate would put the steering
    // point in the wrong place.
    const Vec2 world = own.GetTransform().Position() + Vec2{6.0f, -4.0f};
    const Vec2 topLeft = camera->WorldToScreen(world, viewport);
    engine::InputDevices& devices = g.Service<engine::InputDevices>();
    // WorldToScreen measures y from the top while the mouse position is measured from the bottom,
    // so y is flipped: in a view 720 high, 200 becomes 520.
    devices.InjectMouseMove({topLeft.x, viewport.y - topLeft.y});
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    devices.InjectMouseButton(engine::MouseButton::Left, false);
    Round(2);
    ASSERT_TRUE(own.target);
    EXPECT_LT(Vec2::Distance(own.target->GetTransform().Position(), world), 0.5f);
    // Taken from the position after the rounds, as the ship may have moved since the click.
    const Vec2 toward = (world - own.GetTransform().Position()).Normalized();
    EXPECT_GT(own.direction.x * toward.x + own.direction.y * toward.y, 0.99f);
}

TEST_F(ShipLifecycleTest, TheStickPutsTheSteeringPointThirtySixDegreesOffTheBow)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    for (auto [turn, degrees] : {std::pair{&OnlineShip::JoysticLeft, 36.0f}, {&OnlineShip::JoysticRight, -36.0f}})
    {
        (own.*turn)();
        // No round runs between the turn and this reading, so the ship has not yet swung. The
        // right turn is thus measured from the bow too, not from the aim left by the first pass.
        const Vec2 bow = own.GetTransform().Up();
        const float bowAngle = std::atan2(bow.y, bow.x) * 180.0f / engine::PI;
        const float aim = std::atan2(own.direction.y, own.direction.x) * 180.0f / engine::PI;
        // Angles grow counter-clockwise, so left is positive. Wrapping covers the seam at 180: a
        // bow at 170 and an aim at -154 differ by -324, which wraps to 36.
        EXPECT_NEAR(engine::WrapAngle(aim - bowAngle), degrees, 0.5f);
        EXPECT_NEAR(own.direction.Length(), 1.0f, 1e-4f);
    }
}

TEST_F(ShipLifecycleTest, ADeadOrDepositingShipIsHeldStill)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    for (int hold = 0; hold < 2; ++hold)
    {
        SCOPED_TRACE(hold == 0 ? "dead" : "depositing");
        (hold == 0 ? own.IsDead : own.IsPuttingGoldInBank) = true;
        own.SteerToward(own.GetTransform().Position() + Vec2{0.0f, 20.0f});
        // Two rounds let the hold take effect before the reference position is read.
        Round(2);
        const Vec2 at = own.GetTransform().Position();
        RoundsSeconds(1.0f);
        EXPECT_LT(Vec2::Distance(own.GetTransform().Position(), at), 1e-3f);
        // Both flags are cleared so that the second pass tests depositing without the dead flag
        // still set.
        own.IsDead = own.IsPuttingGoldInBank = false;
    }
}

TEST_F(ShipLifecycleTest, TheAnchorStopsTheShipAndShowsOnEveryClient)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    OnlineShip& copy = *b->ShipOf(a->Id());
    own.SteerToward(own.GetTransform().Position() + Vec2{0.0f, 40.0f});
    Round(30);
    // The ship must be under way first, or a speed of zero after the drop would prove nothing.
    ASSERT_GT(own.currentSpeed, 0.5f);
    own.StopButtonUp();
    // The drop takes deltaAnchor seconds, and the extra 0.2 leaves a margin for the last steps.
    RoundsSeconds(own.deltaAnchor + 0.2f);
    EXPECT_FLOAT_EQ(own.currentSpeed, 0.0f);
    EXPECT_TRUE(own.isAnchorageDone);
    Round(10);
    for (OnlineShip* s : {&own, &copy})
    {
        EXPECT_EQ(s->shownSprite, "StopSprite");
        EXPECT_FALSE(s->GetObject().FindChild("Sail")->ActiveSelf());
    }
    EXPECT_NE(std::find(copy.heard.begin(), copy.heard.end(), "PlayOneShot:anchorageDownClip"), copy.heard.end());
    // Raising brings the sail back and the speed returns over the same time.
    own.StopButtonUp();
    // The sail is expected back soon after the press, while the speed is checked only once the
    // full raising time has passed.
    Round(10);
    EXPECT_EQ(copy.shownSprite, "SailSprite");
    RoundsSeconds(own.deltaAnchor + 0.5f);
    EXPECT_GT(own.currentSpeed, 0.5f);
}

TEST_F(ShipLifecycleTest, APressDuringTheDropRaisesFromWhereTheGaugeStands)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    own.StopButtonUp();
    RoundsSeconds(1.0f);
    // The gauge runs down from deltaAnchor as the anchor drops, so with a deltaAnchor of 3 it
    // would read about 2 here.
    const float gauge = own.timeBeforeMove;
    EXPECT_NEAR(gauge, own.deltaAnchor - 1.0f, 0.05f);
    own.StopButtonUp();
    Round(1);
    EXPECT_FALSE(own.isAnchorOn);
    EXPECT_GT(own.timeBeforeMove, gauge);
    // One round may add only a small step. A gauge that jumped to its full value on the second
    // press would break this limit, and one that restarted from zero would fail the check above.
    EXPECT_LT(own.timeBeforeMove, gauge + 0.1f);
}

TEST_F(ShipLifecycleTest, SoundCallsPlayOnlyForTheirShipAndKnownNames)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& own = *a->ShipOf(a->Id());
    OnlineShip& copy = *b->ShipOf(a->Id());
    struct Case
    {
        const char* call;
        std::string id;
        const char* clip;
        const char* loopAfter; // the loop source's clip afterwards
        bool heard;
    };
    const std::string mine = a->Id();
    // The order matters, because the looping clip carries over from row to row. The fourth row
    // starts the loop, the fifth stops a different clip and must leave it running, and the last
    // one ends it.
    const Case cases[] = {
        {"PlayOneShot", mine, "reloadClip", "", true},
        {"PlayOneShot", b->Id(), "reloadClip", "", false},
        {"PlayOneShot", mine, "noSuchClip", "", false},
        {"PlayOneShot", mine, "repairLoopClip", "repairLoopClip", true},
        {"StopOneShot", mine, "anchorageLoopClip", "repairLoopClip", true},
        {"StopOneShot", mine, "repairLoopClip", "", true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(std::string(k.call) + " " + k.clip);
        // The list of heard sounds is emptied for each case, but loopingClip is left alone, as the
        // later rows build on it.
        copy.heard.clear();
        Send(own, k.call, net::Target::All, k.id, 3, std::string(k.clip));
        Round(3);
        EXPECT_EQ(!copy.heard.empty(), k.heard);
        EXPECT_EQ(copy.loopingClip, k.loopAfter);
    }
}

TEST_F(ShipLifecycleTest, DeathHidesTheShipOnceAndTheReturnShowsItAgain)
{
    ASSERT_TRUE(Start({a, b}));
    OnlineShip& ownB = *b->ShipOf(b->Id());
    OnlineShip& copyOnA = *a->ShipOf(b->Id());
    // The anchor is dropped before the sinking so that its release by the death can be seen below.
    ownB.StopButtonUp();
    Round(2);
    // The master's scoring sends the death; a repeated call sinks nothing more.
    Sink(copyOnA);
    Sink(copyOnA);
    Round(5);
    for (OnlineShip* s : {&ownB, &copyOnA})
    {
        EXPECT_TRUE(s->IsDead);
        EXPECT_TRUE(Hidden(*s));
    }
    // Two death calls were sent, so a count of one shows that the second was ignored by a ship
    // already dead.
    EXPECT_EQ(ownB.deathEffectsSent, 1);
    for (Peer* p : {a, b})
        EXPECT_EQ(p->GetScene().FindAllWithTag(OnlineShip::TAG_DEATH_FX).size(), 1u) << p->name;
    EXPECT_FALSE(ownB.isAnchorOn) << "death releases the anchor";
    EXPECT_TRUE(ownB.DisableInputs);
    // A forged death from a non-master changes nothing on A's ship.
    Send(*b->ShipOf(a->Id()), "DieProcess", net::Target::All, std::string("Normal"));
    Round(5);
    EXPECT_FALSE(a->ShipOf(a->Id())->IsDead);
    // The return: visible half a second after Revive.
    Send(ownB, "Revive", net::Target::All);
    // Ten rounds are enough for the dead flag to clear but fall short of the delay, so the copy
    // must still be hidden here.
    Round(10);
    EXPECT_FALSE(copyOnA.IsDead);
    EXPECT_TRUE(Hidden(copyOnA));
    RoundsSeconds(0.6f);
    EXPECT_FALSE(Hidden(copyOnA));
    EXPECT_FALSE(Hidden(ownB));
}

TEST_F(ShipLifecycleTest, ALeaversShipAndCanvasDisappear)
{
    Peer* c = &AddPeer("Cleo");
    ASSERT_TRUE(Start({a, b, c}));
    // Copied before the player leaves, since the lookups below still need the id afterwards.
    const std::string id = b->Id();
    ASSERT_TRUE(b->Net().LeaveRoom());
    ASSERT_TRUE(RoundsUntil([&] { return !a->ShipOf(id) && !c->ShipOf(id); }, 300));
    // The wait above ends when the ships are gone, and these rounds give the canvas and the score
    // record time to follow.
    Round(5);
    for (Peer* p : {a, c})
    {
        EXPECT_TRUE(p->GetScene().FindAllNamed(OnlineShip::CANVAS_PREFIX + id, true).empty());
        EXPECT_EQ(p->Sm().GetPlayerStatsById(id), nullptr);
        // Guards against removing too much: the two players who stay must keep their ships.
        EXPECT_EQ(p->Ships().size(), 2u);
    }
}

} // namespace
} // namespace online_tests
