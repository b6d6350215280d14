/*
 * Keeps one client's connection, room and shared objects in step with a room service reached
 * through a transport. Lobby and room requests only send a message; the state changes when Pump,
 * run from a frame hook, takes the answer from the inbox and Handle applies it and tells the
 * listeners. The connection goes from Disconnected through Connecting to ConnectedToMaster, then
 * Joining and InRoom, and requests are checked against that state. Shared objects are tracked in
 * two tables, views_ by view id and roots_ by the first view id of a spawned object, which have to
 * change together. SendTransforms, run from a second hook, samples the views this client owns.
 */
#include "net/Client.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "net/NetworkView.h"

#include <algorithm>

namespace net
{
namespace
{

constexpr const char* TAG = "net";
constexpr float SYNC_PERIOD = 1.0f / 20.0f; // transform samples per owned view: 20 Hz
// RoomName and RoomProperties return references, so the values for "no room" need static lifetime.
const std::string EMPTY;
const Properties NO_PROPERTIES;

// Drops one trailing slash, so "eu/" is looked up as "eu". Only the check against the ping table
// uses the result; the region is sent as it was given.
std::string Normalise(std::string_view code)
{
    if (!code.empty() && code.back() == '/')
        code.remove_suffix(1);
    return std::string(code);
}

// A call the service would refuse costs the connection, so it is stopped here.
bool WithinBounds(std::string_view name, const std::vector<Value>& args)
{
    // Sizes equal to a limit still pass; an empty name does not.
    if (name.empty() || name.size() > Limits::MAX_NAME || args.size() > Limits::MAX_ARGS)
        return false;
    // Only strings can grow without bound, so the other value types need no check.
    for (const Value& v : args)
        if (const auto* s = std::get_if<std::string>(&v); s && s->size() > Limits::MAX_TEXT)
            return false;
    return true;
}

} // namespace

Client::Client(engine::GameInstance& instance, std::unique_ptr<ClientTransport> transport)
    : instance_(&instance), transport_(std::move(transport))
{
}

Client::~Client() = default;

// The instance receives the owning pointer as a service, while the frame hooks hold weak ones. The
// hooks therefore neither keep the client alive nor touch it once it is gone.
Client& Client::Install(engine::GameInstance& instance, std::unique_ptr<ClientTransport> transport)
{
    auto client = std::make_shared<Client>(instance, std::move(transport));
    std::weak_ptr<Client> weak = client;
    instance.AddFrameHook(engine::FramePhase::BeginFrame,
                          [weak]
                          {
                              if (auto c = weak.lock())
                                  c->Pump();
                          });
    // Sampling after the update lets the samples carry this frame's positions. Unscaled time keeps
    // the send rate steady when game time is slowed or paused.
    instance.AddFrameHook(engine::FramePhase::AfterUpdate,
                          [weak, &instance]
                          {
                              if (auto c = weak.lock())
                                  c->SendTransforms(instance.GetTime().unscaledDeltaTime);
                          });
    return instance.ProvideService(client);
}

Client* Client::Of(const engine::GameInstance& instance)
{
    return instance.FindService<Client>();
}

// If the handle comes out empty the listener is kept as a plain pointer, so its owner has to call
// RemoveListener before destroying it. Adding the same listener twice makes it hear each event
// twice; one RemoveListener call drops both entries.
void Client::AddListener(ClientListener& listener)
{
    Listener l;
    l.raw = &listener;
    l.handle = engine::Handle<ClientListener>(&listener);
    l.tracked = static_cast<bool>(l.handle);
    listeners_.push_back(l);
}

void Client::RemoveListener(ClientListener& listener)
{
    std::erase_if(listeners_, [&](const Listener& l) { return l.raw == &listener; });
}

// Entries whose tracked listener has died are dropped first, then a copy of the list is walked. A
// listener added by a callback hears nothing until the next event.
template <class F> void Client::Notify(F&& call)
{
    std::erase_if(listeners_, [](const Listener& l) { return l.tracked && !l.handle; });
    const std::vector<Listener> copy = listeners_; // a callback may add or remove listeners
    for (const Listener& l : copy)
    {
        ClientListener* target = l.tracked ? l.handle.Get() : l.raw;
        if (!target)
            continue;
        // An earlier callback in this round may have removed this listener and even destroyed it,
        // so the live list is asked again before the call.
        if (std::none_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.raw == l.raw; }))
            continue;
        // One listener's exception must not keep the others from hearing the event or break the
        // message loop. Only types derived from std::exception are caught.
        try
        {
            call(*target);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(TAG, std::string("room callback failed: ") + e.what());
        }
    }
}

