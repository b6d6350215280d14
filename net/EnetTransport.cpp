/*
 * Carries a room client's messages over one ENet connection to the service. Opening only sends the
 * connect request; polling then drives ENet, turns what it reports into queued events and hands
 * them out one at a time. Nothing runs in the background, so a caller must keep polling for the
 * handshake, incoming data and timeouts to progress. Sends go out at once, but are dropped until
 * polling has seen the connection made.
 */
#include "net/EnetTransport.h"

#include "engine/core/Log.h"

#include <deque>
#include <enet/enet.h>

namespace net
{
namespace
{
constexpr const char* TAG = "net";
}

struct EnetTransport::Impl
{
    ~Impl() { Reset(); }
    // The peer lives in memory the host owns, so both pointers are cleared together. Queued events
    // stay, which lets messages that came before a remote disconnect still be polled.
    void Reset()
    {
        if (host)
            enet_host_destroy(host);
        host = nullptr;
        peer = nullptr;
        connected = false;
    }
    void Service()
    {
        if (!host)
            return;
        ENetEvent event;
        while (host && enet_host_service(host, &event, 0) > 0)
        {
            switch (event.type)
            {
            case ENET_EVENT_TYPE_CONNECT:
                connected = true;
                events.push_back({TransportEvent::Kind::Connected, Channel::Reliable, {}});
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The bytes are copied because the packet is destroyed right after.
                events.push_back(
                    {TransportEvent::Kind::Message, event.channelID == 0 ? Channel::Reliable : Channel::Unreliable,
                     std::vector<uint8_t>(event.packet->data, event.packet->data + event.packet->dataLength)});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                events.push_back({TransportEvent::Kind::Disconnected, Channel::Reliable, {}});
                // The host is gone after this, so the loop must not service it again.
                Reset();
                return;
            default:
                break;
            }
        }
    }

    EnetTransportDef def;
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    std::deque<TransportEvent> events;
};

EnetTransport::EnetTransport(EnetTransportDef def) : impl_(std::make_unique<Impl>())
{
    impl_->def = std::move(def);
}

EnetTransport::~EnetTransport()
{
    Close();
}

bool EnetTransport::Open()
{
    // A repeated call while connecting or connected changes nothing and queues no second Connected
    // event.
    if (impl_->host)
        return true;
    if (enet_initialize() != 0)
        return false;
    ENetAddress local{};
    const bool bindLocal = !impl_->def.localAddress.empty();
    if (bindLocal && enet_address_set_host_ip(&local, impl_->def.localAddress.c_str()) != 0)
    {
        engine::Log::Warning(TAG, "bad local address \"" + impl_->def.localAddress + "\"");
        return false;
    }
    impl_->host = enet_host_create(bindLocal ? &local : nullptr, 1, 2, 0, 0);
    if (!impl_->host)
    {
        engine::Log::Warning(TAG, "cannot open a socket for the room service");
        return false;
    }
    // The service may send more than one datagram holds (a long room list); ENet reassembles it.
    impl_->host->maximumPacketSize = Limits::MAX_SERVER_PACKET;
    ENetAddress address{};
    if (enet_address_set_host(&address, impl_->def.host.c_str()) != 0)
    {
        engine::Log::Warning(TAG, "room service host \"" + impl_->def.host + "\" not found");
        impl_->Reset();
        return false;
    }
    address.port = impl_->def.port;
    impl_->peer = enet_host_connect(impl_->host, &address, 2, 0);
    if (!impl_->peer)
    {
        impl_->Reset();
        return false;
    }
    const auto timeout = static_cast<enet_uint32>(impl_->def.timeoutMs);
    // With the minimum and maximum equal, the retry limit of 32 decides nothing: the peer is
    // dropped once reliable data has gone unacknowledged for that time.
    enet_peer_timeout(impl_->peer, 32, timeout, timeout);
    enet_host_flush(impl_->host);
    return true;
}

void EnetTransport::Close()
{
    if (!impl_->host)
        return;
    if (impl_->peer && impl_->connected)
    {
        enet_peer_disconnect_now(impl_->peer, 0);
        enet_host_flush(impl_->host);
    }
    impl_->Reset();
    // Events not yet polled are discarded, so a local close reports no Disconnected.
    impl_->events.clear();
}

bool EnetTransport::IsOpen() const
{
    // False during the handshake, although the host already exists.
    return impl_->host && impl_->connected;
}

void EnetTransport::Send(Channel channel, std::vector<uint8_t> bytes)
{
    if (!IsOpen())
        return;
    if (bytes.size() > Limits::MAX_PACKET)
    {
        engine::Log::Warning(TAG, "message of " + std::to_string(bytes.size()) + " bytes not sent: the service takes " +
                                      std::to_string(Limits::MAX_PACKET) + " at most");
        return;
    }
    const bool reliable = channel == Channel::Reliable;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet && enet_peer_send(impl_->peer, reliable ? 0 : 1, packet) != 0)
    {
        // ENet takes ownership only when the send succeeds; on failure the packet must be freed
        // here.
        enet_packet_destroy(packet);
        engine::Log::Warning(TAG, "message to the room service could not be queued");
    }
    enet_host_flush(impl_->host);
}

bool EnetTransport::Poll(TransportEvent& out)
{
    // The socket is read only once the queue is empty. If three messages are waiting, the first
    // call queues all three and returns one, the next two calls only pop, and the fourth reads
    // again.
    if (impl_->events.empty())
        impl_->Service();
    if (impl_->events.empty())
        return false;
    out = std::move(impl_->events.front());
    impl_->events.pop_front();
    return true;
}

int EnetTransport::RoundTripMs() const
{
    // Until a reply has been measured this is ENet's starting estimate, not a real time.
    return impl_->peer ? static_cast<int>(impl_->peer->roundTripTime) : 0;
}

int EnetTransport::PingRegionMs(std::string_view) const
{
    return RoundTripMs();
}

} // namespace net
