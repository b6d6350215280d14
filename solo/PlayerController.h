#pragma once
// The solo player's ship (the one object tagged "Player"): steering toward a clicked or touched
// point or by the stick, the speed ramp, the anchor, repairs and powers, contacts with shore,
// rocks and hulls, item pick-ups, death and the counters of the run.
#include "core/BulletShotControllerInterface.h"
#include "core/FireButtonsListener.h"
#include "core/Highscores.h"
#include "core/LifeGeneralController.h"
#include "core/SoloShipPowers.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "input/InputManagerListenerInterface.h"
#include "solo/PlayerHud.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Button;
class GameObject;
class Image;
class Rigidbody2D;
class Slider;
class Text;
class Transform;
} // namespace engine

namespace game
{
class BonusAndStackController;
class CanvasController;
class HealthController;
class PlayerCannonsManager;

class PlayerController final : public engine::Component,
                               public PlayerHud,
                               public LifeGeneralController,
                               public InputManagerListenerInterface,
                               public BulletShotControllerInterface,
                               public FireButtonsListener, // the HUD's fire buttons: press and release
                               public SoloShipPowers,
                               public SoloRunCounterSource
{
public:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy(engine::DestroyReason reason) override;

    // The HUD the scene built for this ship; call before the ship's creation runs (inside the
    // scene's batch). Without it the ship finds its widgets by name.
    void SetHud(const PlayerHud& hud);

    // ---- LifeGeneralController
    void ActivateDeath() override;
    void lifeDisplayUpdate() override;
    void MegalodonDeath() override;
    void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) override;

    // ---- input listener (called by the input dispatch)
    bool IsMenu() override;
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    void FireOneButtonDown() override;
    void FireOneButtonUp() override;
    void FireTwoButtonDown() override;
    void FireTwoButtonUp() override;
    bool IsPlayerMoveAvailable() override;
    void JoysticLeft() override;
    void JoysticRight() override;
    void JoysticHorizontalNeutral() override {}
    void ClickOnScreen() override;
    void RepairButtonUp() override;
    void OptionsButtonUp() override;
    void MiniMapButtonUp() override;
    void PowerStackButtonUp() override;
    void StopButtonUp() override;
    void SelectPadButtonUp() override;
    bool IsAnyButtonActionAvailable() override { return true; }