// ---------------------------------------------------------------- connection

bool Client::ConnectUsingSettings(const ConnectSettings& settings)
{
    // A true result means only that the transport opened and the handshake has begun.
    // OnConnectedToMaster tells when the client can be used.
    if (state_ != ClientState::Disconnected)
    {
        engine::Log::Warning(TAG, "connect asked while already connected");
        return false;
    }
    if (!transport_)
        return false;
    // An empty name keeps the one already set, for instance by SetNickName.
    if (!settings.nickName.empty())
        nickName_ = settings.nickName;
    requestedRegion_ = settings.fixedRegion;
    // Causes and queued messages of an earlier connection must not leak into this one; a stale
    // serverCause_ would be reported as the reason for the next loss.
    serverCause_ = DisconnectCause::None;
    lastCause_ = DisconnectCause::None;
    inbox_.clear();
    if (!transport_->Open())
    {
        lastCause_ = DisconnectCause::ServerUnreachable;
        Notify([](ClientListener& l) { l.OnDisconnected(DisconnectCause::ServerUnreachable); });
        return false;
    }
    state_ = ClientState::Connecting;
    return true;
}

// An existing connection is closed first, so listeners hear OnDisconnected with ClientRequest
// before the new attempt starts.
bool Client::ConnectToRegion(std::string_view code)
{
    if (state_ != ClientState::Disconnected)
        Disconnect();
    ConnectSettings s;
    s.fixedRegion = std::string(code);
    return ConnectUsingSettings(s);
}

void Client::Disconnect()
{
    if (state_ == ClientState::Disconnected)
        return;
    // ClearRoom can put the state back to ConnectedToMaster, so Disconnected has to be set after
    // it.
    ClearRoom();
    if (transport_)
        transport_->Close();
    inbox_.clear();
    state_ = ClientState::Disconnected;
    inLobby_ = false;
    lastCause_ = DisconnectCause::ClientRequest;
    // Told last, when the state is already Disconnected, so a listener may start a new connection
    // from this callback.
    Notify([](ClientListener& l) { l.OnDisconnected(DisconnectCause::ClientRequest); });
}

// Picks the region with the lowest ping. On a tie the first one visited stays, and without any
// pings the result is empty.
std::string Client::BestRegion() const
{
    std::string best;
    int bestMs = 0;
    for (const auto& [code, ms] : regionPings_)
        if (best.empty() || ms < bestMs)
        {
            best = code;
            bestMs = ms;
        }
    return best;
}

int Client::RoundTripMs() const
{
    return transport_ && IsConnected() ? transport_->RoundTripMs() : 0;
}

void Client::SetNickName(std::string nickName)
{
    // The limit counts bytes, as std::string does, not visible characters.
    if (nickName.size() > Limits::MAX_NICK)
        nickName.resize(Limits::MAX_NICK);
    nickName_ = std::move(nickName);
    // Before the connection is ready the name is only stored; Hello carries it when the transport
    // connects.
    if (IsConnectedAndReady())
        Send(proto::SetNick{nickName_});
    // The local entry in the player table is changed at once, so FindPlayer gives the new name
    // without waiting for the service.
    if (room_)
        if (auto it = room_->players.find(room_->localActor); it != room_->players.end())
            it->second.nickName = nickName_;
}

// Built afresh from the client's own fields, so it also works outside a room, where the actor
// number and master flag keep Player's defaults.
Player Client::LocalPlayer() const
{
    Player p;
    p.userId = userId_;
    p.nickName = nickName_;
    p.isLocal = true;
    if (room_)
    {
        p.actorNumber = room_->localActor;
        p.isMaster = room_->master == room_->localActor;
    }
    return p;
}

// ---------------------------------------------------------------- lobby and rooms

bool Client::JoinLobby()
{
    if (!IsConnectedAndReady())
        return false;
    // The lobby counts as joined only when LobbyJoined arrives and sets inLobby_.
    Send(proto::JoinLobby{});
    return true;
}

