#pragma once
// A player's ship in an online match, on every client: who sails it (user id, nick name, actor
// number, all from the owner of its network view), the gold it carries, and the calls the match
// sends it (revive, death, reload, gold bank, stat display). The owner's copy is the one that
// steers and reports; the master decides hull, armour and deaths.
#include "core/BulletShotControllerInterface.h"
#include "core/LifeGeneralController.h"
#include "core/OnlineShipPowers.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "input/InputManagerListenerInterface.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class Collider;
class GameObject;
struct Collision;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class OnlineShip final : public engine::Component,
                         public LifeGeneralController,
                         public OnlineShipPowers,
                         public InputManagerListenerInterface,
                         public BulletShotControllerInterface
{
public:
    static constexpr const char* TEMPLATE = "Ships/OnlineShip";
    static constexpr const char* DEATH_FX_TEMPLATE = "Effects/OnlineShipDeath";
    static constexpr const char* TAG_PLAYER = "Player";
    static constexpr const char* TAG_DEATH_FX = "DeathFx";
    static constexpr const char* CANVAS_PREFIX = "PlayerCanvas_";
    static constexpr const char* CLIFF_HIT_TEMPLATE = "Effects/CliffHit";
    static constexpr const char* FULL_INVENTORY_TEMPLATE = "Online/FullInventory";
    static constexpr const char* POINTER_TEMPLATE = "Online/HidingSpotPointer";
    // Placeholder hull and armour until the ship's definition arrives.
    static constexpr int PLACEHOLDER_HEALTH = 6;
    static constexpr int PLACEHOLDER_ARMOR = 2;
    static constexpr float STICK_TURN_DEGREES = 36.0f;
    static constexpr float REVIVE_SHOW_DELAY = 0.5f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnDestroy(engine::DestroyReason reason) override;
    // Hull contacts: only the owner's copy reports them (to the master's scoring).
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // ---- input (owner's copy only; the dispatch forwards to it)
    bool IsAnyButtonActionAvailable() override;
    bool IsPlayerMoveAvailable() override;
    bool IsMenu() override { return false; }
    void ClickOnScreen() override;
    void JoysticLeft() override;
    void JoysticRight() override;
    void JoysticHorizontalNeutral() override {}
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void StopButtonUp() override;
    void OptionsButtonUp() override {}
    void PowerStackButtonUp() override {}
    void SelectPadButtonUp() override {}
    void MiniMapButtonUp() override {}
    void RepairButtonUp() override;
    void FireOneButtonDown() override { SidePressed(true); }
    void FireOneButtonUp() override { SideReleased(true); }
    void FireTwoButtonDown() override { SidePressed(false); }
    void FireTwoButtonUp() override { SideReleased(false); }

    // ---- shots: every ball is a network object, so every client sees it
    engine::Routine ReloadWeaponFx() override;
    void CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction, int vitesse,
                          const std::string& type) override;
    void CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                        const std::string& type) override;
    void CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint, engine::Vec2 destinationPoint,
                             float distance, float directionX, float directionY) override;
    void CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX, float posY,
                          const std::string& type) override;

    // ---- steering
    // Points the bow's course at a world point (the steering point moves there).
    void SteerToward(engine::Vec2 world);
    void NormalizeUp();
    void NormalizeDown();
    void Normalize(engine::Vec2 point);
    void AnchorFinished(int anchorState);

    // ---- identity (resolved from the view's owner once the view is bound)
    std::string NetWorkId() const override;
    std::string MyName() const;
    int ActorNumber() const;
    bool IsMine() const;

    // ---- life (the master counts hull and deaths; the ship only shows them)
    void ActivateDeath() override {}
    void lifeDisplayUpdate() override {}
    void MegalodonDeath() override;
    void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) override;

    // ---- powers: reported to the master's scoring
    void HammerPower() override;
    void ArmorPower() override;
    void AdrenalineChoirsPower(int adrenalineHealth) override;
    void AdrenalineChoirsPowerEnd() override;
    void DamageBoostPowerEnd() override {}
    void PlayerFXDisplay(const std::string& fxName, bool play) override;

    void EnableInputs();
    void DisableInputsNow();

    // ---- treasure banks and badges (online gold run)
    enum class WantedBadge
    {
        None,
        Gold,
        Treasure
    };
    // The five badge slots over a ship carrying that much gold; all None outside the gold run.
    static std::array<WantedBadge, 5> WantedBadges(int gold, bool goldRun);
    // Turns the arrow toward the bank by angular velocity on its rigid body.
    void DisplayPointer(engine::GameObject& bank);
    // Shows "Game.InventoryFull" over the HUD for a few seconds, one message at a time.
    void ShowInventoryFull();

    // Set by the match: whether it is decided, and the seconds left of the respawn countdown.
    std::function<bool()> matchDecided;
    std::function<float()> respawnTimeLeft;

    float currentSpeed = 0.0f;
    float rotateSpeed = 0.0f;
    engine::Vec2 direction;
    engine::Handle<engine::GameObject> target;
    float timeBeforeMove = 0.0f;
    float deltaAnchor = 3.0f;
    bool isAnchorOn = false;
    // Seconds since the last repair; a repair is ready once it reaches the ship's repair time.
    float timeBeforeRepair = 0.0f;
    bool isRepairing = false;
    bool leftCanonsFreeze = false;
    bool rightCanonsFreeze = false;
    int cannonNumber = 0;
    bool isAnchorageDone = true;
    float timerNavAudio = 0.0f;
    // "SailSprite" or "StopSprite": what the hull shows on this copy.
    std::string shownSprite = "SailSprite";
    // The looping sound this copy plays (one loop source), empty when none.
    std::string loopingClip;
    // Death effects this copy has put on the network (one per death).
    int deathEffectsSent = 0;

    // What the ship heard, in order (the match's calls); kept for the match HUD and for tests.
    std::vector<std::string> heard;
    // Runs on the owner's copy when the master sinks it: the match starts the respawn.
    std::function<void(const std::string& how)> onOwnerDeath;

    int gold = 0;
    int goldMultiplicator = 1;
    int goldInBank = 0;
    int playerKills = 0;
    int playerDeaths = 0;
    bool DisableInputs = false;
    bool IsDead = false;
    bool IsPuttingGoldInBank = false;
    float startTimeGoldBank = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> playerGoldBanks;
    engine::Handle<engine::GameObject> playerCanvas;

    // Frames before a lasting ship (or oil) / shore contact hurts again; every copy counts down.
    int coolDownStayingDamageFromShip = 30;
    int coolDownStayingDamageFromEnvironment = 30;
    float timerDamage = 0.0f;       // seconds since the last rock damage (owner's copy)
    float timerLandFriction = 0.0f; // seconds since the last shore slow-down (owner's copy)
    std::string cliffHit;           // shore-hit effect template
    // Frames before a new deposit may start.
    int puttingGoldInBankDebuff = 0;
    engine::Handle<engine::GameObject> playerGoldBank;
    // Index of the bank in playerGoldBanks; -1 after a release.
    int playerGoldBankNumber = 0;
    engine::Handle<engine::GameObject> hidingSpotPointer; // the arrow, made from hidingSpotPointerTemplate
    std::string hidingSpotPointerTemplate;
    std::string fullInventory; // inventory-full message template
    engine::Handle<engine::GameObject> inventoryFull;
    // The badge slots of the floating canvas (objects whose names end in 1 to 5), when it has them.
    std::array<engine::Handle<engine::GameObject>, 5> playerWantedDisplay;
    // What the slots show now; drawn by the floating canvas.
    std::array<WantedBadge, 5> wantedBadges{};
    // This ship rams with boosted damage (the Damage power).
    bool boatDamagedPowered = false;

