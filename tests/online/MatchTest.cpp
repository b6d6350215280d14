// The online match on the in-process hub with three games and the fixed step: set-up from the room,
// the spawn handshake, scoring events, the broadcast, announcements, the three modes' ends and the
// master's authority.
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/services/Random.h"
#include "engine/ui/Text.h"
#include "net/NetworkView.h"
#include "online/DisplayStats.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace online_tests
{
namespace
{

using game::GameManager;
using game::ScoreManager;
using Event = game::ScoreManager::Event;
using engine::Vec2;

// Builds three peers on the shared fixture. The tests treat Anne as the master: records are read
// and set up on her ScoreManager, while Bart's and Cleo's games show what reached a client. A
// check on another peer therefore needs some rounds first, so that the calls can arrive.
class MatchTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        OnlineFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
    }
    // Neither lookup is checked for null, so the object must already exist in that peer's scene
    // and carry a NetworkView.
    static net::NetworkView& ViewOf(const Peer& p, const char* object)
    {
        return *p.Find(object)->GetComponent<net::NetworkView>();
    }
    // A scoring event as the reporting game sends it.
    static void Report(const Peer& from, const std::string& author, Event e, const std::string& other, int value)
    {
        // The event goes to the master alone and travels as a plain int. Nothing has changed when
        // Report returns; callers run rounds before they look at the records.
        ViewOf(from, ScoreManager::OBJECT_NAME)
            .Rpc("CallEvent", net::Target::MasterClient, author, static_cast<int>(e), other, value);
    }
    // Gives the record of one player as another peer holds it. It is a reference, so tests also
    // write through it to set gold, deaths or health without an event. The lookup is dereferenced
    // unchecked: the record must already be on that peer.
    ScoreManager::PlayerStats& Record(const Peer& on, const Peer& whose)
    {
        return *on.Sm().GetPlayerStatsById(whose.Id());
    }
    // The killer's shot sinks the victim; waits until the victim is back in a new ship.
    bool Sink(const Peer& killer, const Peer& victim)
    {
        // 5000 is far more than the armour and hull used here, so one report is enough to sink.
        // The wait for health below 1 must come first: without it the next wait would pass at once
        // on the health from before the hit.
        Report(killer, killer.Id(), Event::ShootBulletOn, victim.Id(), 5000);
        if (!RoundsUntil([&] { return Record(*a, victim).health < 1; }, 20))
            return false;
        // The kill that reaches the limit ends the match, so detectWin also stops the wait;
        // otherwise the last Sink of a match could depend on a respawn.
        return RoundsUntil([&] { return Record(*a, victim).health > 0 || a->Gm().detectWin; }, 700);
    }
    // Reads one text of the first entry still alive in a feed slot. Destroyed entries are passed
    // over, since they can still be listed among the children. A slot that does not exist gives
    // "<no slot>", an empty one gives "", so a failed check tells the two apart.
    std::string KillSlot(const Peer& p, int place, const char* text)
    {
        const auto slots = p.GetScene().FindAllNamed("Place" + std::to_string(place), true);
        if (slots.empty())
            return "<no slot>";
        engine::GameObject* slot = slots.front();
        for (engine::GameObject* entry : slot->Children())
            if (!entry->IsDestroyed())
                if (engine::GameObject* t = entry->FindChild(text))
                    return t->GetComponent<engine::Text>()->text;
        return "";
    }

    static std::string LimitText(const Peer& p, const char* display)
    {
        const auto found = p.GetScene().FindAllNamed(display, true);
        engine::GameObject* text = found.empty() ? nullptr : found.front()->FindChild("Text");
        return text ? text->GetComponent<engine::Text>()->text : "<none>";
    }

    Peer* a = nullptr;
    Peer* b = nullptr;
    Peer* c = nullptr;
};

// These room properties must come out as OnlineMap_02 and killsToWin 10 on every peer.
const net::Properties FFA_10{{"map", 2}, {"mode", std::string("FFA")}, {"kills", 10}};

