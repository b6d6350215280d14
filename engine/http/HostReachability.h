#pragma once
// Internet reachability on a desktop: whether the backend's host accepts a TCP connection within
// 2 s. Probes run on a worker thread; the frame hook starts them and the answer read is the one
// of the last finished probe, so a frame never waits on the network.
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace engine
{

class HostReachability
{
public:
    static constexpr int CONNECT_TIMEOUT_MS = 2000;

    // host and port of the backend; intervalSeconds between the starts of two probes.
    HostReachability(std::string host, int port, double intervalSeconds = 2.0);
    // Waits for the probe in flight (at most the connect time-out).
    ~HostReachability();
    HostReachability(const HostReachability&) = delete;
    HostReachability& operator=(const HostReachability&) = delete;

    // Main thread, once per frame: starts a probe when none runs and the interval has passed.
    void Poll(double nowSeconds);
    // The last finished probe's answer; true until the first one ends.
    bool Reachable() const { return state_->reachable.load(); }

    // "http://host:port/..." gives host and port (80 or 443 by scheme when none is written).
    static std::optional<std::pair<std::string, int>> HostOfUrl(std::string_view url);
    // One blocking probe (any thread).
    static bool Probe(const std::string& host, int port, int timeoutMs);

private:
    struct State
    {
        std::atomic<bool> reachable{true};
        std::atomic<bool> running{false};
    };
    std::string host_;
    int port_;
    double interval_;
    double lastStart_ = -1.0e9;
    std::shared_ptr<State> state_ = std::make_shared<State>();
    std::thread worker_;
};

} // namespace engine
