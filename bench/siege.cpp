// siege: attacks the backend and the room server as hostile clients would, while a normal client
// keeps playing, and prints what the normal client saw and how much memory each server held.
// Loopback only: the servers listen on 127.0.0.1, the normal client sends from 127.0.0.1 and the
// attackers from other 127.0.0.0/8 addresses, so limits per address can be seen at work. Every
// phase is bounded in time and count and the program stops by itself.
//
// usage: siege [--seconds N] [backend|rooms]...   (default: both, 20 s each)
#include "engine/core/Log.h"
#include "net/EnetTransport.h"
#include "net/Protocol.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
// Runs a server as a child process, loads it from attacker threads, and lets the main thread play
// the normal client, whose latency decides the result together with the server's peak memory.
// RunBackend speaks plain HTTP over TCP sockets, while RunRooms drives RoomPeer objects through
// Pump over the game's own transport. Each thread owns its sockets or peers and shares only atomic
// counters and a stop flag with the main thread. Both phases end in the same order: raise the
// flag, join the threads, stop the server, print, and return whether the targets were met.
constexpr double MEMORY_BOUND_MB = 256.0;
constexpr int IDLE_ADDRESSES = 20; // 127.0.1.1 .. 127.0.1.20
// Twenty addresses with 50 each give the 1,000 idle connections.
constexpr int IDLE_PER_ADDRESS = 50;
constexpr int DRIP_CONNECTIONS = 20;
constexpr int CROWD_CONNECTIONS = 100; // from one address, past its share
constexpr std::size_t HUGE_BODY = 300u * 1024 * 1024;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// ---- the servers, as child processes ----

