// The room server relaying matches on loopback: 100 rooms of 8 clients, each client sending its
// ship's transform at 20 Hz and a remote call at 5 Hz. Prints the server's CPU time per relayed
// message and the delivery latency of the calls. Then the same clients and load against a bare ENet
// relay (no protocol, no rooms: each packet copied to the other seven of its group), in turns with the
// room server, and the ratio of the two.
#include "engine/core/Log.h"
#include "net/EnetServer.h"
#include "net/EnetTransport.h"
#include "net/Protocol.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <enet/enet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// With 800 clients, four seconds should bring about 64,000 transforms and 16,000 calls. Each goes
// to seven others, so some 560,000 copies are expected; a figure far below that means the machine
// could not keep up.
constexpr int ROOMS = 100;
constexpr int PER_ROOM = 8;
constexpr double MATCH_SECONDS = 4.0;
constexpr double TRANSFORM_PERIOD = 1.0 / 20.0;
constexpr double CALL_PERIOD = 1.0 / 5.0;

using Clock = std::chrono::steady_clock;

// Binding to port 0 lets the system choose a free port, which getsockname then reads back. The
// socket is closed so that the server can bind the number itself. Returns 0 if any step fails.
uint16_t FreeUdpPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    uint16_t port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// CPU time of the calling thread alone. It has to be called on the server's thread; there it
// leaves out the 800 clients, which run on another.
double ThreadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A client goes from connected to ready (region accepted) to inRoom, moved along by pollAll in
// RunRelay. Against the bare relay it is all three at once and actor stays 0.
struct BenchClient
{
    std::unique_ptr<net::EnetTransport> transport;
    int room = 0;
    bool connected = false;
    bool ready = false;
    bool inRoom = false;
    int32_t actor = 0;
    double nextTransform = 0;
    double nextCall = 0;
};

void Send(BenchClient& c, const net::proto::ClientMessage& m, net::Channel ch = net::Channel::Reliable)
{
    c.transport->Send(ch, net::proto::Encode(m));
}

// Latencies are in milliseconds, cpu in seconds. RunRelay fills this by position, so the order of
// the fields matters. ok stays false when a run gives up early.
struct RelayFigures
{
    double usPerCopy = 0;
    double usPerReceived = 0;
    double p50 = 0;
    double p99 = 0;
    double copies = 0;
    double inbound = 0;
    double cpu = 0;
    std::size_t calls = 0;
    bool ok = false;
};

// The library's own limit: what arrives from a peer goes to the other peers of its group of PER_ROOM
// (groups by order of connection), nothing read or checked.
void BareRelay(uint16_t port, std::atomic<bool>& stop, std::atomic<double>& cpu, std::atomic<uint64_t>& copies,
               std::atomic<uint64_t>& received)
{
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    ENetHost* host = enet_host_create(&address, ROOMS * PER_ROOM + 16, 2, 0, 0);
    // On failure the thread simply ends. The clients then never connect, and RunRelay gives up
    // after its 30 second wait.
    if (!host)
        return;
    std::vector<std::vector<ENetPeer*>> groups;
    std::size_t joined = 0;
    uint64_t sent = 0, in = 0;
    while (!stop.load(std::memory_order_relaxed))
    {
        ENetEvent event;
        // Waits up to 1 ms for the first event; the inner loop then drains the rest without
        // waiting.
        int got = enet_host_service(host, &event, 1);
        while (got > 0)
        {
            if (event.type == ENET_EVENT_TYPE_CONNECT)
            {
                // Whole division fills the groups in turn: peers 0 to 7 go to group 0, and peer 8
                // opens group 1.
                const std::size_t group = joined++ / PER_ROOM;
                if (groups.size() <= group)
                    groups.resize(group + 1);
                groups[group].push_back(event.peer);
                // The index itself is stored in the pointer, so no memory is owned. Group 0 is a
                // null pointer and reads back as 0.
                event.peer->data = reinterpret_cast<void*>(group);
            }
            else if (event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                ++in;
                // All receivers share one packet, with the sender's channel and flags. Only sends
                // that ENet accepted are counted as copies.
                for (ENetPeer* other : groups[reinterpret_cast<std::size_t>(event.peer->data)])
                    if (other != event.peer && enet_peer_send(other, event.channelID, event.packet) == 0)
                        ++sent;
                // Each accepted send holds a reference, and ENet frees the packet when the last
                // one is done. At zero nobody took it, so it must be freed here; destroying it
                // otherwise would pull it from under the queued sends.
                if (event.packet->referenceCount == 0)
                    enet_packet_destroy(event.packet);
            }
            got = enet_host_check_events(host, &event);
        }
        // Sends the queued copies now instead of at the next service call, which would add to the
        // latency.
        enet_host_flush(host);
        // Running totals published on every pass. Relaxed order is enough, as RunRelay only takes
        // the difference between two readings of each.
        cpu.store(ThreadCpuSeconds(), std::memory_order_relaxed);
        copies.store(sent, std::memory_order_relaxed);
        received.store(in, std::memory_order_relaxed);
    }
    enet_host_destroy(host);
}

