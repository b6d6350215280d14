#pragma once
// The room service's rules, shared by the in-process hub and the ENet server: regions, the lobby
// and its room list, rooms and their master, buffered calls, object records, leavers, and the
// bounds on what a peer may send. Transports feed it packets and deliver what it sends.
// Not thread-safe: one transport thread drives it.
#include "net/Protocol.h"
#include "net/RoomTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace net
{

using PeerId = uint32_t;

// What the core asks of its transport.
class RoomOutlet
{
public:
    virtual ~RoomOutlet() = default;
    // The same bytes to every listed peer.
    virtual void Send(std::span<const PeerId> to, Channel channel, const proto::Bytes& bytes) = 0;
    // Closes the peer's connection after what was sent to it; the core has already forgotten it.
    virtual void Drop(PeerId peer) = 0;
};

struct RoomCoreDef
{
    std::vector<std::string> regions{"eu", "us", "asia", "jp", "au", "sa", "ru", "kr", "in"};
    uint64_t seed = 0; // user ids; 0 draws from the system
    std::size_t maxPeers = 4096;
    std::size_t maxRoomsPerRegion = 1000;
    std::size_t maxRecordsPerRoom = 8192; // live objects plus buffered calls
    // What joiners are replayed is kept in memory: bounded per room, per player and in all.
    std::size_t maxRoomLogBytes = 256 * 1024;
    std::size_t maxPeerLogBytes = 64 * 1024;
    std::size_t maxTotalLogBytes = 64 * 1024 * 1024;
    std::size_t maxRoomPropertyBytes = 8 * 1024; // a room's custom properties, encoded
    std::size_t maxListedPropertyBytes = 256;    // of those, what one room shows in the lobby list
    double messagesPerSecond = 1000.0;           // sustained rate allowed per peer
    double messageBurst = 2000.0;
    double bytesPerSecond = 64.0 * 1024.0; // sustained bytes allowed per peer
    double byteBurst = 256.0 * 1024.0;
    int droppedBeforeDisconnect = 2000; // over-rate messages a peer may send before it is dropped
    double handshakeSeconds = 10.0;     // to say hello and pick a region after connecting
    double listSeconds = 0.25;          // at most one room-list update per region this often
};

struct RoomCoreStats
{
    uint64_t received = 0;  // packets accepted
    uint64_t delivered = 0; // packet copies sent out
    uint64_t rejected = 0;  // malformed, over a bound, or not allowed
};

class RoomCore
{
public:
    RoomCore(RoomOutlet& outlet, RoomCoreDef def = {});
    ~RoomCore();
    RoomCore(const RoomCore&) = delete;
    RoomCore& operator=(const RoomCore&) = delete;

    void Connect(PeerId peer);
    // now: seconds of a steady clock, for the rate bounds.
    void Receive(PeerId peer, Channel channel, const uint8_t* data, std::size_t size, double now);
    // The transport lost the peer (or the peer left); it leaves its room as a leaver.
    void Disconnect(PeerId peer);
    // Sends the room-list updates gathered since the last call; the transport calls it after each batch.
    void Flush();
    // Drops peers that connected but stayed silent past the handshake time. now: as for Receive.
    void Tick(double now);
    // Tells every peer the service is closing.
    void Shutdown();

    std::size_t PeerCount() const { return peers_.size(); }
    std::size_t RoomCount() const;
    const RoomCoreStats& Stats() const { return stats_; }
    // Bytes of objects and buffered calls kept for joiners, all rooms together.
    std::size_t BufferedBytes() const { return logBytes_; }

private:
    struct Peer;
    struct Room;
    struct Region;
    struct Record;

    void Handle(Peer& peer, proto::ClientMessage& message);
    void OnHello(Peer& peer, proto::Hello& m);
    void OnSelectRegion(Peer& peer, proto::SelectRegion& m);
    void OnCreateRoom(Peer& peer, proto::CreateRoom& m);
    void OnJoinRoom(Peer& peer, proto::JoinRoom& m);
    void OnSetRoomState(Peer& peer, Room& room, proto::SetRoomState& m);
    void OnLoadScene(Peer& peer, Room& room, proto::LoadScene& m);
    void OnInstantiate(Peer& peer, Room& room, proto::Instantiate& m);
    void OnDestroy(Peer& peer, Room& room, proto::Destroy& m);
    void OnRpc(Peer& peer, Room& room, proto::Rpc& m);
    void OnTransform(Peer& peer, Room& room, proto::TransformSample& m);

    void Enter(Peer& peer, Room& room, bool created);
    void Leave(Peer& peer, bool tellPeer);
    void Reject(Peer& peer, const char* why);
    void Kick(Peer& peer, DisconnectCause cause, const char* why);
    bool Allow(Peer& peer, std::size_t bytes, double now);
    // Keeps an entry for joiners when the room, the sender and the service have room for it.
    bool Keep(Room& room, int32_t actor, int kind, int32_t viewId, const proto::Bytes& bytes);
    // After entries left the room's log: its byte counts again.
    void Recount(Room& room);
    void CloseRoom(Region& region, Room& room);
    // The lobby-listed properties of a room, as far as they fit the listing.
    void RefreshListing(Room& room);
    static std::size_t PropertyBytes(const Properties& properties);
    void SendTo(const Peer& peer, const proto::ServerMessage& m, Channel channel = Channel::Reliable);
    void SendBytes(std::span<const PeerId> to, const proto::Bytes& bytes, Channel channel);
    void Broadcast(const Room& room, const proto::ServerMessage& m, PeerId except, Channel channel = Channel::Reliable);
    void ListChanged(Region& region);
    std::vector<PeerId> MembersBut(const Room& room, PeerId except) const;
    bool IsMaster(const Room& room, const Peer& peer) const;
    // The object record holding the view, or null.
    Record* FindRecord(Room& room, int32_t viewId);

    RoomOutlet* outlet_;
    RoomCoreDef def_;
    std::mt19937_64 ids_;
    std::unordered_map<PeerId, std::unique_ptr<Peer>> peers_;
    std::map<std::string, std::unique_ptr<Region>, std::less<>> regions_;
    RoomCoreStats stats_;
    std::vector<PeerId> scratch_;
    std::size_t logBytes_ = 0;
    double now_ = 0.0; // the latest clock reading a transport gave
    double lastTick_ = -1.0e9;
};

} // namespace net