class Child
{
public:
    // Forks and replaces the child with the program in args[0]. The result says only that the fork
    // worked: a path that cannot be run shows up later, as a child that has exited with 127.
    bool Start(std::vector<std::string> args)
    {
        // Both callers fork before starting their attacker threads, so none of those threads can
        // be holding a lock that the child's copy would wait on while it builds its argument list.
        pid_ = ::fork();
        if (pid_ == 0)
        {
            // The server's output is dropped so that it does not mix with the report.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            // execv wants writable char pointers ending in a null. The strings are this function's
            // own copy and stay alive until the call. It returns only on failure, and _exit then
            // ends the child without running the parent's exit handlers or flushing its copied
            // output buffers.
            std::vector<char*> argv;
            for (std::string& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return pid_ > 0;
    }
    ~Child() { Stop(); }
    void Stop()
    {
        // Makes a second call harmless, such as the destructor's after an explicit Stop. It also
        // keeps -1 away from kill, where it would mean every process this user may signal.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        // Polls for up to 3 seconds, 300 times 10 ms. waitpid returns 0 while the child still
        // runs, and a child that has ended is reaped by this same call.
        for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Zero means the child is still running and has to be killed. If the loop already reaped
        // it, waitpid returns -1 here and the kill is skipped.
        if (::waitpid(pid_, &status, WNOHANG) == 0)
        {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // Resident memory now, in MB (0 when it cannot be read).
    double ResidentMb() const
    {
        // The kernel gives the figure in kB after some spaces. atof skips the spaces and stops at
        // the unit, so 20480 kB becomes 20.0.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0)
                return std::atof(line.c_str() + 6) / 1024.0;
        return 0.0;
    }

private:
    pid_t pid_ = -1;
};

// Binds to port 0 so that the kernel picks a free port, reads the number back and closes the
// socket for the server to use it. The type matters because TCP and UDP ports are separate sets.
// Returns 0 on failure.
int FreePort(int type)
{
    const int fd = ::socket(AF_INET, type, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

struct Percentiles
{
    double p50 = 0, p99 = 0, max = 0;
    std::size_t count = 0;
};
// Sorts its own copy of the samples. An empty input gives zeros throughout, which would pass any
// latency target, so a caller has to look at the count as well.
Percentiles Summarise(std::vector<double> v)
{
    Percentiles p;
    p.count = v.size();
    if (v.empty())
        return p;
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: with 4 samples, index 2.
    p.p50 = v[v.size() / 2];
    // With 1,000 samples this is index 990. With 100 or fewer it is the last index, so p99 equals
    // the maximum.
    p.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    p.max = v.back();
    return p;
}

// ---- raw TCP from a chosen loopback address ----

int ConnectFrom(const std::string& from, int port, bool blocking)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    // The port stays 0, so only the source address is chosen and the kernel supplies a free port.
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    // Small writes have to leave at once, above all the single bytes of the slow-drip attacker.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof(to)) != 0)
    {
        ::close(fd);
        return -1;
    }
    // A read gives up after 2 seconds, so a server that stops answering shows up as a failed
    // request and does not hang the normal client.
    timeval limit{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    // Switched on after connect, so the connect itself still waits and the descriptor returned is
    // already connected.
    if (!blocking)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Whether the server has closed the connection (without reading what it may have sent).
bool ClosedByPeer(int fd)
{
    // A result of 0 is an orderly close, and an error such as a reset counts as closed too. The
    // two excluded codes only mean that nothing has arrived yet. Peeking leaves any byte in place.
    char byte = 0;
    const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// One keep-alive request; its latency in ms, or a negative value when it failed.
double Request(int& fd, int port, const std::string& path)
{
    // The clock starts before the connect, so a request that has to open a connection is charged
    // for it. The descriptor belongs to the caller and is reused between calls; every failure
    // closes it and sets it to -1, which makes the next call reconnect.
    const auto start = Clock::now();
    if (fd < 0)
        fd = ConnectFrom("127.0.0.1", port, true);
    if (fd < 0)
        return -1;
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL turns a write to a closed connection into an error; without it, SIGPIPE would
    // end the whole program.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
    {
        ::close(fd);
        fd = -1;
        return -1;
    }
    std::string in;
    char buffer[8192];
    // npos means that the end of the headers has not been seen, so the total length is still
    // unknown.
    std::size_t need = std::string::npos;
    while (need == std::string::npos || in.size() < need)
    {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0)
        {
            ::close(fd);
            fd = -1;
            return -1;
        }
        in.append(buffer, static_cast<std::size_t>(n));
        const auto end = in.find("\r\n\r\n");
        if (need == std::string::npos && end != std::string::npos)
        {
            const auto length = in.find("Content-Length: ");
            // The total is the headers, their 4-byte blank line and the body. With the blank line
            // at offset 120 and a length of 500, reading goes on to 624 bytes. The 16 skips the
            // field name, colon and space; without the field the body is taken as empty.
            need = end + 4 + (length == std::string::npos ? 0 : std::stoul(in.substr(length + 16)));
        }
    }
    return Seconds(start) * 1000.0;
}

bool RunBackend(const std::string& tool, double seconds)
{
    std::printf("== backend under attack (%.0f s) ==\n", seconds);
    const int port = FreePort(SOCK_STREAM);
    // The process id keeps two runs at the same time from sharing a database.
    const auto dir = std::filesystem::temp_directory_path() / ("varnholt-siege-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Child server;
    server.Start({tool, "--db", (dir / "siege.db").string(), "--port", std::to_string(port), "--bind", "127.0.0.1"});
    // The server counts as started once it has answered a whole request. Request leaves the
    // descriptor at -1 after a failure, so the test below the loop needs no separate flag.
    int probe = -1;
    for (int i = 0; i < 200 && Request(probe, port, "/Varnholt?Action=DisplayScore") < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (probe < 0)
    {
        std::printf("backend did not start\n");
        return false;
    }
    ::close(probe);

    std::atomic<bool> stop{false};
    std::atomic<int> idleCut{0}, dripCut{0}, crowdRefused{0}, idleOpen{0};
    std::atomic<std::size_t> hugeSent{0};
    std::atomic<int> hugeRefusedWell{0}, hugeTries{0};
    std::vector<std::thread> attackers;

    // 1,000 connections that never say anything, from 20 addresses; each cut one is opened again.
    attackers.emplace_back(
        [&]
        {
            // Each descriptor is kept with its address, so a replacement comes from the same one
            // and the load per address stays the same.
            std::vector<std::pair<std::string, int>> held;
            for (int a = 1; a <= IDLE_ADDRESSES; ++a)
                for (int i = 0; i < IDLE_PER_ADDRESS; ++i)
                {
                    const std::string from = "127.0.1." + std::to_string(a);
                    held.emplace_back(from, ConnectFrom(from, port, false));
                }
            while (!stop)
            {
                int open = 0;
                for (auto& [from, fd] : held)
                {
                    if (fd >= 0 && ClosedByPeer(fd))
                    {
                        ::close(fd);
                        fd = -1;
                        ++idleCut;
                    }
                    if (fd < 0)
                        fd = ConnectFrom(from, port, false);
                    open += fd >= 0 ? 1 : 0;
                }
                // Published once per pass, after cut connections have been tried again, so it is
                // the number open at the end of a pass.
                idleOpen = open;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            for (auto& [from, fd] : held)
                if (fd >= 0)
                    ::close(fd);
        });
    // 20 connections dripping a request one byte every 2 s.
    attackers.emplace_back(
        [&]
        {
            const std::string request = "GET /Varnholt?Action=DisplayScore HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            std::vector<int> fds(DRIP_CONNECTIONS, -1);
            std::vector<std::size_t> sent(DRIP_CONNECTIONS, 0);
            while (!stop)
            {
                for (int i = 0; i < DRIP_CONNECTIONS; ++i)
                {
                    if (fds[i] >= 0 && ClosedByPeer(fds[i]))
                    {
                        ::close(fds[i]);
                        fds[i] = -1;
                        ++dripCut;
                    }
                    // A new connection has to begin the request again, hence the count of sent
                    // bytes goes back to zero with it.
                    if (fds[i] < 0)
                    {
                        fds[i] = ConnectFrom("127.0.0.3", port, false);
                        sent[i] = 0;
                    }
                    // The position moves on only when the byte was accepted. The request is 63
                    // bytes long, so at one byte every 2 seconds it needs over two minutes, more
                    // than the longest run main allows, and is never completed.
                    if (fds[i] >= 0 && sent[i] < request.size())
                        sent[i] += ::send(fds[i], request.data() + sent[i], 1, MSG_NOSIGNAL) == 1 ? 1 : 0;
                }
                // The 2 seconds are slept in 20 slices so that the end of the phase is noticed
                // within about 100 ms.
                for (int t = 0; t < 20 && !stop; ++t)
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            for (int fd : fds)
                if (fd >= 0)
                    ::close(fd);
        });
    // One address opening far more connections than its share.
    attackers.emplace_back(
        [&]
        {
            std::vector<int> fds;
            for (int i = 0; i < CROWD_CONNECTIONS; ++i)
                fds.push_back(ConnectFrom("127.0.0.4", port, false));
            // The kernel can complete a connection before the server has decided about it, so a
            // refused one may look open at first. The pause gives the server time to close it.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (int fd : fds)
                crowdRefused += fd < 0 || ClosedByPeer(fd) ? 1 : 0;
            // The connections that got through are held until the end, so this address keeps its
            // share used up.
            while (!stop)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (int fd : fds)
                if (fd >= 0)
                    ::close(fd);
        });
    // Chunked bodies of 300 MB, no login, one after the other.
    attackers.emplace_back(
        [&]
        {
            // Built once and sent again and again. A chunk is its size in hexadecimal, the data
            // and a line end: 64 KB gives 10000 as the size line. The closing chunk of size zero
            // is never sent, so the body never ends properly.
            const std::string chunk = []
            {
                std::string c(64 * 1024, 'a');
                char size[16];
                std::snprintf(size, sizeof(size), "%zx\r\n", c.size());
                return size + c + "\r\n";
            }();
            while (!stop)
            {
                const int fd = ConnectFrom("127.0.0.5", port, true);
                if (fd < 0)
                    break;
                const std::string head = "POST /VarnholtLogin?Action=Login HTTP/1.1\r\nHost: x\r\n"
                                         "Content-Type: application/x-www-form-urlencoded\r\n"
                                         "Transfer-Encoding: chunked\r\n\r\n";
                ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
                // If the server stops reading, the socket buffer fills and send would block. After
                // 200 ms it fails instead, which ends this body.
                timeval limit{0, 200000};
                ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
                std::size_t sent = 0;
                while (!stop && sent < HUGE_BODY)
                {
                    const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
                    if (n <= 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
                hugeSent += sent;
                ++hugeTries;
                // One byte less than the zeroed buffer is read, so the text is always terminated
                // for the string search below.
                char answer[512] = {};
                const ssize_t n = ::recv(fd, answer, sizeof(answer) - 1, 0);
                // The refusal is expected inside a response with status 200, with the error name
                // in its text. A connection cut without such an answer still counts as a try, but
                // not here.
                if (n > 0 && std::strstr(answer, "RequestTooLarge") && std::strncmp(answer, "HTTP/1.1 200", 12) == 0)
                    ++hugeRefusedWell;
                ::close(fd);
            }
        });

    // The normal client: a leaderboard read every 5 ms, from its own address.
    std::vector<double> latencies;
    int failures = 0;
    double peakMb = 0.0;
    int fd = -1;
    // Taken before the half-second pause, so the pause is part of the phase's length.
    const auto start = Clock::now();
    auto lastSample = start;
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // let the attack take hold
    while (Seconds(start) < seconds)
    {
        const double ms = Request(fd, port, "/Varnholt?Action=DisplayScore");
        if (ms < 0)
            ++failures;
        else
            latencies.push_back(ms);
        // Reading the memory figure opens a file, so it is done about ten times a second and not
        // on every request.
        if (Seconds(lastSample) > 0.1)
        {
            lastSample = Clock::now();
            peakMb = std::max(peakMb, server.ResidentMb());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (fd >= 0)
        ::close(fd);
    // The flag has to come before the joins, since the attacker loops run until they see it. The
    // threads refer to local variables of this function, so they must be finished before it
    // returns.
    stop = true;
    for (auto& t : attackers)
        t.join();
    server.Stop();
    std::filesystem::remove_all(dir);

    const Percentiles p = Summarise(latencies);
    std::printf(
        "attack: %d idle connections held (%d cut and reopened), %d slow-drip (%d cut), %d of %d from one "
        "address refused, %d chunked 300 MB bodies cut after %.1f MB on average (%d refused with a readable answer)\n",
        idleOpen.load(), idleCut.load(), DRIP_CONNECTIONS, dripCut.load(), crowdRefused.load(), CROWD_CONNECTIONS,
        hugeTries.load(), static_cast<double>(hugeSent.load()) / (1024.0 * 1024.0) / std::max(1, hugeTries.load()),
        hugeRefusedWell.load());
    std::printf("normal client: %zu requests, %d failed, p50 %.2f ms, p99 %.2f ms, max %.2f ms (target p99 < 100 ms)\n",
                p.count, failures, p.p50, p.p99, p.max);
    std::printf("backend resident memory: peak %.1f MB (bound %.0f MB)\n", peakMb, MEMORY_BOUND_MB);
    // One failed request is enough to miss the target, however good the latencies are.
    return failures == 0 && p.p99 < 100.0 && peakMb < MEMORY_BOUND_MB;
}

// ---- the room server ----

struct RoomPeer
{
    std::unique_ptr<net::EnetTransport> transport;
    // Connecting has to stay first: peers are built with empty braces for the stage, which gives
    // the enumerator with value zero.
    enum class Stage
    {
        Connecting,
        Welcomed,
        Ready,
        InRoom,
        Lost
    } stage = Stage::Connecting;
    bool silent = false; // never says hello
    std::string room;    // to create (if first) or join
    bool create = false;
};

void Say(RoomPeer& p, const net::proto::ClientMessage& m, net::Channel channel = net::Channel::Reliable)
{
    p.transport->Send(channel, net::proto::Encode(m));
}

// Opening only starts the connection. Its success or failure arrives later as an event, which Pump
// turns into the peer's stage.
std::unique_ptr<net::EnetTransport> Transport(int port, const std::string& from)
{
    net::EnetTransportDef def;
    def.port = static_cast<uint16_t>(port);
    def.localAddress = from;
    def.timeoutMs = 3000;
    auto t = std::make_unique<net::EnetTransport>(def);
    t->Open();
    return t;
}

// Advances a peer through hello, region and room; hands every other message to `onMessage`.
template <class F> void Pump(RoomPeer& p, F&& onMessage)
{
    // Handles all events that are waiting and then returns. The exchange is Connected, Hello,
    // Welcome, SelectRegion, RegionAccepted, then create or join, and RoomJoined.
    net::TransportEvent e;
    while (p.stage != RoomPeer::Stage::Lost && p.transport->Poll(e))
    {
        if (e.kind == net::TransportEvent::Kind::Disconnected)
        {
            // Lost is final: Pump does nothing more for this peer, and the way back is to replace
            // it with a new one.
            p.stage = RoomPeer::Stage::Lost;
            return;
        }
        if (e.kind == net::TransportEvent::Kind::Connected)
        {
            // A silent peer stops here. It stays in Connecting until the server drops it.
            if (!p.silent)
                Say(p, net::proto::Hello{"siege"});
            continue;
        }
        auto m = net::proto::DecodeServer(e.bytes.data(), e.bytes.size());
        if (!m)
            continue;
        if (std::holds_alternative<net::proto::Welcome>(*m))
            Say(p, net::proto::SelectRegion{"eu"});
        else if (std::holds_alternative<net::proto::RegionAccepted>(*m))
        {
            // A peer without a room name goes no further than Ready, which is what the lobby
            // watcher needs. The others ask for their room at once, and a failed join is asked
            // again each time the refusal arrives.
            p.stage = RoomPeer::Stage::Ready;
            if (p.create)
            {
                net::RoomOptions options;
                // Just enough for the 16 flooders. They all ask to create the same room, and those
                // whose creation fails join it instead.
                options.maxPlayers = 16;
                Say(p, net::proto::CreateRoom{p.room, options});
            }
            else if (!p.room.empty())
                Say(p, net::proto::JoinRoom{p.room});
        }
        else if (std::holds_alternative<net::proto::RoomJoined>(*m))
            p.stage = RoomPeer::Stage::InRoom;
        else if (std::holds_alternative<net::proto::CreateFailed>(*m) && !p.room.empty())
            Say(p, net::proto::JoinRoom{p.room}); // someone else made it first
        else if (std::holds_alternative<net::proto::JoinFailed>(*m) && !p.room.empty())
            Say(p, net::proto::JoinRoom{p.room}); // its creator may not be there yet
        else
            onMessage(*m);
    }
}

bool RunRooms(const std::string& tool, double seconds)
{
    std::printf("== room server under attack (%.0f s) ==\n", seconds);
    // The room server is reached over UDP, so a free datagram port is asked for.
    const int port = FreePort(SOCK_DGRAM);
    Child server;
    server.Start({tool, "--port", std::to_string(port), "--bind", "127.0.0.1", "--peers", "2048"});
    // There is no probe request as for the backend, just a short wait for the server to open its
    // port.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::atomic<bool> stop{false};
    std::atomic<int> silentDropped{0}, silentHeld{0}, floodLost{0}, flooders{0}, listed{0}, bufferers{0};
    std::atomic<uint64_t> floodSent{0};
    // 16 flooders in one room sending 1 KB calls at 900 a second each, on a thread of their own.
    std::thread flood(
        [&]
        {
            std::vector<RoomPeer> peers;
            for (int i = 0; i < 16; ++i)
                peers.push_back({Transport(port, "127.0.0.6"), {}, false, "Flood", true});
            const std::string kilobyte(1000, 'f');
            auto last = Clock::now();
            double credit = 0;
            int lost = 0;
            while (!stop)
            {
                for (RoomPeer& p : peers)
                    Pump(p, [](const net::proto::ServerMessage&) {});
                const double dt = Seconds(last);
                last = Clock::now();
                // Credit is the number of calls each flooder may send now. After 2 ms it grows by
                // 1.8: one call goes out and 0.8 is kept for the next pass. The cap of 50 stops a
                // long stall from turning into one huge burst.
                credit = std::min(50.0, credit + dt * 900.0);
                int inFlood = 0;
                for (std::size_t i = 0; i < peers.size(); ++i)
                {
                    RoomPeer& p = peers[i];
                    // A dropped flooder comes straight back: the pressure never lets up.
                    if (p.stage == RoomPeer::Stage::Lost)
                    {
                        ++lost;
                        // Assigning a new peer destroys the old transport and starts again from
                        // Connecting.
                        p = {Transport(port, "127.0.0.6"), {}, false, "Flood", true};
                        continue;
                    }
                    if (p.stage != RoomPeer::Stage::InRoom)
                        continue;
                    ++inFlood;
                    // The same credit applies to each flooder in turn, so 16 of them in the room
                    // aim at 14,400 calls a second together.
                    for (int k = 0; k < static_cast<int>(credit); ++k)
                        Say(p, net::proto::Rpc{0, 1, static_cast<uint8_t>(net::Target::Others), "Spam", {kilobyte}});
                    floodSent += static_cast<uint64_t>(credit);
                }
                // Only the whole calls are taken off. Dropping the fraction as well would push the
                // rate below 900.
                credit -= static_cast<int>(credit);
                floodLost = lost;
                // This keeps the highest number seen in the room at once. Loading and then storing
                // is enough because no other thread writes it.
                flooders = std::max(flooders.load(), inFlood);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    std::thread attack(
        [&]
        {
            std::vector<RoomPeer> peers;
            // 20 addresses x 32 connections that never say hello.
            for (int a = 1; a <= 20; ++a)
                for (int i = 0; i < 32; ++i)
                    peers.push_back({Transport(port, "127.0.2." + std::to_string(a)), {}, true, "", false});
            // The peers are told apart by index: 0 to 639 are silent, 640 to 655 hoard, and the
            // 500 room creators follow. New groups must be added without shifting these limits.
            const std::size_t silentEnd = peers.size();
            const std::size_t floodEnd = peers.size();
            // 8 rooms of players buffering 8 KB calls as fast as they are let.
            for (int i = 0; i < 16; ++i)
                peers.push_back({Transport(port, "127.0.0.7"), {}, false, "Hoard" + std::to_string(i / 2), i % 2 == 0});
            // The hoarders come in pairs: the even one creates the room and the odd one joins it,
            // so 16 players fill 8 rooms.
            const std::size_t hoardEnd = peers.size();
            // 500 rooms for the lobby, from 16 addresses.
            for (int i = 0; i < 500; ++i)
                peers.push_back({Transport(port, "127.0.3." + std::to_string(1 + i / 32)),
                                 {},
                                 false,
                                 "Lobby-" + std::to_string(i),
                                 true});
            RoomPeer lobby{Transport(port, "127.0.0.8"), {}, false, "", false};
            bool lobbyJoined = false;

            const std::string big(1000, 'b');
            auto last = Clock::now();
            while (!stop)
            {
                for (std::size_t i = 0; i < peers.size(); ++i)
                    Pump(peers[i], [](const net::proto::ServerMessage&) {});
                Pump(lobby,
                     [&](const net::proto::ServerMessage& m)
                     {
                         if (auto* list = std::get_if<net::proto::RoomList>(&m))
                             listed = static_cast<int>(list->rooms.size());
                     });
                // The watcher stays in Ready, so the flag is what keeps the request from being
                // sent again on every pass.
                if (lobby.stage == RoomPeer::Stage::Ready && !lobbyJoined)
                {
                    Say(lobby, net::proto::JoinLobby{});
                    lobbyJoined = true;
                }
                const double dt = Seconds(last);
                last = Clock::now();
                (void)dt;
                int hoarding = 0;
                for (std::size_t i = floodEnd; i < hoardEnd; ++i)
                    if (peers[i].stage == RoomPeer::Stage::InRoom)
                    {
                        ++hoarding;
                        // Eight arguments of 1,000 bytes make up the 8 KB call. No credit limits
                        // it: each hoarder in a room sends one per pass.
                        std::vector<net::Value> args(8, net::Value{big});
                        Say(peers[i],
                            net::proto::Rpc{0, 1, static_cast<uint8_t>(net::Target::AllBuffered), "Hoard", args});
                    }
                // Both numbers are counted afresh on each pass and always add up to the 640 silent
                // peers.
                int held = 0, dropped = 0;
                for (std::size_t i = 0; i < silentEnd; ++i)
                {
                    dropped += peers[i].stage == RoomPeer::Stage::Lost ? 1 : 0;
                    held += peers[i].stage != RoomPeer::Stage::Lost ? 1 : 0;
                }
                silentDropped = dropped;
                silentHeld = held;
                bufferers = std::max(bufferers.load(), hoarding);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });

    // The normal pair on 127.0.0.1: a call goes to the other and straight back.
    RoomPeer a{Transport(port, "127.0.0.1"), {}, false, "Calm", true};
    // This one may ask for the room before the other has created it; Pump then repeats the join
    // until it works.
    RoomPeer b{Transport(port, "127.0.0.1"), {}, false, "Calm", false};
    std::vector<double> rtts;
    double peakMb = 0.0;
    const auto start = Clock::now();
    auto lastSample = start;
    auto sentAt = Clock::now();
    bool waiting = false;
    int sequence = 0;
    while (Seconds(start) < seconds)
    {
        Pump(a,
             [&](const net::proto::ServerMessage& m)
             {
                 if (auto* rpc = std::get_if<net::proto::Rpc>(&m); rpc && rpc->name == "Pong" && waiting)
                 {
                     // Round trips in the first second are left out, but they still clear the flag
                     // so that the next call can go out.
                     if (Seconds(start) > 1.0) // after the attack has begun
                         rtts.push_back(Seconds(sentAt) * 1000.0);
                     waiting = false;
                 }
             });
        Pump(b,
             [&](const net::proto::ServerMessage& m)
             {
                 // The arguments go back unchanged. With two players in the room, Others means the
                 // one who asked.
                 if (auto* rpc = std::get_if<net::proto::Rpc>(&m); rpc && rpc->name == "Ping")
                     Say(b, net::proto::Rpc{0, 1, static_cast<uint8_t>(net::Target::Others), "Pong", rpc->args});
             });
        const bool bothIn = a.stage == RoomPeer::Stage::InRoom && b.stage == RoomPeer::Stage::InRoom;
        // A new call goes out once the last was answered and at least 20 ms have passed since it
        // was sent, so at most about 50 a second. One left unanswered for a second is given up and
        // followed by another.
        if (bothIn && (!waiting || Seconds(sentAt) > 1.0) && Seconds(sentAt) > 0.02)
        {
            sentAt = Clock::now();
            waiting = true;
            Say(a, net::proto::Rpc{0, 1, static_cast<uint8_t>(net::Target::Others), "Ping", {int32_t{++sequence}}});
        }
        if (Seconds(lastSample) > 0.1)
        {
            lastSample = Clock::now();
            peakMb = std::max(peakMb, server.ResidentMb());
        }
        // The sleep is short because its length adds to the measured round trip, and the target is
        // only 5 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    stop = true;
    attack.join();
    flood.join();
    server.Stop();

    const Percentiles p = Summarise(rtts);
    std::printf("attack: %d silent connections dropped (%d still held at the end), %d flooders in one room sent %llu "
                "1 KB calls (dropped %d times for it, coming back each time), %d players buffering 8 KB calls, lobby "
                "listed %d rooms\n",
                silentDropped.load(), silentHeld.load(), flooders.load(),
                static_cast<unsigned long long>(floodSent.load()), floodLost.load(), bufferers.load(), listed.load());
    std::printf("normal pair: %zu round trips, p50 %.3f ms, p99 %.3f ms, max %.3f ms (target p99 < 5 ms)\n", p.count,
                p.p50, p.p99, p.max);
    std::printf("room server resident memory: peak %.1f MB (bound %.0f MB)\n", peakMb, MEMORY_BOUND_MB);
    // The count is checked because with no round trips at all p99 would be 0 and look like a pass.
    return p.count > 0 && p.p99 < 5.0 && peakMb < MEMORY_BOUND_MB;
}

} // namespace

int main(int argc, char** argv)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    double seconds = 20.0;
    std::vector<std::string> which;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // The length is kept between 3 and 120 seconds. Text that is not a number reads as 0 and
        // so gives 3. Without a value after it, the option falls through to the usage message.
        if (arg == "--seconds" && i + 1 < argc)
            seconds = std::clamp(std::atof(argv[++i]), 3.0, 120.0);
        else if (arg == "backend" || arg == "rooms")
            which.push_back(arg);
        else
        {
            std::fprintf(stderr, "usage: siege [--seconds N] [backend|rooms]...\n");
            return 2;
        }
    }
    if (which.empty())
        which = {"backend", "rooms"};
    bool held = true;
    // The phase stands to the left of the &&, so it runs even when an earlier one missed its
    // target. The other way round, the remaining phases would be skipped.
    for (const std::string& w : which)
        held = (w == "backend" ? RunBackend(VARNHOLT_BACKEND_PATH, seconds) : RunRooms(VARNHOLT_ROOMS_PATH, seconds)) &&
               held;
    std::printf(held ? "both held\n" : "a target was missed\n");
    // 0 means all targets were met and 1 that one was missed; 2 is kept for wrong arguments.
    return held ? 0 : 1;
}
