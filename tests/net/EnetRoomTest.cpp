// The room scenario over ENet, against the real server process on 127.0.0.1.
#include "net/EnetTransport.h"
#include "net/Protocol.h"
#include "tests/net/RoomFixture.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace net_tests
{
namespace
{

using net::Target;

// A UDP port nobody holds right now (the server may still lose a race for it; then we retry).
uint16_t FreeUdpPort()
{
    // Binding to port 0 lets the system choose a free port, and getsockname reads back which one.
    // The socket is closed before the return so that the server can bind the port itself. Any
    // failure gives 0, which TryStart takes as a failed attempt.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Runs varnholt-rooms for the length of a test.
class RoomServerProcess
{
public:
    bool Start(std::vector<std::string> args = {})
    {
        // The arguments are kept because each of the five attempts starts a new process with them,
        // on a newly chosen port.
        args_ = std::move(args);
        for (int attempt = 0; attempt < 5; ++attempt)
            if (TryStart())
                return true;
        return false;
    }
    ~RoomServerProcess() { Stop(); }
    void Stop()
    {
        // Without a child there is nothing to stop, and kill() with 0 or -1 would signal a whole
        // group of processes. This also lets the destructor call Stop again after TearDown.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        // The server gets up to 200 waits of 10 ms, about two seconds, to end on SIGTERM. WNOHANG
        // returns 0 while it still runs.
        for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // If the loop has already collected the child, waitpid now returns -1, not 0, and the kill
        // is skipped. Only a child that is still running gets SIGKILL, and the blocking wait then
        // leaves no zombie.
        if (::waitpid(pid_, &status, WNOHANG) == 0)
        {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
        if (out_ >= 0)
            ::close(out_);
        out_ = -1;
    }
    uint16_t Port() const { return port_; }

private:
    bool TryStart()
    {
        port_ = FreeUdpPort();
        int fds[2];
        if (port_ == 0 || ::pipe(fds) != 0)
            return false;
        const std::string port = std::to_string(port_);
        // The child sends its standard output into the pipe and becomes the server. execv returns
        // only on failure, and _exit then ends the child without running the test program's own
        // exit handlers.
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<std::string> all = {VARNHOLT_ROOMS_PATH, "--port", port, "--bind", "127.0.0.1"};
            all.insert(all.end(), args_.begin(), args_.end());
            std::vector<char*> argv;
            // The pointers refer to the strings in all, which must not change after this. execv
            // needs the null at the end to know where the list stops.
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(VARNHOLT_ROOMS_PATH, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent has just closed its copy of the writing end. Otherwise read() would not
        // report the end of the output when the server exits.
        out_ = fds[0];
        // Ready once it prints its address; give up after ten seconds.
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && text.find('\n') == std::string::npos)
        {
            // Waiting at most 100 ms at a time lets the loop look at the deadline again even when
            // the server prints nothing.
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(out_, buf, sizeof(buf));
            if (n <= 0)
                break; // it exited
            // The line may arrive in pieces, so the text is gathered until it holds a line break.
            text.append(buf, static_cast<std::size_t>(n));
        }
        // Output without this word, or none at all, counts as a failed start, for instance when
        // another process took the port first. Stop then clears the child away before Start tries
        // again.
        if (text.find("listening") != std::string::npos)
            return true;
        Stop();
        return false;
    }

    // A value of -1 means no process is held, and likewise no open pipe for out_, the reading end
    // of the server's output.
    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
    std::vector<std::string> args_;
};

// The room scenario's peers, each with an ENet transport to a server process of the test's own.
// The server starts before the peers are added because their transports need its port, and it
// stops after the base fixture has taken the peers down.
class EnetRooms : public RoomFixture
{
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        ASSERT_TRUE(server.Start(ServerArgs()));
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
    }
    void TearDown() override
    {
        RoomFixture::TearDown();
        server.Stop();
    }
    // SetUp asks for these, not the constructor, so a derived fixture's override is the one that
    // is used.
    virtual std::vector<std::string> ServerArgs() const { return {}; }
    std::unique_ptr<net::ClientTransport> MakeTransport() override
    {
        net::EnetTransportDef def;
        def.port = server.Port();
        return std::make_unique<net::EnetTransport>(def);
    }
    // The server runs on its own; a short pause lets its answers arrive. Every wait is bounded.
    void AfterRound() override { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

    RoomServerProcess server;
    Peer* a = nullptr;
    Peer* b = nullptr;
    Peer* c = nullptr;
};

TEST_F(EnetRooms, MatchScenarioOverTheRealServer)
{
    ASSERT_TRUE(Connect(*a));
    EXPECT_GT(a->Net().LocalPlayer().userId.size(), 10u);
    ASSERT_TRUE(Connect(*c));
    // Cleo waits in the lobby before the room exists, so its arrival must reach her as news.
    c->Net().JoinLobby();

    net::RoomOptions options;
    // Two places, for Anne and Bart, make Cleo's later attempt fail with RoomFull.
    options.maxPlayers = 2;
    options.customProperties = {{"map", int32_t{1}}, {"kills", int32_t{20}}};
    // Only "map" is shown to the lobby, so Cleo sees one property of the two.
    options.lobbyProperties = {"map"};
    a->Net().CreateRoom("Net", options);
    ASSERT_TRUE(RoundsUntil([&] { return a->Net().InRoom(); }));
    ASSERT_TRUE(RoundsUntil([&] { return c->recorder->rooms.size() == 1; }));
    EXPECT_EQ(c->recorder->rooms[0].customProperties.size(), 1u);
    a->Net().LoadLevel("OnlineMap");
    ASSERT_TRUE(RoundsUntil([&] { return a->GetScene().Name() == "OnlineMap"; }));

    engine::GameObject* ship = a->Net().Instantiate("Ships/Ship", {2, 3});
    // The id is the same on every peer, so it serves later to look for Anne's ship on Bart's side.
    const int32_t shipId = ship->GetComponent<net::NetworkView>()->ViewId();
    ship->GetComponent<net::NetworkView>()->Rpc("Hit", Target::AllBuffered, 4, "buffered");
    EXPECT_TRUE(a->journal.Has("Hit:Ship(Clone):4:buffered:from1@OnlineMap")); // at once on the sender
    // Anne is the master, so this call runs on her at once. It is not buffered, which is why Bart,
    // who joins later, must not have it in his journal.
    View(*a, 1)->Rpc("Aim", Target::MasterClient, engine::Vec2{1, 0}, false);
    EXPECT_TRUE(a->journal.Has("Aim:GameManager:1:hold:from1"));

    // The late joiner loads the scene, then gets the ship and its call in order.
    ASSERT_TRUE(Join(*b, "Net"));
    ASSERT_TRUE(RoundsUntil([&] { return b->journal.Has("Hit:Ship(Clone):4:buffered:from1@OnlineMap"); }));
    // The ship has to exist before its buffered call is delivered, or the call would find no view
    // to run on.
    EXPECT_LT(b->journal.IndexOf("create:Ship(Clone)@OnlineMap"),
              b->journal.IndexOf("Hit:Ship(Clone):4:buffered:from1@OnlineMap"));
    EXPECT_FALSE(b->journal.Has("Aim:GameManager:1:hold:from1"));

    // Now full.
    c->Net().JoinRoom("Net");
    ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->joinFailures.empty(); }));
    EXPECT_EQ(c->recorder->joinFailures[0], net::JoinFailCause::RoomFull);

    // A wrongly typed call is dropped on arrival.
    View(*b, 1)->Rpc("Hit", Target::Others, "wrong", 1);
    // Hit was called with a number and then a text before; here they are swapped, so no handler
    // fits and a warning is logged in place of a call.
    ASSERT_TRUE(RoundsUntil([&] { return Logs().Count(engine::LogLevel::Warning, "net", "matches no handler") > 0; }));

    // The master leaves: Bart takes over the scene views; Anne's ship goes.
    a->Net().Disconnect();
    // Bart joined second and so has number 2, as Anne's calls came from 1.
    ASSERT_TRUE(RoundsUntil([&] { return b->journal.Has("master:2"); }));
    EXPECT_TRUE(b->Net().IsMasterClient());
    EXPECT_TRUE(View(*b, 1)->IsMine());
    EXPECT_EQ(View(*b, shipId), nullptr);
    // The view is already gone; one more round lets the object leave the scene as well before it
    // is searched for.
    Round();
    EXPECT_TRUE(b->GetScene().FindAllNamed("Ship(Clone)").empty());
    EXPECT_GE(b->Net().RoundTripMs(), 0);
}

// Bare protocol clients that each make a room and stay in it, stepped together.
class RoomMakers
{
public:
    RoomMakers(uint16_t port, int count, const std::string& region, const char* localAddress = "127.0.0.1",
               int timeoutMs = 5000)
    {
        // The connections are only opened here; they make progress when Step polls them. A client
        // whose connection is not answered within timeoutMs ends up Lost.
        for (int i = 0; i < count; ++i)
        {
            net::EnetTransportDef def;
            def.port = port;
            def.localAddress = localAddress;
            def.timeoutMs = timeoutMs;
            makers_.push_back({std::make_unique<net::EnetTransport>(def), Stage::Connecting, i});
            makers_.back().transport->Open();
        }
        region_ = region;
    }
    // Steps every client once; how many have their room.
    int Step(const net::RoomOptions& options)
    {
        // Each client is led by the server's replies: Hello on connecting, a region after Welcome,
        // a room after RegionAccepted, and InRoom on RoomJoined. The result is the present total,
        // not the number of newcomers, and a client that drops out later no longer counts.
        int done = 0;
        for (Maker& m : makers_)
        {
            net::TransportEvent event;
            // The events waiting are drained in one go, but a client that is lost is not polled
            // again.
            while (m.stage != Stage::Lost && m.transport->Poll(event))
            {
                if (event.kind == net::TransportEvent::Kind::Disconnected)
                    m.stage = Stage::Lost;
                else if (event.kind == net::TransportEvent::Kind::Connected)
                    Say(m, net::proto::Hello{"maker"});
                else if (auto message = net::proto::DecodeServer(event.bytes.data(), event.bytes.size()))
                {
                    // Messages other than these three are passed over, as are bytes that cannot be
                    // decoded. Room names differ by index, so maker 7 asks for Room-1007.
                    if (std::holds_alternative<net::proto::Welcome>(*message))
                        Say(m, net::proto::SelectRegion{region_});
                    else if (std::holds_alternative<net::proto::RegionAccepted>(*message))
                        Say(m, net::proto::CreateRoom{"Room-" + std::to_string(1000 + m.index), options});
                    else if (std::holds_alternative<net::proto::RoomJoined>(*message))
                        m.stage = Stage::InRoom;
                }
            }
            done += m.stage == Stage::InRoom ? 1 : 0;
        }
        return done;
    }
    // No step leads back from Lost, so this count never goes down.
    int Lost() const
    {
        return static_cast<int>(
            std::count_if(makers_.begin(), makers_.end(), [](const Maker& m) { return m.stage == Stage::Lost; }));
    }

private:
    // The greeting and the region choice have no stage of their own: a client stays Connecting
    // until it has its room.
    enum class Stage
    {
        Connecting,
        InRoom,
        Lost
    };
    struct Maker
    {
        std::unique_ptr<net::EnetTransport> transport;
        Stage stage;
        int index;
    };
    static void Say(Maker& m, const net::proto::ClientMessage& message)
    {
        // The handshake goes over the reliable channel, because a lost message would leave the
        // client waiting for a reply that never comes.
        m.transport->Send(net::Channel::Reliable, net::proto::Encode(message));
    }
    std::vector<Maker> makers_;
    std::string region_;
};

class CrowdedEnetRooms : public EnetRooms
{
protected:
    // The 500 makers and the test's own peers share one machine, so the limit per address has to
    // be raised well above the usual 32, and the total with it.
    std::vector<std::string> ServerArgs() const override { return {"--peers", "1024", "--peers-per-address", "600"}; }
};

TEST_F(CrowdedEnetRooms, AFiveHundredRoomListAndLargePropertiesReachTheLobby)
{
    ASSERT_TRUE(Connect(*c));
    c->Net().JoinLobby();
    net::RoomOptions options;
    options.customProperties = {{"map", int32_t{3}}, {"mode", std::string("GoldenRun")}};
    options.lobbyProperties = {"map", "mode"};
    // The makers use Cleo's own region, since her lobby must list their rooms.
    RoomMakers makers(server.Port(), 500, c->Net().CloudRegion());
    int inRooms = 0;
    // The pauses alone allow about 12 seconds (6000 times 2 ms). One lost client ends the loop
    // early, because 500 can then no longer be reached.
    for (int i = 0; i < 6000 && inRooms < 500 && makers.Lost() == 0; ++i)
    {
        inRooms = makers.Step(options);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(inRooms, 500);
    // Far more than one datagram holds: it arrives whole all the same.
    ASSERT_TRUE(RoundsUntil([&] { return c->recorder->rooms.size() == 500; }, 2000));
    // Both properties are offered to the lobby here, so both must come with the listing.
    EXPECT_EQ(c->recorder->rooms.front().customProperties.size(), 2u);

    // A room whose properties fill most of their bound: its joiner is told it joined, with all of them.
    net::RoomOptions large;
    large.maxPlayers = 4;
    // Seven texts of 1000 characters, from a's to g's, make 7000 bytes of values in a single join
    // reply.
    for (int i = 0; i < 7; ++i)
        large.customProperties["note" + std::to_string(i)] = std::string(1000, 'a' + i);
    ASSERT_TRUE(Connect(*a));
    a->Net().CreateRoom("Large", large);
    ASSERT_TRUE(RoundsUntil([&] { return a->Net().InRoom(); }));
    c->Net().JoinRoom("Large");
    // Waiting for either outcome lets a refused join fail at the next line without using up the
    // rounds.
    ASSERT_TRUE(RoundsUntil([&] { return c->Net().InRoom() || !c->recorder->joinFailures.empty(); }));
    ASSERT_TRUE(c->Net().InRoom());
    EXPECT_EQ(c->Net().RoomProperties().size(), 7u);
}

TEST_F(EnetRooms, OneAddressHoldsOnlyItsShareOfConnections)
{
    // The server takes 32 connections from one address; a 33rd gets no answer (and gives up), while
    // another address is served.
    RoomMakers crowd(server.Port(), 33, "eu", "127.0.0.2", 1000);
    int inRooms = 0;
    // The loop ends when every client is settled one way or the other: 32 in rooms and 1 lost make
    // 33.
    for (int i = 0; i < 5000 && inRooms + crowd.Lost() < 33; ++i)
    {
        inRooms = crowd.Step({});
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(inRooms, 32);
    EXPECT_EQ(crowd.Lost(), 1);
    // Anne connects while the crowd still holds its 32 places, so the limit applies to one address
    // and not to the whole server.
    ASSERT_TRUE(Connect(*a));
}

} // namespace

} // namespace net_tests