    // ---- BulletShotControllerInterface (called by the ship's PlayerCannonsManager)
    engine::Routine ReloadWeaponFx() override;
    void CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction, int vitesse,
                          const std::string& type) override;
    void CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                        const std::string& type) override;
    void CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint, engine::Vec2 destinationPoint,
                             float distance, float directionX, float directionY) override;
    void CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX, float posY,
                          const std::string& type) override;

    // ---- SoloShipPowers (called by the ship's HealthController)
    bool AtBase() const override { return atBase; }
    bool IsAnchorOn() const override { return isAnchorOn; }
    void HammerPower() override;
    void ArmorPower() override;
    void AdrenalineChoirsPower() override;
    void AdrenalineChoirsPowerEnd() override;
    void DamageBoostPower() override;
    void DamageBoostPowerEnd() override;

    // ---- SoloRunCounterSource (read by the results upload)
    SoloRunCounters GetSoloRunCounters() const override;

    // ---- steering
    // Aims the ship one unit ahead along a heading in degrees, counter-clockwise from +x.
    void ShipDirectionNormalize(float angle);
    // Ends a wind boost once its time is up.
    void ResetSpeed();
    void PlayNavigationAudio();
    // 0 makes the bow wave under the ship, 1 removes it.
    void WaveParticleState(int state);

    // ---- cannons and repair
    void ReloadBulletSpawnsPoint();
    void Repair(int repairValue);
    engine::Routine RepairTime(int repaired);

    // ---- anchor (0 = down, 1 = weighed)
    void AnchorFinished(int anchorState);

    // ---- heavy mortar: "Activate", "PointerOff", "Reloading", "Deactivate"
    void GrosseBertha(const std::string& state);
    engine::Routine GrosseBerthaPointer();
    // Scaled seconds; then the camera zooms back in.
    engine::Routine ReturnToPlayerView(float duration);

    // ---- challenge upgrades
    engine::Routine BeginPower();
    engine::Routine RandomPowerUp();

    // ---- world events
    // Sails home by itself and ends the run (the crew has mutinied).
    void Mutiny();
    void DisplayExperienceGained(int experience);
    void MoreGold();
    void DeathElements();
    // Scaled seconds; then the end-of-run screen.
    engine::Routine GameOverDelay(float delay);

    // ---- set-up and steering
    engine::Handle<engine::GameObject> target; // named::solo_scene::MOUSE_TARGET
    std::string destinationPointer;            // marker template shown where a new target was set
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Vec2 direction;     // unit, ship to target; zero when the target is on the ship
    float speed = 3.5f;         // units per second, commanded now
    float rotateSpeed = 0.0f;   // degrees per second, commanded now
    float durationSpeed = 0.0f; // seconds left of a wind boost
    bool bonusWindOn = false;
    bool bonusWindSpawn = false;
    float bonusVitesse = 3.0f;
    engine::AudioClipPtr bonusSpeed; // plays when a wind boost is picked up
    bool beginBoarding = false;
    bool atBase = false;
    bool actionBlocked = false;
    float timerNavAudio = 0.0f;
    std::vector<engine::AudioClipPtr> navClips;
    std::string waveParticle;
    engine::Handle<engine::GameObject> trailParticle;
    std::shared_ptr<UpgradableShipDefinition> currentShip;
    int luckLevel = 0;
    engine::Handle<CanvasController> canvasControl;
    engine::Handle<engine::GameObject> soundMana; // "AUDIO_SOURCES"
    engine::Handle<engine::GameObject> alertAmbush;
    engine::Handle<engine::GameObject> alertMerchant;

    // ---- cannons, repair
    int cannonNumber = 0;
    std::vector<engine::Handle<engine::GameObject>> CannonPointsLeft;
    std::vector<engine::Handle<engine::GameObject>> CannonPointsRight;
    std::vector<engine::Handle<engine::GameObject>> DbleCannonPointsLeft;
    std::vector<engine::Handle<engine::GameObject>> DbleCannonPointsRight;
    engine::Handle<engine::GameObject> minesDropPoint;
    int bulleteDamage = 20;
    int shopBonusBulleteDamage = 0;
    float leftCanonsCooldown = 0.0f;
    float rightCanonsCooldown = 0.0f;
    int healthRepaired = 20;
    float timeBeforeRepair = 0.0f; // seconds since the last repair began
    bool grosseBerthaFired = false;
    float killThreshold = 1.0f;
    bool challengeUpgrade = false;
    std::string genericAnim; // pop-up template
    engine::Handle<engine::GameObject> upgradeAnim;
    engine::AudioClipPtr repairLoop;
    engine::AudioClipPtr repairEnd;
    engine::AudioClipPtr reloadClip;
    float timePressed = 0.0f;

    // ---- contacts, pick-ups, death
    float landAccumulatedDamage = 0.0f;
    bool isGameOver = false;
    bool achievmentMegalodon = false;
    bool achievmentMutiny = false;
    float gameOverTimer = 0.0f;
    int firstTimeBase = 0;
    int merchantPrime = 0;
    int goldMultiplier = 1;
    engine::Handle<engine::GameObject> inventoryFull;
    std::string fullInventory; // notice template
    std::vector<engine::AudioClipPtr> bankerWelcomeClips;
    std::vector<engine::AudioClipPtr> enDeathClip;
    engine::AudioClipPtr collideClip;
    engine::AudioClipPtr deathClip;
    engine::AudioClipPtr bonusGold;
    std::string cannonHit; // effect templates
    std::string cannonDeath;
    bool isOnSand = false;

    // ---- run counters, read by the results upload
    int cannonsFired = 0;
    int shotsHit = 0;
    int missedShot = 0;
    int piratesKilled = 0;
    int guardsKilled = 0;
    int merchantsKilled = 0;
    int merchantsPillaged = 0;
    int experienceGained = 0;
    int casualtiesKilled = 0;
    int buildingShooted = 0;
    int DeathNum = 0;

    // ---- anchor and mortar
    bool isAnchorOn = false;
    bool isAnchorageDone = false;
    float timeBeforeMove = 0.0f; // anchor loader: full when sailing, 0 once the anchor holds
    bool isBerthaActive = false;
    engine::AudioClipPtr anchorageLoop;
    engine::AudioClipPtr anchorDown;
    engine::AudioClipPtr anchorUp;
    std::string grosseBethaPointer; // templates of the aiming pointer and its range display
    std::string grosseBethaCanvas;
    engine::Handle<engine::GameObject> GBPointer;
    engine::Handle<engine::GameObject> GBCanvas;

    // ---- broadsides and challenge upgrades
    engine::AudioClipPtr chainedLeftClip;
    engine::AudioClipPtr chainedRightClip;
    std::vector<engine::SpritePtr> upgradeSprites; // one per challenge upgrade, in table order
    engine::Handle<engine::Image> bonusImage;      // "UpgradeImage"

private:
    bool hudSet_ = false;
    HealthController* Health() const;
    PlayerCannonsManager* Cannons() const;
    CanvasController* Canvas() const;
    engine::AudioSource* Source(const char* name) const;
    bool IsPaused() const;
    bool IsStackShown() const;
    // A pad stick push: the bow turns by degrees (counter-clockwise) from where it points now.
    void StickTurn(float degrees);
    void SetTargetAtScreen(engine::Vec2 screenBottomLeft);
    void AimAt(engine::Vec2 world);
    void NavigationVoiceRule();
    void Ramp(float dt);
    void MortarLoader(float dt);
    void RepairDisplay(float dt);
    void LoadShipForMode();
    void ContactHit(int damage);
    void Rumble(float left, float right, float seconds);
    void PickUp(engine::GameObject& pickup);
    void ShowInventoryFull();
    void EnterStoreZone();
    // The gold run's zones and chests; true when the trigger was one of them.
    bool GoldRunTrigger(engine::Collider& other);
    // Hands the gold run the ship's fields through the adapter the economy looks for.
    void AttachGoldRunShip();
    void Fire(bool left, bool pressed);
    bool MortarLoaded() const;
    std::vector<engine::Transform*> Points(const std::vector<engine::Handle<engine::GameObject>>& points) const;

    // ---- broadsides, special ammunition and challenge upgrades
    BonusAndStackController* Stack() const;
    // The HUD stack buttons from the hold of the ship sailed now.
    void RebuildStack();
    engine::Routine DevLaunchGold();
    void ReturnToNormalCannons(bool left);
    void BroadsidePress(bool left);
    void BroadsideRelease(bool left);
    void ChallengeUpgradeCheck();
    void ApplyChallengeUpgrade(int upgrade);
    void ShowUpgradePopup(int upgrade);

    bool damageBoostActive_ = false;
    engine::RoutineId berthaPointerRoutine_ = 0;
};

} // namespace game
