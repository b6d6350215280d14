/*
 * Runs up to three clients against one hub inside the test process and checks what each of them
 * sees. A test brings its peers to a connected or matched state with the fixture's helpers, acts
 * on one of them, then advances rounds, which pump the hub, before it reads the others' scenes,
 * recorders and journals. Journal lines are compared by position as well as presence. The hub
 * counts clients from 0 in the order they were added, while actor numbers start at 1 in join
 * order, so Bart is client 1 but actor 2.
 */
#include "net/InProcessHub.h"
#include "net/Protocol.h"
#include "tests/net/RoomFixture.h"

#include <gtest/gtest.h>

namespace net_tests
{
namespace
{

using net::Target;

class HubRooms : public RoomFixture
{
protected:
    std::unique_ptr<net::ClientTransport> MakeTransport() override { return hub.MakeTransport(); }
    // Messages travel when the hub is pumped, so a test must advance rounds before it expects
    // another peer to have reacted.
    void AfterRound() override { hub.Pump(); }

    // The order of the AddPeer calls matters: InjectRaw and SeverClient pick a client by its
    // position here, Anne 0, Bart 1 and Cleo 2.
    void SetUp() override
    {
        RoomFixture::SetUp();
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
    }

    // The test framework builds a new fixture object for each test, so no room, latency or loss
    // setting carries over to the next one.
    net::InProcessHub hub;
    Peer* a = nullptr;
    Peer* b = nullptr;
    Peer* c = nullptr;
};

TEST_F(HubRooms, ConnectPicksTheBestRegionAndNamesThePlayer)
{
    ASSERT_TRUE(a->Net().ConnectUsingSettings({}));
    ASSERT_TRUE(RoundsUntil([&] { return a->Net().IsConnectedAndReady(); }));
    EXPECT_EQ(a->Net().CloudRegion(), "eu"); // 30 ms against 90 and 160
    EXPECT_EQ(a->Net().RegionPings().at("asia"), 160);
    EXPECT_GT(a->Net().LocalPlayer().userId.size(), 10u);
    EXPECT_EQ(a->Net().LocalPlayer().nickName, "Anne");

    // A region code with a trailing "/" names the same region; switching reconnects.
    ASSERT_TRUE(b->Net().ConnectToRegion("us/"));
    ASSERT_TRUE(RoundsUntil([&] { return b->Net().IsConnectedAndReady(); }));
    EXPECT_EQ(b->Net().CloudRegion(), "us/");
    EXPECT_NE(b->Net().LocalPlayer().userId, a->Net().LocalPlayer().userId);

    c->Net().ConnectToRegion("mars");
    ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->disconnects.empty(); }));
    EXPECT_EQ(c->recorder->disconnects.back(), net::DisconnectCause::InvalidRegion);
}

TEST_F(HubRooms, RoomListShowsLobbyListedPropertiesAndFollowsTheRoom)
{
    ASSERT_TRUE(Connect(*a));
    ASSERT_TRUE(Connect(*b));
    b->Net().JoinLobby();
    ASSERT_TRUE(RoundsUntil([&] { return b->Net().InLobby(); }));
    // Nothing is listed yet, so the single row awaited below must come from Anne's room, sent as
    // an update to a peer already in the lobby.
    EXPECT_TRUE(b->recorder->rooms.empty());

    net::RoomOptions options;
    options.maxPlayers = 3;
    options.customProperties = {
        {"map", int32_t{2}}, {"mode", std::string("FFA")}, {"kills", int32_t{20}}, {"TimeForWin", int32_t{300}}};
    options.lobbyProperties = {"map", "mode"};
    a->Net().CreateRoom("Alpha", options);
    ASSERT_TRUE(RoundsUntil([&] { return b->recorder->rooms.size() == 1; }));
    // This reference is read only until the next round runs. An update may replace the recorder's
    // rows, so the later checks index the list again.
    const net::RoomInfo& row = b->recorder->rooms[0];
    EXPECT_EQ(row.name, "Alpha");
    EXPECT_EQ(row.playerCount, 1);
    EXPECT_EQ(row.maxPlayers, 3);
    EXPECT_TRUE(row.open);
    EXPECT_FALSE(row.removedFromList);
    ASSERT_EQ(row.customProperties.size(), 2u); // kills and TimeForWin stay out of the list
    EXPECT_EQ(std::get<int32_t>(row.customProperties.at("map")), 2);
    EXPECT_EQ(std::get<std::string>(row.customProperties.at("mode")), "FFA");
    // Inside the room every property is there, typed.
    EXPECT_EQ(std::get<int32_t>(a->Net().RoomProperties().at("TimeForWin")), 300);

    a->Net().SetRoomOpen(false);
    ASSERT_TRUE(RoundsUntil([&] { return !b->recorder->rooms.empty() && !b->recorder->rooms[0].open; }));
    a->Net().SetRoomVisible(false);
    // A hidden room is announced by a row marked as removed, with its name still filled in so that
    // a list can tell which entry to take out.
    ASSERT_TRUE(RoundsUntil([&] { return !b->recorder->rooms.empty() && b->recorder->rooms[0].removedFromList; }));
    EXPECT_EQ(b->recorder->rooms[0].name, "Alpha");
}

