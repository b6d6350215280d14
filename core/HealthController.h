#pragma once
// The live state of one ship (solo ship, bots, merchants, online ships): hull and armour, the speed
// model, the fire that grows as the hull is damaged, the timed powers and the loading of a ship
// definition. Death, display and physics stay with the ship controller (LifeGeneralController).
#include "core/ShipDefinition.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class ParticleSystem;
class Slider;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class LifeGeneralController;

class HealthController : public engine::Component
{
public:
    // A timed speed change: Value is added to the ship's speed for Time more seconds (scaled).
    struct DeltaSpeed
    {
        float Value = 0.0f;
        float Time = 0.0f;
    };

    static constexpr int ChallengeShipID = 100100103;
    static constexpr int DefaultShipID = 100100201;
    // The template holding one particle child per power effect.
    static constexpr const char* ITEM_FX_TEMPLATE = "Bonus/ItemFx";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    // Ends the timed powers still running, whose routines stop with the component, so that no
    // maximum stays raised or halved for good.
    void OnDisable() override;

    void SetPlayerCanvans(engine::GameObject* canvas);
    std::shared_ptr<UpgradableShipDefinition> reloadBasicShip(int shipID);
    // Null (a warning logged) when the player owns no ship with that id.
    std::shared_ptr<UpgradableShipDefinition> reloadFreeShip(int shipID);
    void reloadRentShip(int shipID);
    void reloadOwnedShip(int shipID);
    void reloadShip(const UpgradableShipDefinition& shipDefinition);
    // Armour first, then hull; the hull may go below 0. Ignored once the ship is dead, so a
    // wreck takes no more hits and its death is decided once.
    void TreatDamage(int damageTaken);

    // Powers. None of them acts on a dead ship, so a late item cannot bring a wreck back.
    void FullArmor();
    void FullRepairShip();
    void AdrenalineChoirs(int duration);
    void DamageBoost(int duration);
    void PlayerFXPlay(const std::string& fxName);
    // Solo display of a power effect; also used on each client by the online receivers.
    void PlayerFXDisplay(const std::string& fxName, bool play);
    void PlayerFXStop(const std::string& fxName);
    engine::Routine PlayerFXStop(std::string fxName, int duration);
    // The hourglass: the repair gauge fills twice as fast for `duration` scaled seconds.
    void ReduceRepairTimer(float duration);
    // Recomputes CurrentSpeed from the base, the timed changes and the friction; ages the changes.
    void GetCurrentSpeed();

    bool IsDead() const { return Health < 1; }
    // The routines of the timed powers. The choirs end takes back exactly `amount`, the hull
    // bonus its start gave, unless a ship was loaded meanwhile (the load set fresh maxima).
    engine::Routine AdrenalineChoirsEnd(int duration, int amount);
    engine::Routine DamageBoostEnd(int duration);
    engine::Routine ReturnToNormalTimer(float duration);

    // True when a call about this ship comes from its owner or from the master: the receivers of
    // "DamageBoostPower" and "PlayerFXDisplay" drop anything else.
    static bool IsFromOwnerOrMaster(const net::NetworkView& view, const net::RpcInfo& info);

    int Health = 0;
    int MaxHealth = 0;
    engine::Handle<engine::Slider> HealthSlider;
    int Armor = 0;
    int MaxArmor = 0;
    engine::Handle<engine::Slider> ArmorSlider;
    int AdrenalineHealth = 50;
    engine::Handle<engine::GameObject> playerCanvas;
    engine::Handle<engine::GameObject> playerFXDisplayer;
    float Speed = 3.5f;
    float ShipSpeed = 3.5f;
    float CurrentSpeed = 3.5f;
    float timer = 0.0f;
    std::vector<DeltaSpeed> deltaSpeedList;
    int TurningRadius = 180;
    float Friction = 0.0f;
    float Mass = 0.0f;
    engine::Handle<engine::Slider> repairLoader;
    float ReloadSpeed = 0.0f;
    float RepairSpeed = 0.0f;
    int healStack = 0;
    int CurrentTeamNumber = 1;
    bool isPlayer = false;
    int PlayerId = 0;
    int ShipID = DefaultShipID;
    ShipDefinition::ShipType ShipType = ShipDefinition::ShipType::Sloop;
    engine::SpritePtr spriteSail;
    engine::SpritePtr spriteStop;
    bool megalodonDeath = false;
    std::string fireParticle; // template path, set in the ship template
    engine::Handle<engine::ParticleSystem> fireShip;
    bool fireState = false;

private:
    void Step(float dt);
    void StopFire(bool logIt);
    void UpdateFire();
    void RepairTick(float dt);
    void UpdateSpeed();
    LifeGeneralController* Life() const;
    // Half the hull maximum of the ship being sailed, or of this ship when none is set.
    int HalfCurrentShipMaxHealth() const;
    int CatalogueMaxHealth() const;
    void ApplyRepairLoaderMax();
    // The hull bar full at MaxHealth, the armour bar at Armor out of MaxArmor.
    void ResetBars();

    bool CanInstantiate(const std::string& templatePath) const;

    std::vector<engine::Handle<engine::GameObject>> soloFxDisplays_;
    int repairTimerReductions_ = 0; // running hourglasses
    int loadGeneration_ = 0;        // counts ship loads, so a power's end knows its ship is gone
    bool deathCalled_ = false;      // ActivateDeath has run for this death
    int choirsBonus_ = 0;           // hull maximum the running choirs gave
    int damageBoosts_ = 0;          // damage boosts running
};

} // namespace game