TEST_F(MatchTest, FreeForAllIsPlayedToItsKillLimitAndEndsOnce)
{
    ASSERT_TRUE(StartMatch({a, b, c}, FFA_10));
    for (Peer* p : {a, b, c})
    {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(GameManager::mapNumber(*p->game), 2);
        ASSERT_TRUE(p->Gm().CurrentMap);
        EXPECT_EQ(p->Gm().CurrentMap->Name(), "OnlineMap_02(Clone)");
        EXPECT_EQ(p->Gm().killsToWin, 10);
        EXPECT_EQ(p->GetScene().FindAllWithTag("GoldBank").size(), 0u) << "free-for-all has no banks";
        EXPECT_EQ(game::GameSettings::Of(*p->game).OnlineMode, game::OnlineMode::FFA);
    }
    // The map came from the master's buffered call; the few queries before it were spaced out.
    EXPECT_LE(b->Gm().mapQueriesSent, 2);
    EXPECT_EQ(a->Gm().mapQueriesSent, 0);

    ASSERT_TRUE(SpawnAll({a, b, c}));
    for (Peer* p : {a, b, c})
        EXPECT_EQ(p->Ships().size(), 3u);
    EXPECT_EQ(b->ShipOf(b->Id())->MyName(), "Bart");
    EXPECT_EQ(a->ShipOf(b->Id())->MyName(), "Bart");

    // Kills in a row pay 1000 more each time: 1000, then 2000, then 3000, which makes 6000 after
    // the third. Cleo never scores in between, so Bart's run is not broken.
    ASSERT_TRUE(Sink(*b, *c));
    EXPECT_EQ(Record(*a, *b).gold, 1000);
    ASSERT_TRUE(Sink(*b, *c));
    ASSERT_TRUE(Sink(*b, *c));
    EXPECT_EQ(Record(*a, *b).gold, 1000 + 2000 + 3000) << "the third kill in a row pays 3000";
    EXPECT_EQ(Record(*a, *c).deaths, 3);
    EXPECT_EQ(LimitText(*c, "FFALimits(Clone)"), "7") << "ten to win, three made";
    for (int i = 3; i < 10; ++i)
        ASSERT_TRUE(Sink(*b, *c)) << i;
    // The master sees the end first; the clients learn of it by a call, hence the short wait
    // before all three are compared.
    ASSERT_TRUE(RoundsUntil([&] { return b->Gm().detectWin && c->Gm().detectWin; }, 10));
    for (Peer* p : {a, b, c})
    {
        SCOPED_TRACE(p->name);
        EXPECT_TRUE(p->Gm().detectWin);
        EXPECT_EQ(p->TextOf("victoryText"), "Bart wins the battle!");
        EXPECT_EQ(game::GameSettings::Of(*p->game).GameStatus, game::GameStatus::EndGame);
    }
    // Rewards: E = 3 x 500 + 5000, G = 10 x 1000 shared by rank with integer division.
    const ScoreManager::PlayerStats& anne = Record(*a, *a);
    // The bonus factor is taken from Anne's record and used for all three expectations. Bart's ten
    // kills in a row paid 1000 x (1 + 2 + ... + 10) = 55000 before the rewards. The shares of
    // 10000 are then 10000 / 1 for Bart, 10000 / 2 = 5000 for Anne and 10000 / 3 = 3333 for Cleo,
    // who ranks last with ten deaths.
    const int f = ScoreManager::CalculXPBonusGain(anne, 1);
    EXPECT_EQ(Record(*a, *b).gold, 55000 + 10000 * f);
    EXPECT_EQ(anne.gold, 5000 * f);
    EXPECT_EQ(anne.experienceGain, 6500 * f);
    EXPECT_EQ(Record(*a, *c).gold, 3333 * f);
    EXPECT_FALSE(a->Net().RoomIsOpen());

    // A death reported after the end ends nothing again.
    Report(*b, b->Id(), Event::ShootBulletOn, a->Id(), 5000);
    Round(5);
    // The late kill is still counted, so the record goes to 11. What must not happen twice is the
    // treatment of the end, with its rewards.
    EXPECT_EQ(Record(*a, *b).Kills, 11);
    EXPECT_EQ(a->Gm().endsTreated, 1);
}

