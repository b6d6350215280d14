/*
 * Carries a building's hit count from the master to the room. DispatchTreatDamage applies the hit
 * to the local BuildingCollider and sends the resulting count; the status call brings it to
 * ShowStatus, which writes the count and refreshes the building. BufferPun uses ShowStatus too,
 * for a player who joins. A culled building gets its picture later, from OnUpdate.
 */
#include "online_ship/BuildingColliderPun.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "world/BuildingCollider.h"

#include <algorithm>

namespace game
{

namespace
{
constexpr const char* TAG = "BuildingColliderPun";
}

void BuildingColliderPun::OnCreate()
{
    if (net::NetworkView* view = View())
        view->On<int, int>(
            STATUS_CALL,
            [this](const net::RpcInfo& info, int viewId, int health) { DispatchDisplayStatus(info, viewId, health); },
            this);
}

BuildingCollider* BuildingColliderPun::Building() const
{
    return GetObject().GetComponent<BuildingCollider>();
}

net::NetworkView* BuildingColliderPun::View() const
{
    return GetObject().GetComponent<net::NetworkView>();
}

void BuildingColliderPun::DispatchTreatDamage(int bulletDamage)
{
    BuildingCollider* building = Building();
    net::NetworkView* view = View();
    const net::Client* client = net::Client::Of(GetObject().GetScene().Instance());
    // Only a client that is in a room without being its master is turned away; with no client, or
    // outside a room, the hit is still applied.
    if (!building || !view || (client && client->InRoom() && !client->IsMasterClient()))
        return;
    building->TreatDamage(bulletDamage);
    // The count goes out after the hit and as a total, not as a difference, so a player who gets
    // several buffered calls in order ends at the last count instead of adding them up.
    view->Rpc(STATUS_CALL, net::Target::AllBuffered, view->ViewId(), building->hitNbr);
}

void BuildingColliderPun::DispatchDisplayStatus(const net::RpcInfo& info, int viewId, int health)
{
    net::NetworkView* view = View();
    BuildingCollider* building = Building();
    // The id sent along must be this view's own, otherwise the call is dropped.
    if (!view || !building || viewId != view->ViewId())
        return;
    // Only the master decides damage; a peer's own status call would rewrite the building for all.
    if (!info.sender.isMaster)
    {
        engine::Log::Warning(TAG, "building status from a player who is not the master ignored");
        return;
    }
    ShowStatus(health);
}

void BuildingColliderPun::ShowStatus(int health)
{
    BuildingCollider* building = Building();
    if (!building)
        return;
    // A hostile count stays within what the building can show.
    building->hitNbr = std::clamp(health, 0, building->maxHits);
    // A culled building is switched on for the update, so its state shows when it is back in view.
    const bool wasEnabled = building->IsEnabled();
    if (!wasEnabled)
        building->SetEnabled(true);
    building->TreatDisplayStatus();
    if (!wasEnabled)
    {
        building->SetEnabled(false);
        // Its picture routine does not run while switched off.
        pictureOwed_ = true;
    }
}

void BuildingColliderPun::OnUpdate(float /*dt*/)
{
    if (!pictureOwed_)
        return;
    BuildingCollider* building = Building();
    // With the building gone nothing is owed any more; while it is merely inactive the flag stays
    // set and the test repeats on the next update.
    if (!building)
        pictureOwed_ = false;
    else if (building->IsActiveAndEnabled())
    {
        pictureOwed_ = false;
        building->TreatSetSprite();
    }
}

void BuildingColliderPun::TreatSetSprite()
{
    if (BuildingCollider* building = Building())
        building->TreatSetSprite();
}

void MakeBuildingsNetworked(engine::GameObject& mapRoot)
{
    for (BuildingCollider* building : mapRoot.GetComponentsInChildren<BuildingCollider>(true))
    {
        engine::GameObject& o = building->GetObject();
        // A building that already has its room component is skipped, so a second run over the same
        // root adds nothing.
        if (o.GetComponent<BuildingColliderPun>())
            continue;
        // The view comes first, since OnCreate of the room component registers its call on it.
        if (!o.GetComponent<net::NetworkView>())
            o.AddComponent<net::NetworkView>();
        o.AddComponent<BuildingColliderPun>();
    }
}

} // namespace game
