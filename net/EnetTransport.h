#pragma once
// The client side of the ENet room service.
#include "net/ClientTransport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace net
{

struct EnetTransportDef
{
    std::string host = "127.0.0.1";
    uint16_t port = 5056;
    int timeoutMs = 5000;     // a connection silent this long is lost
    std::string localAddress; // the address to send from; empty: any (load and attack programs pick one)
};

class EnetTransport final : public ClientTransport
{
public:
    explicit EnetTransport(EnetTransportDef def = {});
    ~EnetTransport() override;

    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Send(Channel channel, std::vector<uint8_t> bytes) override;
    bool Poll(TransportEvent& out) override;
    int RoundTripMs() const override;
    int PingRegionMs(std::string_view region) const override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace net
