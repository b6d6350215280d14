// Players coming and going during a match: joins and leaves, the master's hand-over with the map
// made again and the scoring going on, kicks in the gold run, and the results each logged-in
// player uploads to the backend over real HTTP.
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/core/LoopbackBackend.h"
#include "tests/online/OnlineFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

using game::GameManager;
using game::ScoreManager;
using Event = game::ScoreManager::Event;

// The peer that opens the room through StartMatch is its master. Its ScoreManager holds the list
// that Report writes to, while Record reads the list of whichever peer is passed in. A check on
// another peer therefore also tests that the figures were sent on.
class MembershipTest : public OnlineFixture
{
protected:
    // Sends the event through the reporting peer's own ScoreManager view to the master alone. The
    // enum travels as an int, and the order is author, event, other player, value. Find is used
    // without a null test, so the peer must be in a scene that has an active ScoreManager.
    static void Report(const Peer& from, const std::string& author, Event e, const std::string& other, int value)
    {
        from.Find(ScoreManager::OBJECT_NAME)
            ->GetComponent<net::NetworkView>()
            ->Rpc("CallEvent", net::Target::MasterClient, author, static_cast<int>(e), other, value);
    }
    // Gives null for a player the list does not hold, which the tests use to see that a leaver is
    // gone. Look the record up again after each wait instead of keeping the pointer, since a leave
    // removes it.
    static ScoreManager::PlayerStats* Record(const Peer& on, const Peer& whose)
    {
        return on.Sm().GetPlayerStatsById(whose.Id());
    }
    // The ships lie still where they spawn: these matches are about the scores, and a ship
    // sailing on for minutes would ram the others or run aground on the shore.
    static void HoldShips(const std::vector<Peer*>& members)
    {
        // Needs SpawnAll first, because ShipOf gives null for a player without a ship. The
        // callback is replaced on each player's own copy of its own ship and answers 1 however
        // much time passes.
        for (Peer* p : members)
            p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; };
    }
    // Every copy of every ship lets the others sail through: the new master's spawns after a
    // hand-over may put several hulls on one spot, and their rams would score kills of their own.
    static void HullsPassThrough(const std::vector<Peer*>& members)
    {
        // With eight players this walks 64 ships, eight copies on each of eight clients. It
        // changes just the colliders present at the call, so it belongs after SpawnAll.
        for (Peer* p : members)
            for (game::OnlineShip* ship : p->Ships())
                for (auto* hull : ship->GetObject().GetComponents<engine::Collider>())
                    hull->SetTrigger(true);
    }
    // Reports a hit far larger than a hull and follows it on the master in two waits. The first,
    // up to 20 rounds, sees health fall below 1. Without it the second wait would pass at once on
    // the health from before the hit. The second, up to 700 rounds or nearly 12 seconds, ends on a
    // respawn, or on the end of the match, when no respawn need follow. The victim must stay in
    // the room, as the second wait reads its record unchecked.
    bool Sink(const Peer& master, const Peer& killer, const Peer& victim)
    {
        Report(killer, killer.Id(), Event::ShootBulletOn, victim.Id(), 5000);
        if (!RoundsUntil([&] { return Record(master, victim) && Record(master, victim)->health < 1; }, 20))
            return false;
        return RoundsUntil([&] { return Record(master, victim)->health > 0 || master.Gm().detectWin; }, 700);
    }
};

// The limit of 40 lies far above the three kills scored with it, so the match is still running,
// and its room still open, after the hand-over.
const net::Properties FFA_40{{"map", 5}, {"mode", std::string("FFA")}, {"kills", 40}};

