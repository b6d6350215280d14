#pragma once
// Plain data shared by the client API, the room-logic core and the wire messages.
#include "net/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace net
{

// Where a remote call runs. All runs at once on the sender, inside the call; MasterClient runs at
// once when the master sends it. Buffered calls are replayed to players who join later.
enum class Target : uint8_t
{
    All = 0,
    Others = 1,
    MasterClient = 2,
    AllBuffered = 3,
    OthersBuffered = 4
};

enum class Channel : uint8_t
{
    Reliable = 0,  // ordered, one stream per sender: rooms, objects, calls
    Unreliable = 1 // transform samples; a lost one is replaced by the next
};

enum class DisconnectCause : uint8_t
{
    None = 0,
    ClientRequest = 1,
    ServerUnreachable = 2, // never connected, or the connection was lost
    InvalidRegion = 3,
    ProtocolError = 4, // a malformed message
    TooManyMessages = 5,
    ServerFull = 6,
    ServerShutdown = 7
};

enum class JoinFailCause : uint8_t
{
    RoomMissing = 0,
    RoomFull = 1,
    RoomClosed = 2,
    AlreadyInRoom = 3,
    NotReady = 4, // not connected to a region yet
    InvalidName = 5
};

enum class CreateFailCause : uint8_t
{
    NameTaken = 0,
    TooManyRooms = 1,
    InvalidOptions = 2,
    AlreadyInRoom = 3,
    NotReady = 4
};

const char* DisconnectCauseName(DisconnectCause cause);
const char* JoinFailCauseName(JoinFailCause cause);
const char* CreateFailCauseName(CreateFailCause cause);

struct Player
{
    int32_t actorNumber = 0;
    std::string userId; // 32 characters, given by the service
    std::string nickName;
    bool isMaster = false;
    bool isLocal = false;
};

// One row of the lobby's room list. Only the lobby-listed properties are filled.
struct RoomInfo
{
    std::string name;
    int32_t playerCount = 0;
    int32_t maxPlayers = 0;
    bool open = true;
    bool removedFromList = false;
    Properties customProperties;
};

struct RoomOptions
{
    int32_t maxPlayers = 4;
    Properties customProperties;
    std::vector<std::string> lobbyProperties; // keys shown in the room list
    bool open = true;
    bool visible = true;
};

// Bounds the service enforces on everything a peer sends.
struct Limits
{
    static constexpr std::size_t MAX_PACKET = 8192; // what a peer may send in one message
    // What the service may send in one message (a long room list); the transport splits it into datagrams.
    static constexpr std::size_t MAX_SERVER_PACKET = 512 * 1024;
    static constexpr std::size_t MAX_NAME = 64; // room names, call names, region codes
    static constexpr std::size_t MAX_NICK = 32;
    static constexpr std::size_t MAX_PATH = 128;  // template paths, scene names
    static constexpr std::size_t MAX_TEXT = 1024; // string arguments and property values
    static constexpr std::size_t MAX_ARGS = 16;
    static constexpr std::size_t MAX_PROPERTIES = 32;
    static constexpr std::size_t MAX_ROOMS_LISTED = 2048;
    static constexpr std::size_t MAX_REGIONS = 32;
    static constexpr int32_t MAX_PLAYERS = 32;
    static constexpr int32_t MAX_VIEWS_PER_OBJECT = 1024;
};

// View ids: scene views use 1..ACTOR_VIEW_SPAN-1; actor n allocates in [n*SPAN, (n+1)*SPAN).
constexpr int32_t ACTOR_VIEW_SPAN = 1000000;
constexpr int32_t MAX_ACTOR_NUMBER = 2000; // keeps every view id inside int32

} // namespace net
