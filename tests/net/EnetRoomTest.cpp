// The room scenario over ENet, against the real server process on 127.0.0.1.
#include "net/EnetTransport.h"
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

namespace net_tests
{
namespace
{

using net::Target;

// A UDP port nobody holds right now (the server may still lose a race for it; then we retry).
uint16_t FreeUdpPort()
{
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
    bool Start()
    {
        for (int attempt = 0; attempt < 5; ++attempt)
            if (TryStart())
                return true;
        return false;
    }
    ~RoomServerProcess() { Stop(); }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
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
        pid_ = ::fork();
        if (pid_ == 0)
        {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execl(VARNHOLT_ROOMS_PATH, VARNHOLT_ROOMS_PATH, "--port", port.c_str(), "--bind", "127.0.0.1",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
        // Ready once it prints its address; give up after ten seconds.
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline && text.find('\n') == std::string::npos)
        {
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char buf[256];
            const ssize_t n = ::read(out_, buf, sizeof(buf));
            if (n <= 0)
                break; // it exited
            text.append(buf, static_cast<std::size_t>(n));
        }
        if (text.find("listening") != std::string::npos)
            return true;
        Stop();
        return false;
    }

    pid_t pid_ = -1;
    int out_ = -1;
    uint16_t port_ = 0;
};

class EnetRooms : public RoomFixture
{
protected:
    void SetUp() override
    {
        RoomFixture::SetUp();
        ASSERT_TRUE(server.Start());
        a = &AddPeer("Anne");
        b = &AddPeer("Bart");
        c = &AddPeer("Cleo");
    }
    void TearDown() override
    {
        RoomFixture::TearDown();
        server.Stop();
    }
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
    c->Net().JoinLobby();

    net::RoomOptions options;
    options.maxPlayers = 2;
    options.customProperties = {{"map", int32_t{1}}, {"kills", int32_t{20}}};
    options.lobbyProperties = {"map"};
    a->Net().CreateRoom("Net", options);
    ASSERT_TRUE(RoundsUntil([&] { return a->Net().InRoom(); }));
    ASSERT_TRUE(RoundsUntil([&] { return c->recorder->rooms.size() == 1; }));
    EXPECT_EQ(c->recorder->rooms[0].customProperties.size(), 1u);
    a->Net().LoadLevel("OnlineMap");
    ASSERT_TRUE(RoundsUntil([&] { return a->GetScene().Name() == "OnlineMap"; }));

    engine::GameObject* ship = a->Net().Instantiate("Ships/Ship", {2, 3});
    const int32_t shipId = ship->GetComponent<net::NetworkView>()->ViewId();
    ship->GetComponent<net::NetworkView>()->Rpc("Hit", Target::AllBuffered, 4, "buffered");
    EXPECT_TRUE(a->journal.Has("Hit:Ship(Clone):4:buffered:from1@OnlineMap")); // at once on the sender
    View(*a, 1)->Rpc("Aim", Target::MasterClient, engine::Vec2{1, 0}, false);
    EXPECT_TRUE(a->journal.Has("Aim:GameManager:1:hold:from1"));

    // The late joiner loads the scene, then gets the ship and its call in order.
    ASSERT_TRUE(Join(*b, "Net"));
    ASSERT_TRUE(RoundsUntil([&] { return b->journal.Has("Hit:Ship(Clone):4:buffered:from1@OnlineMap"); }));
    EXPECT_LT(b->journal.IndexOf("create:Ship(Clone)@OnlineMap"),
              b->journal.IndexOf("Hit:Ship(Clone):4:buffered:from1@OnlineMap"));
    EXPECT_FALSE(b->journal.Has("Aim:GameManager:1:hold:from1"));

    // Now full.
    c->Net().JoinRoom("Net");
    ASSERT_TRUE(RoundsUntil([&] { return !c->recorder->joinFailures.empty(); }));
    EXPECT_EQ(c->recorder->joinFailures[0], net::JoinFailCause::RoomFull);

    // A wrongly typed call is dropped on arrival.
    View(*b, 1)->Rpc("Hit", Target::Others, "wrong", 1);
    ASSERT_TRUE(RoundsUntil([&] { return Logs().Count(engine::LogLevel::Warning, "net", "matches no handler") > 0; }));

    // The master leaves: Bart takes over the scene views; Anne's ship goes.
    a->Net().Disconnect();
    ASSERT_TRUE(RoundsUntil([&] { return b->journal.Has("master:2"); }));
    EXPECT_TRUE(b->Net().IsMasterClient());
    EXPECT_TRUE(View(*b, 1)->IsMine());
    EXPECT_EQ(View(*b, shipId), nullptr);
    Round();
    EXPECT_TRUE(b->GetScene().FindAllNamed("Ship(Clone)").empty());
    EXPECT_GE(b->Net().RoundTripMs(), 0);
}

} // namespace
} // namespace net_tests
