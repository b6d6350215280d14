/*
 * Keeps the room service's whole state: peers, regions and rooms, with no sockets of its own.
 * Receive takes one packet through rate limiting, decoding and Handle, which routes it by the
 * peer's stage to the method for that message; replies and relays leave through the RoomOutlet.
 * Each room keeps a log of what happened in it, which Enter replays to newcomers, Keep holds to
 * size limits, and Leave and OnDestroy clear of what is gone. Tick advances the clock and drops
 * connections that never finish the handshake, and Flush sends pending room lists, so Tick belongs
 * before Flush.
 */
#include "net/RoomCore.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <set>

namespace net
{
namespace
{

constexpr const char* TAG = "rooms";
constexpr double TICK_SECONDS = 0.1;

// Region codes may carry a trailing "/" in the game's settings; rooms live under the bare code.
std::string NormaliseRegion(std::string_view code)
{
    if (!code.empty() && code.back() == '/')
        code.remove_suffix(1);
    return std::string(code);
}

// With first 10 and count 3 this covers 10, 11 and 12. Comparing the difference avoids first +
// count, which could overflow.
bool InRange(int32_t id, int32_t first, int32_t count)
{
    return id >= first && id - first < count;
}

} // namespace

// One live object: its owner's actor number and the run of view ids it takes. Scene views have no
// record.
struct RoomCore::Record
{
    int32_t owner = 0;
    int32_t first = 0;
    int32_t count = 0;
};

struct RoomCore::Region
{
    std::string code;
    std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
    std::set<std::string> lastListed; // rooms in the last list sent, to flag the ones removed since
    bool dirty = false;
    double lastList = -1.0e9; // when the last list went out
};

// Lives while it has members: the last one out closes it. Members hold peer ids, and each must be
// in peers_, as Enter looks them all up; so a peer leaves its room before it is erased.
struct RoomCore::Room
{
    enum class Kind
    {
        Instantiate,
        Call,
        Destroy
    };
    // Objects, buffered calls and destroys in the order they happened, replayed to joiners.
    struct Entry
    {
        Kind kind;
        int32_t sender = 0;
        int32_t viewId = 0;
        proto::Bytes bytes;
    };
    struct Member
    {
        int32_t actor = 0;
        PeerId peer = 0;
    };

