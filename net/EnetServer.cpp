#include "net/EnetServer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <enet/enet.h>
#include <thread>
#include <unordered_map>
#include <vector>

namespace net
{
namespace
{

constexpr const char* TAG = "rooms";
constexpr std::size_t CHANNELS = 2;
constexpr double QUEUE_CHECK_SECONDS = 0.1;
constexpr int SOCKET_BUFFER_BYTES = 4 * 1024 * 1024; // the system may grant less

// Looks into each datagram before ENet does: a message announced larger than a peer may send is
// refused before ENet sets memory aside to reassemble it. 1: drop the datagram; 0: let ENet have it.
int RefuseOversized(ENetHost* host, ENetEvent*)
{
    const enet_uint8* data = host->receivedData;
    const std::size_t length = host->receivedDataLength;
    if (length < offsetof(ENetProtocolHeader, sentTime))
        return 0; // ENet drops it itself
    const auto* header = reinterpret_cast<const ENetProtocolHeader*>(data);
    const enet_uint16 flags = ENET_NET_TO_HOST_16(header->peerID) & ENET_PROTOCOL_HEADER_FLAG_MASK;
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return 1; // nobody here compresses
    std::size_t offset = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader)
                                                                       : offsetof(ENetProtocolHeader, sentTime);
    if (host->checksum)
        offset += sizeof(enet_uint32);
    while (offset + sizeof(ENetProtocolCommandHeader) <= length)
    {
        const auto* command = reinterpret_cast<const ENetProtocol*>(data + offset);
        const enet_uint8 number = command->header.command & ENET_PROTOCOL_COMMAND_MASK;
        const std::size_t size = enet_protocol_command_size(number);
        if (size == 0 || offset + size > length)
            return 0;
        std::size_t payload = 0;
        switch (number)
        {
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            if (ENET_NET_TO_HOST_32(command->sendFragment.totalLength) > Limits::MAX_PACKET)
                return 1;
            payload = ENET_NET_TO_HOST_16(command->sendFragment.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            payload = ENET_NET_TO_HOST_16(command->sendReliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            payload = ENET_NET_TO_HOST_16(command->sendUnreliable.dataLength);
            break;
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            payload = ENET_NET_TO_HOST_16(command->sendUnsequenced.dataLength);
            break;
        default:
            break;
        }
        offset += size + payload;
    }
    return 0;
}

// Bytes queued for a peer and not yet handed to the socket.
std::size_t QueuedBytes(ENetPeer* peer)
{
    std::size_t total = 0;
    for (ENetListIterator it = enet_list_begin(&peer->outgoingCommands); it != enet_list_end(&peer->outgoingCommands);
         it = enet_list_next(it))
        total += reinterpret_cast<ENetOutgoingCommand*>(it)->fragmentLength;
    return total;
}

} // namespace

struct EnetServer::Impl final : RoomOutlet
{
    explicit Impl(EnetServerDef d) : def(std::move(d)), core(*this, def.core) {}
    ~Impl() override
    {
        if (host)
            enet_host_destroy(host);
    }

