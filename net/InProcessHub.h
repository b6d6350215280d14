#pragma once
// The room service inside the test process: several game instances, each with its own client,
// talk through it with no threads and no sockets. Pump() once per frame moves messages; latency
// (in hub frames) and loss on the unreliable channel can be injected.
#include "net/ClientTransport.h"
#include "net/RoomCore.h"

#include <map>
#include <memory>
#include <string>

namespace net
{

struct InProcessHubDef
{
    RoomCoreDef core{{"eu", "us", "asia"}, 7};
    int latencyFrames = 0;    // extra frames before a message is delivered, each way
    float unreliableLoss = 0; // 0..1, drawn from a seeded source
    uint64_t lossSeed = 99;
    int roundTripMs = 30;
    std::map<std::string, int, std::less<>> regionPings{{"eu", 30}, {"us", 90}, {"asia", 160}};
};

class InProcessHub
{
public:
    explicit InProcessHub(InProcessHubDef def = {});
    ~InProcessHub();
    InProcessHub(const InProcessHub&) = delete;
    InProcessHub& operator=(const InProcessHub&) = delete;

    // A transport for one client. It may outlive the hub (then it reports a lost connection).
    std::unique_ptr<ClientTransport> MakeTransport();
    // Delivers to the service what clients sent (once due), and advances one hub frame.
    void Pump();

    void SetLatencyFrames(int frames);
    void SetUnreliableLoss(float loss);
    void SetRegionPing(std::string region, int ms);
    // Cuts a client off as a lost connection would (by the order of MakeTransport, from 0).
    void SeverClient(std::size_t index);
    // Feeds raw bytes to the service as if a client had sent them (for malformed-input tests).
    void InjectRaw(std::size_t index, Channel channel, std::vector<uint8_t> bytes);

    RoomCore& Core();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace net
