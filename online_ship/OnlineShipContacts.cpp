/*
 * Turns the hull's physics contacts into damage reports, slow-downs and cargo. The collision
 * callbacks and OnTriggerStay first ask HullInPlay and, where a contact hurts, pass ReportEvent an
 * author, an event code, the ship that is hit and an amount. Lasting contacts are paced by two
 * counters, one for ships and oil, one for other collisions, which ContactsStep lowers to 0 before
 * the next report may go out. OnTriggerEnter works without HullInPlay: it slows the ship on land,
 * then tries a deposit, a pick-up or a gold drop, in that order.
 */
#include "core/Bonus.h"
#include "core/BonusAndStackController.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/GoldDropInfo.h"
#include "core/HealthController.h"
#include "core/StringExtensions.h"
#include "core/UIController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Resources.h"
#include "engine/ui/Text.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "solo/BulletCollider.h"

#include <string_view>

// What the hull meets: other ships, the shore and rocks, oil slicks, item pick-ups, gold drops
// and the treasure bank. Only the owner's copy reports, and only to the master's scoring.
namespace game
{
namespace
{

constexpr int EVENT_SHOOT_BULLET_ON = 12;
constexpr int EVENT_TAKE_LAND_DAMAGE = 13;
constexpr int EVENT_TAKE_BOAT_DAMAGE = 14;
constexpr int EVENT_PICK_TREASURE = 19;
// Counted in ContactsStep calls, not seconds: a report sets a counter to 30, and the next can
// follow once 30 steps have brought it back to 0.
constexpr int STAY_COOL_DOWN_FRAMES = 30;
constexpr float ROCK_DAMAGE_SECONDS = 0.5f;
constexpr float LAND_FRICTION_SECONDS = 0.5f;
// Negative because LandFriction adds the product to a list of speed changes: at a ShipSpeed of 8
// the entry is -4, for 0.5 seconds.
constexpr float LAND_SLOW_FACTOR = -0.5f;
constexpr int ROCK_TRIGGER_DAMAGE = 1;
constexpr float RUMBLE_MOTOR = 0.5f;
constexpr float RUMBLE_SECONDS = 0.25f;
constexpr float NOTICE_SECONDS = 4.0f;
constexpr int PORTRAIT = 1;
constexpr engine::Vec2 NOTICE_PORTRAIT{0.0f, -800.0f};
constexpr engine::Vec2 NOTICE_LANDSCAPE{0.0f, -200.0f};
constexpr const char* TAG_LAND = "Land";
constexpr const char* TAG_ROCK = "Rock";
constexpr const char* PICK_UP_MARK = "Bonus_";
constexpr const char* GOLD_DROP_NAME = "GoldBoost(Clone)";
constexpr const char* HUD = "CanvasHUDOnline";
constexpr const char* HUD_GAME_PANEL = "GamePanel";
constexpr const char* INVENTORY_FULL_KEY = "Game.InventoryFull";

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

} // namespace

bool OnlineShip::HullInPlay() const
{
    // A ship waiting for its spawn, or sunk, hurts and is hurt by nothing.
    return IsMine() && !IsDead && GameSettings::Of(Instance()).GameStatus == GameStatus::InGame;
}

// The damage comes from the rammer's state, not from the ship that is hit. A powered rammer deals
// PoweredShipDamage in full, any other half of DefaultShipDamage: with values of 50 and 20 that
// gives 50 or 10.
int OnlineShip::RammingDamage(const OnlineShip& rammer) const
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    return rammer.boatDamagedPowered ? config.PoweredShipDamage : config.DefaultShipDamage / 2;
}

void OnlineShip::CliffHit()
{
    if (!cliffHit.empty() && Instance().GetResources().HasTemplate(cliffHit))
        if (engine::GameObject* fx = GetScene().Instantiate(cliffHit, GetTransform().Position()))
            GetScene().Destroy(*fx, 1.0f);
}

void OnlineShip::Rumble()
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (config.RumbleSetting)
        StartRoutine(config.PlayHaptics(RUMBLE_MOTOR, RUMBLE_MOTOR, RUMBLE_SECONDS));
}

void OnlineShip::SendPlayerHit()
{
    if (net::NetworkView* view = View())
        view->Rpc("PlayerHit", net::Target::All);
}

void OnlineShip::ContactsStep()
{
    coolDownStayingDamageFromShip = std::max(coolDownStayingDamageFromShip - 1, 0);
    coolDownStayingDamageFromEnvironment = std::max(coolDownStayingDamageFromEnvironment - 1, 0);
    // The other ships' copies move by their synchronised pose, which wakes nothing: a hull lying
    // still (anchored, depositing) must stay awake to feel a ram, an oil slick or a shore.
    if (IsMine())
    {
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->WakeUp();
        LinkHudStack();
    }
}