// A point scores the distance to its nearest ship, cut to whole units and capped at 999, and the
// highest score wins. Only a strictly higher score replaces the current best, so the earlier point
// keeps a tie, and a score of 0 never wins. No peers are needed, as GetSpawnPoint takes everything
// as arguments.
TEST(SpawnPointChoice, FarthestNearestShipInWholeUnits)
{
    // The fixed seed makes the random draws below the same on every run.
    engine::Random random(7);
    using P = std::optional<Vec2>;
    struct Case
    {
        const char* what;
        std::vector<P> points;
        std::vector<Vec2> ships;
        Vec2 want;
    };
    // In the third case the point at 20 is 20 from its nearest ship, while the one at -30 is 30
    // from the first ship but only 5 from the second, so 20 beats 5. In the fifth case the
    // distances are 0.5 and 0.2, both cut to 0, and the origin is returned.
    const Case cases[] = {
        {"10.9 and 10.2 both score 10: the earlier", {Vec2{10.9f, 0}, Vec2{0, 10.2f}}, {{0, 0}}, {10.9f, 0}},
        {"the same, the other way round", {Vec2{0, 10.2f}, Vec2{10.9f, 0}}, {{0, 0}}, {0, 10.2f}},
        {"the nearest ship counts", {Vec2{20, 0}, Vec2{-30, 0}}, {{0, 0}, {-25, 0}}, {20, 0}},
        {"empty entries are skipped", {std::nullopt, Vec2{5, 5}}, {{0, 0}}, {5, 5}},
        {"every point under a ship: the origin", {Vec2{3, 3}, Vec2{8, 8}}, {{3.5f, 3}, {8, 8.2f}}, {0, 0}},
        {"far points cap at 999: the earlier", {Vec2{5000, 0}, Vec2{0, 9000}}, {{0, 0}}, {5000, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Vec2 got = GameManager::GetSpawnPoint(c.points, c.ships, random);
        EXPECT_FLOAT_EQ(got.x, c.want.x);
        EXPECT_FLOAT_EQ(got.y, c.want.y);
    }
    // With no ship any point may come, the first one included.
    std::set<float> seen;
    // The x values differ, so each one names its point. With 200 draws from three points, a point
    // that never comes up means that the range of the draw is wrong, not bad luck.
    for (int i = 0; i < 200; ++i)
        seen.insert(GameManager::GetSpawnPoint({Vec2{1, 0}, Vec2{2, 0}, Vec2{3, 0}}, {}, random).x);
    EXPECT_EQ(seen, (std::set<float>{1, 2, 3}));
}

TEST(SpawnHeading, LiesBetween180And360)
{
    struct Case
    {
        Vec2 center;
        Vec2 ship;
        float want;
    };
    // The wanted values are 180 plus the unsigned angle between the two positions, both taken as
    // vectors from the origin. For (3,4) and (4,3) the cosine is 24 / 25 = 0.96, which is 16.26
    // degrees, so 196.26. Opposite vectors give 180 + 180 = 360, and a centre at the origin has no
    // direction and counts as angle 0.
    const Case cases[] = {{{0, 0}, {40, 10}, 180},
                          {{10, 0}, {-10, 0}, 360},
                          {{10, 0}, {0, 10}, 270},
                          {{0, 5}, {0, 20}, 180},
                          {{3, 4}, {4, 3}, 196.26f}};
    for (const Case& c : cases)
    {
        const float h = GameManager::SpawnHeading(c.center, c.ship);
        EXPECT_NEAR(h, c.want, 0.05f);
        EXPECT_GE(h, 180.0f);
        EXPECT_LE(h, 360.0f);
    }
}

TEST_F(MatchTest, DamageTakesArmourThenHullAndASinkingShipTakesNoMore)
{
    ASSERT_TRUE(StartMatch({a, b, c}, FFA_10));
    ScoreManager& master = a->Sm();
    struct Case
    {
        int armor, health, damage;
        int wantArmor, wantHealth;
    };
    // Only what the armour cannot absorb reaches the hull: 30 damage on 20 armour leaves 10 for
    // armour to pass on, so the hull goes from 100 to 70 only when the full 30 are taken from it.
    const Case cases[] = {{20, 100, 30, 0, 70}, {20, 100, 10, 10, 100}, {0, 100, 25, 0, 75}, {20, 100, 20, 0, 100}};
    for (const Case& k : cases)
    {
        ScoreManager::PlayerStats& victim = Record(*a, *c);
        victim.armor = k.armor;
        victim.health = k.health;
        // CallEvent is run directly on the master's manager, so the result can be read at once
        // without a round. Armour and health are set anew before each case, which keeps the cases
        // independent.
        master.CallEvent(b->Id(), Event::ShootBulletOn, c->Id(), k.damage);
        EXPECT_EQ(Record(*a, *c).armor, k.wantArmor) << k.damage;
        EXPECT_EQ(Record(*a, *c).health, k.wantHealth) << k.damage;
    }
    // Health 0 stands for a ship that is already sinking. A further hit must neither push health
    // below 0 nor credit the shooter.
    Record(*a, *c).health = 0;
    master.CallEvent(b->Id(), Event::ShootBulletOn, c->Id(), 50);
    EXPECT_EQ(Record(*a, *c).health, 0);
    EXPECT_EQ(Record(*a, *b).Kills, 0) << "no second kill of a sinking ship";
}

TEST_F(MatchTest, TeamsAreBalancedAndBlackTicketsRunOutFirst)
{
    const net::Properties tdm{{"map", 1}, {"mode", std::string("TDM")}, {"kills", 25}};
    ASSERT_TRUE(StartMatch({a, b}, tdm));
    ASSERT_TRUE(RoundsUntil([&] { return a->Sm().playerStatsList.size() == 2; }));
    EXPECT_EQ(Record(*a, *a).currentTeamNumber, 1);
    EXPECT_EQ(Record(*a, *b).currentTeamNumber, 2);
    // Three black against two red: the newcomer sails red.
    auto& list = a->Sm().playerStatsList;
    // These records have no peer behind them; they only weigh on the team count. With Anne and
    // Bart the teams stand at 2 to 1, then 2 to 2, then 3 to 2.
    list.emplace_back("fake1", 90, "F1", 0, 0, 100, 0);
    list.back().currentTeamNumber = 1;
    list.emplace_back("fake2", 91, "F2", 0, 0, 100, 0);
    list.back().currentTeamNumber = 2;
    list.emplace_back("fake3", 92, "F3", 0, 0, 100, 0);
    list.back().currentTeamNumber = 1;
    // Cleo was left out of StartMatch so that she joins a running match. Joining has to wait until
    // her connection is ready.
    c->Net().ConnectUsingSettings({"eu", ""});
    ASSERT_TRUE(RoundsUntil([&] { return c->Net().IsConnectedAndReady(); }));
    c->Net().JoinRoom("Battle");
    ASSERT_TRUE(RoundsUntil([&] { return a->Sm().GetPlayerStatsById(c->Id()) != nullptr; }));
    EXPECT_EQ(Record(*a, *c).currentTeamNumber, 2);
    // Two against two: black.
    a->Sm().RemovePlayerScoreFromList("fake3");
    // Cleo already has a record on team 2. Asking again must change the team in that record: Anne,
    // Bart, fake1, fake2 and Cleo make the five entries expected below.
    ViewOf(*c, ScoreManager::OBJECT_NAME)
        .Rpc("AskTeamAttribution", net::Target::MasterClient, c->Id(), 0, std::string("Cleo"));
    Round(3);
    EXPECT_EQ(Record(*a, *c).currentTeamNumber, 1);
    EXPECT_EQ(a->Sm().playerStatsList.size(), 5u) << "asking again adds no second record";
    a->Sm().RemovePlayerScoreFromList("fake1");
    a->Sm().RemovePlayerScoreFromList("fake2");

    ASSERT_TRUE(SpawnAll({a, b, c}));
    // Black (team 1: Anne, Cleo) at 24, red (Bart) at 25: a land death makes black 25, and red wins.
    Record(*a, *a).deaths = 24;
    // Both fleets are then at the limit of 25 when the end is decided. Black is found out of
    // tickets first, so the win goes to red although red has lost as many ships.
    Record(*a, *b).deaths = 25;
    Report(*a, a->Id(), Event::TakeLandDamage, a->Id(), 5000);
    ASSERT_TRUE(RoundsUntil([&] { return c->Gm().detectWin; }, 10));
    for (Peer* p : {a, b, c})
        EXPECT_EQ(p->TextOf("victoryText"), "The red fleet wins!");
    EXPECT_EQ(a->Gm().winner, "red");
    // A land death is nobody's kill and shows in the feed as one.
    EXPECT_EQ(Record(*a, *b).Kills + Record(*a, *c).Kills, 0);
    // The newest death stands in the third place, so a single death is looked for there and not in
    // the first.
    EXPECT_EQ(KillSlot(*b, 3, "KilledName"), "Anne");
    EXPECT_EQ(KillSlot(*b, 3, "KillerName"), "");
}

TEST_F(MatchTest, GoldRunDropsPicksBanksAndAnnounces)
{
    const net::Properties gnr{{"map", 3}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 15}};
    ASSERT_TRUE(StartMatch({a, b, c}, gnr));
    // The room gives the time in minutes and the manager keeps seconds: 15 x 60 = 900.
    EXPECT_EQ(a->Gm().timeForWin, 900);
    EXPECT_EQ(b->GetScene().FindAllWithTag("GoldBank").size(), 3u) << "the gold run keeps its banks";
    ASSERT_TRUE(SpawnAll({a, b, c}));

    // Finds the first drop still alive under the handler on the given peer, or null when there is
    // none. Drops already destroyed are skipped, or a picked one could still be reported as
    // present.
    auto dropOf = [&](const Peer& on) -> game::DisplayStats*
    {
        for (engine::GameObject* d : on.Find("GoldDropHandler")->Children())
            if (!d->IsDestroyed())
                return d->GetComponent<game::DisplayStats>();
        return nullptr;
    };
    auto sinkOnLand = [&](const Peer& victim)
    {
        Report(victim, victim.Id(), Event::TakeLandDamage, victim.Id(), 5000);
        // Watched on Cleo's game, so the drop has reached a client. Waiting for Gold above 0 as
        // well keeps the checks from reading a drop whose worth has not been filled in yet.
        return RoundsUntil([&] { return dropOf(*c) && dropOf(*c)->Gold > 0; }, 20);
    };
    // Anne picks up the current drop. The event carries the drop's netWorkId and its view id, and
    // the drop is dereferenced unchecked, so a successful sinkOnLand must come before.
    auto pick = [&]()
    {
        game::DisplayStats* drop = dropOf(*a);
        const int id = drop->GetComponent<net::NetworkView>()->ViewId();
        Report(*a, a->Id(), Event::PickTreasure, drop->netWorkId, id);
        return RoundsUntil([&] { return dropOf(*c) == nullptr; }, 20);
    };

    Record(*a, *b).gold = 120;
    ASSERT_TRUE(sinkOnLand(*b));
    EXPECT_EQ(dropOf(*c)->Gold, 500) << "a drop is worth 500 at least";
    EXPECT_EQ(dropOf(*c)->NickName, "Bart");
    ASSERT_TRUE(pick());
    // The first pick gains 1 x (500 + 100) = 600 and raises the multiplicator to 2. The second
    // therefore gains 2 x 700 = 1400, which brings the total to 2000.
    EXPECT_EQ(Record(*a, *a).gold, 600);
    EXPECT_EQ(Record(*a, *a).multiplicator, 2);
    EXPECT_NE(c->TextOf("EventText"), "");

    // A sinking ship takes no damage, so Cleo must be afloat before she can be sunk for the second
    // drop.
    ASSERT_TRUE(RoundsUntil([&] { return Record(*a, *c).health > 0; }, 20));
    ASSERT_TRUE(sinkOnLand(*c));
    ASSERT_TRUE(pick());
    EXPECT_EQ(Record(*a, *a).gold, 2000) << "the second pick gains 2 x (500 + 200)";
    EXPECT_EQ(Record(*a, *a).multiplicator, 3);
    Round(2);
    EXPECT_NE(b->TextOf("EventText").find("getting rich  :  2000"), std::string::npos) << b->TextOf("EventText");

    // Banking moves all the carried gold to goldInBank and sets the multiplicator back to 1, so
    // the next pick starts from the lowest gain again.
    Report(*a, a->Id(), Event::PutTreasureInBank, a->Id(), 0);
    Round(2);
    EXPECT_EQ(Record(*a, *a).goldInBank, 2000);
    EXPECT_EQ(Record(*a, *a).gold, 0);
    EXPECT_EQ(Record(*a, *a).multiplicator, 1);
    EXPECT_EQ(b->TextOf("EventText"), "Anne banks the first gold  :  2000");
    EXPECT_EQ(a->Sm().firstPlayer.value_or(""), a->Id());
}

TEST_F(MatchTest, GoldRunTimerEndsWithNoWinnerOnlyOnceTheMasterSails)
{
    // The time is given as text on purpose, where the manager expects a number.
    const net::Properties gnr{{"map", 4}, {"mode", std::string("GoldenRun")}, {"TimeForWin", std::string("x")}};
    ASSERT_TRUE(StartMatch({a}, gnr));
    EXPECT_EQ(a->Gm().timeForWin, 120) << "a time that is no number gives two minutes";
    ASSERT_TRUE(SpawnAll({a}));
    // Alone in the gold run, a death costs nothing but the carried gold.
    Record(*a, *a).gold = 300;
    Report(*a, a->Id(), Event::TakeLandDamage, a->Id(), 5000);
    Round(2);
    EXPECT_EQ(Record(*a, *a).deaths, 0);
    EXPECT_EQ(Record(*a, *a).gold, 0);
    EXPECT_TRUE(a->Find("GoldDropHandler")->Children().empty());
    ASSERT_TRUE(RoundsUntil([&] { return Record(*a, *a).health > 0; }, 700));

    b->Net().ConnectUsingSettings({"eu", ""});
    ASSERT_TRUE(RoundsUntil([&] { return b->Net().IsConnectedAndReady(); }));
    b->Net().JoinRoom("Battle");
    ASSERT_TRUE(RoundsUntil([&] { return b->SceneName() == game::online::MATCH_SCENE; }));
    // SecondsLeft stays negative on a late joiner until the clock is known there, so a value of 0
    // or more shows that it has arrived.
    ASSERT_TRUE(RoundsUntil([&] { return b->Gm().SecondsLeft() >= 0; }, 120));
    const int shownLeft = b->Gm().SecondsLeft();
    EXPECT_LE(shownLeft, 120);
    // Only the length of the text is checked, because the exact second depends on how long Bart
    // took to join.
    EXPECT_EQ(LimitText(*b, "GNRLimits(Clone)").size(), 4u) << LimitText(*b, "GNRLimits(Clone)");

    // Time is up while the master waits to respawn: the end waits for it.
    RoundsUntil([&] { return a->Gm().MasterCheckedSeconds() <= 1; }, 120 * 60);
    game::GameSettings::Of(*a->game).GameStatus = game::GameStatus::waitingForSpawn;
    // Long enough for the last second to pass. The end is due during these rounds, but is held
    // back while the master is not in the game.
    Round(180);
    EXPECT_FALSE(b->Gm().detectWin);
    game::GameSettings::Of(*a->game).GameStatus = game::GameStatus::InGame;
    ASSERT_TRUE(RoundsUntil([&] { return b->Gm().detectWin; }, 10));
    EXPECT_EQ(b->TextOf("victoryText"), "Nobody banked a coin: no winner.");
    EXPECT_EQ(LimitText(*b, "GNRLimits(Clone)"), "");
    EXPECT_EQ(a->Gm().endsTreated, 1);
}

TEST_F(MatchTest, StatsAreBroadcastEvery31FramesAndRecordsAreNeverDuplicated)
{
    ASSERT_TRUE(StartMatch({a, b, c}, FFA_10));
    std::vector<uint64_t> frames;
    ViewOf(*b, ScoreManager::OBJECT_NAME)
        .On<std::string, int, std::string, int, int, int, int, int, int, int, int, int, int, int, int>(
            "UpdateStats",
            [&](const net::RpcInfo& info, std::string, int, std::string, int, int, int, int, int, int, int, int, int,
                int, int, int)
            {
                // One broadcast sends a call for each record, all in the same frame, so a frame is
                // noted only once. Frames are counted on the master's clock, and calls from anyone
                // else are left out.
                if (info.sender.isMaster && (frames.empty() || frames.back() != a->game->GetTime().frameCount))
                    frames.push_back(a->game->GetTime().frameCount);
            });
    // 130 rounds hold four periods of 31 frames (124), so at least three broadcasts must be seen
    // and two gaps can be measured.
    Round(130);
    ASSERT_GE(frames.size(), 3u);
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i] - frames[i - 1], 31u);
    // A late joiner knows the earlier players from the broadcast, once their ships exist.
    EXPECT_LT(c->Sm().playerStatsList.size(), 3u);
    ASSERT_TRUE(SpawnAll({a, b, c}));
    // 70 rounds cover two broadcasts (62 frames). The second one would add the duplicates if
    // records were not matched by player.
    Round(70);
    for (Peer* p : {b, c})
        EXPECT_EQ(p->Sm().playerStatsList.size(), 3u) << "one record per player, however often it is sent";
    EXPECT_FALSE(b->GetScene().FindAllNamed(a->Id(), true).empty()) << "the score row is named by the id";
}

