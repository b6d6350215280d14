#include "core/ConsumableOnMapController.h"

#include "engine/core/GameObject.h"
#include "net/Client.h"
#include "net/NetworkView.h"

namespace game
{

void ConsumableOnMapController::OnCreate()
{
    auto* view = GetComponent<net::NetworkView>();
    if (!view)
        return; // solo loot
    view->On<>(
        "DestroyFromServer", [this](const net::RpcInfo&) { DestroyFromServer(); }, this);
    view->On<bool>(
        "SetIsLocked", [this](const net::RpcInfo&, bool locked) { IsLocked = locked; }, this);
    // Only the master makes online items: it names each one and gives its consumable to every
    // client, later joiners too.
    view->On<int, std::string>(
        "SetConsumable",
        [this](const net::RpcInfo& info, int id, std::string name)
        {
            if (!info.sender.isMaster)
                return;
            entityID = id;
            GetObject().SetName(name);
        },
        this);
}

void ConsumableOnMapController::DestroyFromServer()
{
    net::Client* client = net::Client::Of(Instance());
    // Every ship that touched the item asks; the item goes once.
    if (!client || !client->IsMasterClient() || removed_)
        return;
    removed_ = true;
    if (engine::GameObject* from = spawner.Get())
        if (auto* spawnerView = from->GetComponent<net::NetworkView>())
            spawnerView->Rpc("BonusActivated", net::Target::MasterClient);
    (void)client->Destroy(GetObject());
}

} // namespace game
