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
#include "online_ship/OnlineShipSounds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Collider;
class GameObject;
class Image;
class ShapeRenderer;
class Slider;
struct Collision;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class SoundPlayerManager;
class UpgradableShipDefinition;

class BonusAndStackController;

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

    // The ship of a scene whose network id is `id`, or null (also for an empty id).
    static OnlineShip* WithId(engine::Scene& scene, const std::string& id);
    static constexpr float STICK_TURN_DEGREES = 36.0f;
    static constexpr float REVIVE_SHOW_DELAY = 0.5f;
    // The wake comes back a random 1 to 1.5 s after the ship shows again.
    static constexpr float WAKE_DELAY_MIN = 1.0f;
    static constexpr float WAKE_DELAY_MAX = 1.5f;
    static constexpr const char* WAKE_TEMPLATE = "Effects/OnlineShipWake";
    static constexpr const char* SPAWN_FX_TEMPLATE = "Effects/OnlineShipSpawn";
    static constexpr const char* HIT_FX_TEMPLATE = "Effects/OnlineShipHit";
    static constexpr const char* CLICK_MARKER_TEMPLATE = "Effects/OnlineShipClickMarker";
    static constexpr const char* MEGALODON_FX_TEMPLATE = "Effects/OnlineMegalodonDeath";
    // The burning hull of a badly hurt ship: the solo ships' fire, which the match registers too.
    static constexpr const char* FIRE_TEMPLATE = "Solo/ShipFire";
    static constexpr float CLICK_MARKER_SECONDS = 1.2f;
    static constexpr float NAV_VOICE_EVERY = 10.0f;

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
    // The pause, the item stack, the score board, and the minimap (or the mortar at anchor).
    void OptionsButtonUp() override;
    void PowerStackButtonUp() override;
    void SelectPadButtonUp() override;
    void MiniMapButtonUp() override;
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

    // ---- heavy mortar (owner's copy; remote copies have no mortar button and do nothing)
    static constexpr const char* MINES_DROP_POINT = "minesDropPoint";
    static constexpr const char* MORTAR_POINTER_TEMPLATE = "Online/MortarPointer";
    static constexpr const char* MORTAR_RANGE_TEMPLATE = "Online/MortarRange";
    // state: "Activate" (aim, when loaded), "Reloading" and "Deactivate" (put away, view back after
    // 1 s), "PointerOff" (pointer removed).
    void GrosseBertha(const std::string& state);
    bool MortarLoaded() const;
    // Death while anchored: the anchor comes up and the mortar is put away.
    void ReleaseAnchorAndMortar();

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
    // Sends the boost's end to every copy.
    void DamageBoostPowerEnd() override;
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

    // ---- death and return (every copy; the master sends the death, the match the return)
    void DieProcess(const std::string& state);
    void Revive();
    void ShipForMonsterDeath() {}
    // 0 puts a wake behind the ship, 1 takes it away; other values do nothing.
    void WaveParticleState(int state);

    // ---- effects
    // Steering toward a point the player clicked or touched: the helmsman's answer (at most one
    // every NAV_VOICE_EVERY seconds), the marker there, and the map, board and stack closed.
    void SteerFromScreen(engine::Vec2 world);
    // Rumbles this client's pad, on the owner's copy only and when rumble is switched on.
    void RumbleOwnerPad(float leftMotor, float rightMotor, float seconds);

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
    // A damage boost runs on this ship (set on every copy): its ramming hurts at the powered value.
    bool boatDamagedPowered = false;
    // The HUD's fire gauges (owner's copy; found on its first frame, any may be missing): the reload
    // bars, their fills and their backgrounds.
    engine::Handle<engine::Slider> leftLoader;
    engine::Handle<engine::Slider> rightLoader;
    engine::Handle<engine::Image> leftFireLoader;
    engine::Handle<engine::Image> rightFireLoader;
    engine::Handle<engine::Image> leftFireBack;
    engine::Handle<engine::Image> rightFireBack;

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
    bool isBerthaActive = false;
    // Seconds of loading; full at the configuration's GrosseBerthaLoading (negative: not started,
    // the mortar starts loaded).
    float berthaGauge = -1.0f;
    engine::Handle<engine::GameObject> grosseBerthaButton;
    engine::Handle<engine::Slider> grosseBerthaLoader;
    std::string grosseBethaPointer = MORTAR_POINTER_TEMPLATE; // the aiming pointer
    std::string grosseBethaCanvas = MORTAR_RANGE_TEMPLATE;    // the range ring round the ship
    engine::Handle<engine::GameObject> GBPointer;
    engine::Handle<engine::GameObject> GBCanvas;
    engine::Handle<engine::GameObject> minesDropPoint;
    engine::Handle<engine::GameObject> playerCanvas;
    // The ship this player sails (the local player's own choice on the owner's copy).
    std::shared_ptr<UpgradableShipDefinition> upgradableShipDefinition;
    // The floating plate's badge slots, in order; found on the first frame.
    std::array<engine::Handle<engine::GameObject>, 5> playerWantedDisplay;
    // The minimap mark of this ship and its two looks: [0] own or friendly, [1] enemy.
    engine::Handle<engine::ShapeRenderer> mapIcon;
    std::array<engine::Color, 2> icons{engine::Color::Rgba8(60, 230, 90), engine::Color::Rgba8(230, 50, 40)};
    engine::Handle<engine::GameObject> trailParticle;
    // Local sources of the owner's client: effects and the helmsman's voice.
    engine::Handle<engine::AudioSource> playerFX;
    engine::Handle<engine::AudioSource> playerVoice;
    OnlineShipSounds sounds;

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
    // What the badge slots show now.
    std::array<WantedBadge, 5> wantedBadges{};