TEST_F(MatchTest, AnnouncementsAndTheThreeSlotKillFeed)
{
    ASSERT_TRUE(StartMatch({a, b, c}, FFA_10));
    ScoreManager& master = a->Sm();
    Record(*a, *a).gold = 0;
    // The message is sent without a real event, so the gain is just the number passed in and no
    // record changes.
    master.SendMajorEventMessage(a->Id(), "", Event::PickTreasure, 150);
    Round(3);
    EXPECT_EQ(b->TextOf("EventText"), "") << "a gain under 200 is no news";
    Record(*a, *a).gold = 9000;
    master.SendMajorEventMessage(a->Id(), "Bart", Event::PickTreasure, 200);
    Round(3);
    const std::string shown = b->TextOf("EventText");
    // There are two wordings for the same news and either may come. The gain of 200 is exactly the
    // lowest that is announced, and the second line takes its 9000 from the record, not from the
    // value passed.
    EXPECT_TRUE(shown == "Anne grabbed the gold of Bart  :  200\nAnne is a floating treasure  :  9000" ||
                shown == "Anne fished out a treasure  :  200\nAnne is a floating treasure  :  9000")
        << shown;
    master.SendMajorEventMessage(a->Id(), "", Event::Kill, 1);
    Round(3);
    const std::string first = c->TextOf("EventText");
    EXPECT_TRUE(first == "First blood for Anne!" || first == "Anne draws first blood!") << first;

    // Four deaths for three places: k1 is pushed out and the rest move up, oldest in the first
    // place and newest in the third.
    for (int i = 1; i <= 4; ++i)
        master.TreatDeathDisplay("", "k" + std::to_string(i), "v" + std::to_string(i), "Kill");
    Round(3);
    EXPECT_EQ(KillSlot(*b, 1, "KillerName"), "k2");
    EXPECT_EQ(KillSlot(*b, 2, "KillerName"), "k3");
    EXPECT_EQ(KillSlot(*b, 3, "KillerName"), "k4");
    // Two line breaks separate three lines; there is none after the last.
    EXPECT_EQ(std::count(master.KillListText.begin(), master.KillListText.end(), '\n'), 2) << "three lines at most";

    // Taken after the last announcement and before its erase is due, so the count can rise by
    // exactly one. The 100 further rounds show that the erase is not sent again.
    const int before = b->Sm().erasesSent;
    Round(ScoreManager::ERASE_FRAMES + 5);
    EXPECT_EQ(b->Sm().erasesSent, before + 1) << "one erase per announcement";
    EXPECT_EQ(b->TextOf("EventText"), "");
    Round(100);
    EXPECT_EQ(b->Sm().erasesSent, before + 1);
}