TEST_F(HubRooms, JoinRefusedWhenFullClosedOrMissing)
{
    ASSERT_TRUE(Connect(*a));
    ASSERT_TRUE(Connect(*b));
    ASSERT_TRUE(Connect(*c));
    net::RoomOptions solo;
    // The creator takes a seat, so a limit of 1 makes the room full as soon as Anne is in.
    solo.maxPlayers = 1;
    a->Net().CreateRoom("Solo", solo);
    ASSERT_TRUE(RoundsUntil([&] { return a->Net().InRoom(); }));
    net::RoomOptions closed;
    closed.open = false;
    b->Net().CreateRoom("Shut", closed);
    ASSERT_TRUE(RoundsUntil([&] { return b->Net().InRoom(); }));

    struct Case
    {
        const char* room;
        net::JoinFailCause want;
    };
    const Case cases[] = {{"Solo", net::JoinFailCause::RoomFull},
                          {"Shut", net::JoinFailCause::RoomClosed},
                          {"Nowhere", net::JoinFailCause::RoomMissing}};
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.room);
        // A failure left from the case before would end the wait below at once and be read as this
        // case's answer.
        c->recorder->joinFailures.clear();
        c->Net().JoinRoom(k.room);
        ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->joinFailures.empty(); }));
        EXPECT_EQ(c->recorder->joinFailures[0], k.want);
        EXPECT_FALSE(c->Net().InRoom());
        // A refused join must leave the connection usable, as the next case and the CreateRoom
        // after the loop run on it.
        EXPECT_TRUE(c->Net().IsConnectedAndReady());
    }
    // A name already used in the region cannot be made twice.
    c->Net().CreateRoom("Solo", {});
    ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->createFailures.empty(); }));
    EXPECT_EQ(c->recorder->createFailures[0], net::CreateFailCause::NameTaken);
}

TEST_F(HubRooms, MasterLeavingHandsOverToLowestActorWithSceneViews)
{
    ASSERT_TRUE(MakeMatch({a, b, c}));
    EXPECT_TRUE(a->Net().IsMasterClient());
    // View id 1 is the GameManager that comes with the scene, so each peer has a copy without
    // anyone instantiating it.
    ASSERT_NE(View(*a, 1), nullptr);
    EXPECT_TRUE(View(*a, 1)->IsMine());
    EXPECT_FALSE(View(*b, 1)->IsMine());
    EXPECT_EQ(View(*c, 1)->OwnerActor(), 1);

    a->Net().Instantiate("Maps/Map", {0, 0});
    Round(2);
    ASSERT_EQ(b->GetScene().FindAllNamed("Map(Clone)").size(), 1u);

    a->Net().LeaveRoom();
    // Both remaining peers must record actor 2 as master: with 1 gone, 2 is the lowest of 2 and 3.
    ASSERT_TRUE(RoundsUntil([&] { return c->journal.Has("master:2") && b->journal.Has("master:2"); }));
    Round();
    EXPECT_TRUE(a->journal.Has("leftroom"));
    EXPECT_TRUE(c->journal.Has("left:1:master"));
    EXPECT_TRUE(b->Net().IsMasterClient());
    EXPECT_FALSE(c->Net().IsMasterClient());
    // The scene view outlives the master who owned it and passes from actor 1 to actor 2, unlike
    // the map below, which Anne had instantiated.
    EXPECT_TRUE(View(*b, 1)->IsMine());
    EXPECT_FALSE(View(*c, 1)->IsMine());
    EXPECT_EQ(View(*c, 1)->OwnerActor(), 2);
    // The old master's map went with it, everywhere.
    EXPECT_TRUE(b->GetScene().FindAllNamed("Map(Clone)").empty());
    EXPECT_TRUE(c->GetScene().FindAllNamed("Map(Clone)").empty());
    EXPECT_EQ(b->Net().RoomPlayerCount(), 2);
}

