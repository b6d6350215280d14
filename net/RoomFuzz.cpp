// libFuzzer entry: every input is one packet from one peer, after a valid hello and region.
#include "net/RoomCore.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Discards what the core sends, so the target needs no sockets and each run ends with the core's
// own work.
struct NullOutlet final : net::RoomOutlet
{
    void Send(std::span<const net::PeerId>, net::Channel, const net::proto::Bytes&) override {}
    void Drop(net::PeerId) override {}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    NullOutlet outlet;
    net::RoomCoreDef def;
    // Nonzero, since 0 draws user ids from the system and a failing input might not replay.
    def.seed = 1;
    net::RoomCore core(outlet, def);
    core.Connect(1);
    const auto hello = net::proto::Encode(net::proto::ClientMessage{net::proto::Hello{"fuzz"}});
    core.Receive(1, net::Channel::Reliable, hello.data(), hello.size(), 0.0);
    const auto region = net::proto::Encode(net::proto::ClientMessage{net::proto::SelectRegion{"eu"}});
    core.Receive(1, net::Channel::Reliable, region.data(), region.size(), 0.0);
    core.Receive(1, net::Channel::Reliable, data, size, 0.0);
    // Receive only gathers room-list updates; this call sends them, so inputs reach that path too.
    core.Flush();
    return 0;
}