// Anne, first in the list, opens the room and is the master. Bart joins next and is expected to
// take over, so he is also the one who scores: his figures must survive on the client that turns
// from receiver into owner of the list.
TEST_F(MembershipTest, EightPlayersKeepEveryScoreWhenTheMasterLeaves)
{
    std::vector<Peer*> all;
    for (const char* name : {"Anne", "Bart", "Cleo", "Dirk", "Emma", "Finn", "Gwen", "Hugo"})
        all.push_back(&AddPeer(name));
    ASSERT_TRUE(StartMatch(all, FFA_40));
    ASSERT_TRUE(SpawnAll(all));
    HoldShips(all);
    HullsPassThrough(all);
    Peer& anne = *all[0];
    Peer& bart = *all[1];
    Peer& cleo = *all[2];
    // Each call returns once Cleo is afloat again, so the second hit meets a living ship. Together
    // they give the 2 kills, 2 deaths and 3000 gold checked after the hand-over.
    ASSERT_TRUE(Sink(anne, bart, cleo));
    ASSERT_TRUE(Sink(anne, bart, cleo));
    Round(70); // a broadcast carries the figures to everyone
    // Taken from a player who stays, before the leave, so it can be compared with what each
    // remaining client holds afterwards.
    const int oldMap = GameManager::mapNumber(*bart.game);

    anne.Gm().LeaveRoom();
    ASSERT_TRUE(
        RoundsUntil([&] { return bart.Net().IsMasterClient() && anne.SceneName() == game::online::LOBBY_SCENE; }));
    // Starts at index 1 because Anne is back in the lobby by now. The map must stand on the other
    // seven within 30 rounds, half a second of game time.
    ASSERT_TRUE(RoundsUntil(
        [&]
        {
            for (std::size_t i = 1; i < all.size(); ++i)
                if (!all[i]->Gm().CurrentMap)
                    return false;
            return true;
        },
        30));
    for (std::size_t i = 1; i < all.size(); ++i)
    {
        SCOPED_TRACE(all[i]->name);
        EXPECT_EQ(GameManager::mapNumber(*all[i]->game), oldMap);
        EXPECT_EQ(all[i]->Gm().CurrentMap->Name(), "OnlineMap_05(Clone)") << "the new master made the map again";
        // Eight ships less the leaver's. Fewer would mean a player lost a ship in the hand-over,
        // more that Anne's stayed or one was made twice.
        EXPECT_EQ(all[i]->Ships().size(), 7u);
    }
    EXPECT_EQ(Record(bart, anne), nullptr) << "the leaver's record is gone";
    ASSERT_NE(Record(bart, bart), nullptr);
    EXPECT_EQ(Record(bart, bart)->Kills, 2);
    EXPECT_EQ(Record(bart, cleo)->deaths, 2);
    EXPECT_EQ(Record(bart, bart)->gold, 3000);

    // The scoring goes on with the new master's list.
    ASSERT_TRUE(Sink(bart, bart, cleo));
    EXPECT_EQ(Record(bart, bart)->Kills, 3);
    Round(40);
    // Hugo joined last and has no part in the fight, so his figure can come just from what the new
    // master sends out.
    EXPECT_EQ(Record(*all[7], bart)->Kills, 3);
    EXPECT_TRUE(bart.Net().RoomIsOpen());

    // A later joiner is given the new master's map.
    anne.Net().JoinRoom("Battle");
    ASSERT_TRUE(RoundsUntil([&] { return anne.SceneName() == game::online::MATCH_SCENE && anne.Gm().CurrentMap; }));
    EXPECT_EQ(GameManager::mapNumber(*anne.game), oldMap);
    // Exactly one: a second would mean that the map reached her twice or that she also made her
    // own.
    EXPECT_EQ(anne.GetScene().FindAllNamed("OnlineMap_05(Clone)").size(), 1u);
}

