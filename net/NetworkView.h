#pragma once
// Marks a scene object as shared by the room: an id equal on every client, an owner, remote calls
// by name, and optional transform synchronisation.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "net/RoomTypes.h"
#include "net/Value.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace net
{

class Client;

// Who sent a call; stamped by the service, never taken from the caller's message.
struct RpcInfo
{
    Player sender;
};

class NetworkView final : public engine::Component
{
public:
    void OnCreate() override;
    void OnDestroy(engine::DestroyReason reason) override;

    // 0 until the view is bound (instantiated through the client, or a scene view with sceneViewId).
    int32_t ViewId() const { return id_; }
    // The owner's actor number; scene views belong to the current master.
    int32_t OwnerActor() const;
    // True on the owner's client; offline, every view is mine.
    bool IsMine() const;
    bool IsSceneView() const { return id_ > 0 && id_ < ACTOR_VIEW_SPAN; }

    // Registers a handler for calls named `name` whose arguments have exactly these types (enums as
    // int). With an owner, the handler goes with that component.
    template <class... Args>
    void On(std::string name, std::type_identity_t<std::function<void(const RpcInfo&, Args...)>> handler,
            engine::Component* owner = nullptr);
    void Off(std::string_view name);

    // Sends a call on this view. See Target for where it runs. Warns and sends nothing if the view
    // is not bound or the call is over the service's bounds.
    template <class... Args> void Rpc(std::string_view name, Target target, const Args&... args)
    {
        RpcValues(name, target, {ToValue(args)...});
    }
    void RpcValues(std::string_view name, Target target, std::vector<Value> args);

    // Runs the handlers matching name and argument types; a mismatch is logged and dropped.
    void Dispatch(const RpcInfo& info, std::string_view name, const std::vector<Value>& args);

    int32_t sceneViewId = 0;      // set by scene builders: a fixed id in 1..999999, owned by the master
    bool syncTransform = false;   // the owner sends position, rotation and velocities at 20 Hz
    engine::Vec2 velocity;        // the owner writes it; remote copies read the synchronised value
    float angularVelocity = 0.0f; // degrees per second, counter-clockwise

private:
    friend class Client;
    struct Handler
    {
        std::string name;
        std::vector<ValueType> signature;
        std::function<void(const RpcInfo&, const std::vector<Value>&)> call;
        engine::Handle<engine::Component> owner;
        bool owned = false;
    };
    struct Sample
    {
        double time; // receiver's unscaled seconds at arrival
        engine::Vec2 position;
        float rotation;
        engine::Vec2 velocity;
        float angularVelocity;
    };
    void Bind(int32_t id, int32_t owner);
    void PushSample(const Sample& sample);
    void Interpolate(double now);
    Client* FindClient() const;

    std::vector<Handler> handlers_;
    std::deque<Sample> samples_;
    int32_t id_ = 0;
    int32_t owner_ = 0; // 0: the room's (the master's)
};

template <class... Args>
void NetworkView::On(std::string name, std::type_identity_t<std::function<void(const RpcInfo&, Args...)>> handler,
                     engine::Component* owner)
{
    Handler h;
    h.name = std::move(name);
    h.signature = {ValueTypeFor<Args>()...};
    h.call = [fn = std::move(handler)](const RpcInfo& info, const std::vector<Value>& args)
    {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            fn(info, FromValue<Args>(args[I])...);
        }
        (std::index_sequence_for<Args...>{});
    };
    h.owner = owner;
    h.owned = owner != nullptr;
    handlers_.push_back(std::move(h));
}

} // namespace net