// Tried at each ContactsStep of the owner's ship until a HUD with a stack is in the scene. The
// flag is set only then, so a HUD that loads after the ship still gets linked.
void OnlineShip::LinkHudStack()
{
    if (hudStackLinked_)
        return;
    // The HUD's stack applies the powers it hands out to the local player's own ship.
    if (engine::GameObject* hud = GetScene().Find(HUD))
        if (auto* stack = hud->GetComponent<BonusAndStackController>())
        {
            stack->healthController = GetComponent<HealthController>();
            hudStackLinked_ = true;
        }
}

// Neither reads nor sets the cool-downs, so with both at 0 the first OnCollisionStay of the same
// contact can report again.
void OnlineShip::OnCollisionEnter(const engine::Collision& collision)
{
    if (!HullInPlay() || !collision.gameObject)
        return;
    CliffHit();
    const OnlineShip* other = collision.gameObject->GetComponent<OnlineShip>();
    if (collision.gameObject->CompareTag(TAG_PLAYER) && other)
        // The ship that rams is named as the author: the master credits it with the damage.
        ReportEvent(other->NetWorkId(), EVENT_TAKE_BOAT_DAMAGE, NetWorkId(), RammingDamage(*other));
    else
        ReportEvent(NetWorkId(), EVENT_TAKE_LAND_DAMAGE, NetWorkId(),
                    GameConfigurationManager::Of(Instance()).DefaultRockDamage / 2);
    Rumble();
}

void OnlineShip::OnCollisionStay(const engine::Collision& collision)
{
    if (!HullInPlay() || !collision.gameObject)
        return;
    const OnlineShip* other = collision.gameObject->GetComponent<OnlineShip>();
    // Two unpowered ships pressed together, with DefaultShipDamage at 20: the first step reports
    // 10 credited to the rammer and sets the ship counter to 30. The next step finds that counter
    // above 0 and reports 10 under the ship's own id, then both counters have to run down.
    if (coolDownStayingDamageFromShip == 0 && collision.gameObject->CompareTag(TAG_PLAYER) && other)
    {
        CliffHit();
        ReportEvent(other->NetWorkId(), EVENT_TAKE_BOAT_DAMAGE, NetWorkId(), RammingDamage(*other));
        SendPlayerHit();
        coolDownStayingDamageFromShip = STAY_COOL_DOWN_FRAMES;
        Rumble();
    }
    else if (coolDownStayingDamageFromEnvironment == 0)
    {
        // A lasting shore contact hurts by the ship damage value, and so does a ship still
        // scraping along during the ship cool-down.
        CliffHit();
        ReportEvent(NetWorkId(), EVENT_TAKE_LAND_DAMAGE, NetWorkId(),
                    GameConfigurationManager::Of(Instance()).DefaultShipDamage / 2);
        SendPlayerHit();
        coolDownStayingDamageFromEnvironment = STAY_COOL_DOWN_FRAMES;
        Rumble();
    }
}

void OnlineShip::LandFriction(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    // The local player's own shots may carry a shore trigger; they never slow its ship.
    if (object.GetComponent<BulletCollider>())
    {
        const Bullet* shot = object.GetComponent<Bullet>();
        const net::Client* client = net::Client::Of(Instance());
        if (shot && client && shot->killerID == client->LocalPlayer().userId)
            return;
    }
    if (auto* health = GetComponent<HealthController>())
        health->deltaSpeedList.push_back({health->ShipSpeed * LAND_SLOW_FACTOR, LAND_FRICTION_SECONDS});
    // Restarts the wait in OnTriggerStay: while the hull stays on land, the next entry is added
    // only after more than 0.5 seconds, when this one is due to end.
    timerLandFriction = 0.0f;
}

void OnlineShip::OnTriggerEnter(engine::Collider& other)
{
    engine::GameObject& object = other.GetObject();
    const std::string name = object.Name();
    // Done before the DisableInputs test, so land slows the ship even while its inputs are off.
    if (object.CompareTag(TAG_LAND))
        LandFriction(other);
    if (DisableInputs)
        return;
    if (IsMine() && !StartDeposit(object))
    {
        if (Contains(name, PICK_UP_MARK))
            PickUp(object);
        else if (name == GOLD_DROP_NAME)
        {
            // A drop already taken on this client is ignored altogether.
            const auto* drop = object.GetComponent<GoldDropInfo>();
            if (drop && drop->IsDropLocked())
                return;
            TouchGoldDrop(object);
        }
    }
    // The master removes the item for everybody, whether it fitted in the hold or not.
    if (Contains(name, PICK_UP_MARK))
        if (auto* view = object.GetComponentInParent<net::NetworkView>())
            view->Rpc("DestroyFromServer", net::Target::MasterClient);
}

