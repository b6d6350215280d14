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
    std::size_t maxPeers = 1024;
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace net
