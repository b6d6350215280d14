/*
 * Checks the wire format by itself, then the room service fed with raw bytes and no network in
 * between. Messages are encoded, decoded and compared, and damaged ones must be refused. RoomCore
 * takes its input through Receive and answers through a RoomOutlet, here one that counts
 * deliveries and tries to decode whatever it is given. Time is a plain number passed in by the
 * test, so rates and bursts do not depend on the machine.
 */
#include "net/Protocol.h"

#include "engine/core/Log.h"
#include "net/RoomCore.h"

#include <gtest/gtest.h>
#include <random>

namespace
{

using namespace net;

// The parameter is the variant, so callers can pass a client message struct directly and have it
// converted.
proto::Bytes Client(const proto::ClientMessage& m)
{
    return proto::Encode(m);
}

TEST(WireCodec, MessagesSurviveARoundTrip)
{
    proto::CreateRoom create{"Room 1", {}};
    create.options.maxPlayers = 8;
    create.options.customProperties = {
        {"map", int32_t{3}}, {"mode", std::string("TDM")}, {"t", 1.5f}, {"b", true}, {"v", engine::Vec2{1, -2}}};
    create.options.lobbyProperties = {"map", "mode"};
    const proto::Bytes bytes = Client(create);
    auto back = proto::DecodeClient(bytes.data(), bytes.size());
    ASSERT_TRUE(back);
    const auto& got = std::get<proto::CreateRoom>(*back);
    EXPECT_EQ(got.name, "Room 1");
    EXPECT_EQ(got.options.maxPlayers, 8);
    EXPECT_EQ(got.options.customProperties, create.options.customProperties);
    EXPECT_EQ(got.options.lobbyProperties, create.options.lobbyProperties);

    // This half goes the other way, encoded as the server and decoded as the client, where the
    // sender's number has to survive. An empty string and a negative number are among the
    // arguments.
    proto::Rpc rpc{7, 1000001, 3, "CallEvent", {std::string("id"), int32_t{12}, std::string(""), int32_t{-4}}};
    const proto::Bytes rb = proto::Encode(proto::ServerMessage{rpc});
    auto rback = proto::DecodeServer(rb.data(), rb.size());
    ASSERT_TRUE(rback);
    EXPECT_EQ(std::get<proto::Rpc>(*rback).args, rpc.args);
    EXPECT_EQ(std::get<proto::Rpc>(*rback).sender, 7);
}

TEST(WireCodec, DecoderRejectsWhatItCannotTrust)
{
    proto::Bytes good = Client(proto::JoinRoom{"Alpha"});
    proto::Bytes longLength = good;
    // Byte 0 holds the message type, so the name's length starts at byte 1.
    longLength[1] = 0xff; // the name claims more bytes than there are
    proto::Bytes trailing = good;
    trailing.push_back(0);
    proto::Bytes badType = good;
    badType[0] = 200;
    proto::Bytes nan = Client(proto::TransformSample{1000001, {std::nanf(""), 0}, 0, {}, 0});
    proto::Bytes badBool = Client(proto::SetRoomState{1, true, 0, true, {}});
    // Byte 2 is the first flag, after the type and the leading 1. A 7 there must be refused, not
    // taken as true.
    badBool[2] = 7;
    // The limits on arguments, text and packet size are each passed by exactly one, so a check
    // that is off by one fails here.
    proto::Rpc many{0, 1, 0, "x", std::vector<Value>(Limits::MAX_ARGS + 1, Value{int32_t{1}})};
    proto::Bytes tooManyArgs = Client(many);
    proto::Bytes longText = Client(proto::Rpc{0, 1, 0, "x", {std::string(Limits::MAX_TEXT + 1, 'a')}});
    proto::Bytes huge(Limits::MAX_PACKET + 1, 0x0b);

    struct Case
    {
        const char* what;
        const proto::Bytes* bytes;
    };
    const proto::Bytes empty;
    const Case cases[] = {{"empty", &empty},
                          {"length past the end", &longLength},
                          {"trailing bytes", &trailing},
                          {"unknown type", &badType},
                          {"not a number", &nan},
                          {"bool of 7", &badBool},
                          {"too many args", &tooManyArgs},
                          {"string too long", &longText},
                          {"oversized", &huge}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(proto::DecodeClient(c.bytes->data(), c.bytes->size()));
    }
    // The unchanged message still decodes, which rules out a decoder that refuses everything.
    EXPECT_TRUE(proto::DecodeClient(good.data(), good.size()));
}

struct CountingOutlet final : RoomOutlet
{
    void Send(std::span<const PeerId> to, Channel, const proto::Bytes& bytes) override
    {
        // Counts deliveries, not packets: one message to three peers adds 3.
        sent += to.size();
        // Whatever the service says must decode on a client.
        if (!proto::DecodeServer(bytes.data(), bytes.size()))
            ++undecodable;
    }
    void Drop(PeerId id) override
    {
        ++dropped;
        droppedIds.push_back(id);
    }
    std::size_t sent = 0;
    std::size_t undecodable = 0;
    std::size_t dropped = 0;
    std::vector<PeerId> droppedIds;
};

// Random and mutated packets from many peers, some in a room with a real match going on. The
// service must neither crash nor leak (run under AddressSanitizer) nor say anything undecodable.
TEST(RoomServiceFuzz, RandomAndMutatedPacketsNeverBreakTheService)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error); // thousands of expected warnings
    CountingOutlet outlet;
    RoomCoreDef def;
    def.seed = 5;
    RoomCore core(outlet, def);
    // Both seeds are fixed, so a failing run can be repeated with the same packets.
    std::mt19937 rng(1234);
    auto byte = [&] { return static_cast<uint8_t>(rng() & 0xff); };

    std::vector<proto::Bytes> seeds = {
        Client(proto::CreateRoom{"Fuzz", {}}),
        Client(proto::JoinRoom{"Fuzz"}),
        Client(proto::JoinLobby{}),
        Client(proto::LoadScene{"OnlineMap"}),
        Client(proto::Instantiate{0, 1000001, 3, "Ships/Ship", {1, 2}, 90}),
        Client(proto::Rpc{0, 1000001, 3, "Hit", {int32_t{1}, std::string("a")}}),
        Client(proto::Rpc{0, 1, 4, "Hit", {engine::Vec2{}, true, 1.0f}}),
        Client(proto::Destroy{1000001}),
        Client(proto::TransformSample{1000001, {1, 1}, 0, {}, 0}),
        Client(proto::SetRoomState{1, false, 1, false, {{"k", int32_t{1}}}}),
        Client(proto::LeaveRoom{}),
    };
    const proto::Bytes hello = Client(proto::Hello{"f"});
    const proto::Bytes region = Client(proto::SelectRegion{"eu"});

    PeerId next = 1;
    std::vector<PeerId> live;
    double now = 0.0;
    for (int i = 0; i < 30000; ++i)
    {
        now += 0.001;
        // Peers that drop out are replaced, one per step, up to six. Each is taken through hello
        // and region first, which noise would hardly manage by chance. This also keeps the list
        // from being empty when the pick below divides by its size.
        if (live.size() < 6)
        {
            const PeerId p = next++;
            core.Connect(p);
            core.Receive(p, Channel::Reliable, hello.data(), hello.size(), now);
            core.Receive(p, Channel::Reliable, region.data(), region.size(), now);
            live.push_back(p);
        }
        const PeerId peer = live[rng() % live.size()];
        proto::Bytes packet;
        switch (rng() % 4)
        {
        case 0: // pure noise
            packet.resize(rng() % 64);
            for (auto& b : packet)
                b = byte();
            break;
        case 1: // a valid message
            packet = seeds[rng() % seeds.size()];
            break;
        // Cases 2 and 3 both land here, so about half of the packets are damaged ones.
        default: // a valid message with bytes flipped, cut or added
            packet = seeds[rng() % seeds.size()];
            // One to three bytes are overwritten; the emptiness test keeps the modulo from
            // dividing by zero.
            for (int k = 0, n = 1 + static_cast<int>(rng() % 3); k < n && !packet.empty(); ++k)
                packet[rng() % packet.size()] = byte();
            // One time in three the length changes too, to anything from 0 to seven bytes more
            // than before, with zeros as filler.
            if (rng() % 3 == 0)
                packet.resize(rng() % (packet.size() + 8));
        }
        core.Receive(peer, rng() % 2 ? Channel::Reliable : Channel::Unreliable, packet.data(), packet.size(), now);
        if (rng() % 50 == 0)
        {
            core.Disconnect(peer);
            std::erase(live, peer);
        }
        for (PeerId gone : outlet.droppedIds)
            std::erase(live, gone); // the service forgot them already
        outlet.droppedIds.clear();
        core.Flush();
    }
    EXPECT_EQ(outlet.undecodable, 0u);
    // This and the next check show that the run did something: packets were refused and messages
    // were sent.
    EXPECT_GT(core.Stats().rejected, 0u);
    EXPECT_GT(outlet.sent, 0u);
    // Every id handed out is disconnected, including those long gone, so the service must put up
    // with ids it no longer knows.
    for (PeerId p = 1; p < next; ++p)
        core.Disconnect(p);
    EXPECT_EQ(core.PeerCount(), 0u);
    EXPECT_EQ(core.RoomCount(), 0u); // rooms die with their last member
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
}

TEST(RoomServiceFuzz, FloodingPeerIsDisconnected)
{
    CountingOutlet outlet;
    RoomCoreDef def;
    def.seed = 5;
    def.messagesPerSecond = 10;
    def.messageBurst = 20;
    def.droppedBeforeDisconnect = 50;
    RoomCore core(outlet, def);
    core.Connect(1);
    const proto::Bytes hello = Client(proto::Hello{"f"});
    core.Receive(1, Channel::Reliable, hello.data(), hello.size(), 0.0);
    const proto::Bytes nick = Client(proto::SetNick{"spam"});
    // Time stays at 0.0, so no allowance comes back. The burst covers about 20 messages and 50
    // refused ones bring the disconnect, so some 70 sends should be enough and 200 only keeps the
    // loop finite.
    for (int i = 0; i < 200 && core.PeerCount() == 1; ++i)
        core.Receive(1, Channel::Reliable, nick.data(), nick.size(), 0.0);
    EXPECT_EQ(core.PeerCount(), 0u);
    // The loop stops once the peer is gone, and the service must have dropped it exactly once.
    EXPECT_EQ(outlet.dropped, 1u);
}

} // namespace