// Stores the item in the hold, then redraws the stack and calls PickBonus. A full hold ends it
// after the notice: nothing is stored, although OnTriggerEnter still asks the master to remove the
// item.
void OnlineShip::PickUp(engine::GameObject& item)
{
    auto* onMap = item.GetComponentInParent<ConsumableOnMapController>();
    auto& ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    if (!onMap || !ship)
        return;
    if (!ship->IsItemStocable(onMap->entityID))
    {
        ShowInventoryFull();
        return;
    }
    // Must come before GetStackCases, which is handed the ship and would otherwise show the hold
    // without this item. A missing HUD skips only the display; the item stays stored.
    ship->AddItemsInStorage(onMap->entityID);
    if (engine::GameObject* hud = GetScene().Find(HUD))
    {
        auto* stack = hud->GetComponent<BonusAndStackController>();
        auto* ui = hud->GetComponent<UIController>();
        if (stack && ui)
            stack->GetStackCases(*ship, *ui);
    }
    if (auto* feedback = item.GetComponentInParent<Bonus>())
        feedback->PickBonus();
}

void OnlineShip::ShowInventoryFull()
{
    if (inventoryFull || fullInventory.empty() || !Instance().GetResources().HasTemplate(fullInventory))
        return;
    engine::GameObject* hud = GetScene().Find(HUD);
    engine::GameObject* panel = hud ? hud->FindChild(HUD_GAME_PANEL) : nullptr;
    engine::GameObject* notice = GetScene().Instantiate(fullInventory, GetTransform().Position(), 0.0f, panel);
    if (!notice)
        return;
    const bool portrait = GameConfigurationManager::Of(Instance()).screenOrient == PORTRAIT;
    // Local to the HUD's GamePanel, so it is set once the notice has that parent; without a panel
    // the same offsets count from the scene root.
    notice->GetTransform().SetLocalPosition(portrait ? NOTICE_PORTRAIT : NOTICE_LANDSCAPE);
    notice->GetTransform().SetLocalScale({1.0f, 1.0f});
    if (auto* text = notice->GetComponentInChildren<engine::Text>(true))
        text->text = StringExtensions::Localize(INVENTORY_FULL_KEY);
    inventoryFull = notice;
    GetScene().Destroy(*notice, NOTICE_SECONDS);
}

void OnlineShip::TouchGoldDrop(engine::GameObject& drop)
{
    auto* dropView = drop.GetComponent<net::NetworkView>();
    const auto* info = drop.GetComponent<GoldDropInfo>();
    if (!dropView || !info)
        return;
    // The lock request is sent before the event. The event's last argument is the drop's view id
    // here, where the damage events carry an amount.
    dropView->Rpc("SetIsLocked", net::Target::MasterClient, true);
    ReportEvent(NetWorkId(), EVENT_PICK_TREASURE, info->DropOwnerId(), dropView->ViewId());
}

void OnlineShip::OnTriggerStay(engine::Collider& other)
{
    if (!HullInPlay())
        return;
    engine::GameObject& object = other.GetObject();
    const Bullet* shot = object.GetComponent<Bullet>();
    // Oil shares the ship counter with ramming, so a ram keeps oil from reporting for 30 steps,
    // and the other way round. The shooter is the author, and the damage is DefaultShipDamage in
    // full, not the half used for an unpowered ram.
    if (coolDownStayingDamageFromShip == 0 && shot && shot->IsOilBullet)
    {
        CliffHit();
        ReportEvent(shot->killerID, EVENT_SHOOT_BULLET_ON, NetWorkId(),
                    GameConfigurationManager::Of(Instance()).DefaultShipDamage);
        SendPlayerHit();
        coolDownStayingDamageFromShip = STAY_COOL_DOWN_FRAMES;
        Rumble();
    }
    else if (object.CompareTag(TAG_ROCK) && timerDamage > ROCK_DAMAGE_SECONDS)
    {
        CliffHit();
        // One report at most every half second: timerDamage must exceed 0.5 again after the reset.
        // The cool-down counters are left alone, so a rock never delays the report of a ram.
        ReportEvent(NetWorkId(), EVENT_TAKE_LAND_DAMAGE, NetWorkId(), ROCK_TRIGGER_DAMAGE);
        timerDamage = 0.0f;
    }
    else if (object.CompareTag(TAG_LAND) && timerLandFriction > LAND_FRICTION_SECONDS)
        LandFriction(other);
}

} // namespace game
