/*
 * Lets the master client put one item at a time at the spawner's place. OnUpdate, on the master,
 * sends BonusSpawn to everyone once the countdown is exactly 0 and the last item has been taken.
 * Each receiver looks up and logs the item, but only the master creates the networked object and
 * then sends out its id and name. BonusActivated arms the spawner again.
 */
#include "online_ship/OnlineBonus.h"

#include "core/Bonus.h"
#include "core/ConsumableDefinition.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr int NAME_NUMBER_MIN = 1000000;
constexpr int NAME_NUMBER_MAX = 100000000;
constexpr int ITEM_LAYER = 14;

} // namespace

void OnlineBonus::OnCreate()
{
    net::NetworkView* view = GetComponent<net::NetworkView>();
    if (!view)
        return;
    // A spawn order counts only when the master sent it; one from another client is dropped.
    // Without a NetworkView neither handler is registered.
    view->On<int>(
        "BonusSpawn",
        [this](const net::RpcInfo& info, int entityID)
        {
            if (info.sender.isMaster)
                BonusSpawn(entityID);
        },
        this);
    view->On<>(
        "BonusActivated", [this](const net::RpcInfo&) { BonusActivated(); }, this);
}

void OnlineBonus::OnStart()
{
    (void)SaveDataManager::Of(Instance()).LoadDatas();
    // OnUpdate acts on exactly 0, so -1 keeps the spawner idle and replaces the initial value of
    // coolDown.
    coolDown = -1;
}

void OnlineBonus::OnUpdate(float)
{
    const net::Client* client = net::Client::Of(Instance());
    if (!client || !client->IsMasterClient() || coolDown != 0 || !bonusReadyToNew)
        return;
    // The target has to include the master itself, because its own BonusSpawn is the one that
    // creates the item.
    if (net::NetworkView* view = GetComponent<net::NetworkView>())
        view->Rpc("BonusSpawn", net::Target::All, OIL_ITEM_ID);
    // Both conditions are reset together: the countdown leaves 0, and the flag holds back the next
    // item until BonusActivated, even if the countdown is back at 0 earlier.
    coolDown = Instance().GetRandom().Range(coolDownMin, coolDownMax);
    bonusReadyToNew = false;
}

// The flag matters only on the master, which alone gets past the first test in OnUpdate, so other
// clients leave theirs alone.
void OnlineBonus::BonusActivated()
{
    const net::Client* client = net::Client::Of(Instance());
    if (client && client->IsMasterClient())
        bonusReadyToNew = true;
}

void OnlineBonus::BonusSpawn(int entityID)
{
    // An unknown id ends here with a warning on each client that received the call, before
    // anything is created.
    const auto definition = GameConfigurationManager::Of(Instance()).GetConsumableById(entityID);
    if (!definition)
    {
        engine::Log::Warning(TAG, "[BonusSpawn]  : no consumable " + std::to_string(entityID));
        return;
    }
    const bool weapon = definition->Type() == ConsumableDefinition::ConsumableType::BulletWeapon;
    engine::Log::Info(TAG, std::string("[BonusSpawn]  : Bonus/") + (weapon ? "BulletWeapon" : "Power") + "_" +
                               definition->EntityName());
    // One item for the room: the master makes it and every client gets that one copy.
    net::Client* client = net::Client::Of(Instance());
    if (!client || !client->IsMasterClient())
        return;
    engine::GameObject* item = client->Instantiate(ITEM_TEMPLATE, GetTransform().Position());
    if (!item)
        return;
    if (auto sprite = Instance().GetResources().TryGetSprite("Bonus/images/" + definition->spriteName))
        for (auto* renderer : item->GetComponentsInChildren<engine::SpriteRenderer>(true))
            renderer->sprite = sprite;
    // The random number makes equal names unlikely but does not rule them out.
    const std::string name = "Bonus_" + definition->EntityName() + "_" +
                             std::to_string(Instance().GetRandom().Range(NAME_NUMBER_MIN, NAME_NUMBER_MAX));
    // Set on the master's copy only; the other clients get just the id and name sent below.
    if (auto* onMap = item->GetComponent<ConsumableOnMapController>())
        onMap->spawner = &GetObject();
    // Buffered, so that a client joining later is also told which consumable this object is.
    if (auto* view = item->GetComponent<net::NetworkView>())
        view->Rpc("SetConsumable", net::Target::AllBuffered, entityID, name);
    ++itemsSpawned;
}

void RegisterOnlineBonusTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // Makes a repeated call harmless: the template is registered once per instance.
    if (resources.HasTemplate(OnlineBonus::ITEM_TEMPLATE))
        return;
    resources.RegisterTemplate(OnlineBonus::ITEM_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.AddComponent<net::NetworkView>();
                                   auto& orb = root.AddComponent<engine::ShapeRenderer>();
                                   orb.kind = engine::ShapeKind::Circle;
                                   orb.radius = 0.8f;
                                   orb.color = engine::Color::Rgba8(200, 120, 255);
                                   orb.outlineColor = engine::Color::Rgba8(255, 255, 255);
                                   orb.outlineWidth = 2.0f;
                                   orb.sortingLayer = ITEM_LAYER;
                                   // The trigger reaches 1.0 while the orb is drawn at 0.8, so
                                   // contact begins slightly outside the visible edge.
                                   root.AddComponent<engine::CircleCollider2D>(1.0f).SetTrigger(true);
                                   root.AddComponent<ConsumableOnMapController>();
                                   root.AddComponent<Bonus>();
                               });
}

} // namespace game