private:
    void BindCalls();
    bool FireAllowed() const;
    float RepairTimeOfShip() const;
    engine::Routine RepairTime();
    void SidePressed(bool left);
    void SideReleased(bool left);
    std::vector<engine::Transform*> CannonPoints(bool left) const;
    void NameObjects();
    void OwnerStep(float dt);
    void AnchorStep(float dt);
    void SetHullShown(bool shown);
    void SendSound(const char* call, const std::string& clip);
    void HearSound(const std::string& id, int audioType, const std::string& clip, bool play);
    bool HeldStill() const;
    engine::Routine ShowAfterRevive();
    engine::Routine RemoveDeathEffect(int32_t viewId);
    net::NetworkView* View() const;
    bool FromMaster(const net::RpcInfo& info) const;
    bool FromOwner(const net::RpcInfo& info) const;
    void Report(int event, int value);
    void ReportEvent(const std::string& author, int event, const std::string& other, int value);
    // Contacts and treasure (owner's copy unless said).
    void ContactsStep();
    void TreasureStep();
    void CliffHit();
    void Rumble();
    void SendPlayerHit();
    int RammingDamage(const OnlineShip& rammer) const;
    bool HullInPlay() const;
    void LandFriction(engine::Collider& other);
    bool StartDeposit(engine::GameObject& bank);
    void PickUp(engine::GameObject& item);
    void TouchGoldDrop(engine::GameObject& drop);
    void SetPlayerGoldBank(const std::string& author);
    void UnSetPlayerGoldBank(const std::string& author);
    void TakeBank(std::size_t index);
    void FindBanks();
    void UpdateStatDisplay(const std::string& id, int newGold, int multiplier, int bank);
    void ShowBadges();
    void BindTreasureCalls();

    std::string definedId_;
    int definedActor_ = 0;
};

// Registers the ship template "Ships/OnlineShip" with the instance's resources.
void RegisterOnlineShipTemplate(engine::GameInstance& instance);
// The bank arrow, the inventory-full message and the shore-hit effect of the ship.
void RegisterOnlineShipTreasureTemplates(engine::GameInstance& instance);

} // namespace game