TEST_F(HubRooms, TargetsRunWhereTheyShould)
{
    ASSERT_TRUE(MakeMatch({a, b, c}));
    engine::GameObject* ship = b->Net().Instantiate("Ships/Ship", {1, 2});
    ASSERT_NE(ship, nullptr);
    net::NetworkView* view = ship->GetComponent<net::NetworkView>();
    ASSERT_TRUE(view->IsMine());

    // All runs on the sender inside the call, before the new ship's first frame.
    view->Rpc("Hit", Target::All, 5, "all");
    // A journal line gives method, object, arguments, sender and scene, so this one is Hit on the
    // ship with 5 and "all", sent by actor 2.
    EXPECT_TRUE(b->journal.Has("Hit:Ship(Clone):5:all:from2@OnlineMap"));
    view->Rpc("Hit", Target::Others, 6, "others");
    view->Rpc("Hit", Target::MasterClient, 7, "master");
    EXPECT_FALSE(b->journal.Has("Hit:Ship(Clone):6:others:from2@OnlineMap"));
    Round(3);
    for (Peer* p : {a, c})
    {
        SCOPED_TRACE(p->game->Def().name);
        const int hit = p->journal.IndexOf("Hit:Ship(Clone):5:all:from2@OnlineMap");
        // IndexOf gives a negative number for a missing line, so this must hold before the order
        // is compared; otherwise a call that never came would count as the earliest.
        ASSERT_GE(hit, 0);
        EXPECT_LT(hit, p->journal.IndexOf("start:Ship(Clone)")); // calls sent after it come first
        EXPECT_TRUE(p->journal.Has("Hit:Ship(Clone):6:others:from2@OnlineMap"));
    }
    EXPECT_LT(b->journal.IndexOf("Hit:Ship(Clone):5:all:from2@OnlineMap"), b->journal.IndexOf("start:Ship(Clone)"));
    // Bart sent this one, yet only Anne runs it, as she is the master; neither the sender nor the
    // third peer does.
    EXPECT_TRUE(a->journal.Has("Hit:Ship(Clone):7:master:from2@OnlineMap"));
    EXPECT_FALSE(c->journal.Has("Hit:Ship(Clone):7:master:from2@OnlineMap"));
    EXPECT_FALSE(b->journal.Has("Hit:Ship(Clone):7:master:from2@OnlineMap"));

    // The master's own MasterClient call runs on it at once and nowhere else.
    View(*a, 1)->Rpc("Aim", Target::MasterClient, engine::Vec2{3, 4}, true);
    EXPECT_TRUE(a->journal.Has("Aim:GameManager:3:fire:from1"));
    Round(3);
    EXPECT_FALSE(b->journal.Has("Aim:GameManager:3:fire:from1"));

    // The nested cannon has its own id, the same everywhere.
    net::NetworkView* cannon = ship->FindChild("Cannon")->GetComponent<net::NetworkView>();
    // The ship's view and its child's take consecutive ids, so a ship with id n gives its cannon n
    // + 1.
    EXPECT_EQ(cannon->ViewId(), view->ViewId() + 1);
    ASSERT_NE(View(*c, cannon->ViewId()), nullptr);
    EXPECT_EQ(View(*c, cannon->ViewId())->GetObject().Name(), "Cannon");
}

TEST_F(HubRooms, LateJoinerGetsObjectsAndBufferedCallsInOrderAfterItsSceneLoads)
{
    ASSERT_TRUE(MakeMatch({a, b}));
    View(*a, 1)->Rpc("Hit", Target::AllBuffered, 1, "scene");
    engine::GameObject* map = a->Net().Instantiate("Maps/Map", {});
    map->GetComponent<net::NetworkView>()->Rpc("Hit", Target::OthersBuffered, 2, "map");
    engine::GameObject* ship = b->Net().Instantiate("Ships/Ship", {5, 5});
    ship->GetComponent<net::NetworkView>()->Rpc("Hit", Target::AllBuffered, 3, "ship");
    ship->GetComponent<net::NetworkView>()->Rpc("Hit", Target::Others, 4, "live"); // not kept
    Round(3);

    ASSERT_TRUE(Join(*c));
    Round(2);
    // An object has to exist before the calls on it, and the nested cannon is made before the
    // ship's first call. Creations and calls come interleaved in the order they were sent, not
    // grouped by kind.
    const std::vector<std::string> want = {
        "create:GameManager@OnlineMap",          "Hit:GameManager:1:scene:from1@OnlineMap",
        "create:Map(Clone)@OnlineMap",           "Hit:Map(Clone):2:map:from1@OnlineMap",
        "create:Ship(Clone)@OnlineMap",          "create:Cannon@OnlineMap",
        "Hit:Ship(Clone):3:ship:from2@OnlineMap"};
    // Starting at -1 lets the first line sit at index 0, while a missing line, being negative,
    // still fails the comparison.
    int last = -1;
    for (const std::string& line : want)
    {
        SCOPED_TRACE(line);
        const int at = c->journal.IndexOf(line);
        ASSERT_GT(at, last);
        last = at;
    }
    EXPECT_FALSE(c->journal.Has("Hit:Ship(Clone):4:live:from2@OnlineMap"));
    EXPECT_LT(last, c->journal.IndexOf("start:Ship(Clone)"));
}

