/*
 * Ties a scene object to its counterpart in the room: gets it bound, tells whose it is, runs the
 * handlers of calls that arrive, and moves remote copies smoothly. The view does not touch the
 * network itself; it reaches the Client through its game instance for binding and sending. Samples
 * put in by PushSample are played back by Interpolate a little in the past. Bind empties them, so
 * samples pushed before it are lost.
 */
#include "net/NetworkView.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "net/Client.h"

#include <algorithm>

namespace net
{
namespace
{

constexpr const char* TAG = "net";
constexpr double INTERPOLATION_DELAY = 0.1; // seconds behind the newest sample, to ride out jitter
constexpr double MAX_EXTRAPOLATION = 0.25;  // seconds past the newest sample before the copy waits
constexpr std::size_t MAX_SAMPLES = 16;

// Spells argument types for the log, such as "(A, B)" for two and "()" for none.
std::string Signature(const std::vector<Value>& args)
{
    std::string s = "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        s += (i ? ", " : "") + std::string(ValueTypeName(TypeOf(args[i])));
    return s + ")";
}

} // namespace

void NetworkView::OnCreate()
{
    // A view that already has an id was bound by the client and keeps it.
    if (sceneViewId != 0 && id_ == 0)
        if (Client* client = FindClient())
            client->BindSceneView(*this);
}

void NetworkView::OnDestroy(engine::DestroyReason)
{
    if (Client* client = FindClient())
        client->Unbind(*this);
}

Client* NetworkView::FindClient() const
{
    return Client::Of(Instance());
}

// Owner 0 stands for the room, so the answer follows the current master; with no client or no
// master it is 0.
int32_t NetworkView::OwnerActor() const
{
    if (owner_ != 0)
        return owner_;
    const Client* client = FindClient();
    const std::optional<Player> master = client ? client->MasterClient() : std::nullopt;
    return master ? master->actorNumber : 0;
}

bool NetworkView::IsMine() const
{
    const Client* client = FindClient();
    if (!client || !client->InRoom())
        return true;
    return owner_ == 0 ? client->IsMasterClient() : owner_ == client->LocalPlayer().actorNumber;
}

void NetworkView::Off(std::string_view name)
{
    std::erase_if(handlers_, [&](const Handler& h) { return h.name == name; });
}

void NetworkView::RpcValues(std::string_view name, Target target, std::vector<Value> args)
{
    Client* client = FindClient();
    if (!client)
    {
        engine::Log::Warning(TAG, "call \"" + std::string(name) + "\" with no room client");
        return;
    }
    client->SendRpc(*this, name, target, std::move(args));
}

void NetworkView::Dispatch(const RpcInfo& info, std::string_view name, const std::vector<Value>& args)
{
    // Drops handlers whose owner component is gone; handlers registered without an owner stay.
    std::erase_if(handlers_, [](const Handler& h) { return h.owned && !h.owner; });
    bool named = false;
    bool ran = false;
    // Copied: a handler may register or remove others.
    const std::vector<Handler> handlers = handlers_;
    for (const Handler& h : handlers)
    {
        if (h.name != name)
            continue;
        named = true;
        if (h.signature.size() != args.size())
            continue;
        bool match = true;
        for (std::size_t i = 0; i < args.size() && match; ++i)
            match = TypeOf(args[i]) == h.signature[i];
        if (!match)
            continue;
        // Checked again because a handler run earlier in this loop may have destroyed the owner.
        if (h.owned && (!h.owner || h.owner->IsDestroyed()))
            continue;
        // Set before the call, so a handler that throws is not also reported as a mismatch.
        ran = true;
        try
        {
            h.call(info, args);
        }
        catch (const std::exception& e)
        {
            engine::Log::Error(TAG, "handler of \"" + std::string(name) + "\" failed: " + e.what());
        }
    }
    if (!named)
        engine::Log::Warning(TAG, "call \"" + std::string(name) + "\" has no handler on view " + std::to_string(id_) +
                                      "; dropped");
    else if (!ran)
        engine::Log::Warning(TAG, "call \"" + std::string(name) + Signature(args) +
                                      "\" matches no handler's arguments on view " + std::to_string(id_) + "; dropped");
}

void NetworkView::Bind(int32_t id, int32_t owner)
{
    id_ = id;
    owner_ = owner;
    samples_.clear();
}

void NetworkView::PushSample(const Sample& sample)
{
    samples_.push_back(sample);
    while (samples_.size() > MAX_SAMPLES)
        samples_.pop_front();
    velocity = sample.velocity;
    angularVelocity = sample.angularVelocity;
}

void NetworkView::Interpolate(double now)
{
    if (samples_.empty())
        return;
    const double at = now - INTERPOLATION_DELAY;
    engine::Transform& t = GetTransform();
    const Sample& newest = samples_.back();
    if (at >= newest.time)
    {
        // With the newest sample at 2.0 s and now at 2.5 s, at is 2.4; the 0.4 s ahead is cut to
        // 0.25, and the copy holds there until a sample comes.
        const float ahead = static_cast<float>(std::min(at - newest.time, MAX_EXTRAPOLATION));
        t.SetPosition(newest.position + newest.velocity * ahead);
        t.SetRotation(newest.rotation + newest.angularVelocity * ahead);
        return;
    }
    if (at <= samples_.front().time)
    {
        t.SetPosition(samples_.front().position);
        t.SetRotation(samples_.front().rotation);
        return;
    }
    for (std::size_t i = 1; i < samples_.size(); ++i)
    {
        const Sample& a = samples_[i - 1];
        const Sample& b = samples_[i];
        if (at > b.time)
            continue;
        // Between samples at 1.00 and 1.05 s, an at of 1.02 gives k = 0.4. The test keeps a zero
        // span from being divided by.
        const float k = b.time > a.time ? static_cast<float>((at - a.time) / (b.time - a.time)) : 1.0f;
        t.SetPosition(engine::Vec2::Lerp(a.position, b.position, k));
        // Wrapping the difference turns the short way: 350 to 10 degrees goes on by 20, not back
        // by 340.
        t.SetRotation(a.rotation + engine::WrapAngle(b.rotation - a.rotation) * k);
        return;
    }
}

} // namespace net