// Twenty seconds are played before the hand-over so that the time left is well away from the full
// length. A new master that began the count again would miss the expected value by far more than
// the tolerance of 1.
TEST_F(MembershipTest, GoldRunTimeLeftSurvivesTheHandOver)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b, &c}, {{"map", 1}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 10}}));
    ASSERT_TRUE(SpawnAll({&a, &b, &c}));
    Round(60 * 20);
    // Read on Bart, the coming master, since his copy is what the count must go on from.
    const int before = b.Gm().SecondsLeft();
    ASSERT_GT(before, 500);
    a.Gm().LeaveRoom();
    ASSERT_TRUE(RoundsUntil([&] { return b.Net().IsMasterClient(); }));
    Round(60 * 3);
    // Cleo is neither the old nor the new master, so this checks the time as it is handed out.
    // With 580 left before, three seconds later she must show 576 to 578. The tolerance takes in
    // the rounds spent on the hand-over itself.
    EXPECT_NEAR(c.Gm().SecondsLeft(), before - 3, 1) << "the new master counts on from what was left";
    EXPECT_FALSE(c.Gm().detectWin);
}

// Two players start and the third joins a running match by hand, which is why StartMatch gets just
// Anne and Bart but room for three. The limit of one kill lets a single sinking finish the match
// for the second half of the test.
TEST_F(MembershipTest, JoinsAndLeavesReachEveryoneAndAFinishedRoomStaysClosed)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b}, {{"map", 2}, {"mode", std::string("FFA")}, {"kills", 1}}, 3));
    // Set on the master's game alone and sent by nothing here, so Bart can show it afterwards just
    // because Cleo's join passed it on.
    game::GameSettings::Of(*a.game).GameStatus = game::GameStatus::ShopInGame;
    c.Net().ConnectUsingSettings({"eu", "Cleo"});
    ASSERT_TRUE(RoundsUntil([&] { return c.Net().IsConnectedAndReady(); }));
    c.Net().JoinRoom("Battle");
    ASSERT_TRUE(RoundsUntil([&] { return c.SceneName() == game::online::MATCH_SCENE; }));
    Round(3);
    EXPECT_EQ(game::GameSettings::Of(*b.game).GameStatus, game::GameStatus::ShopInGame)
        << "a join makes everyone take the master's status";
    EXPECT_FALSE(a.GetScene().FindAllNamed("FeedText(Clone)").empty()) << "the join shows in the feed";
    // 200 rounds are about 3.3 seconds, a little past the life of a feed line.
    Round(200);
    EXPECT_TRUE(a.GetScene().FindAllNamed("FeedText(Clone)").empty()) << "for three seconds";
    game::GameSettings::Of(*a.game).GameStatus = game::GameStatus::InGame;

    ASSERT_TRUE(SpawnAll({&a, &b, &c}));
    // This one kill reaches the limit, so the helper may return on the end of the match instead of
    // on Cleo's respawn.
    ASSERT_TRUE(Sink(a, b, c));
    ASSERT_TRUE(RoundsUntil([&] { return c.Gm().detectWin; }, 10));
    EXPECT_FALSE(a.Net().RoomIsOpen());
    // A leave frees a place in the room, which would be a reason to open it again. The three
    // rounds after the lobby appears give the master time to handle the leave before the room is
    // checked.
    c.Gm().LeaveRoom();
    ASSERT_TRUE(RoundsUntil([&] { return c.SceneName() == game::online::LOBBY_SCENE; }));
    Round(3);
    EXPECT_FALSE(a.Net().RoomIsOpen()) << "a finished match is not opened by a leave";
    EXPECT_EQ(Record(a, c), nullptr);
    EXPECT_EQ(Record(b, c), nullptr);
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).RoomName, "None");
    // The leaver's own state is reset too: no room name and map number -1, so nothing of the old
    // match is carried into the next.
    EXPECT_EQ(GameManager::mapNumber(*c.game), -1);
}