TEST_F(HubRooms, LeaverObjectsAndBufferedCallsGoEverywhere)
{
    ASSERT_TRUE(MakeMatch({a, b}));
    engine::GameObject* ship = b->Net().Instantiate("Ships/Ship", {});
    const int32_t shipId = ship->GetComponent<net::NetworkView>()->ViewId();
    // This call is buffered on the scene's view, which stays when Bart goes, so it has to be
    // dropped because of who sent it and not along with its object.
    View(*b, 1)->Rpc("Hit", Target::OthersBuffered, 9, "leaver");
    Round(3);
    ASSERT_NE(View(*a, shipId), nullptr);

    hub.SeverClient(1); // Bart's connection drops
    ASSERT_TRUE(RoundsUntil([&] { return a->journal.Has("left:2"); }));
    Round();
    EXPECT_EQ(View(*a, shipId), nullptr);
    EXPECT_TRUE(a->GetScene().FindAllNamed("Ship(Clone)").empty());
    // The side that lost its connection has to leave the room and clear the networked objects by
    // itself, as no message can reach it any more.
    EXPECT_FALSE(b->Net().InRoom());
    EXPECT_EQ(b->recorder->disconnects.back(), net::DisconnectCause::ServerUnreachable);
    EXPECT_TRUE(b->GetScene().FindAllNamed("Ship(Clone)").empty());

    ASSERT_TRUE(Join(*c));
    Round(2);
    EXPECT_TRUE(c->GetScene().FindAllNamed("Ship(Clone)").empty());
    // Cleo does have a GameManager, so a replayed call would have found its target and shown up
    // here.
    EXPECT_FALSE(c->journal.Has("Hit:GameManager:9:leaver:from2@OnlineMap"));
    // Calls for the gone ship are dropped quietly.
    EXPECT_EQ(a->Net().FindView(shipId), nullptr);
}

TEST_F(HubRooms, DestroyByOwnerOrMasterOnly)
{
    ASSERT_TRUE(MakeMatch({a, b, c}));
    engine::GameObject* ship = b->Net().Instantiate("Ships/Ship", {});
    const int32_t shipId = ship->GetComponent<net::NetworkView>()->ViewId();
    Round(3);
    EXPECT_FALSE(c->Net().Destroy(shipId)); // neither owner nor master
    // These rounds give a destroy sent in spite of the refusal time to arrive, so that finding the
    // ship afterwards means something.
    Round(3);
    ASSERT_NE(View(*a, shipId), nullptr);
    EXPECT_TRUE(a->Net().Destroy(shipId)); // the master may
    Round(3);
    for (Peer* p : {a, b, c})
        EXPECT_TRUE(p->GetScene().FindAllNamed("Ship(Clone)").empty());
}

TEST_F(HubRooms, SenderCannotBeForged)
{
    ASSERT_TRUE(MakeMatch({a, b, c}));
    // Bart writes Anne's actor number as the sender and claims an object in her id range.
    net::proto::Rpc rpc{1, 1, static_cast<uint8_t>(Target::Others), "Hit", {int32_t{8}, std::string("forged")}};
    hub.InjectRaw(1, net::Channel::Reliable, net::proto::Encode(net::proto::ClientMessage{rpc}));
    // View ids are split into blocks by actor: 1 * ACTOR_VIEW_SPAN + 500 lies in actor 1's block,
    // which Bart, as actor 2, may not use.
    net::proto::Instantiate claim{1, 1 * net::ACTOR_VIEW_SPAN + 500, 1, "Maps/Map", {}, 0.0f};
    hub.InjectRaw(1, net::Channel::Reliable, net::proto::Encode(net::proto::ClientMessage{claim}));
    Round(3);
    // The call itself is allowed, so it is relayed, but under the number of the connection it came
    // in on.
    EXPECT_TRUE(c->journal.Has("Hit:GameManager:8:forged:from2@OnlineMap"));
    EXPECT_FALSE(c->journal.Has("Hit:GameManager:8:forged:from1@OnlineMap"));
    EXPECT_TRUE(c->GetScene().FindAllNamed("Map(Clone)").empty());
    EXPECT_TRUE(b->Net().InRoom());
}