TEST_F(MatchTest, MasterOnlyCallsFromOthersChangeNothing)
{
    ASSERT_TRUE(StartMatch({a, b, c}, FFA_10));
    ASSERT_TRUE(SpawnAll({a, b, c}));
    Round(70); // a broadcast gives every client every record
    net::NetworkView& gm = ViewOf(*b, GameManager::OBJECT_NAME);
    net::NetworkView& score = ViewOf(*b, ScoreManager::OBJECT_NAME);
    const Vec2 annePos = a->ShipOf(a->Id())->GetTransform().Position();
    // Bart is not the master, and these calls go straight to every peer, so each receiver has to
    // refuse them by itself. The values all differ from the present state (map 5 against 2, 99
    // kills against 0), so a call that was obeyed would show.
    gm.Rpc("Victory", net::Target::All, std::string("Bart"));
    gm.Rpc("SendRoomStatus", net::Target::All, static_cast<int>(game::GameStatus::EndGame));
    gm.Rpc("LoadUniqueMap", net::Target::All, 5);
    gm.Rpc("SpawnGranted", net::Target::All, a->Id(), 500.0f, 500.0f);
    score.Rpc("UpdateStats", net::Target::All, a->Id(), 1, std::string("Anne"), 99, 0, 0, 100, 0, 100, 0, 1, 0, 1, 0,
              0);
    // An event about someone else's ship, sent by a third party.
    Report(*b, c->Id(), Event::ShootBulletOn, a->Id(), 40);
    // An armour gain for Anne's ship, reported by Bart. It is the last event sent, so
    // lastEventAccepted below tells how this one was judged.
    Report(*b, a->Id(), Event::TakeArmor, a->Id(), 9999);
    Round(5);
    for (Peer* p : {a, c})
    {
        SCOPED_TRACE(p->name);
        EXPECT_FALSE(p->Gm().detectWin);
        EXPECT_EQ(game::GameSettings::Of(*p->game).GameStatus, game::GameStatus::InGame);
        EXPECT_EQ(GameManager::mapNumber(*p->game), 2);
        ASSERT_NE(p->Sm().GetPlayerStatsById(a->Id()), nullptr);
        EXPECT_EQ(p->Sm().GetPlayerStatsById(a->Id())->Kills, 0);
    }
    EXPECT_FLOAT_EQ(a->ShipOf(a->Id())->GetTransform().Position().x, annePos.x);
    EXPECT_EQ(Record(*a, *a).armor, 0);
    EXPECT_FALSE(a->Sm().lastEventAccepted);
    // The same event from the ship's own player is taken, within its bounds.
    Record(*a, *a).maxArmor = 50;
    // The amount is far above the maximum on purpose: the event is accepted, but the armour stops
    // at maxArmor, 50.
    Report(*a, a->Id(), Event::TakeArmor, a->Id(), 9999);
    Round(2);
    EXPECT_EQ(Record(*a, *a).armor, 50);
}

} // namespace
} // namespace online_tests
