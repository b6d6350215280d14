#pragma once
// How a room client reaches the service: the in-process hub in tests, ENet for players.
#include "net/RoomTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace net
{

struct TransportEvent
{
    enum class Kind
    {
        Connected,
        Message,
        Disconnected
    };
    Kind kind = Kind::Message;
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> bytes;
};

class ClientTransport
{
public:
    virtual ~ClientTransport() = default;

    // Starts connecting; Connected or Disconnected follows through Poll. False when it cannot start.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual void Send(Channel channel, std::vector<uint8_t> bytes) = 0;
    // The next event that has arrived, in arrival order; false when there is none yet.
    virtual bool Poll(TransportEvent& out) = 0;
    virtual int RoundTripMs() const = 0;
    // Milliseconds to the region's server; every region is served by one room server here.
    virtual int PingRegionMs(std::string_view region) const = 0;
};

} // namespace net