// A local refusal is reported both by OnCreateRoomFailed, before this returns, and by the false
// result. True means the request was handed to Send; OnCreatedRoom or OnCreateRoomFailed follows
// from the answer.
bool Client::CreateRoom(std::string_view name, const RoomOptions& options)
{
    if (state_ != ClientState::ConnectedToMaster)
    {
        // While an earlier request is still in Joining there is no room yet, so the cause is
        // NotReady rather than AlreadyInRoom.
        Notify([&](ClientListener& l)
               { l.OnCreateRoomFailed(room_ ? CreateFailCause::AlreadyInRoom : CreateFailCause::NotReady); });
        return false;
    }
    if (name.size() > Limits::MAX_NAME || options.customProperties.size() > Limits::MAX_PROPERTIES ||
        options.lobbyProperties.size() > Limits::MAX_PROPERTIES)
    {
        Notify([](ClientListener& l) { l.OnCreateRoomFailed(CreateFailCause::InvalidOptions); });
        return false;
    }
    Send(proto::CreateRoom{std::string(name), options});
    // Joining blocks a second create or join until RoomJoined, CreateFailed or JoinFailed moves
    // the state on.
    state_ = ClientState::Joining;
    return true;
}

bool Client::JoinRoom(std::string_view name)
{
    if (state_ != ClientState::ConnectedToMaster)
    {
        Notify([&](ClientListener& l)
               { l.OnJoinRoomFailed(room_ ? JoinFailCause::AlreadyInRoom : JoinFailCause::NotReady); });
        return false;
    }
    // Unlike CreateRoom, which lets an empty name through, joining by name needs one.
    if (name.empty() || name.size() > Limits::MAX_NAME)
    {
        Notify([](ClientListener& l) { l.OnJoinRoomFailed(JoinFailCause::InvalidName); });
        return false;
    }
    Send(proto::JoinRoom{std::string(name)});
    state_ = ClientState::Joining;
    return true;
}

bool Client::LeaveRoom()
{
    if (!room_)
        return false;
    // The room and its objects stay until LeftRoom comes back, so room queries still answer in the
    // meantime.
    Send(proto::LeaveRoom{});
    return true;
}

// The reference points into the room's data; copy it if it must outlast leaving the room or
// joining another.
const std::string& Client::RoomName() const
{
    return room_ ? room_->name : EMPTY;
}
int32_t Client::RoomPlayerCount() const
{
    return room_ ? static_cast<int32_t>(room_->players.size()) : 0;
}
int32_t Client::RoomMaxPlayers() const
{
    return room_ ? room_->options.maxPlayers : 0;
}
bool Client::RoomIsOpen() const
{
    return room_ && room_->options.open;
}
bool Client::RoomIsVisible() const
{
    return room_ && room_->options.visible;
}
const Properties& Client::RoomProperties() const
{
    return room_ ? room_->options.customProperties : NO_PROPERTIES;
}

// Only the master may ask. The local options do not change here: RoomIsOpen shows the new value
// once RoomState returns.
bool Client::SetRoomOpen(bool open)
{
    if (!IsMasterClient())
        return false;
    proto::SetRoomState m;
    // Only setOpen is raised, so the message asks for no change of visibility.
    m.setOpen = 1;
    m.open = open;
    Send(m);
    return true;
}

bool Client::SetRoomVisible(bool visible)
{
    if (!IsMasterClient())
        return false;
    proto::SetRoomState m;
    m.setVisible = 1;
    m.visible = visible;
    Send(m);
    return true;
}

// RoomProperties keeps giving the old values until RoomState arrives with the new ones.
bool Client::SetRoomProperties(const Properties& properties)
{
    if (!IsMasterClient() || properties.size() > Limits::MAX_PROPERTIES)
        return false;
    proto::SetRoomState m;
    m.properties = properties;
    Send(m);
    return true;
}

// False outside a room, so the room setters that test it need no separate room check.
bool Client::IsMasterClient() const
{
    return room_ && room_->master == room_->localActor;
}

std::optional<Player> Client::MasterClient() const
{
    return room_ ? FindPlayer(room_->master) : std::nullopt;
}

std::vector<Player> Client::Players() const
{
    std::vector<Player> out;
    if (room_)
        for (const auto& [actor, p] : room_->players)
            out.push_back(p);
    return out;
}

std::optional<Player> Client::FindPlayer(int32_t actor) const
{
    if (!room_)
        return std::nullopt;
    auto it = room_->players.find(actor);
    if (it == room_->players.end())
        return std::nullopt;
    Player p = it->second;
    // The flags are worked out at lookup because a master switch changes only room_->master, not
    // the stored players.
    p.isMaster = actor == room_->master;
    p.isLocal = actor == room_->localActor;
    return p;
}

