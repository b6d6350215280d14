/*
 * Builds the peers of a networked test and drives them in lockstep. AddPeer makes a game instance
 * with its own runner, client and journal, and registers the same scenes and templates in each, so
 * an object spawned by one peer can be built by the others. Probe components and the Recorder
 * write into that peer's journal, which tests then read. Connect, Join and MakeMatch start a
 * client operation and step all peers through RoundsUntil until its result shows or the rounds run
 * out. TearDown must run while the clients are still alive, since it takes the listeners off
 * first.
 */
#include "tests/net/RoomFixture.h"

#include <algorithm>

namespace net_tests
{

bool Journal::Has(const std::string& line) const
{
    return IndexOf(line) >= 0;
}

// Position of the first equal line, or -1 when there is none. Tests can compare two positions to
// check the order of events; a line recorded twice reports its earlier place.
int Journal::IndexOf(const std::string& line) const
{
    auto it = std::find(lines.begin(), lines.end(), line);
    return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

void Probe::Note(const std::string& line)
{
    // The service is a pointer to the journal of the peer whose game holds this component, so
    // peers in one process never mix their lines.
    Instance().Service<Journal*>()->lines.push_back(line);
}

void Probe::OnCreate()
{
    // The name is copied here and captured by the handlers, so later lines keep the name the
    // object had at creation.
    const std::string who = GetObject().Name();
    Note("create:" + who + "@" + GetScene().Name());
    auto* view = GetComponent<net::NetworkView>();
    if (!view)
        return;
    // Without a view the function has already returned, and just creation and start are recorded.
    // A Hit of 5 by Bo from actor 2 on Ship gives "Hit:Ship:5:Bo:from2@" and the scene name.
    view->On<int, std::string>(
        "Hit",
        [this, who](const net::RpcInfo& info, int damage, std::string by)
        {
            Note("Hit:" + who + ":" + std::to_string(damage) + ":" + by + ":from" +
                 std::to_string(info.sender.actorNumber) + "@" + GetScene().Name());
        },
        this);
    view->On<engine::Vec2, bool>(
        "Aim",
        [this, who](const net::RpcInfo& info, engine::Vec2 at, bool fire)
        {
            // The cast drops the fraction toward zero, so an x of 3.9 is written as 3. The y value
            // is not recorded.
            Note("Aim:" + who + ":" + std::to_string(static_cast<int>(at.x)) + ":" + (fire ? "fire" : "hold") +
                 ":from" + std::to_string(info.sender.actorNumber));
        },
        this);
}

void Probe::OnStart()
{
    Note("start:" + GetObject().Name());
}

RoomFixture::Peer& RoomFixture::AddPeer(const std::string& name)
{
    auto p = std::make_unique<Peer>();
    p->recorder = std::make_unique<Recorder>(p->journal);
    // The peer count is added to the seed, so the first peer runs on seed, the second on seed + 1,
    // and so on.
    p->game = MakeInstance(seed + peers.size(), name);
    p->runner = std::make_unique<engine::HeadlessRunner>(*p->game);
    engine::GameInstance& g = *p->game;
    // Must be in place before a scene with a Probe loads, because OnCreate already writes to the
    // journal.
    g.ProvideService(std::make_shared<Journal*>(&p->journal));
    g.Scenes().Register("Lobby", 0, [](engine::Scene&) {});
    g.Scenes().Register("OnlineMap", 1,
                        [](engine::Scene& scene)
                        {
                            engine::GameObject& manager = scene.CreateObject("GameManager");
                            manager.AddComponent<net::NetworkView>().sceneViewId = 1;
                            manager.AddComponent<Probe>();
                        });
    g.GetResources().RegisterTemplate("Ships/Ship",
                                      [](engine::GameObject& root)
                                      {
                                          root.AddComponent<net::NetworkView>().syncTransform = true;
                                          root.AddComponent<Probe>();
                                          engine::GameObject& cannon = root.GetScene().CreateObject("Cannon", &root);
                                          cannon.AddComponent<net::NetworkView>();
                                          cannon.AddComponent<Probe>();
                                      });
    g.GetResources().RegisterTemplate("Maps/Map",
                                      [](engine::GameObject& root)
                                      {
                                          root.AddComponent<net::NetworkView>();
                                          root.AddComponent<Probe>();
                                      });
    g.Scenes().LoadNow("Lobby");
    p->client = &net::Client::Install(g, MakeTransport());
    p->client->AddListener(*p->recorder);
    p->client->SetNickName(name);
    peers.push_back(std::move(p));
    return *peers.back();
}

void RoomFixture::TearDown()
{
    for (auto& p : peers)
    {
        // The client belongs to the game and the runner refers to it, so the listener goes first,
        // then the runner, then the game.
        p->client->RemoveListener(*p->recorder);
        p->runner.reset();
        p->game.reset();
    }
    peers.clear();
    HeadlessFixture::TearDown();
}

// One round steps each peer once, in the order they were added, and then runs AfterRound once.
void RoomFixture::Round(int count)
{
    for (int i = 0; i < count; ++i)
    {
        for (auto& p : peers)
            p->runner->Step();
        AfterRound();
    }
}

bool RoomFixture::Connect(Peer& p, const std::string& region)
{
    net::ConnectSettings s;
    s.fixedRegion = region;
    if (!p.Net().ConnectUsingSettings(s))
        return false;
    return RoundsUntil([&] { return p.Net().State() == net::ClientState::ConnectedToMaster; });
}

// Needs at least one member; the first becomes master. The others join one after another, and the
// first failure returns false with the rest left out.
bool RoomFixture::MakeMatch(const std::vector<Peer*>& members, const std::string& room)
{
    Peer& master = *members.front();
    if (!Connect(master))
        return false;
    net::RoomOptions options;
    options.maxPlayers = 3;
    master.Net().CreateRoom(room, options);
    if (!RoundsUntil([&] { return master.Net().InRoom(); }))
        return false;
    master.Net().LoadLevel("OnlineMap");
    if (!RoundsUntil([&] { return master.GetScene().Name() == "OnlineMap"; }))
        return false;
    for (std::size_t i = 1; i < members.size(); ++i)
        if (!Join(*members[i], room))
            return false;
    return true;
}

bool RoomFixture::Join(Peer& p, const std::string& room)
{
    // A peer that is already connected stays in its region; otherwise it connects to the default
    // one before joining.
    if (!p.Net().IsConnectedAndReady() && !Connect(p))
        return false;
    p.Net().JoinRoom(room);
    return RoundsUntil([&] { return p.Net().InRoom() && p.GetScene().Name() == "OnlineMap"; });
}

} // namespace net_tests
