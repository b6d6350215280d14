/*
 * Runs a RoomCore inside the process and joins clients to it through two kinds of queue. What a
 * client sends goes into the hub's shared incoming queue, which Pump feeds to the core once due.
 * What the core sends goes through State, its RoomOutlet, into each client's Endpoint, where Poll
 * reads it. Frames are the only clock, and both queues hold the frame at which an item falls due.
 * Transports hold the hub weakly and share their Endpoint with it, so either side may go first.
 */
#include "net/InProcessHub.h"

#include <deque>
#include <random>
#include <unordered_map>

namespace net
{
namespace
{

struct Endpoint
{
    PeerId peer = 0; // 0 while closed
    struct Due
    {
        uint64_t frame;
        TransportEvent event;
    };
    std::deque<Due> inbound;
};

} // namespace

// The hub's whole state and the outlet the core sends through. def is declared before loss and
// core because their initialisers read it.
struct InProcessHub::State final : RoomOutlet
{
    struct Incoming
    {
        enum class Kind
        {
            Connect,
            Message,
            Disconnect
        };
        uint64_t frame;
        Kind kind;
        PeerId peer;
        Channel channel;
        std::vector<uint8_t> bytes;
    };

    explicit State(InProcessHubDef d)
        : def(std::move(d)), loss(static_cast<std::mt19937::result_type>(def.lossSeed)), core(*this, def.core)
    {
    }

    void Send(std::span<const PeerId> to, Channel channel, const proto::Bytes& bytes) override
    {
        for (PeerId id : to)
        {
            auto it = peers.find(id);
            if (it == peers.end())
                continue;
            // A random number is drawn only for unreliable sends with loss switched on, so
            // reliable traffic never shifts the seeded sequence of losses.
            if (channel == Channel::Unreliable && def.unreliableLoss > 0.0f &&
                std::uniform_real_distribution<float>(0.0f, 1.0f)(loss) < def.unreliableLoss)
                continue;
            it->second->inbound.push_back({frame + def.latencyFrames, {TransportEvent::Kind::Message, channel, bytes}});
        }
    }
    // The core's way to end a connection. The Disconnected event goes in behind messages already
    // queued, so the client still reads those, such as the reason, first.
    void Drop(PeerId id) override
    {
        auto it = peers.find(id);
        if (it == peers.end())
            return;
        it->second->inbound.push_back({frame + def.latencyFrames, {TransportEvent::Kind::Disconnected, {}, {}}});
        it->second->peer = 0;
        peers.erase(it);
    }

    InProcessHubDef def;
    std::mt19937 loss;
    RoomCore core;
    uint64_t frame = 0;
    // Starts at 1 because 0 marks a closed endpoint.
    PeerId nextPeer = 1;
    std::deque<Incoming> incoming;
    std::unordered_map<PeerId, std::shared_ptr<Endpoint>> peers;
    std::vector<std::shared_ptr<Endpoint>> endpoints; // by creation order
};

namespace
{

class HubTransport final : public ClientTransport
{
public:
    HubTransport(std::shared_ptr<InProcessHub::State> state, std::shared_ptr<Endpoint> endpoint)
        : state_(state), endpoint_(std::move(endpoint))
    {
    }
    ~HubTransport() override { Close(); }

