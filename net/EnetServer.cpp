#include "net/EnetServer.h"

#include "engine/Log.h"

#include <chrono>
#include <enet/enet.h>
#include <unordered_map>

namespace net
{
namespace
{

constexpr const char* TAG = "rooms";
constexpr std::size_t CHANNELS = 2;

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
            return;
        for (PeerId id : to)
            if (auto it = peers.find(id); it != peers.end())
                enet_peer_send(it->second, reliable ? 0 : 1, packet);
        if (packet->referenceCount == 0)
            enet_packet_destroy(packet);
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
            const PeerId id = nextPeer++;
            event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
            peers[id] = event.peer;
            core.Connect(id);
            break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
        {
            const auto id = static_cast<PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
            if (id)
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
    PeerId nextPeer = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

EnetServer::EnetServer(EnetServerDef def) : impl_(std::make_unique<Impl>(std::move(def))) {}

EnetServer::~EnetServer() = default;

RoomCore& EnetServer::Core()
{
    return impl_->core;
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
    // Oversized packets are refused before they are reassembled.
    impl_->host->maximumPacketSize = Limits::MAX_PACKET;
    impl_->host->maximumWaitingData = 1 << 20;
    return true;
}

void EnetServer::Service(int timeoutMs)
{
    if (!impl_->host)
        return;
    ENetEvent event;
    int got = enet_host_service(impl_->host, &event, static_cast<enet_uint32>(timeoutMs < 0 ? 0 : timeoutMs));
    while (got > 0)
    {
        impl_->Handle(event);
        got = enet_host_check_events(impl_->host, &event);
    }
    impl_->core.Flush();
    enet_host_flush(impl_->host);
}

void EnetServer::Stop()
{
    if (!impl_->host)
        return;
    impl_->core.Shutdown();
    enet_host_flush(impl_->host);
}

} // namespace net