TEST_F(HubRooms, CallsWithWrongTypesOrNamesAreDroppedWithAWarning)
{
    ASSERT_TRUE(MakeMatch({a, b}));
    Round(2); // past the scene's first frame
    net::NetworkView* manager = View(*a, 1);
    struct Case
    {
        const char* what;
        // Each call is kept as a function so that it is sent inside the loop, after the journal
        // has been measured and the log cleared.
        std::function<void()> send;
        const char* warning;
    };
    const Case cases[] = {
        {"swapped types", [&] { manager->Rpc("Hit", Target::Others, "oops", 3); }, "matches no handler"},
        {"too few", [&] { manager->Rpc("Hit", Target::Others, 3); }, "matches no handler"},
        {"float for int", [&] { manager->Rpc("Hit", Target::Others, 3.5f, "x"); }, "matches no handler"},
        {"unknown name", [&] { manager->Rpc("Nope", Target::Others, 1); }, "has no handler"},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        const std::size_t before = b->journal.lines.size();
        Logs().Clear();
        k.send();
        Round(3);
        EXPECT_EQ(b->journal.lines.size(), before);
        // In a room of two, Others reaches only Bart, so one call gives exactly one warning. An
        // unknown name is worded differently from arguments that do not fit.
        EXPECT_EQ(Logs().Count(engine::LogLevel::Warning, "net", k.warning), 1u);
    }
    EXPECT_TRUE(b->Net().InRoom());
}

TEST_F(HubRooms, MalformedPacketDisconnectsOnlyItsSender)
{
    ASSERT_TRUE(MakeMatch({a, b, c}));
    hub.InjectRaw(2, net::Channel::Reliable, {0x0b, 0x01, 0x02}); // a call cut short
    ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->disconnects.empty(); }));
    EXPECT_EQ(c->recorder->disconnects.back(), net::DisconnectCause::ProtocolError);
    ASSERT_TRUE(RoundsUntil([&] { return a->journal.Has("left:3"); }));
    View(*a, 1)->Rpc("Hit", Target::Others, 1, "still");
    Round(3);
    EXPECT_TRUE(b->journal.Has("Hit:GameManager:1:still:from1@OnlineMap"));
}

TEST_F(HubRooms, TransformsInterpolateUnderLatencyAndLoss)
{
    ASSERT_TRUE(MakeMatch({a, b}));
    // Delay and loss are set after the match is made, so that joining does not depend on them.
    hub.SetLatencyFrames(2);
    hub.SetUnreliableLoss(0.3f);
    engine::GameObject* ship = a->Net().Instantiate("Ships/Ship", {0, 0});
    net::NetworkView* view = ship->GetComponent<net::NetworkView>();
    view->velocity = {60, 0};
    const int32_t id = view->ViewId();
    float lastRemoteX = -1.0f;
    bool moving = true;
    for (int frame = 0; frame < 120; ++frame)
    {
        ship->GetTransform().SetPosition({frame * 1.0f, 0}); // 60 units a second
        ship->GetTransform().SetRotation(frame * 0.5f);
        Round();
        // View gives null while Bart has no copy. The comparison starts after frame 30, when the
        // ship has had time to arrive and samples to come in.
        if (net::NetworkView* remote = View(*b, id); remote && frame > 30)
        {
            const float x = remote->GetTransform().Position().x;
            moving = moving && x >= lastRemoteX; // never jumps back
            lastRemoteX = x;
        }
    }
    // Without this, a ship that never arrived would leave moving at true and lastRemoteX at -1.
    ASSERT_NE(View(*b, id), nullptr);
    EXPECT_TRUE(moving);
    // About a tenth of a second and the latency behind the owner, not stuck at a sample.
    EXPECT_GT(lastRemoteX, 100.0f);
    EXPECT_LT(lastRemoteX, 119.5f);
    EXPECT_FLOAT_EQ(View(*b, id)->velocity.x, 60.0f);
    // Reliable traffic is not subject to the loss.
    view->Rpc("Hit", Target::Others, 2, "reliable");
    Round(6);
    EXPECT_TRUE(b->journal.Has("Hit:Ship(Clone):2:reliable:from1@OnlineMap"));
}

} // namespace
} // namespace net_tests