// Gives callbacks and calls a Player even when the actor is not in the table; such a stub carries
// nothing but its number.
Player Client::PlayerOrStub(int32_t actor) const
{
    if (auto p = FindPlayer(actor))
        return *p;
    Player p;
    p.actorNumber = actor;
    return p;
}

// ---------------------------------------------------------------- scenes and objects

bool Client::LoadLevel(std::string_view scene)
{
    engine::GameInstance::Scope scope(*instance_);
    if (!instance_->Scenes().LoadScene(scene))
        return false;
    // Only the master's load is shared with the room, and only after the local load was accepted.
    // Elsewhere the scene changes for this client alone.
    if (IsMasterClient())
    {
        roomScene_ = std::string(scene);
        Send(proto::LoadScene{roomScene_});
    }
    return true;
}

// Messages carry scene names, so the index is turned into a name before loading.
bool Client::LoadLevel(int buildIndex)
{
    const std::optional<std::string> name = instance_->Scenes().NameOfIndex(buildIndex);
    if (!name)
    {
        engine::Log::Error(TAG, "no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadLevel(*name);
}

// The object is created locally first and then announced. Without a room, or when it exceeds a
// sharing limit, it is still returned but stays local.
engine::GameObject* Client::Instantiate(std::string_view templatePath, engine::Vec2 position, float rotation)
{
    engine::GameInstance::Scope scope(*instance_);
    engine::GameObject* object = instance_->GetScene().Instantiate(templatePath, position, rotation);
    if (!object || !room_)
        return object;
    if (templatePath.size() > Limits::MAX_PATH)
    {
        engine::Log::Warning(TAG, "template path too long to share; the object stays local");
        return object;
    }
    std::vector<NetworkView*> views = object->GetComponentsInChildren<NetworkView>(true);
    // An object without views still uses one id, so that it has a key in roots_. With nextViewId_
    // at 2001, three views take 2001 to 2003 and the next object starts at 2004.
    const int32_t count = std::max<int32_t>(1, static_cast<int32_t>(views.size()));
    if (count > Limits::MAX_VIEWS_PER_OBJECT)
    {
        engine::Log::Warning(TAG, "template has too many views to share; the object stays local");
        return object;
    }
    const int32_t first = nextViewId_;
    nextViewId_ += count;
    for (std::size_t i = 0; i < views.size(); ++i)
        BindView(*views[i], first + static_cast<int32_t>(i), room_->localActor);
    roots_[first] = {room_->localActor, count, engine::Handle<engine::GameObject>(object)};
    Send(proto::Instantiate{0, first, count, std::string(templatePath), position, rotation});
    return object;
}

engine::GameObject* Client::SpawnRemote(const proto::Instantiate& m)
{
    if (!instance_->GetResources().HasTemplate(m.path))
    {
        engine::Log::Warning(TAG, "room object with unknown template \"" + m.path + "\" ignored");
        return nullptr;
    }
    // Integer division gives the actor an id belongs to. With a span of 1000, say, owner 2 may
    // only use 2000 to 2999. Owners below 1 are refused because the range of 0 is kept for scene
    // views.
    if (m.owner < 1 || m.firstViewId / ACTOR_VIEW_SPAN != m.owner)
    {
        engine::Log::Warning(TAG, "room object with ids outside its owner's range ignored");
        return nullptr;
    }
    engine::GameObject* object = instance_->GetScene().Instantiate(m.path, m.position, m.rotation);
    if (!object)
        return nullptr;
    std::vector<NetworkView*> views = object->GetComponentsInChildren<NetworkView>(true);
    // A different count is only warned about. No views with a count of 1 is the normal form of an
    // object without views, so it passes quietly.
    if (static_cast<int32_t>(views.size()) != std::max<int32_t>(1, m.viewCount) && !(views.empty() && m.viewCount == 1))
        engine::Log::Warning(TAG, "template \"" + m.path + "\" has a different number of views here");
    // Views are paired with ids by their order in the hierarchy, so the template must list them
    // alike on every client. If the counts differ, the surplus views stay unbound and surplus ids
    // find nothing.
    for (std::size_t i = 0; i < views.size() && static_cast<int32_t>(i) < m.viewCount; ++i)
        BindView(*views[i], m.firstViewId + static_cast<int32_t>(i), m.owner);
    roots_[m.firstViewId] = {m.owner, m.viewCount, engine::Handle<engine::GameObject>(object)};
    return object;
}

bool Client::Destroy(engine::GameObject& object)
{
    NetworkView* view = object.GetComponent<NetworkView>();
    if (!view)
        view = object.GetComponentInChildren<NetworkView>(true);
    if (!view || view->ViewId() == 0)
    {
        engine::Log::Warning(TAG, "network destroy of an object without a bound view");
        return false;
    }
    // The object itself may be a root without a view of its own: its record starts at its first view.
    for (const auto& [first, root] : roots_)
        if (root.object.Get() == &object)
            return Destroy(first);
    return Destroy(view->ViewId());
}

bool Client::Destroy(int32_t viewId)
{
    NetworkView* view = FindView(viewId);
    const auto root = roots_.find(viewId);
    // The root record comes first because it exists even for an object without views. Scene views
    // have owner 0, which is no actor's number, so in a room only the master can destroy them.
    const int32_t owner = root != roots_.end() ? root->second.owner : view ? view->OwnerActor() : -1;
    if (!view && root == roots_.end())
        return false;
    if (room_ && owner != room_->localActor && !IsMasterClient())
    {
        engine::Log::Warning(TAG, "network destroy by neither owner nor master refused");
        return false;
    }
    // The local removal does not wait for the service. Outside a room nothing is sent and no
    // ownership is required.
    if (room_)
        Send(proto::Destroy{viewId});
    if (root != roots_.end())
        DestroyRoot(viewId);
    else
        DestroyViewObject(viewId);
    return true;
}

// Removes the object and its records. The records go even when the object has already died by
// other means and the handle is empty.
void Client::DestroyRoot(int32_t first)
{
    auto it = roots_.find(first);
    if (it == roots_.end())
        return;
    if (engine::GameObject* object = it->second.object.Get(); object && !object->IsDestroyed())
        instance_->GetScene().Destroy(*object);
    // Later messages for these views must find nothing, even before the end-of-frame removal.
    for (int32_t i = 0; i < it->second.count; ++i)
        views_.erase(first + i);
    roots_.erase(it);
}

void Client::DestroyViewObject(int32_t viewId)
{
    // The id of a root takes the whole spawned object; any other id takes only that view's object
    // and what hangs below it.
    if (roots_.count(viewId))
        return DestroyRoot(viewId);
    if (NetworkView* view = FindView(viewId))
    {
        // The view is still used after this call, which relies on the scene removing objects at
        // the end of the frame.
        instance_->GetScene().Destroy(view->GetObject());
        views_.erase(viewId);
        // Views below it go too.
        for (NetworkView* child : view->GetObject().GetComponentsInChildren<NetworkView>(true))
            views_.erase(child->ViewId());
    }
}

// An object already marked for destruction counts as gone, although its memory may last until the
// end of the frame.
NetworkView* Client::FindView(int32_t viewId) const
{
    auto it = views_.find(viewId);
    if (it == views_.end())
        return nullptr;
    NetworkView* view = it->second.Get();
    return view && !view->IsDestroyed() && !view->GetObject().IsDestroyed() ? view : nullptr;
}

void Client::BindSceneView(NetworkView& view)
{
    // Scene ids run from 1 to ACTOR_VIEW_SPAN - 1, just below the range of actor 1, so they cannot
    // collide with spawned views.
    if (view.sceneViewId <= 0 || view.sceneViewId >= ACTOR_VIEW_SPAN)
    {
        engine::Log::Warning(TAG, "scene view id out of range: " + std::to_string(view.sceneViewId));
        return;
    }
    // A duplicate is still bound: the later view takes over the table entry, and messages for the
    // id reach that one.
    if (FindView(view.sceneViewId))
        engine::Log::Warning(TAG, "two scene views share id " + std::to_string(view.sceneViewId));
    BindView(view, view.sceneViewId, 0);
}

void Client::BindView(NetworkView& view, int32_t id, int32_t owner)
{
    view.Bind(id, owner);
    views_[id] = engine::Handle<NetworkView>(&view);
}

// The pointer is compared as well as the id, so a view whose id was taken over by another does not
// remove the newer entry.
void Client::Unbind(NetworkView& view)
{
    auto it = views_.find(view.ViewId());
    if (it != views_.end() && it->second.Get() == &view)
        views_.erase(it);
}

void Client::ClearRoom()
{
    if (!room_)
        return;
    // The keys are copied first because DestroyRoot erases from roots_, which would invalidate a
    // loop running over it.
    std::vector<int32_t> firsts;
    for (const auto& [first, root] : roots_)
        firsts.push_back(first);
    for (int32_t first : firsts)
        DestroyRoot(first);
    room_.reset();
    roomScene_.clear();
    nextViewId_ = 0;
    // The connection outlives the room, so the client can join another. Callers that end the
    // connection set Disconnected afterwards.
    if (state_ == ClientState::InRoom || state_ == ClientState::Joining)
        state_ = ClientState::ConnectedToMaster;
}

// ---------------------------------------------------------------- calls

void Client::SendRpc(NetworkView& view, std::string_view name, Target target, std::vector<Value> args)
{
    if (view.ViewId() == 0)
    {
        engine::Log::Warning(TAG, "call \"" + std::string(name) + "\" on a view that is not shared");
        return;
    }
    if (!WithinBounds(name, args))
    {
        engine::Log::Warning(TAG,
                             "call \"" + std::string(name.substr(0, 64)) + "\" over the service's bounds; not sent");
        return;
    }
    // In a room, All runs here and is sent too, so the caller need not wait for a round trip.
    // MasterClient called by the master runs here and is not sent. Outside a room, All and
    // MasterClient still run locally.
    const bool runsHere = target == Target::All || target == Target::AllBuffered ||
                          (target == Target::MasterClient && (IsMasterClient() || !room_));
    const bool sent = room_ && !(target == Target::MasterClient && IsMasterClient());
    // Sent before the local run, so calls made by the handler itself go out after this one.
    if (sent)
        Send(proto::Rpc{0, view.ViewId(), static_cast<uint8_t>(target), std::string(name), args});
    if (runsHere)
    {
        RpcInfo info{LocalPlayer()};
        view.Dispatch(info, name, args);
    }
}

void Client::OnRpc(const proto::Rpc& m)
{
    NetworkView* view = FindView(m.viewId);
    if (!view)
        return; // its object is gone: nothing to run
    // The sender may no longer be in the table; the handler then gets a stub with its number.
    RpcInfo info{PlayerOrStub(m.sender)};
    view->Dispatch(info, m.name, m.args);
}

void Client::SendTransforms(float unscaledDt)
{
    if (!room_)
        return;
    syncClock_ += unscaledDt;
    // The small margin absorbs float rounding: three frames of a sixtieth of a second may add up
    // to slightly less than 0.05, which would otherwise delay the sample by a frame.
    if (syncClock_ + 1e-4f < SYNC_PERIOD)
        return;
    // The remainder is kept so the average rate holds, but capped at one period. After a 0.3 s
    // hitch 0.25 would remain; the cap leaves 0.05, giving one early sample instead of a burst of
    // about five.
    syncClock_ = std::min(syncClock_ - SYNC_PERIOD, SYNC_PERIOD);
    for (const auto& [id, handle] : views_)
    {
        NetworkView* view = handle.Get();
        if (!view || !view->syncTransform || !view->IsMine() || view->IsDestroyed())
            continue;
        const engine::Transform& t = view->GetTransform();
        // A lost sample does not matter, since the next one replaces it, so resending would only
        // add delay.
        Send(proto::TransformSample{id, t.Position(), t.Rotation(), view->velocity, view->angularVelocity},
             Channel::Unreliable);
    }
}

// ---------------------------------------------------------------- pump

void Client::Send(const proto::ClientMessage& message, Channel channel)
{
    // A message is dropped silently when the transport is not open, and callers are not told.
    if (transport_ && transport_->IsOpen())
        transport_->Send(channel, proto::Encode(message));
}

void Client::Pump()
{
    if (!transport_)
        return;
    engine::GameInstance::Scope scope(*instance_);
    TransportEvent event;
    // The transport is emptied even while a scene loads; only the handling of the queued messages
    // waits.
    while (transport_->Poll(event))
    {
        Inbound in;
        in.kind = event.kind;
        if (event.kind == TransportEvent::Kind::Message)
        {
            in.message = proto::DecodeServer(event.bytes.data(), event.bytes.size());
            // One unreadable message is skipped without ending the connection.
            if (!in.message)
            {
                engine::Log::Warning(TAG, "malformed message from the room service dropped");
                continue;
            }
        }
        inbox_.push_back(std::move(in));
    }
    // A scene load holds back everything after it, so the joiner's objects and calls meet a loaded scene.
    while (!inbox_.empty() && !instance_->Scenes().LoadPending())
    {
        // Moved out of the queue before it is handled, because a callback may call Disconnect,
        // which clears the inbox.
        Inbound in = std::move(inbox_.front());
        inbox_.pop_front();
        switch (in.kind)
        {
        case TransportEvent::Kind::Connected:
            // Hello opens the handshake: Welcome answers it, SelectRegion follows, and
            // RegionAccepted makes the client ready.
            if (state_ == ClientState::Connecting)
                Send(proto::Hello{nickName_});
            break;
        case TransportEvent::Kind::Disconnected:
            OnTransportLost();
            break;
        case TransportEvent::Kind::Message:
            Handle(*in.message);
            break;
        }
    }
    // Remote views keep moving even while a scene load holds the inbox back. This is the same
    // clock that stamps the incoming samples, so the two can be compared.
    const double now = instance_->GetTime().unscaledTime;
    for (const auto& [id, handle] : views_)
        if (NetworkView* view = handle.Get(); view && view->syncTransform && !view->IsMine())
            view->Interpolate(now);
}

void Client::OnTransportLost()
{
    // A loss that arrives after Disconnect was already reported, so it is not announced twice.
    if (state_ == ClientState::Disconnected)
        return;
    ClearRoom();
    if (transport_)
        transport_->Close();
    state_ = ClientState::Disconnected;
    inLobby_ = false;
    // A reason sent earlier by the service wins over the plain fact that the link broke.
    lastCause_ = serverCause_ != DisconnectCause::None ? serverCause_ : DisconnectCause::ServerUnreachable;
    // Kept in a local because a listener may reconnect from its callback, which resets lastCause_
    // before the remaining listeners are told.
    const DisconnectCause cause = lastCause_;
    inbox_.clear();
    Notify([cause](ClientListener& l) { l.OnDisconnected(cause); });
}

// Picks the branch by message type at compile time. The message is not const because some branches
// move its contents out. Messages about players, objects and calls are ignored when there is no
// room.
void Client::Handle(proto::ServerMessage& message)
{
    std::visit(
        [&](auto& m)
        {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, proto::Welcome>)
            {
                userId_ = m.userId;
                regionPings_.clear();
                for (const std::string& code : m.regions)
                    regionPings_[code] = transport_->PingRegionMs(code);
                Notify([&](ClientListener& l) { l.OnRegionListReceived(regionPings_); });
                // A requested region wins over the fastest one. One missing from the list only
                // causes a warning and is sent all the same, leaving the decision to the service.
                region_ = requestedRegion_.empty() ? BestRegion() : requestedRegion_;
                if (!regionPings_.count(Normalise(region_)))
                    engine::Log::Warning(TAG, "region \"" + region_ + "\" is not served");
                Send(proto::SelectRegion{region_});
            }
            else if constexpr (std::is_same_v<M, proto::RegionAccepted>)
            {
                state_ = ClientState::ConnectedToMaster;
                Notify([](ClientListener& l) { l.OnConnectedToMaster(); });
            }
            else if constexpr (std::is_same_v<M, proto::LobbyJoined>)
            {
                inLobby_ = true;
                Notify([](ClientListener& l) { l.OnJoinedLobby(); });
            }
            else if constexpr (std::is_same_v<M, proto::RoomList>)
            {
                roomList_ = std::move(m.rooms);
                Notify([&](ClientListener& l) { l.OnRoomListUpdate(roomList_); });
            }
            else if constexpr (std::is_same_v<M, proto::RoomJoined>)
            {
                RoomData room;
                room.name = m.name;
                room.options = m.options;
                room.localActor = m.localActor;
                room.master = m.masterActor;
                for (Player& p : m.players)
                    room.players[p.actorNumber] = p;
                room_ = std::move(room);
                roomScene_ = m.scene;
                // With a span of 1000, say, actor 2 starts at 2001. That passes the owner check in
                // SpawnRemote on the other clients and keeps actors from sharing ids.
                nextViewId_ = m.localActor * ACTOR_VIEW_SPAN + 1;
                // Room, ids and state are set before the callbacks, so a listener can already
                // instantiate objects or make calls from OnJoinedRoom.
                state_ = ClientState::InRoom;
                if (m.created)
                    Notify([](ClientListener& l) { l.OnCreatedRoom(); });
                Notify([](ClientListener& l) { l.OnJoinedRoom(); });
                // The load starts after the callbacks. While it is pending, Pump leaves the
                // messages behind this one in the queue.
                if (automaticallySyncScene && !m.scene.empty())
                    instance_->Scenes().LoadScene(m.scene);
            }
            else if constexpr (std::is_same_v<M, proto::JoinFailed>)
            {
                // Back to ConnectedToMaster before the callback, so a listener can try another
                // room from there.
                state_ = ClientState::ConnectedToMaster;
                const auto cause = static_cast<JoinFailCause>(m.cause);
                Notify([cause](ClientListener& l) { l.OnJoinRoomFailed(cause); });
            }
            else if constexpr (std::is_same_v<M, proto::CreateFailed>)
            {
                state_ = ClientState::ConnectedToMaster;
                const auto cause = static_cast<CreateFailCause>(m.cause);
                Notify([cause](ClientListener& l) { l.OnCreateRoomFailed(cause); });
            }
            else if constexpr (std::is_same_v<M, proto::PlayerEntered>)
            {
                if (!room_)
                    return;
                room_->players[m.player.actorNumber] = m.player;
                // Read back through the table so the master and local flags are worked out for
                // this room.
                const Player p = PlayerOrStub(m.player.actorNumber);
                Notify([&](ClientListener& l) { l.OnPlayerEnteredRoom(p); });
            }
            else if constexpr (std::is_same_v<M, proto::PlayerLeft>)
            {
                if (!room_ || !room_->players.count(m.actor))
                    return;
                // Copied before the entry is erased, so the callback still gets the name. The
                // leaver's objects are destroyed before listeners hear of it.
                const Player leaver = PlayerOrStub(m.actor);
                std::vector<int32_t> gone;
                for (const auto& [first, root] : roots_)
                    if (root.owner == m.actor)
                        gone.push_back(first);
                for (int32_t first : gone)
                    DestroyRoot(first);
                room_->players.erase(m.actor);
                Notify([&](ClientListener& l) { l.OnPlayerLeftRoom(leaver); });
            }
            else if constexpr (std::is_same_v<M, proto::MasterSwitched>)
            {
                if (!room_)
                    return;
                room_->master = m.actor;
                const Player master = PlayerOrStub(m.actor);
                Notify([&](ClientListener& l) { l.OnMasterClientSwitched(master); });
            }
            else if constexpr (std::is_same_v<M, proto::RoomState>)
            {
                if (!room_)
                    return;
                // Replaces the whole property set rather than merging it, and raises no callback.
                room_->options.open = m.open;
                room_->options.visible = m.visible;
                room_->options.customProperties = std::move(m.properties);
            }
            else if constexpr (std::is_same_v<M, proto::LeftRoom>)
            {
                if (!room_)
                    return;
                ClearRoom();
                Notify([](ClientListener& l) { l.OnLeftRoom(); });
            }
            else if constexpr (std::is_same_v<M, proto::LoadScene>)
            {
                // With automaticallySyncScene off, the scene is only noted and the game loads it
                // itself.
                roomScene_ = m.scene;
                if (automaticallySyncScene && room_)
                    instance_->Scenes().LoadScene(m.scene);
            }
            else if constexpr (std::is_same_v<M, proto::Instantiate>)
            {
                if (room_)
                    SpawnRemote(m);
            }
            else if constexpr (std::is_same_v<M, proto::Destroy>)
            {
                if (room_)
                    DestroyViewObject(m.viewId);
            }
            else if constexpr (std::is_same_v<M, proto::Rpc>)
            {
                if (room_)
                    OnRpc(m);
            }
            else if constexpr (std::is_same_v<M, proto::TransformSample>)
            {
                NetworkView* view = room_ ? FindView(m.viewId) : nullptr;
                // Samples are stamped with the local arrival time, so no clock needs to be shared
                // between clients. Samples for owned views are ignored, since this client decides
                // where they are.
                if (view && !view->IsMine())
                    view->PushSample(
                        {instance_->GetTime().unscaledTime, m.position, m.rotation, m.velocity, m.angularVelocity});
            }
            else if constexpr (std::is_same_v<M, proto::Disconnect>)
            {
                // Only the reason is noted here; state and room are cleared in OnTransportLost
                // when the transport reports the loss.
                serverCause_ = static_cast<DisconnectCause>(m.cause);
            }
        },
        message);
}

} // namespace net