private:
    void BindCalls();
    bool FireAllowed() const;
    float RepairTimeOfShip() const;
    engine::Routine RepairTime();
    void SidePressed(bool left);
    void SideReleased(bool left);
    std::vector<engine::Transform*> CannonPoints(bool left) const;
    std::vector<engine::Transform*> DoubleCannonPoints(bool left) const;
    void BindWeaponCalls();
    void WeaponGaugesStep();
    // The HUD's item stack, whose flags arm the special shots; null while the HUD has none. The
    // per-frame callers let it look again only now and then.
    BonusAndStackController* AmmunitionStack(bool searchNow = true);
    void NameObjects();
    void OwnerStep(float dt);
    void MortarStep(float dt);
    void FindMortarHud();
    void MortarOnAnchor(int anchorState);
    engine::Routine GrosseBerthaPointer();
    engine::Routine ReturnToPlayerView(float duration);
    engine::RoutineId berthaPointerRoutine_ = 0;
    void AnchorStep(float dt);
    void SetHullShown(bool shown);
    void SendSound(const char* call, const std::string& clip);
    void HearSound(const std::string& id, int audioType, const std::string& clip, bool play);
    bool HeldStill() const;
    engine::Routine PlayerReturn();
    void Death(const std::string& state);
    void MegalodonKill();
    void FirstFrameEffects();
    // Name colour, name size and minimap look from the teams as this client knows them now.
    void ColourPlate();
    void CloseHudOverlays();
    void PlayHitEffect();
    SoundPlayerManager* SoundService() const;
    engine::Routine RemoveDeathEffect(int32_t viewId);
    engine::Routine RemoveMegalodonEffect(int32_t viewId);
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
    void LinkHudStack();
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
    bool hudStackLinked_ = false;
    int definedActor_ = 0;
    int colouredTeam_ = -1;    // the team the plate was last coloured for
    int returnGeneration_ = 0; // counts returns, so an old return routine does nothing after a death
    bool fireGaugesFound_ = false;
    engine::Handle<BonusAndStackController> stack_;
    int stackSearchIn_ = 0; // frames until the stack is looked for again
};

// Registers the ship template "Ships/OnlineShip" with the instance's resources.
void RegisterOnlineShipTemplate(engine::GameInstance& instance);
// Registers the mortar's shell and pointer, the mines and the oil slicks.
void RegisterMortarTemplates(engine::GameInstance& instance);
// The bank arrow, the inventory-full message and the shore-hit effect of the ship.
void RegisterOnlineShipTreasureTemplates(engine::GameInstance& instance);
// The ship's effects (wake, appearance, hit, click marker, megalodon kill), registered with it.
void RegisterOnlineShipEffectTemplates(engine::GameInstance& instance);
// The template's minimap mark and local sound sources.
void AddShipEffectParts(engine::GameObject& root);
// The double-fire cannon points of the ship template, two rows along each side.
void AddDoubleCannonPoints(engine::GameObject& root);

} // namespace game