// Tries three kicks that must fail, then the one that must work, in the same room. The last one
// shows that the earlier ones failed for who asked or who was named, and not because kicking was
// out of order.
TEST_F(MembershipTest, OnlyTheMasterKicksAndOnlyInTheGoldRun)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b, &c}, {{"map", 2}, {"mode", std::string("GoldenRun")}, {"TimeForWin", 10}}));
    b.Gm().GenericButtonRequestTreatment(c.Id()); // not the master
    a.Gm().GenericButtonRequestTreatment(a.Id()); // the master itself
    // Bart sends the RPC himself and so skips the button's own check. The refusal has to come from
    // the clients that receive it.
    b.Find(GameManager::OBJECT_NAME)
        ->GetComponent<net::NetworkView>()
        ->Rpc("KickPlayerINRoomList", net::Target::All, c.Id()); // forged
    // Nothing is expected to happen, so there is no condition to wait for. Ten rounds give a kick
    // time to arrive before both players are checked.
    Round(10);
    EXPECT_TRUE(c.Net().InRoom());
    EXPECT_TRUE(a.Net().InRoom());
    a.Gm().GenericButtonRequestTreatment(c.Id());
    ASSERT_TRUE(RoundsUntil([&] { return c.SceneName() == game::online::LOBBY_SCENE; }));
    EXPECT_EQ(game::GameConfigurationManager::Of(*c.game).RoomName, "None");
    EXPECT_FALSE(game::GameConfigurationManager::Of(*c.game).IsJoiningFriend);
}

TEST_F(MembershipTest, KickButtonsDoNothingOutsideTheGoldRun)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, {{"map", 2}, {"mode", std::string("TDM")}, {"kills", 25}}));
    // The master names another player, just as in the kick that works in the gold run. The mode is
    // the one thing left to refuse it.
    a.Gm().GenericButtonRequestTreatment(b.Id());
    Round(10);
    EXPECT_TRUE(b.Net().InRoom());
}