    Region* region = nullptr;
    std::string name;
    RoomOptions options;
    int32_t master = 0;
    // Not reduced when someone leaves: if actor 3 goes, the next joiner is 4, so numbers and their
    // view ids are not reused.
    int32_t nextActor = 1;
    std::vector<Member> members; // in actor order: actors only grow
    std::string scene;
    std::vector<Entry> log;
    std::map<int32_t, Record> records; // by first view id
    std::unordered_map<int32_t, int32_t> nextViewId;
    std::size_t logBytes = 0;
    std::unordered_map<int32_t, std::size_t> actorLogBytes; // by sender
    Properties listed;                                      // the lobby-listed properties that fit the listing
};

struct RoomCore::Peer
{
    enum class Stage
    {
        New,
        Welcomed,
        Ready
    };
    PeerId id = 0;
    Stage stage = Stage::New;
    std::string userId;
    std::string nickName;
    Region* region = nullptr;
    bool lobby = false;
    Room* room = nullptr;
    int32_t actor = 0;
    double tokens = 0.0;
    double byteTokens = 0.0;
    double lastRefill = -1.0;
    double connectedAt = -1.0; // first clock reading after the connection; -1 until then
    int dropped = 0;
    bool kicked = false;
};

RoomCore::RoomCore(RoomOutlet& outlet, RoomCoreDef def) : outlet_(&outlet), def_(std::move(def))
{
    // A fixed seed repeats user ids and made-up room names from run to run; 0 takes a random one.
    ids_.seed(def_.seed ? def_.seed : std::random_device{}());
    for (const std::string& code : def_.regions)
    {
        auto region = std::make_unique<Region>();
        region->code = NormaliseRegion(code);
        if (!region->code.empty() && regions_.size() < Limits::MAX_REGIONS)
            regions_.emplace(region->code, std::move(region));
    }
}

RoomCore::~RoomCore() = default;

// Only marks the region; Flush sends the list, so many changes cost one message.
void RoomCore::ListChanged(Region& region)
{
    region.dirty = true;
}

std::size_t RoomCore::RoomCount() const
{
    std::size_t n = 0;
    for (const auto& [code, region] : regions_)
        n += region->rooms.size();
    return n;
}

void RoomCore::Connect(PeerId id)
{
    if (peers_.count(id))
        return;
    auto peer = std::make_unique<Peer>();
    peer->id = id;
    peer->tokens = def_.messageBurst;
    peer->byteTokens = def_.byteBurst;
    if (peers_.size() >= def_.maxPeers)
    {
        // The refused peer is not stored: the local object serves just to address the reason
        // before Drop ends the connection.
        SendTo(*peer, proto::Disconnect{static_cast<uint8_t>(DisconnectCause::ServerFull)});
        outlet_->Drop(id);
        return;
    }
    peers_.emplace(id, std::move(peer));
}

void RoomCore::Receive(PeerId id, Channel /*channel*/, const uint8_t* data, std::size_t size, double now)
{
    auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    Peer& peer = *it->second;
    now_ = std::max(now_, now);
    // On false, Allow may already have erased the peer, so it must not be touched after this.
    if (!Allow(peer, size, now))
        return;
    std::optional<proto::ClientMessage> message = proto::DecodeClient(data, size);
    if (!message)
        Kick(peer, DisconnectCause::ProtocolError, "malformed packet");
    else
    {
        ++stats_.received;
        Handle(peer, *message);
    }
    // Kick only marks the peer; it is erased here, once no handler still holds a reference to it.
    // Leave comes first, as it needs the peer's room and number.
    if (peer.kicked)
    {
        Leave(peer, false);
        peers_.erase(id);
        outlet_->Drop(id);
    }
}

void RoomCore::Disconnect(PeerId id)
{
    auto it = peers_.find(id);
    if (it == peers_.end())
        return;
    Leave(*it->second, false);
    peers_.erase(it);
}

void RoomCore::Shutdown()
{
    // Ids are copied first because Disconnect erases from peers_ while this runs.
    std::vector<PeerId> ids;
    for (auto& [id, peer] : peers_)
        ids.push_back(id);
    for (PeerId id : ids)
    {
        SendTo(*peers_[id], proto::Disconnect{static_cast<uint8_t>(DisconnectCause::ServerShutdown)});
        Disconnect(id);
        outlet_->Drop(id);
    }
}

void RoomCore::Tick(double now)
{
    now_ = std::max(now_, now);
    // Handshake times are coarse: no need to walk every peer on every pass.
    if (now - lastTick_ < TICK_SECONDS)
        return;
    lastTick_ = now;
    scratch_.clear();
    for (auto& [id, peer] : peers_)
    {
        // Connect is given no clock, so the handshake time starts at the first tick after it.
        if (peer->connectedAt < 0.0)
            peer->connectedAt = now;
        // A connection that never says who it is only holds a slot.
        if (peer->stage != Peer::Stage::Ready && now - peer->connectedAt > def_.handshakeSeconds)
            scratch_.push_back(id);
    }
    // Leave can broadcast, and Broadcast refills scratch_, so the loop needs its own copy.
    const std::vector<PeerId> silent = scratch_;
    for (PeerId id : silent)
    {
        Peer& peer = *peers_.at(id);
        Kick(peer, DisconnectCause::ProtocolError, "no handshake in time");
        Leave(peer, false);
        peers_.erase(id);
        outlet_->Drop(id);
    }
}

// Keeps two token buckets, one for messages and one for bytes; a packet passes only if both can
// pay. With messagesPerSecond at 60, an empty message bucket holds 30 after half a second, if its
// burst allows that many. Neither bucket grows past its burst, so a packet larger than byteBurst
// can never pass. On false the packet is dropped, and possibly the peer with it.
bool RoomCore::Allow(Peer& peer, std::size_t bytes, double now)
{
    if (peer.lastRefill < 0.0)
        peer.lastRefill = now;
    const double elapsed = std::max(0.0, now - peer.lastRefill);
    peer.lastRefill = now;
    peer.tokens = std::min(def_.messageBurst, peer.tokens + elapsed * def_.messagesPerSecond);
    peer.byteTokens = std::min(def_.byteBurst, peer.byteTokens + elapsed * def_.bytesPerSecond);
    // Bytes count as well as messages: a few large calls cost the room as much as many small ones.
    const double cost = static_cast<double>(bytes);
    if (peer.tokens >= 1.0 && peer.byteTokens >= cost)
    {
        peer.tokens -= 1.0;
        peer.byteTokens -= cost;
        return true;
    }
    ++stats_.rejected;
    if (++peer.dropped == 1)
        engine::Log::Warning(TAG, "peer " + std::to_string(peer.id) + " sends too fast; messages dropped");
    // The limit itself is tolerated: with 100, the 101st dropped packet ends the connection. id is
    // copied out because the erase destroys peer.
    if (peer.dropped > def_.droppedBeforeDisconnect)
    {
        Kick(peer, DisconnectCause::TooManyMessages, "too many messages");
        Leave(peer, false);
        const PeerId id = peer.id;
        peers_.erase(id);
        outlet_->Drop(id);
    }
    return false;
}

void RoomCore::Reject(Peer& peer, const char* why)
{
    ++stats_.rejected;
    engine::Log::Debug(TAG, "peer " + std::to_string(peer.id) + ": " + why);
}

// Sends the reason and marks the peer, while the caller does the rest: Leave, erase, then Drop. A
// second call does nothing, so one reason is sent.
void RoomCore::Kick(Peer& peer, DisconnectCause cause, const char* why)
{
    if (peer.kicked)
        return;
    ++stats_.rejected;
    engine::Log::Warning(TAG, "dropping peer " + std::to_string(peer.id) + ": " + why);
    SendTo(peer, proto::Disconnect{static_cast<uint8_t>(cause)});
    peer.kicked = true;
}

void RoomCore::SendBytes(std::span<const PeerId> to, const proto::Bytes& bytes, Channel channel)
{
    if (to.empty())
        return;
    stats_.delivered += to.size();
    outlet_->Send(to, channel, bytes);
}

void RoomCore::SendTo(const Peer& peer, const proto::ServerMessage& m, Channel channel)
{
    const PeerId id = peer.id;
    SendBytes(std::span<const PeerId>(&id, 1), proto::Encode(m), channel);
}

std::vector<PeerId> RoomCore::MembersBut(const Room& room, PeerId except) const
{
    std::vector<PeerId> out;
    out.reserve(room.members.size());
    for (const Room::Member& m : room.members)
        if (m.peer != except)
            out.push_back(m.peer);
    return out;
}

// Encodes once for all receivers, and not at all if there are none. The list is built in scratch_,
// so callers must not rely on scratch_ across this call.
void RoomCore::Broadcast(const Room& room, const proto::ServerMessage& m, PeerId except, Channel channel)
{
    scratch_.clear();
    for (const Room::Member& member : room.members)
        if (member.peer != except)
            scratch_.push_back(member.peer);
    if (scratch_.empty())
        return;
    SendBytes(scratch_, proto::Encode(m), channel);
}

bool RoomCore::IsMaster(const Room& room, const Peer& peer) const
{
    return peer.room == &room && room.master == peer.actor;
}

// Finds the object that holds the id, which may be any view in its run. With records at 10 (3
// views) and 20, id 12 makes upper_bound give 20; one step back is 10, and 12 is in range. Id 15
// lands on 10 too but is outside, so null comes back.
RoomCore::Record* RoomCore::FindRecord(Room& room, int32_t viewId)
{
    auto it = room.records.upper_bound(viewId);
    if (it == room.records.begin())
        return nullptr;
    --it;
    return InRange(viewId, it->second.first, it->second.count) ? &it->second : nullptr;
}

// Three gates in order: a New peer may only say hello, a Welcomed one may only pick a region or
// set its name, and room messages need a room. Breaking the first two ends the connection, the
// third is merely refused. Past the second gate peer.region is set, which the lobby and room code
// relies on.
void RoomCore::Handle(Peer& peer, proto::ClientMessage& message)
{
    if (peer.stage == Peer::Stage::New)
    {
        if (auto* hello = std::get_if<proto::Hello>(&message))
            return OnHello(peer, *hello);
        return Kick(peer, DisconnectCause::ProtocolError, "message before hello");
    }
    if (auto* nick = std::get_if<proto::SetNick>(&message))
    {
        // Takes effect in rooms entered from now on; members of the present room are not told.
        peer.nickName = nick->nickName;
        return;
    }
    if (peer.stage == Peer::Stage::Welcomed)
    {
        if (auto* region = std::get_if<proto::SelectRegion>(&message))
            return OnSelectRegion(peer, *region);
        return Kick(peer, DisconnectCause::ProtocolError, "message before a region");
    }
    if (std::holds_alternative<proto::JoinLobby>(message))
    {
        peer.lobby = true;
        SendTo(peer, proto::LobbyJoined{});
        // A full list at once, since Flush sends one only when something changes. A peer inside a
        // room gets it after leaving, which marks the region changed.
        if (!peer.room)
        {
            proto::RoomList list;
            for (auto& [name, room] : peer.region->rooms)
                if (room->options.visible)
                {
                    RoomInfo info{room->name,
                                  static_cast<int32_t>(room->members.size()),
                                  room->options.maxPlayers,
                                  room->options.open,
                                  false,
                                  {}};
                    info.customProperties = room->listed;
                    list.rooms.push_back(std::move(info));
                }
            SendTo(peer, list);
        }
        return;
    }
    if (auto* create = std::get_if<proto::CreateRoom>(&message))
        return OnCreateRoom(peer, *create);
    if (auto* join = std::get_if<proto::JoinRoom>(&message))
        return OnJoinRoom(peer, *join);
    if (std::holds_alternative<proto::SelectRegion>(message) || std::holds_alternative<proto::Hello>(message))
        return Reject(peer, "already connected to a region");
    if (!peer.room)
        return Reject(peer, "room message outside a room");
    Room& room = *peer.room;
    if (std::holds_alternative<proto::LeaveRoom>(message))
        return Leave(peer, true);
    if (auto* state = std::get_if<proto::SetRoomState>(&message))
        return OnSetRoomState(peer, room, *state);
    if (auto* load = std::get_if<proto::LoadScene>(&message))
        return OnLoadScene(peer, room, *load);
    if (auto* inst = std::get_if<proto::Instantiate>(&message))
        return OnInstantiate(peer, room, *inst);
    if (auto* destroy = std::get_if<proto::Destroy>(&message))
        return OnDestroy(peer, room, *destroy);
    if (auto* rpc = std::get_if<proto::Rpc>(&message))
        return OnRpc(peer, room, *rpc);
    if (auto* sample = std::get_if<proto::TransformSample>(&message))
        return OnTransform(peer, room, *sample);
}

void RoomCore::OnHello(Peer& peer, proto::Hello& m)
{
    peer.nickName = m.nickName;
    // The service names every player, so no client can claim another's id.
    static constexpr char HEX[] = "0123456789abcdef";
    peer.userId.clear();
    // Two draws give 16 hex digits each, lowest four bits first, so an id has 32.
    for (int part = 0; part < 2; ++part)
    {
        uint64_t bits = ids_();
        for (int i = 0; i < 16; ++i, bits >>= 4)
            peer.userId.push_back(HEX[bits & 15]);
    }
    proto::Welcome welcome;
    welcome.userId = peer.userId;
    for (auto& [code, region] : regions_)
        welcome.regions.push_back(code);
    peer.stage = Peer::Stage::Welcomed;
    SendTo(peer, welcome);
}

void RoomCore::OnSelectRegion(Peer& peer, proto::SelectRegion& m)
{
    auto it = regions_.find(NormaliseRegion(m.code));
    if (it == regions_.end())
        return Kick(peer, DisconnectCause::InvalidRegion, "unknown region");
    peer.region = it->second.get();
    peer.stage = Peer::Stage::Ready;
    // Echoes the code as the client wrote it: "eu/" finds region "eu" and is answered with "eu/".
    SendTo(peer, proto::RegionAccepted{m.code});
}

void RoomCore::OnCreateRoom(Peer& peer, proto::CreateRoom& m)
{
    auto fail = [&](CreateFailCause cause) { SendTo(peer, proto::CreateFailed{static_cast<uint8_t>(cause)}); };
    if (peer.room)
        return fail(CreateFailCause::AlreadyInRoom);
    Region& region = *peer.region;
    if (m.options.maxPlayers == 0)
        m.options.maxPlayers = Limits::MAX_PLAYERS;
    if (m.options.maxPlayers < 1 || m.options.maxPlayers > Limits::MAX_PLAYERS ||
        PropertyBytes(m.options.customProperties) > def_.maxRoomPropertyBytes)
        return fail(CreateFailCause::InvalidOptions);
    if (m.name.empty())
    {
        // A room made without a name gets one nobody else holds.
        do
            m.name = "room-" + std::to_string(ids_() % 100000000);
        while (region.rooms.count(m.name));
    }
    if (region.rooms.count(m.name))
        return fail(CreateFailCause::NameTaken);
    if (region.rooms.size() >= def_.maxRoomsPerRegion)
        return fail(CreateFailCause::TooManyRooms);
    auto room = std::make_unique<Room>();
    room->region = &region;
    room->name = m.name;
    room->options = std::move(m.options);
    RefreshListing(*room);
    Room& ref = *room;
    region.rooms.emplace(ref.name, std::move(room));
    Enter(peer, ref, true);
}

void RoomCore::OnJoinRoom(Peer& peer, proto::JoinRoom& m)
{
    auto fail = [&](JoinFailCause cause) { SendTo(peer, proto::JoinFailed{static_cast<uint8_t>(cause)}); };
    if (peer.room)
        return fail(JoinFailCause::AlreadyInRoom);
    if (m.name.empty())
        return fail(JoinFailCause::InvalidName);
    auto it = peer.region->rooms.find(m.name);
    if (it == peer.region->rooms.end())
        return fail(JoinFailCause::RoomMissing);
    Room& room = *it->second;
    if (!room.options.open)
        return fail(JoinFailCause::RoomClosed);
    // Used-up actor numbers also count as full: a room that has handed out MAX_ACTOR_NUMBER takes
    // nobody more, even with seats free.
    if (static_cast<int32_t>(room.members.size()) >= room.options.maxPlayers || room.nextActor > MAX_ACTOR_NUMBER)
        return fail(JoinFailCause::RoomFull);
    Enter(peer, room, false);
}

// Puts the peer in the room and brings it up to date: first RoomJoined with everyone in it, itself
// included, then the log. The others hear of it last.
void RoomCore::Enter(Peer& peer, Room& room, bool created)
{
    peer.room = &room;
    peer.actor = room.nextActor++;
    room.members.push_back({peer.actor, peer.id});
    if (created)
        room.master = peer.actor;
    // Actor 1 starts at ACTOR_VIEW_SPAN + 1; ids below the span are scene views, so the ranges do
    // not meet.
    room.nextViewId[peer.actor] = peer.actor * ACTOR_VIEW_SPAN + 1;

    proto::RoomJoined joined;
    joined.created = created;
    joined.name = room.name;
    joined.options = room.options;
    joined.localActor = peer.actor;
    joined.masterActor = room.master;
    joined.scene = room.scene;
    for (const Room::Member& member : room.members)
    {
        const Peer& p = *peers_.at(member.peer);
        joined.players.push_back({member.actor, p.userId, p.nickName, member.actor == room.master, false});
    }
    SendTo(peer, joined);
    // The joiner gets the room's objects and buffered calls in the order they were made.
    const PeerId id = peer.id;
    for (const Room::Entry& entry : room.log)
        SendBytes(std::span<const PeerId>(&id, 1), entry.bytes, Channel::Reliable);
    Broadcast(room, proto::PlayerEntered{{peer.actor, peer.userId, peer.nickName, false, false}}, peer.id);
    ListChanged(*room.region);
}

// Takes the peer out of its room, if it has one, and cleans up after it. The member is removed
// first, so the broadcasts below do not reach it. peer itself stays valid; callers that end the
// connection erase it afterwards.
void RoomCore::Leave(Peer& peer, bool tellPeer)
{
    Room* roomPtr = peer.room;
    if (!roomPtr)
        return;
    Room& room = *roomPtr;
    const int32_t actor = peer.actor;
    std::erase_if(room.members, [&](const Room::Member& m) { return m.peer == peer.id; });
    peer.room = nullptr;
    peer.actor = 0;
    if (tellPeer)
        SendTo(peer, proto::LeftRoom{});
    Region& region = *room.region;
    ListChanged(region);
    // CloseRoom destroys room, so nothing may use it after this; no one is left to tell.
    if (room.members.empty())
        return CloseRoom(region, room);
    // A leaver's objects and buffered calls go with it; destroys stay, they are facts of the room.
    std::vector<Record> gone;
    for (auto it = room.records.begin(); it != room.records.end();)
        if (it->second.owner == actor)
        {
            gone.push_back(it->second);
            it = room.records.erase(it);
        }
        else
            ++it;
    std::erase_if(room.log,
                  [&](const Room::Entry& e)
                  {
                      if (e.kind != Room::Kind::Destroy && e.sender == actor)
                          return true;
                      // Entries others made on the leaver's objects go as well, destroys included,
                      // since those views no longer exist.
                      for (const Record& r : gone)
                          if (InRange(e.viewId, r.first, r.count))
                              return true;
                      return false;
                  });
    Recount(room);
    room.nextViewId.erase(actor);
    // The hub numbers peers from 1, so an except of 0 leaves nobody out.
    Broadcast(room, proto::PlayerLeft{actor}, 0);
    if (room.master == actor)
    {
        room.master = room.members.front().actor; // the lowest remaining actor number
        Broadcast(room, proto::MasterSwitched{room.master}, 0);
    }
}

// Adds an entry to the replay log unless that would pass one of four limits: entries in the room,
// bytes in the room, bytes by this actor, bytes in the whole service. On false no entry is added
// and no total changes, and the caller chooses whether the message still goes out.
bool RoomCore::Keep(Room& room, int32_t actor, int kind, int32_t viewId, const proto::Bytes& bytes)
{
    const std::size_t size = bytes.size();
    std::size_t& mine = room.actorLogBytes[actor];
    if (room.log.size() >= def_.maxRecordsPerRoom || room.logBytes + size > def_.maxRoomLogBytes ||
        mine + size > def_.maxPeerLogBytes || logBytes_ + size > def_.maxTotalLogBytes)
        return false;
    room.log.push_back({static_cast<Room::Kind>(kind), actor, viewId, bytes});
    room.logBytes += size;
    mine += size;
    logBytes_ += size;
    return true;
}

// Must follow each erase from the log, or the limits in Keep would count bytes that are gone. If
// the service holds 500 bytes, this room 200 of them, and 80 were erased, the total goes to 300
// and then to 420.
void RoomCore::Recount(Room& room)
{
    logBytes_ -= room.logBytes;
    room.logBytes = 0;
    room.actorLogBytes.clear();
    for (const Room::Entry& entry : room.log)
    {
        room.logBytes += entry.bytes.size();
        room.actorLogBytes[entry.sender] += entry.bytes.size();
    }
    logBytes_ += room.logBytes;
}

void RoomCore::CloseRoom(Region& region, Room& room)
{
    logBytes_ -= room.logBytes;
    region.rooms.erase(room.name); // destroys the room
}

// Measures by encoding a whole RoomState, so the size is that of the wire and is above zero even
// for no properties.
std::size_t RoomCore::PropertyBytes(const Properties& properties)
{
    return proto::Encode(proto::ServerMessage{proto::RoomState{true, true, properties}}).size();
}

// Rebuilds the lobby copy of the properties in the order of lobbyProperties. With a limit of 300,
// a first key reaching 200 stays, a second that makes 350 is taken out again, and a third that
// makes 250 still fits. Must run after each change to customProperties.
void RoomCore::RefreshListing(Room& room)
{
    room.listed.clear();
    for (const std::string& key : room.options.lobbyProperties)
        if (auto p = room.options.customProperties.find(key); p != room.options.customProperties.end())
        {
            room.listed.emplace(p->first, p->second);
            // One room's listing must not crowd the region's list: what does not fit stays in the room.
            if (PropertyBytes(room.listed) > def_.maxListedPropertyBytes)
            {
                room.listed.erase(p->first);
                engine::Log::Warning(TAG,
                                     "room \"" + room.name + "\": lobby property \"" + key + "\" is too large to list");
            }
        }
}

void RoomCore::OnSetRoomState(Peer& peer, Room& room, proto::SetRoomState& m)
{
    if (!IsMaster(room, peer))
        return Reject(peer, "room state from a non-master");
    if (m.setOpen)
        room.options.open = m.open;
    if (m.setVisible)
        room.options.visible = m.visible;
    // Merged on a copy, so a set that is too large leaves the room's properties as they were. Keys
    // can be added or replaced, not removed.
    Properties merged = room.options.customProperties;
    for (auto& [key, value] : m.properties)
        merged[key] = value;
    if (merged.size() > Limits::MAX_PROPERTIES)
        return Reject(peer, "too many room properties");
    if (PropertyBytes(merged) > def_.maxRoomPropertyBytes)
        return Reject(peer, "room properties too large");
    room.options.customProperties = std::move(merged);
    RefreshListing(room);
    proto::RoomState state{room.options.open, room.options.visible, room.options.customProperties};
    Broadcast(room, state, 0);
    ListChanged(*room.region);
}

void RoomCore::OnLoadScene(Peer& peer, Room& room, proto::LoadScene& m)
{
    if (!IsMaster(room, peer))
        return Reject(peer, "scene load from a non-master");
    // Remembered for later joiners, who get it in RoomJoined.
    room.scene = m.scene;
    Broadcast(room, m, peer.id);
}

void RoomCore::OnInstantiate(Peer& peer, Room& room, proto::Instantiate& m)
{
    const int32_t low = peer.actor * ACTOR_VIEW_SPAN;
    // The last id must stay in the sender's range: with 3 views the first may be at most low +
    // ACTOR_VIEW_SPAN - 3. Testing against next first keeps the subtraction from going below zero.
    const int32_t next = room.nextViewId[peer.actor];
    // Ids come from the sender's own range and only grow, so no two objects share one.
    if (m.path.empty() || m.viewCount < 1 || m.viewCount > Limits::MAX_VIEWS_PER_OBJECT || m.firstViewId < next ||
        m.firstViewId - low > ACTOR_VIEW_SPAN - m.viewCount)
        return Reject(peer, "instantiate with bad view ids");
    m.owner = peer.actor;
    proto::Bytes bytes = proto::Encode(proto::ServerMessage{m});
    // Logged before anything is recorded: a refused object uses up no ids and is not shown to
    // others, as later joiners could not be given it.
    if (!Keep(room, peer.actor, static_cast<int>(Room::Kind::Instantiate), m.firstViewId, bytes))
        return Reject(peer, "room, player or service holds too much; object refused");
    room.nextViewId[peer.actor] = m.firstViewId + m.viewCount;
    room.records[m.firstViewId] = {peer.actor, m.firstViewId, m.viewCount};
    SendBytes(MembersBut(room, peer.id), bytes, Channel::Reliable);
}

// Three cases. The first view id of an object removes the object with its log entries, so joiners
// never hear of it. Another id in its run, or a scene view, leaves the records alone and adds a
// Destroy entry, since the Instantiate or the scene itself would bring the view back. Owners and
// the master may destroy objects, but scene views only the master.
void RoomCore::OnDestroy(Peer& peer, Room& room, proto::Destroy& m)
{
    const bool master = IsMaster(room, peer);
    Record* record = FindRecord(room, m.viewId);
    if (record)
    {
        if (record->owner != peer.actor && !master)
            return Reject(peer, "destroy by neither owner nor master");
        if (record->first == m.viewId)
        {
            // A copy, as record points into the map entry erased next.
            const Record r = *record;
            room.records.erase(r.first);
            std::erase_if(room.log, [&](const Room::Entry& e) { return InRange(e.viewId, r.first, r.count); });
            Recount(room);
            Broadcast(room, m, peer.id);
            return;
        }
    }
    else if (!(m.viewId > 0 && m.viewId < ACTOR_VIEW_SPAN && master))
        return Reject(peer, "destroy of an unknown view");
    // A nested or scene view: joiners must see it gone too.
    std::erase_if(room.log, [&](const Room::Entry& e) { return e.kind == Room::Kind::Call && e.viewId == m.viewId; });
    Recount(room);
    proto::Bytes bytes = proto::Encode(proto::ServerMessage{m});
    if (!Keep(room, peer.actor, static_cast<int>(Room::Kind::Destroy), m.viewId, bytes))
        Reject(peer, "buffer full; destroy relayed but not kept");
    SendBytes(MembersBut(room, peer.id), bytes, Channel::Reliable);
}

// Relays a call to the others or to the master alone; the sender gets nothing back. The buffered
// targets also go in the log for later joiners.
void RoomCore::OnRpc(Peer& peer, Room& room, proto::Rpc& m)
{
    if (m.target > static_cast<uint8_t>(Target::OthersBuffered) || m.name.empty())
        return Reject(peer, "call with a bad target or name");
    const bool sceneView = m.viewId > 0 && m.viewId < ACTOR_VIEW_SPAN;
    if (!sceneView && !FindRecord(room, m.viewId))
        return;            // the view is gone; calls to it are dropped
    m.sender = peer.actor; // whatever the client wrote
    const Target target = static_cast<Target>(m.target);
    if (target == Target::MasterClient)
    {
        if (room.master == peer.actor)
            return; // the master ran it itself
        for (const Room::Member& member : room.members)
            if (member.actor == room.master)
            {
                const PeerId to = member.peer;
                SendBytes(std::span<const PeerId>(&to, 1), proto::Encode(proto::ServerMessage{m}), Channel::Reliable);
            }
        return;
    }
    proto::Bytes bytes = proto::Encode(proto::ServerMessage{m});
    if (target == Target::AllBuffered || target == Target::OthersBuffered)
    {
        if (!Keep(room, peer.actor, static_cast<int>(Room::Kind::Call), m.viewId, bytes))
            Reject(peer, "buffer full; call relayed but not kept");
    }
    SendBytes(MembersBut(room, peer.id), bytes, Channel::Reliable);
}

void RoomCore::OnTransform(Peer& peer, Room& room, proto::TransformSample& m)
{
    const bool sceneView = m.viewId > 0 && m.viewId < ACTOR_VIEW_SPAN;
    // A scene view moves by the master's word, any other by its object's owner; nested views share
    // that owner.
    if (sceneView ? !IsMaster(room, peer) : [&] {
            const Record* r = FindRecord(room, m.viewId);
            return !r || r->owner != peer.actor;
        }())
        return Reject(peer, "transform of a view the sender does not own");
    Broadcast(room, m, peer.id, Channel::Unreliable);
}

// Sends each changed region's rooms to its peers that joined the lobby and are not in a room. A
// region still inside listSeconds keeps its dirty flag, so the change goes out in a later call.
void RoomCore::Flush()
{
    for (auto& [code, regionPtr] : regions_)
    {
        Region& region = *regionPtr;
        // A busy region changes all the time; its lobby hears of it a few times a second at most.
        if (!region.dirty || now_ - region.lastList < def_.listSeconds)
            continue;
        region.dirty = false;
        region.lastList = now_;
        proto::RoomList list;
        std::set<std::string> listed;
        for (auto& [name, room] : region.rooms)
        {
            if (!room->options.visible)
                continue;
            RoomInfo info{room->name,
                          static_cast<int32_t>(room->members.size()),
                          room->options.maxPlayers,
                          room->options.open,
                          false,
                          {}};
            info.customProperties = room->listed;
            list.rooms.push_back(std::move(info));
            listed.insert(name);
        }
        // If the last list held A and B and this one holds B and C, A is added with
        // removedFromList set.
        for (const std::string& name : region.lastListed)
            if (!listed.count(name))
                list.rooms.push_back({name, 0, 0, false, true, {}});
        region.lastListed = std::move(listed);
        if (list.rooms.size() > Limits::MAX_ROOMS_LISTED)
        {
            engine::Log::Warning(TAG, "region " + region.code + ": room list cut to " +
                                          std::to_string(Limits::MAX_ROOMS_LISTED) + " rooms");
            list.rooms.resize(Limits::MAX_ROOMS_LISTED);
        }
        scratch_.clear();
        for (auto& [id, peer] : peers_)
            if (peer->region == &region && peer->lobby && !peer->room)
                scratch_.push_back(id);
        if (!scratch_.empty())
            SendBytes(scratch_, proto::Encode(proto::ServerMessage{list}), Channel::Reliable);
    }
}

} // namespace net