    void Send(std::span<const PeerId> to, Channel channel, const proto::Bytes& bytes) override
    {
        const bool reliable = channel == Channel::Reliable;
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet)
        {
            engine::Log::Warning(TAG, "out of memory for a message of " + std::to_string(bytes.size()) + " bytes");
            for (PeerId id : to)
                failed.push_back(id);
            return;
        }
        for (PeerId id : to)
            if (auto it = peers.find(id);
                it != peers.end() && enet_peer_send(it->second, reliable ? 0 : 1, packet) != 0)
                failed.push_back(id);
        if (packet->referenceCount == 0)
            enet_packet_destroy(packet);
    }
    // A peer that missed a message would go on from a state the others no longer share: it is dropped,
    // never left behind in silence. Runs after the core's pass, not inside it.
    void DropFailed()
    {
        // Dropping one peer tells its room, which may fail for another: loop until none is left.
        while (!failed.empty())
        {
            std::vector<PeerId> batch;
            batch.swap(failed);
            for (PeerId id : batch)
                DropOne(id);
        }
    }
    void DropOne(PeerId id)
    {
        {
            auto it = peers.find(id);
            if (it == peers.end())
                return;
            ++failedSends;
            engine::Log::Warning(TAG, "peer " + std::to_string(id) + " dropped: a message to it could not be sent");
            ENetPeer* peer = it->second;
            peers.erase(it);
            core.Disconnect(id);
            peer->data = nullptr;
            enet_peer_disconnect(peer, 0);
        }
    }
    // A peer that takes less than it is sent would hold ever more memory.
    void DropBacklogged()
    {
        for (auto& [id, peer] : peers)
            if (QueuedBytes(peer) > def.maxQueuedBytes)
            {
                engine::Log::Warning(TAG, "peer " + std::to_string(id) + " takes too little of what it is sent");
                failed.push_back(id);
            }
        const uint64_t before = failedSends;
        DropFailed();
        failedSends = before; // these were not failed sends
    }
    void Drop(PeerId id) override
    {
        auto it = peers.find(id);
        if (it == peers.end())
            return;
        it->second->data = nullptr;
        enet_peer_disconnect_later(it->second, 0);
        peers.erase(it);
    }
    double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); }
    void Handle(ENetEvent& event)
    {
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
        {
            if (!Budget(event.peer->address.host).TakeConnect(Now(), def))
            {
                ++refusedConnects;
                event.peer->data = nullptr;
                enet_peer_disconnect_now(event.peer, 0);
                break;
            }
            const PeerId id = nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            peers[id] = event.peer;
            core.Connect(id);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
        {
            const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
            const double now = Now();
            if (id && !Budget(event.peer->address.host).TakeBytes(event.packet->dataLength, now, def))
                ++addressDropped;
            else if (id)
                core.Receive(id, event.channelID == 0 ? Channel::Reliable : Channel::Unreliable, event.packet->data,
                             event.packet->dataLength, Now());
            enet_packet_destroy(event.packet);
            break;
        }
        case ENET_EVENT_TYPE_DISCONNECT:
        {
            const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
            if (id)
            {
                peers.erase(id);
                core.Disconnect(id);
            }
            event.peer->data = nullptr;
            break;
        }
        default:
            break;
        }
    }

    EnetServerDef def;
    RoomCore core;
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, ENetPeer*> peers;
    // What one address may still send and connect; entries refill and are forgotten once full.
    struct AddressBudget
    {
        double bytes = 0.0;
        double connects = 0.0;
        double last = -1.0;
        void Refill(double now, const EnetServerDef& d)
        {
            if (last < 0.0)
            {
                bytes = d.addressByteBurst;
                connects = static_cast<double>(d.peersPerAddress);
                last = now;
            }
            const double dt = std::max(0.0, now - last);
            last = now;
            bytes = std::min(d.addressByteBurst, bytes + dt * d.addressBytesPerSecond);
            connects = std::min(static_cast<double>(d.peersPerAddress), connects + dt * d.addressConnectsPerSecond);
        }
        bool TakeBytes(std::size_t n, double now, const EnetServerDef& d)
        {
            Refill(now, d);
            if (bytes < static_cast<double>(n))
                return false;
            bytes -= static_cast<double>(n);
            return true;
        }
        bool TakeConnect(double now, const EnetServerDef& d)
        {
            Refill(now, d);
            if (connects < 1.0)
                return false;
            connects -= 1.0;
            return true;
        }
        bool Full(double now, const EnetServerDef& d)
        {
            Refill(now, d);
            return bytes >= d.addressByteBurst && connects >= static_cast<double>(d.peersPerAddress);
        }
    };
    AddressBudget& Budget(enet_uint32 address) { return budgets[address]; }
    void ForgetFullBudgets(double now)
    {
        for (auto it = budgets.begin(); it != budgets.end();)
            it = it->second.Full(now, def) ? budgets.erase(it) : std::next(it);
    }

    std::unordered_map<enet_uint32, AddressBudget> budgets;
    uint64_t refusedConnects = 0;
    uint64_t addressDropped = 0;
    std::vector<PeerId> failed; // peers a send failed for, dropped after the pass
    uint64_t failedSends = 0;
    double lastQueueCheck = 0.0;
    double lastPass = -1.0;
    bool busy = false;             // relaying enough that passes are paced
    uint64_t deliveredAtCheck = 0; // copies sent by the last check
    PeerId nextPeer = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

