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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Slider;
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
    // Anchored with the mortar loaded: aims the mortar; otherwise the minimap.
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
    void DamageBoostPowerEnd() override {}
    void PlayerFXDisplay(const std::string& fxName, bool play) override;

    void EnableInputs();
    void DisableInputsNow();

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
    engine::Routine ShowAfterRevive();
    engine::Routine RemoveDeathEffect(int32_t viewId);
    net::NetworkView* View() const;
    bool FromMaster(const net::RpcInfo& info) const;
    bool FromOwner(const net::RpcInfo& info) const;
    void Report(int event, int value);

    std::string definedId_;
    int definedActor_ = 0;
};

// Registers the ship template "Ships/OnlineShip" with the instance's resources.
void RegisterOnlineShipTemplate(engine::GameInstance& instance);
// Registers the mortar's shell and pointer, the mines and the oil slicks.
void RegisterMortarTemplates(engine::GameInstance& instance);

} // namespace game
