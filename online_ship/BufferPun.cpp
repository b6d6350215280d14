/*
 * Brings a newly joined client's buildings up to the master's hit counts. OnCreate registers both
 * calls on the view; OnStart then either fills the table, on the master, or sends the request with
 * the local user id. The master rebuilds the table from the live buildings and sends one answer
 * per building to the other clients, and each of them drops answers that name another user. An
 * accepted answer ends in BuildingColliderPun::ShowStatus, which changes the building.
 */
#include "online_ship/BufferPun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/BuildingColliderPun.h"
#include "world/Buffer.h"
#include "world/BuildingCollider.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* TAG = "BufferPun";
} // namespace

std::string BufferPun::BuildingState::ToString() const
{
    return "(" + buildingID + ", " + std::to_string(buildingHealth) + ")";
}

net::NetworkView* BufferPun::View() const
{
    return GetComponent<net::NetworkView>();
}

// Prefers the list kept by the Buffer on the map root, skipping handles whose building is gone.
// With no Buffer or an empty list it searches the root's children instead, and without a parent
// the result is empty.
std::vector<BuildingCollider*> BufferPun::Buildings() const
{
    std::vector<BuildingCollider*> out;
    engine::GameObject* root = GetObject().Parent();
    if (!root)
        return out;
    if (const auto* buffer = root->GetComponent<Buffer>(); buffer && !buffer->allBuildings.empty())
    {
        for (const auto& handle : buffer->allBuildings)
            if (BuildingCollider* b = handle.Get())
                out.push_back(b);
        return out;
    }
    return root->GetComponentsInChildren<BuildingCollider>(true);
}

void BufferPun::OnCreate()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    view->On<std::string>(
        ASK_CALL, [this](const net::RpcInfo& info, std::string userId) { AskBuildingStatus(info, userId); }, this);
    view->On<std::string, std::string, int>(
        ANSWER_CALL,
        [this](const net::RpcInfo& info, std::string userId, std::string buildingId, int health)
        { BuildingStatusFor(info, userId, buildingId, health); },
        this);
}

void BufferPun::OnStart()
{
    net::Client* client = net::Client::Of(Instance());
    if (!client || !client->InRoom())
        return;
    // The master holds the deciding state itself, so it asks nobody.
    if (client->IsMasterClient())
    {
        RebuildStateTab();
        return;
    }
    if (net::NetworkView* view = View())
        view->Rpc(ASK_CALL, net::Target::MasterClient, client->LocalPlayer().userId);
}

void BufferPun::RebuildStateTab()
{
    buildingStateTab.clear();
    // The count stored is hits taken, so a larger number means a more damaged building.
    for (const BuildingCollider* b : Buildings())
        buildingStateTab.push_back({b->id, b->hitNbr});
}

void BufferPun::AskBuildingStatus(const net::RpcInfo& info, const std::string& userId)
{
    net::Client* client = net::Client::Of(Instance());
    net::NetworkView* view = View();
    if (!client || !view || !client->IsMasterClient())
        return;
    // A player asks for himself, once per map: nobody makes the master flood the room.
    if (userId != info.sender.userId || !answered_.insert(userId).second)
        return;
    RebuildStateTab();
    // The room cannot address one player: the answer goes to the others, named for the asker.
    for (const BuildingState& state : buildingStateTab)
    {
        view->Rpc(ANSWER_CALL, net::Target::Others, userId, state.buildingID, state.buildingHealth);
        ++answersSent;
    }
    engine::Log::Info(TAG, "building states sent to " + userId + ": " + std::to_string(buildingStateTab.size()));
}

void BufferPun::BuildingStatusFor(const net::RpcInfo& info, const std::string& userId, const std::string& buildingId,
                                  int health)
{
    const net::Client* client = net::Client::Of(Instance());
    // Target::Others reaches clients that did not ask, so the user id is what picks out the asker.
    if (!client || !info.sender.isMaster || userId != client->LocalPlayer().userId)
        return;
    for (BuildingCollider* b : Buildings())
    {
        if (b->id != buildingId)
            continue;
        // What the buffered calls already showed is not shown again (a ruin would collapse twice).
        if (b->hitNbr == std::clamp(health, 0, b->maxHits))
            return;
        if (auto* shared = b->GetObject().GetComponent<BuildingColliderPun>())
            shared->ShowStatus(health);
        return;
    }
}

void MakeBufferNetworked(engine::GameObject& mapRoot)
{
    if (mapRoot.FindChild(BufferPun::OBJECT_NAME))
        return;
    engine::GameObject& o = mapRoot.GetScene().CreateObject(BufferPun::OBJECT_NAME, &mapRoot);
    // The view must be there before BufferPun, whose OnCreate registers nothing without one.
    o.AddComponent<net::NetworkView>();
    o.AddComponent<BufferPun>();
}

} // namespace game