// One full match against either relay: start the server thread, connect all clients, get them into
// rooms, run the load for MATCH_SECONDS, then work out the figures. All clients are driven from
// this thread, so their work never enters the server's CPU time.
RelayFigures RunRelay(bool bare)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    RelayFigures figures;
    const uint16_t port = FreeUdpPort();
    net::EnetServerDef def;
    def.port = port;
    def.maxPeers = ROOMS * PER_ROOM + 16;
    def.peersPerAddress = def.maxPeers; // every bench client sends from 127.0.0.1
    // Far above the load, so the limits per address do not throttle clients that all share one.
    def.addressBytesPerSecond = 1e12;
    def.addressByteBurst = 1e12;
    def.core.seed = 3;
    // Built in both modes but started only for the room server; the bare relay opens its own host
    // on the same port.
    net::EnetServer server(def);
    if (!bare && !server.Start())
        return figures;
    std::atomic<bool> stop{false};
    std::atomic<double> serverCpu{0};
    std::atomic<uint64_t> relayed{0};
    std::atomic<uint64_t> received{0};
    std::thread serverThread(
        [&]
        {
            if (bare)
                return BareRelay(port, stop, serverCpu, relayed, received);
            while (!stop.load(std::memory_order_relaxed))
            {
                // Same 1 ms wait as in BareRelay, so both loops idle alike.
                server.Service(1);
                serverCpu.store(ThreadCpuSeconds(), std::memory_order_relaxed);
                relayed.store(server.Core().Stats().delivered, std::memory_order_relaxed);
                received.store(server.Core().Stats().received, std::memory_order_relaxed);
            }
            server.Stop();
        });

    // Times are seconds since this point. That keeps the microsecond stamps in the calls small
    // enough for an int32_t, which holds about 2,147 seconds.
    const Clock::time_point epoch = Clock::now();
    auto now = [&] { return std::chrono::duration<double>(Clock::now() - epoch).count(); };
    std::vector<BenchClient> clients(ROOMS * PER_ROOM);
    for (std::size_t i = 0; i < clients.size(); ++i)
    {
        net::EnetTransportDef td;
        td.port = port;
        clients[i].transport = std::make_unique<net::EnetTransport>(td);
        // Client 17 goes to room 2. The number only names rooms on the room server; the bare relay
        // groups by order of connection instead.
        clients[i].room = static_cast<int>(i) / PER_ROOM;
        clients[i].transport->Open();
    }
    std::vector<double> latencies;
    // Room for about a million samples, where some 112,000 are expected (16,000 calls to seven
    // receivers), so the vector does not grow in the middle of the measure.
    latencies.reserve(1 << 20);
    bool measuring = false;

    // Takes in everything that has arrived for each client and answers the handshake: Connected
    // sends Hello, Welcome sends SelectRegion, RegionAccepted makes the client ready, RoomJoined
    // spawns its ship. During the measure it also records call latencies.
    auto pollAll = [&]
    {
        net::TransportEvent e;
        for (std::size_t i = 0; i < clients.size(); ++i)
        {
            BenchClient& c = clients[i];
            while (c.transport->Poll(e))
            {
                if (e.kind == net::TransportEvent::Kind::Connected)
                {
                    c.connected = true;
                    if (bare)
                        c.ready = c.inRoom = true; // the bare relay has no rooms to go through
                    else
                        Send(c, net::proto::Hello{"bench"});
                    continue;
                }
                if (e.kind != net::TransportEvent::Kind::Message)
                    continue;
                if (bare)
                {
                    // What arrives is another client's message as it sent it.
                    auto m = net::proto::DecodeClient(e.bytes.data(), e.bytes.size());
                    if (auto* rpc = m ? std::get_if<net::proto::Rpc>(&*m) : nullptr;
                        rpc && measuring && rpc->args.size() == 1)
                        latencies.push_back(now() - std::get<int32_t>(rpc->args[0]) * 1e-6);
                    continue;
                }
                auto m = net::proto::DecodeServer(e.bytes.data(), e.bytes.size());
                if (!m)
                    continue;
                if (std::holds_alternative<net::proto::Welcome>(*m))
                    Send(c, net::proto::SelectRegion{"eu"});
                else if (std::holds_alternative<net::proto::RegionAccepted>(*m))
                    c.ready = true;
                else if (auto* joined = std::get_if<net::proto::RoomJoined>(&*m))
                {
                    c.inRoom = true;
                    c.actor = joined->localActor;
                    // The view id is built from the actor number, so ships of different actors do
                    // not clash. The sending loop below uses the same formula and has to match.
                    Send(c, net::proto::Instantiate{0, c.actor * net::ACTOR_VIEW_SPAN + 1, 1, "Ships/Ship", {}, 0});
                }
                else if (auto* rpc = std::get_if<net::proto::Rpc>(&*m); rpc && measuring && rpc->args.size() == 1)
                {
                    // The argument is the sending time in microseconds. Sender and receiver share
                    // one clock, so a plain subtraction gives the latency, including the wait
                    // until pollAll comes round to this client.
                    const double sent = std::get<int32_t>(rpc->args[0]) * 1e-6;
                    latencies.push_back(now() - sent);
                }
            }
        }
    };
    // Keeps polling while it waits, since the handshake moves on only through pollAll. With a
    // condition that is always false it just pumps messages for the given time.
    auto waitUntil = [&](auto condition, double seconds)
    {
        const double deadline = now() + seconds;
        while (now() < deadline && !condition())
            pollAll();
        return condition();
    };

    bool ok =
        waitUntil([&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c.ready; }); }, 30);
    // The first client of each room creates it. The others join only after every creator is in,
    // because messages on different connections have no order among themselves.
    for (std::size_t i = 0; ok && !bare && i < clients.size(); i += PER_ROOM)
    {
        net::RoomOptions options;
        options.maxPlayers = PER_ROOM;
        Send(clients[i], net::proto::CreateRoom{"bench-" + std::to_string(clients[i].room), options});
    }
    ok = ok && waitUntil(
                   [&]
                   {
                       for (std::size_t i = 0; i < clients.size(); i += PER_ROOM)
                           if (!clients[i].inRoom)
                               return false;
                       return true;
                   },
                   30);
    for (std::size_t i = 0; ok && !bare && i < clients.size(); ++i)
        if (i % PER_ROOM)
            Send(clients[i], net::proto::JoinRoom{"bench-" + std::to_string(clients[i].room)});
    // Already true for the bare relay, where connecting sets inRoom.
    ok = ok &&
         waitUntil([&] { return std::all_of(clients.begin(), clients.end(), [](auto& c) { return c.inRoom; }); }, 30);
    if (!ok)
    {
        // The thread uses locals of this function by reference, and destroying a std::thread that
        // is still joinable ends the program, so it is joined before returning.
        stop = true;
        serverThread.join();
        return figures;
    }
    waitUntil([] { return false; }, 0.3); // let the joins settle

    {
        measuring = true;
        // Readings taken here and subtracted at the end keep the handshake and the joins out of
        // the figures.
        const double cpu0 = serverCpu.load();
        const uint64_t relayed0 = relayed.load();
        const uint64_t received0 = received.load();
        const double start = now();
        for (std::size_t i = 0; i < clients.size(); ++i)
        {
            // Spread the clients over the period, as real ones would be.
            clients[i].nextTransform = start + TRANSFORM_PERIOD * static_cast<double>(i) / clients.size();
            // Client 400 of 800 makes its first call 0.1 s into the 0.2 s period.
            clients[i].nextCall = start + CALL_PERIOD * static_cast<double>(i) / clients.size();
        }
        while (now() - start < MATCH_SECONDS)
        {
            const double t = now();
            for (BenchClient& c : clients)
            {
                const int32_t view = c.actor * net::ACTOR_VIEW_SPAN + 1;
                if (t >= c.nextTransform)
                {
                    // Steps from the planned time, not from t, so a late pass does not lower the
                    // average rate: a client that has fallen behind sends once per pass until it
                    // has caught up.
                    c.nextTransform += TRANSFORM_PERIOD;
                    Send(c, net::proto::TransformSample{view, {static_cast<float>(t), 1}, 45, {1, 0}, 0},
                         net::Channel::Unreliable);
                }
                if (t >= c.nextCall)
                {
                    c.nextCall += CALL_PERIOD;
                    // The stamp is the start of this pass, so 1.25 s travels as 1250000. Time
                    // spent sending for the clients before this one counts as latency too.
                    Send(c, net::proto::Rpc{0, view, 1, "Fire", {static_cast<int32_t>(t * 1e6)}});
                }
            }
            pollAll();
        }
        waitUntil([] { return false; }, 0.2); // the last deliveries
        measuring = false;
        // Covers the short drain after the load as well, including what the server spends on idle
        // passes.
        const double cpu = serverCpu.load() - cpu0;
        const double copies = static_cast<double>(relayed.load() - relayed0);
        const double inbound = static_cast<double>(received.load() - received0);
        std::sort(latencies.begin(), latencies.end());
        // With 112,000 sorted samples this is index 110,880. Whole division keeps the index below
        // the size, even for a single sample.
        const double p99 = latencies.empty() ? 0.0 : latencies[latencies.size() * 99 / 100];
        const double p50 = latencies.empty() ? 0.0 : latencies[latencies.size() / 2];
        // Seconds of CPU become microseconds per message: 0.56 s over 560,000 copies is 1 us.
        // Latencies go from seconds to milliseconds. With no traffic the quotients are 0 instead
        // of a division by zero.
        figures = {copies > 0 ? cpu * 1e6 / copies : 0,
                   inbound > 0 ? cpu * 1e6 / inbound : 0,
                   p50 * 1e3,
                   p99 * 1e3,
                   copies,
                   inbound,
                   cpu,
                   latencies.size(),
                   true};
    }
    // The clients close while the server thread is still running; only then is it told to stop.
    for (BenchClient& c : clients)
        c.transport->Close();
    stop = true;
    serverThread.join();
    return figures;
}

