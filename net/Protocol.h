/*
 * Defines each message as a struct with one Fields template that both the writer and the reader
 * run, so field order, types and length limits cannot differ between the two directions.
 * IO::READING picks the direction where the two need different steps. The variants at the end fix
 * which messages each side may send, and their order gives the type bytes, so a new or moved
 * alternative must reach client and service together. Changing the order of calls inside a Fields
 * changes the wire format in the same way.
 */
#pragma once
// The wire messages between room clients and the room service, and their codec. One message per
// packet: a type byte, then the fields. Decoding rejects anything malformed or over its bounds.
#include "net/RoomTypes.h"
#include "net/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace net::proto
{

using Bytes = std::vector<uint8_t>;

// Carries a count, then key and value pairs. When reading, a key that comes twice keeps its last
// value, so the map can end up smaller than the count.
template <class IO> void Props(IO& io, Properties& props)
{
    std::size_t n = props.size();
    io.Count(n, Limits::MAX_PROPERTIES);
    if constexpr (IO::READING)
    {
        props.clear();
        for (std::size_t i = 0; i < n && io.Ok(); ++i)
        {
            std::string key;
            Value v;
            io.Field(key, Limits::MAX_NAME);
            io.Field(v, Limits::MAX_TEXT);
            props[std::move(key)] = std::move(v);
        }
    }
    else
        for (auto& [k, v] : props)
        {
            // Map keys are const, while Field takes a string it may also fill, hence the copy.
            std::string key = k;
            io.Field(key, Limits::MAX_NAME);
            io.Field(v, Limits::MAX_TEXT);
        }
}

// Carries a vector as a count and its items, with each() handling one item's fields. When reading,
// the items are made with default values first and then filled in place; the loop stops as soon as
// io reports a failure.
template <class IO, class T, class F> void List(IO& io, std::vector<T>& items, std::size_t max, F&& each)
{
    std::size_t n = items.size();
    io.Count(n, max);
    if constexpr (IO::READING)
        items.assign(n, T{});
    for (std::size_t i = 0; i < n && io.Ok(); ++i)
        each(items[i]);
}

// Only these three travel. Which player is master goes as an actor number, in RoomJoined and
// MasterSwitched.
template <class IO> void PlayerFields(IO& io, Player& p)
{
    io.Field(p.actorNumber);
    io.Field(p.userId, Limits::MAX_NAME);
    io.Field(p.nickName, Limits::MAX_NICK);
}

// ---- client to service ----
struct Hello
{
    std::string nickName;
    template <class IO> void Fields(IO& io) { io.Field(nickName, Limits::MAX_NICK); }
};
struct SelectRegion
{
    std::string code;
    template <class IO> void Fields(IO& io) { io.Field(code, Limits::MAX_NAME); }
};
struct SetNick
{
    std::string nickName;
    template <class IO> void Fields(IO& io) { io.Field(nickName, Limits::MAX_NICK); }
};
struct JoinLobby
{
    template <class IO> void Fields(IO&) {}
};
// An empty name asks the service to make one up, and maxPlayers 0 asks for the largest room
// allowed. lobbyProperties holds the keys of customProperties to show in room lists.
struct CreateRoom
{
    std::string name;
    RoomOptions options;
    template <class IO> void Fields(IO& io)
    {
        io.Field(name, Limits::MAX_NAME);
        io.Field(options.maxPlayers);
        io.Field(options.open);
        io.Field(options.visible);
        Props(io, options.customProperties);
        List(io, options.lobbyProperties, Limits::MAX_PROPERTIES,
             [&](std::string& k) { io.Field(k, Limits::MAX_NAME); });
    }
};
struct JoinRoom
{
    std::string name;
    template <class IO> void Fields(IO& io) { io.Field(name, Limits::MAX_NAME); }
};
struct LeaveRoom
{
    template <class IO> void Fields(IO&) {}
};
// Master only. Properties are merged into the room's.
struct SetRoomState
{
    // The flag says whether open is to be applied; open itself is sent either way, so the layout
    // stays fixed.
    uint8_t setOpen = 0;
    bool open = true;
    uint8_t setVisible = 0;
    bool visible = true;
    Properties properties;
    template <class IO> void Fields(IO& io)
    {
        io.Field(setOpen);
        io.Field(open);
        io.Field(setVisible);
        io.Field(visible);
        Props(io, properties);
    }
};
struct LoadScene
{
    std::string scene;
    template <class IO> void Fields(IO& io) { io.Field(scene, Limits::MAX_PATH); }
};
// One spawned object and the run of view ids it takes: firstViewId 10 with viewCount 3 stands for
// 10, 11 and 12.
struct Instantiate
{
    int32_t owner = 0; // stamped by the service; ignored from clients
    int32_t firstViewId = 0;
    int32_t viewCount = 0;
    std::string path;
    engine::Vec2 position;
    float rotation = 0.0f;
    template <class IO> void Fields(IO& io)
    {
        io.Field(owner);
        io.Field(firstViewId);
        io.Field(viewCount);
        io.Field(path, Limits::MAX_PATH);
        io.Field(position);
        io.Field(rotation);
    }
};
struct Destroy
{
    int32_t viewId = 0;
    template <class IO> void Fields(IO& io) { io.Field(viewId); }
};
struct Rpc
{
    int32_t sender = 0; // stamped by the service; ignored from clients
    int32_t viewId = 0;
    uint8_t target = 0;
    std::string name;
    std::vector<Value> args;
    template <class IO> void Fields(IO& io)
    {
        io.Field(sender);
        io.Field(viewId);
        io.Field(target);
        io.Field(name, Limits::MAX_NAME);
        List(io, args, Limits::MAX_ARGS, [&](Value& v) { io.Field(v, Limits::MAX_TEXT); });
    }
};
// Relayed on the unreliable channel and not stored, so each sample carries the full state and a
// lost one is made up by the next.
struct TransformSample
{
    int32_t viewId = 0;
    engine::Vec2 position;
    float rotation = 0.0f;
    engine::Vec2 velocity;
    float angularVelocity = 0.0f;
    template <class IO> void Fields(IO& io)
    {
        io.Field(viewId);
        io.Field(position);
        io.Field(rotation);
        io.Field(velocity);
        io.Field(angularVelocity);
    }
};

// ---- service to client ----
struct Welcome
{
    std::string userId;
    std::vector<std::string> regions;
    template <class IO> void Fields(IO& io)
    {
        io.Field(userId, Limits::MAX_NAME);
        List(io, regions, Limits::MAX_REGIONS, [&](std::string& r) { io.Field(r, Limits::MAX_NAME); });
    }
};
struct RegionAccepted
{
    std::string code;
    template <class IO> void Fields(IO& io) { io.Field(code, Limits::MAX_NAME); }
};
struct LobbyJoined
{
    template <class IO> void Fields(IO&) {}
};
// Holds the region's visible rooms. Lists sent after changes also name rooms gone since the one
// before, with removedFromList set.
struct RoomList
{
    std::vector<RoomInfo> rooms;
    template <class IO> void Fields(IO& io)
    {
        List(io, rooms, Limits::MAX_ROOMS_LISTED,
             [&](RoomInfo& r)
             {
                 io.Field(r.name, Limits::MAX_NAME);
                 io.Field(r.playerCount);
                 io.Field(r.maxPlayers);
                 io.Field(r.open);
                 io.Field(r.removedFromList);
                 Props(io, r.customProperties);
             });
    }
};
struct RoomJoined
{
    bool created = false;
    std::string name;
    RoomOptions options;
    int32_t localActor = 0;
    int32_t masterActor = 0;
    std::string scene;
    std::vector<Player> players;
    template <class IO> void Fields(IO& io)
    {
        io.Field(created);
        // Reuses CreateRoom's layout for name and options. c is a copy, so when reading the
        // results must be moved back out of it.
        CreateRoom c{name, options};
        c.Fields(io);
        if constexpr (IO::READING)
        {
            name = std::move(c.name);
            options = std::move(c.options);
        }
        io.Field(localActor);
        io.Field(masterActor);
        io.Field(scene, Limits::MAX_PATH);
        List(io, players, static_cast<std::size_t>(Limits::MAX_PLAYERS), [&](Player& p) { PlayerFields(io, p); });
    }
};
struct JoinFailed
{
    uint8_t cause = 0;
    template <class IO> void Fields(IO& io) { io.Field(cause); }
};
struct CreateFailed
{
    uint8_t cause = 0;
    template <class IO> void Fields(IO& io) { io.Field(cause); }
};
struct PlayerEntered
{
    Player player;
    template <class IO> void Fields(IO& io) { PlayerFields(io, player); }
};
struct PlayerLeft
{
    int32_t actor = 0;
    template <class IO> void Fields(IO& io) { io.Field(actor); }
};
struct MasterSwitched
{
    int32_t actor = 0;
    template <class IO> void Fields(IO& io) { io.Field(actor); }
};
// properties is the room's full set after a merge, not just what changed.
struct RoomState
{
    bool open = true;
    bool visible = true;
    Properties properties;
    template <class IO> void Fields(IO& io)
    {
        io.Field(open);
        io.Field(visible);
        Props(io, properties);
    }
};
struct LeftRoom
{
    template <class IO> void Fields(IO&) {}
};
// Tells the reason, a DisconnectCause, before the service drops the connection.
struct Disconnect
{
    uint8_t cause = 0;
    template <class IO> void Fields(IO& io) { io.Field(cause); }
};

// Shared messages (LoadScene, Instantiate, Destroy, Rpc, TransformSample) go both ways.
using ClientMessage = std::variant<Hello, SelectRegion, SetNick, JoinLobby, CreateRoom, JoinRoom, LeaveRoom,
                                   SetRoomState, LoadScene, Instantiate, Destroy, Rpc, TransformSample>;
using ServerMessage = std::variant<Welcome, RegionAccepted, LobbyJoined, RoomList, RoomJoined, JoinFailed, CreateFailed,
                                   PlayerEntered, PlayerLeft, MasterSwitched, RoomState, LeftRoom, LoadScene,
                                   Instantiate, Destroy, Rpc, TransformSample, Disconnect>;

// The type byte depends on the direction: Rpc is 11 from a client and 15 from the service, so a
// relayed message has to be encoded anew as a ServerMessage.
Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);
// Empty when the packet is malformed, too long, of an unknown type, or has bytes left over.
std::optional<ClientMessage> DecodeClient(const uint8_t* data, std::size_t size);
// Has its own size limit, MAX_SERVER_PACKET, where DecodeClient uses MAX_PACKET.
std::optional<ServerMessage> DecodeServer(const uint8_t* data, std::size_t size);

} // namespace net::proto
