// What one peer can make the room service hold or relay: buffers bounded in bytes, rates in bytes as
// well as messages, silent connections dropped, room properties bounded.
#include "net/Protocol.h"
#include "net/RoomCore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{

using namespace net;

// Records what each peer was sent.
struct RecordingOutlet final : RoomOutlet
{
    void Send(std::span<const PeerId> to, Channel, const proto::Bytes& bytes) override
    {
        auto message = proto::DecodeServer(bytes.data(), bytes.size());
        ASSERT_TRUE(message.has_value());
        for (PeerId id : to)
        {
            received[id].push_back(*message);
            bytesTo[id] += bytes.size();
        }
    }
    void Drop(PeerId id) override { dropped.push_back(id); }
    template <class M> std::size_t Count(PeerId id) const
    {
        std::size_t n = 0;
        if (auto it = received.find(id); it != received.end())
            for (const auto& m : it->second)
                n += std::holds_alternative<M>(m) ? 1 : 0;
        return n;
    }
    std::map<PeerId, std::vector<proto::ServerMessage>> received;
    std::map<PeerId, std::size_t> bytesTo;
    std::vector<PeerId> dropped;
};

class RoomBounds : public ::testing::Test
{
protected:
    void Make(RoomCoreDef def)
    {
        def.seed = 3;
        core = std::make_unique<RoomCore>(outlet, def);
    }
    void Say(PeerId peer, const proto::ClientMessage& m)
    {
        const proto::Bytes bytes = proto::Encode(m);
        core->Receive(peer, Channel::Reliable, bytes.data(), bytes.size(), now);
    }
    // Connected, named and in region "eu".
    void Ready(PeerId peer)
    {
        core->Connect(peer);
        Say(peer, proto::Hello{"p" + std::to_string(peer)});
        Say(peer, proto::SelectRegion{"eu"});
    }
    // A buffered call of about `size` bytes on the peer's first object.
    proto::Rpc BigCall(int32_t view, std::size_t size)
    {
        return proto::Rpc{0,
                          view,
                          static_cast<uint8_t>(Target::AllBuffered),
                          "Note",
                          {std::string(std::min(size, Limits::MAX_TEXT), 'x'),
                           std::string(size > Limits::MAX_TEXT ? size - Limits::MAX_TEXT : 0, 'y')}};
    }

    RecordingOutlet outlet;
    std::unique_ptr<RoomCore> core;
    double now = 0.0;
};

TEST_F(RoomBounds, BufferedCallsAreBoundedInBytesPerPlayerRoomAndService)
{
    RoomCoreDef def;
    def.maxPeerLogBytes = 16 * 1024;
    def.maxRoomLogBytes = 24 * 1024;
    def.maxTotalLogBytes = 40 * 1024;
    def.messagesPerSecond = 1e9; // only the buffer bounds are under test
    def.messageBurst = 1e9;
    def.bytesPerSecond = 1e12;
    def.byteBurst = 1e12;
    Make(def);
    for (PeerId p : {1u, 2u, 3u, 4u, 5u})
        Ready(p);
    Say(1, proto::CreateRoom{"A", {}});
    Say(2, proto::JoinRoom{"A"});
    Say(3, proto::JoinRoom{"A"});
    Say(4, proto::CreateRoom{"B", {}});
    // Each buffers a flood of 2 KB calls on a scene view.
    for (int i = 0; i < 500; ++i)
        for (PeerId p : {1u, 2u, 4u})
            Say(p, BigCall(1, 2000));
    EXPECT_LE(core->BufferedBytes(), def.maxTotalLogBytes);

    // A joiner is replayed no more than the room may hold, and the room no more than its players may.
    Say(5, proto::JoinRoom{"A"});
    std::size_t replayed = 0;
    for (const auto& m : outlet.received[5])
        if (std::holds_alternative<proto::Rpc>(m))
            replayed += proto::Encode(m).size();
    EXPECT_LE(replayed, def.maxRoomLogBytes);
    EXPECT_GT(replayed, def.maxPeerLogBytes); // both players of A got their share in
    // The calls beyond the buffer still reached the room's players.
    EXPECT_EQ(outlet.Count<proto::Rpc>(3), 1000u);
    // Room B kept what was left of the service's bound.
    EXPECT_LE(core->BufferedBytes(), def.maxTotalLogBytes);
    // When room A empties, its bytes are given back.
    for (PeerId p : {1u, 2u, 3u, 5u})
        core->Disconnect(p);
    EXPECT_LE(core->BufferedBytes(), def.maxPeerLogBytes);
    Say(4, BigCall(1, 2000));
    EXPECT_LE(core->BufferedBytes(), def.maxPeerLogBytes);
}