void BM_RoomServerRelay(benchmark::State& state)
{
    for (auto _ : state)
    {
        // In turns, so that whatever else the machine does falls on both alike.
        RelayFigures ours[2], bare[2];
        for (int round = 0; round < 2; ++round)
        {
            ours[round] = RunRelay(false);
            bare[round] = RunRelay(true);
        }
        // One failed run spoils the comparison, so no figures are given at all.
        if (!ours[0].ok || !ours[1].ok || !bare[0].ok || !bare[1].ok)
        {
            state.SkipWithError("clients did not all reach their rooms");
            return;
        }
        for (const RelayFigures& f : ours)
            std::printf("room server: %d rooms x %d clients, %.0f messages in, %.0f relayed copies, server CPU %.3f s\n"
                        "  %.3f us of server CPU per relayed message (%.3f per message received); target under 2 us\n"
                        "  call delivery latency p50 %.3f ms, p99 %.3f ms over %zu calls; target p99 under 5 ms\n",
                        ROOMS, PER_ROOM, f.inbound, f.copies, f.cpu, f.usPerCopy, f.usPerReceived, f.p50, f.p99,
                        f.calls);
        for (const RelayFigures& f : bare)
            std::printf("bare ENet relay: %.0f relayed copies, %.3f us of CPU per copy, call latency p50 %.3f ms, "
                        "p99 %.3f ms\n",
                        f.copies, f.usPerCopy, f.p50, f.p99);
        const double oursPerCopy = (ours[0].usPerCopy + ours[1].usPerCopy) / 2;
        const double barePerCopy = (bare[0].usPerCopy + bare[1].usPerCopy) / 2;
        std::printf("CPU per relayed copy: room server %.3f us, bare relay %.3f us, ratio %.2fx\n", oursPerCopy,
                    barePerCopy, oursPerCopy / barePerCopy);
        state.counters["server_us_per_relayed"] = oursPerCopy;
        state.counters["bare_us_per_relayed"] = barePerCopy;
        state.counters["ratio"] = oursPerCopy / barePerCopy;
        // The worse of the two rounds, where the CPU figures are averaged, so a slow round is not
        // hidden.
        state.counters["p99_ms"] = std::max(ours[0].p99, ours[1].p99);
    }
}

// One iteration already plays four matches. Real time is used because the work is spread over two
// threads and the main thread's CPU time would say little.
BENCHMARK(BM_RoomServerRelay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
