#pragma once
// The game instance's link to the room service: regions, lobby, rooms, master client, network
// objects and remote calls. One per game instance, installed as its service and pumped at the
// start of every frame; transform samples go out after the frame's updates.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "net/ClientListener.h"
#include "net/ClientTransport.h"
#include "net/Protocol.h"
#include "net/RoomTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
} // namespace engine

namespace net
{

class NetworkView;

struct ConnectSettings
{
    std::string fixedRegion; // empty: the region with the best ping
    std::string nickName;
};

enum class ClientState
{
    Disconnected,
    Connecting,        // transport and hello under way
    ConnectedToMaster, // in a region, not in a room
    Joining,
    InRoom
};

class Client
{
public:
    Client(engine::GameInstance& instance, std::unique_ptr<ClientTransport> transport);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Makes the instance's client, with its frame hooks. Replaces one installed before.
    static Client& Install(engine::GameInstance& instance, std::unique_ptr<ClientTransport> transport);
    // The instance's client, or null.
    static Client* Of(const engine::GameInstance& instance);

    // Listeners that are components are held by handle; any other must be removed before it dies.
    void AddListener(ClientListener& listener);
    void RemoveListener(ClientListener& listener);

    // ---- connection ----
    bool ConnectUsingSettings(const ConnectSettings& settings);
    // Disconnects first when connected. Codes may end in "/".
    bool ConnectToRegion(std::string_view code);
    void Disconnect();
    ClientState State() const { return state_; }
    bool IsConnected() const { return state_ != ClientState::Disconnected; }
    bool IsConnectedAndReady() const
    {
        return state_ == ClientState::ConnectedToMaster || state_ == ClientState::InRoom;
    }
    DisconnectCause LastDisconnectCause() const { return lastCause_; }
    const std::string& CloudRegion() const { return region_; }
    const std::map<std::string, int>& RegionPings() const { return regionPings_; }
    std::string BestRegion() const;
    int RoundTripMs() const;

    // ---- local player ----
    void SetNickName(std::string nickName);
    const std::string& NickName() const { return nickName_; }
    // Actor number 0 outside a room; the user id is set once connected.
    Player LocalPlayer() const;

    // ---- lobby and rooms ----
    bool JoinLobby();
    bool InLobby() const { return inLobby_; }
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    bool CreateRoom(std::string_view name, const RoomOptions& options);
    bool JoinRoom(std::string_view name);
    bool LeaveRoom();
    bool InRoom() const { return room_.has_value(); }
    const std::string& RoomName() const;
    int32_t RoomPlayerCount() const;
    int32_t RoomMaxPlayers() const;
    bool RoomIsOpen() const;
    bool RoomIsVisible() const;
    const Properties& RoomProperties() const;
    // Master only (others are ignored by the service); the change shows on every client next pump.
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetRoomProperties(const Properties& properties);
    bool IsMasterClient() const;
    std::optional<Player> MasterClient() const;
    std::vector<Player> Players() const; // by actor number
    std::optional<Player> FindPlayer(int32_t actor) const;

    // ---- scenes and objects ----
    bool automaticallySyncScene = true; // members follow the master's scene loads
    // The master's load goes to the whole room; anyone else's is local only.
    bool LoadLevel(std::string_view scene);
    bool LoadLevel(int buildIndex);
    // The creator's copy, at once; null when the template is missing. Every view in the new tree
    // gets its id in hierarchy order. Outside a room the object is only local.
    engine::GameObject* Instantiate(std::string_view templatePath, engine::Vec2 position, float rotation = 0.0f);
    // By the owner or the master; the object goes everywhere at the end of the frame.
    bool Destroy(engine::GameObject& object);
    bool Destroy(int32_t viewId);
    NetworkView* FindView(int32_t viewId) const;

    // ---- called by the frame hooks and views ----
    void Pump();
    void SendTransforms(float unscaledDt);
    void SendRpc(NetworkView& view, std::string_view name, Target target, std::vector<Value> args);
    void BindSceneView(NetworkView& view);
    void Unbind(NetworkView& view);

private:
    struct RoomData
    {
        std::string name;
        RoomOptions options;
        int32_t localActor = 0;
        int32_t master = 0;
        std::map<int32_t, Player> players;
    };
    struct Root
    {
        int32_t owner = 0;
        int32_t count = 0;
        engine::Handle<engine::GameObject> object;
    };
    struct Listener
    {
        ClientListener* raw = nullptr;
        engine::Handle<ClientListener> handle;
        bool tracked = false;
    };
    struct Inbound
    {
        std::optional<proto::ServerMessage> message;
        TransportEvent::Kind kind = TransportEvent::Kind::Message;
    };

    void Send(const proto::ClientMessage& message, Channel channel = Channel::Reliable);
    void BindView(NetworkView& view, int32_t id, int32_t owner);
    void Handle(proto::ServerMessage& message);
    void OnTransportLost();
    void ClearRoom();
    void DestroyRoot(int32_t first);
    void DestroyViewObject(int32_t viewId);
    engine::GameObject* SpawnRemote(const proto::Instantiate& m);
    void OnRpc(const proto::Rpc& m);
    Player PlayerOrStub(int32_t actor) const;
    template <class F> void Notify(F&& call);

    engine::GameInstance* instance_;
    std::unique_ptr<ClientTransport> transport_;
    std::vector<Listener> listeners_;
    ClientState state_ = ClientState::Disconnected;
    DisconnectCause lastCause_ = DisconnectCause::None;
    DisconnectCause serverCause_ = DisconnectCause::None;
    std::string requestedRegion_;
    std::string region_;
    std::map<std::string, int> regionPings_;
    std::string userId_;
    std::string nickName_;
    bool inLobby_ = false;
    std::vector<RoomInfo> roomList_;
    std::optional<RoomData> room_;
    std::string roomScene_;
    std::unordered_map<int32_t, engine::Handle<NetworkView>> views_;
    std::map<int32_t, Root> roots_;
    int32_t nextViewId_ = 0;
    std::deque<Inbound> inbox_;
    float syncClock_ = 0.0f;
};

} // namespace net