    bool Open() override
    {
        auto state = state_.lock();
        if (!state)
        {
            // With the hub gone there is nothing to connect to; the failure arrives through Poll
            // as a lost connection, not as a false return.
            endpoint_->inbound.push_back({0, {TransportEvent::Kind::Disconnected, {}, {}}});
            return true;
        }
        if (endpoint_->peer)
            return true;
        endpoint_->peer = state->nextPeer++;
        state->peers[endpoint_->peer] = endpoint_;
        state->incoming.push_back({state->frame + state->def.latencyFrames,
                                   InProcessHub::State::Incoming::Kind::Connect,
                                   endpoint_->peer,
                                   Channel::Reliable,
                                   {}});
        return true;
    }
    void Close() override
    {
        auto state = state_.lock();
        if (state && endpoint_->peer)
        {
            // Takes no latency, yet cannot overtake: Pump reads the queue in order, so it waits
            // behind what this client sent before.
            state->incoming.push_back({state->frame,
                                       InProcessHub::State::Incoming::Kind::Disconnect,
                                       endpoint_->peer,
                                       Channel::Reliable,
                                       {}});
            state->peers.erase(endpoint_->peer);
        }
        endpoint_->peer = 0;
        endpoint_->inbound.clear();
    }
    bool IsOpen() const override { return endpoint_->peer != 0 && !state_.expired(); }
    void Send(Channel channel, std::vector<uint8_t> bytes) override
    {
        auto state = state_.lock();
        if (!state || !endpoint_->peer)
            return;
        state->incoming.push_back({state->frame + state->def.latencyFrames,
                                   InProcessHub::State::Incoming::Kind::Message, endpoint_->peer, channel,
                                   std::move(bytes)});
    }
    bool Poll(TransportEvent& out) override
    {
        auto state = state_.lock();
        if (endpoint_->inbound.empty())
        {
            // Queued events are read first; then a client still open when the hub went gets one
            // Disconnected, as peer is 0 afterwards.
            if (!state && endpoint_->peer)
            {
                endpoint_->peer = 0; // the hub went away
                out = {TransportEvent::Kind::Disconnected, {}, {}};
                return true;
            }
            return false;
        }
        // Without a hub no frame will come, so what is left is handed over without waiting.
        if (state && endpoint_->inbound.front().frame > state->frame)
            return false;
        out = std::move(endpoint_->inbound.front().event);
        endpoint_->inbound.pop_front();
        return true;
    }
    int RoundTripMs() const override
    {
        auto state = state_.lock();
        return state ? state->def.roundTripMs : 0;
    }
    int PingRegionMs(std::string_view region) const override
    {
        auto state = state_.lock();
        if (!state)
            return 9999;
        auto it = state->def.regionPings.find(region);
        return it == state->def.regionPings.end() ? state->def.roundTripMs : it->second;
    }

private:
    std::weak_ptr<InProcessHub::State> state_;
    std::shared_ptr<Endpoint> endpoint_;
};

} // namespace

InProcessHub::InProcessHub(InProcessHubDef def) : state_(std::make_shared<State>(std::move(def))) {}

InProcessHub::~InProcessHub() = default;

std::unique_ptr<ClientTransport> InProcessHub::MakeTransport()
{
    auto endpoint = std::make_shared<Endpoint>();
    state_->endpoints.push_back(endpoint);
    return std::make_unique<HubTransport>(state_, endpoint);
}

void InProcessHub::Pump()
{
    State& s = *state_;
    // Frames count as sixtieths of a second: frame 120 is 2.0 s to the core.
    const double now = static_cast<double>(s.frame) / 60.0;
    // In order, stopping at the first message not yet due, so each sender's stream stays ordered.
    while (!s.incoming.empty() && s.incoming.front().frame <= s.frame)
    {
        State::Incoming item = std::move(s.incoming.front());
        s.incoming.pop_front();
        switch (item.kind)
        {
        case State::Incoming::Kind::Connect:
            // A client that closed before its Connect fell due is no longer in peers, and the core
            // never learns of it.
            if (auto it = s.peers.find(item.peer); it != s.peers.end())
            {
                // Queued before core.Connect, which may at once send a refusal and drop the peer;
                // the client must read Connected first.
                it->second->inbound.push_back(
                    {s.frame + s.def.latencyFrames, {TransportEvent::Kind::Connected, {}, {}}});
                s.core.Connect(item.peer);
            }
            break;
        case State::Incoming::Kind::Message:
            s.core.Receive(item.peer, item.channel, item.bytes.data(), item.bytes.size(), now);
            break;
        case State::Incoming::Kind::Disconnect:
            s.core.Disconnect(item.peer);
            break;
        }
    }
    s.core.Tick(now);
    s.core.Flush();
    // Advanced last, so with no latency a reply made at frame 10 can be polled right after this
    // Pump; with a latency of 2 it falls due at 12, one Pump later.
    ++s.frame;
}

void InProcessHub::SetLatencyFrames(int frames)
{
    // A negative value added to the unsigned frame count could wrap to a frame never reached.
    // Messages already queued keep their due frames.
    state_->def.latencyFrames = frames < 0 ? 0 : frames;
}
void InProcessHub::SetUnreliableLoss(float loss)
{
    state_->def.unreliableLoss = loss;
}
void InProcessHub::SetRegionPing(std::string region, int ms)
{
    state_->def.regionPings[std::move(region)] = ms;
}

void InProcessHub::SeverClient(std::size_t index)
{
    if (index >= state_->endpoints.size())
        return;
    Endpoint& e = *state_->endpoints[index];
    if (!e.peer)
        return;
    const PeerId peer = e.peer;
    // The core first forgets the peer and tells its room; Drop then reports the loss to the
    // client, as Disconnect itself does not call the outlet's Drop.
    state_->core.Disconnect(peer);
    state_->Drop(peer);
}

void InProcessHub::InjectRaw(std::size_t index, Channel channel, std::vector<uint8_t> bytes)
{
    if (index >= state_->endpoints.size() || !state_->endpoints[index]->peer)
        return;
    state_->incoming.push_back(
        {state_->frame, State::Incoming::Kind::Message, state_->endpoints[index]->peer, channel, std::move(bytes)});
}

RoomCore& InProcessHub::Core()
{
    return state_->core;
}

} // namespace net