TEST_F(RoomBounds, RatesCountBytesAsWellAsMessages)
{
    struct Case
    {
        const char* name;
        std::size_t callBytes;
        int sent;
        int minRelayed;
        int maxRelayed;
    };
    // 16 KB/s sustained with a 32 KB burst, 1,000 messages a second: over one second of sending.
    const Case cases[] = {
        {"small calls pass on the message rate", 20, 600, 600, 600},
        {"1 KB calls stop at the byte budget", 1000, 600, 30, 60},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RoomCoreDef def;
        def.bytesPerSecond = 16 * 1024;
        def.byteBurst = 32 * 1024;
        def.droppedBeforeDisconnect = 100000;
        Make(def);
        outlet = {};
        now = 0.0;
        Ready(1);
        Ready(2);
        Say(1, proto::CreateRoom{"R", {}});
        Say(2, proto::JoinRoom{"R"});
        for (int i = 0; i < c.sent; ++i)
        {
            now = i / static_cast<double>(c.sent);
            Say(1, proto::Rpc{0, 1, static_cast<uint8_t>(Target::Others), "Hit", {std::string(c.callBytes, 'z')}});
        }
        const auto relayed = static_cast<int>(outlet.Count<proto::Rpc>(2));
        EXPECT_GE(relayed, c.minRelayed);
        EXPECT_LE(relayed, c.maxRelayed);
    }
}

TEST_F(RoomBounds, SilentConnectionsAreDroppedAfterTheHandshakeTime)
{
    RoomCoreDef def;
    def.handshakeSeconds = 10.0;
    Make(def);
    core->Connect(1); // says nothing
    core->Connect(2); // says hello only
    Say(2, proto::Hello{"half"});
    Ready(3);
    core->Tick(0.0);
    core->Tick(9.0);
    EXPECT_TRUE(outlet.dropped.empty());
    core->Tick(10.5);
    std::sort(outlet.dropped.begin(), outlet.dropped.end());
    EXPECT_EQ(outlet.dropped, (std::vector<PeerId>{1, 2}));
    EXPECT_EQ(core->PeerCount(), 1u);
    EXPECT_EQ(outlet.Count<proto::Disconnect>(1), 1u); // told why, not just cut
}

TEST_F(RoomBounds, RoomPropertiesAreBoundedAndTheListingStaysSmall)
{
    RoomCoreDef def;
    def.maxRoomPropertyBytes = 4 * 1024;
    def.maxListedPropertyBytes = 256;
    Make(def);
    Ready(1);
    Ready(2);
    Ready(3);
    RoomOptions huge;
    for (int i = 0; i < 8; ++i)
        huge.customProperties["k" + std::to_string(i)] = std::string(1000, 'h');
    Say(1, proto::CreateRoom{"Huge", huge});
    ASSERT_EQ(outlet.Count<proto::CreateFailed>(1), 1u);

    RoomOptions listed;
    listed.customProperties = {{"map", int32_t{2}}, {"motto", std::string(900, 'm')}};
    listed.lobbyProperties = {"map", "motto"};
    Say(1, proto::CreateRoom{"Listed", listed});
    ASSERT_EQ(outlet.Count<proto::RoomJoined>(1), 1u);
    Say(3, proto::JoinLobby{});
    const auto& list = std::get<proto::RoomList>(outlet.received[3].back());
    ASSERT_EQ(list.rooms.size(), 1u);
    EXPECT_EQ(list.rooms[0].customProperties.size(), 1u); // the map, not the motto
    // The whole set reaches those in the room.
    Say(2, proto::JoinRoom{"Listed"});
    ASSERT_EQ(outlet.Count<proto::RoomJoined>(2), 1u);
    for (const auto& m : outlet.received[2])
    {
        if (const auto* joined = std::get_if<proto::RoomJoined>(&m))
        {
            EXPECT_EQ(joined->options.customProperties.size(), 2u);
        }
    }
    // The master cannot grow the set past the bound either.
    Say(1, proto::SetRoomState{0, true, 0, true, huge.customProperties});
    EXPECT_EQ(outlet.Count<proto::RoomState>(2), 0u);
}

} // namespace
