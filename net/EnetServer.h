#pragma once
// The room service over ENet: one process hosts every region. Channel 0 is reliable and ordered,
// channel 1 unreliable. Driven by one thread calling Service().
#include "net/RoomCore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace net
{

struct EnetServerDef
{
    std::string bind = "127.0.0.1";
    uint16_t port = 5056;
    std::size_t maxPeers = 1024;              // connection slots; each costs memory whether used or not
    std::size_t peersPerAddress = 32;         // connections (half-open ones too) from one address
    std::size_t maxQueuedBytes = 1 << 20;     // unsent bytes a peer may have waiting before it is dropped
    std::size_t maxWaitingBytes = 256 * 1024; // received bytes a peer may have waiting for reassembly or order
    // One address shares these however many connections it opens, and keeps them across reconnections,
    // so a peer dropped for flooding gains nothing by coming back.
    double addressBytesPerSecond = 256.0 * 1024.0;
    double addressByteBurst = 512.0 * 1024.0;
    double addressConnectsPerSecond = 4.0; // after a burst of peersPerAddress
    double passSeconds = 0.0005;           // shortest time between two passes when busy (latency it adds)
    double busyCopiesPerSecond = 20000.0;  // relayed copies a second from which passes are paced
    RoomCoreDef core;
};

class EnetServer
{
public:
    explicit EnetServer(EnetServerDef def = {});
    ~EnetServer();
    EnetServer(const EnetServer&) = delete;
    EnetServer& operator=(const EnetServer&) = delete;

    // Binds the address; false (and an error logged) when it cannot.
    [[nodiscard]] bool Start();
    // Handles what has arrived, waiting up to timeoutMs for the first event, then sends.
    void Service(int timeoutMs);
    // Tells every peer the service is closing and flushes.
    void Stop();

    RoomCore& Core();
    // Sends the transport could not queue (each logged and its peer dropped), since the start.
    uint64_t FailedSends() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace net