EnetServer::EnetServer(EnetServerDef def) : impl_(std::make_unique<Impl>(std::move(def))) {}

EnetServer::~EnetServer() = default;

RoomCore& EnetServer::Core()
{
    return impl_->core;
}

uint64_t EnetServer::FailedSends() const
{
    return impl_->failedSends;
}

bool EnetServer::Start()
{
    if (enet_initialize() != 0)
    {
        engine::Log::Error(TAG, "network layer failed to start");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, impl_->def.bind.c_str()) != 0)
    {
        engine::Log::Error(TAG, "bad bind address \"" + impl_->def.bind + "\"");
        return false;
    }
    address.port = impl_->def.port;
    impl_->host = enet_host_create(&address, impl_->def.maxPeers, CHANNELS, 0, 0);
    if (!impl_->host)
    {
        engine::Log::Error(TAG, "cannot listen on " + impl_->def.bind + ":" + std::to_string(impl_->def.port));
        return false;
    }
    // What the server sends may take several datagrams (ENet splits and reassembles it); what a peer
    // sends is held to the smaller bound by RefuseOversized before any reassembly starts.
    impl_->host->maximumPacketSize = Limits::MAX_SERVER_PACKET;
    impl_->host->maximumWaitingData = impl_->def.maxWaitingBytes;
    impl_->host->duplicatePeers = impl_->def.peersPerAddress;
    impl_->host->intercept = &RefuseOversized;
    // A flood on one socket must not crowd out everyone else's datagrams before they are read.
    enet_socket_set_option(impl_->host->socket, ENET_SOCKOPT_RCVBUF, SOCKET_BUFFER_BYTES);
    enet_socket_set_option(impl_->host->socket, ENET_SOCKOPT_SNDBUF, SOCKET_BUFFER_BYTES);
    return true;
}

void EnetServer::Service(int timeoutMs)
{
    if (!impl_->host)
        return;
    // When busy, passes come no closer than the pace: what arrives meanwhile waits in the socket, and one
    // pass then takes it all, relays it to each peer in one flush and walks the peer slots once for all of
    // it. A quiet server answers at once.
    const double since = impl_->Now() - impl_->lastPass;
    if (impl_->busy && since < impl_->def.passSeconds)
        std::this_thread::sleep_for(std::chrono::duration<double>(impl_->def.passSeconds - since));
    ENetEvent event;
    int got = enet_host_service(impl_->host, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    while (got > 0)
    {
        impl_->Handle(event);
        got = enet_host_check_events(impl_->host, &event);
    }
    const double now = impl_->Now();
    impl_->core.Tick(now);
    impl_->core.Flush();
    impl_->DropFailed();
    if (now - impl_->lastQueueCheck >= QUEUE_CHECK_SECONDS)
    {
        const uint64_t delivered = impl_->core.Stats().delivered;
        impl_->busy = static_cast<double>(delivered - impl_->deliveredAtCheck) >
                      impl_->def.busyCopiesPerSecond * (now - impl_->lastQueueCheck);
        impl_->deliveredAtCheck = delivered;
        impl_->lastQueueCheck = now;
        impl_->DropBacklogged();
        impl_->ForgetFullBudgets(now);
    }
    enet_host_flush(impl_->host);
    impl_->lastPass = impl_->Now();
}

void EnetServer::Stop()
{
    if (!impl_->host)
        return;
    impl_->core.Shutdown();
    enet_host_flush(impl_->host);
}

} // namespace net