// Anne stays a guest and Bart logs in, both pointed at the same local backend, so their different
// behaviour comes from the account alone. The profile is downloaded before and after the match and
// the two are compared, which avoids relying on the figures of a fresh account.
TEST_F(MembershipTest, LoggedInPlayersUploadTheirResultsOnceAndGuestsNothing)
{
    testing_support::LoopbackBackend backend(DataFolder() / "backend");
    ASSERT_TRUE(backend.Running());
    Peer& a = AddPeer("Anne");
    // The name holds the characters that separate fields in form data, so a request that carried
    // it unescaped would be split in the wrong places.
    Peer& b = AddPeer("a&b=c");
    for (Peer* p : {&a, &b})
        game::DataBaseHttpCallController::Shared::Of(*p->game).urlBase = backend.BaseUrl();
    testing_support::BackendCalls calls{*b.game, *b.runner, backend.BaseUrl(), {}};
    const std::string token = calls.Register(backend, "bart@example.com", "Bart", "Secret#Pass1");
    ASSERT_FALSE(token.empty()) << calls.lastFailure;
    game::DataBaseHttpCallController::Shared::Of(*b.game).sessionToken = token;
    game::GameConfigurationManager& config = game::GameConfigurationManager::Of(*b.game);
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "bart@example.com";
    // The owned list and CurrentShip share this one object, as does the local pointer, so wear put
    // on the current ship can be read here directly.
    auto ship = std::make_shared<game::UpgradableShipDefinition>(game::UpgradableShipDefinition::DEFAULT_SHIP_ID, 0);
    config.ownedShipDefinitionList.push_back(ship);
    config.CurrentShip = ship;
    const int conditionBefore = ship->ConditionOfUse();
    // The fields are copied into strings because the split gives views into body, which is gone
    // when the lambda returns.
    auto profile = [&]
    {
        const std::string body = calls.Post("Varnholt", "DisplayOnlineProfil",
                                            {{"AccountEmail", "bart@example.com"}, {"SessionToken", token}});
        std::vector<std::string> out;
        for (std::string_view f : game::DataBaseHttpCallController::SplitFields(body, '|'))
            out.emplace_back(f);
        return out;
    };
    const auto before = profile();
    // Fields 8 and 11 are read further down, so at least twelve must be there.
    ASSERT_GT(before.size(), 11u);

    ASSERT_TRUE(StartMatch({&a, &b}, {{"map", 2}, {"mode", std::string("TDM")}, {"kills", 1}}));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    HoldShips({&a, &b});
    Round(60 * 125); // the backend takes no more gold and experience than the match's length allows
    // Red (Bart) sinks black (Anne): black spent its one ticket.
    Report(b, b.Id(), Event::ShootBulletOn, a.Id(), 5000);
    // Stops in the round in which Bart sees the end, so the next check finds his upload still
    // waiting for its answer. Extra rounds in between could let the answer in.
    ASSERT_TRUE(RoundsUntil([&] { return b.Gm().detectWin; }, 30));
    EXPECT_EQ(ScoreManager::scoreManagerStatus(*b.game),
              ScoreManager::ScoreManagerStatus::waitingForUpdateOnlineStatusResponse);
    EXPECT_EQ(ScoreManager::scoreManagerStatus(*a.game), ScoreManager::ScoreManagerStatus::standBy)
        << "a guest sends nothing";
    ASSERT_TRUE(RoundsUntil(
        [&] { return ScoreManager::scoreManagerStatus(*b.game) == ScoreManager::ScoreManagerStatus::standBy; }, 600));
    EXPECT_TRUE(b.Sm().statusRequest) << b.Sm().informationRequest;
    // One battle takes the penalty off once. The same figure is checked again after the second
    // announcement.
    EXPECT_EQ(ship->ConditionOfUse(), conditionBefore - config.ConditionOfUsePenalityForABattle);
    EXPECT_GT(b.Sm().endGoldGain, 0);

    // The next profile download counts the online game and the gold.
    const auto after = profile();
    ASSERT_GT(after.size(), 11u);
    EXPECT_EQ(std::stoi(after[11]) - std::stoi(before[11]), 1) << "one online game more";
    EXPECT_EQ(std::stoi(after[8]) - std::stoi(before[8]), b.Sm().endGoldGain);

    // A second end announcement wears and uploads nothing more.
    a.Find(GameManager::OBJECT_NAME); // the master is Anne
    // The match is already over, so this repeats the master's announcement. Bart must stay on
    // standBy with the same wear.
    a.Gm().TreatEndGame();
    Round(10);
    EXPECT_EQ(ship->ConditionOfUse(), conditionBefore - config.ConditionOfUsePenalityForABattle);
    EXPECT_EQ(ScoreManager::scoreManagerStatus(*b.game), ScoreManager::ScoreManagerStatus::standBy);
}

// Nothing listens on the chosen free port, so no answer can come. The wait allows 400 rounds,
// about 6.7 seconds, which leaves room past the five. Coming back to standBy with statusRequest
// false shows that the player is released and the upload counted as failed.
TEST_F(MembershipTest, AnUnansweredUploadTimesOutAfterFiveSeconds)
{
    Peer& a = AddPeer("Anne");
    game::DataBaseHttpCallController::Shared::Of(*a.game).urlBase =
        "http://127.0.0.1:" + std::to_string(testing_support::LoopbackBackend::FreePort()) + "/";
    game::GameConfigurationManager& config = game::GameConfigurationManager::Of(*a.game);
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;
    config.appUserLoginName = "anne@example.com";
    // The failed call is part of the test, so the errors it logs under these two names are
    // announced before it happens.
    ExpectErrors("backend");
    ExpectErrors("http");
    ASSERT_TRUE(StartMatch({&a}, {{"map", 2}, {"mode", std::string("FFA")}, {"kills", 1}}));
    // Called directly, with no ships and no kill: a lone player is the master and can end the
    // match at once.
    a.Gm().TreatEndGame();
    ASSERT_TRUE(RoundsUntil(
        [&] { return ScoreManager::scoreManagerStatus(*a.game) == ScoreManager::ScoreManagerStatus::standBy; }, 400));
    EXPECT_FALSE(a.Sm().statusRequest);
}

} // namespace
} // namespace online_tests
