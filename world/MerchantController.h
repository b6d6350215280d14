#pragma once
// A gold-run merchant ship: it sails its route from a far spawn point to the port, faster as the
// gold multiplier rises, with guard ships on station round it and a gold value that grows with
// the multiplier. It ends at the port (the multiplier falls to 1), sunk (a chest drops), or
// pillaged by boarding (the player is paid). The pillage is kept here, on the ship, so that its
// reward is paid once whichever side was boarded, even after the boarding points are gone.
#include "core/LifeGeneralController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class AudioSource;
class Button;
class Collider;
class GameObject;
class Rigidbody2D;
class TargetGroup;
class Text;
} // namespace engine

namespace game
{
class Boarding;
class MerchantGone;
class MerchantSpawn;
class MerchantTarget;
class PlayerController;
class SoundManager;

class MerchantController final : public engine::Component, public LifeGeneralController
{
public:
    static constexpr float WAYPOINT_REACHED = 5.0f;
    static constexpr float MAX_SPEED = 3.6f;

    // The gold value at multiplier m; `current` when m is 0 or below.
    static int GoldFor(int m, int current);
    // Speed after the multiplier's push, capped.
    static float SpeedFor(float templateSpeed, int m);
    // Guards sailing at multiplier m; `templateGuards` when m is 0 or below.
    static int GuardsFor(int m, int templateGuards);
    // The lowest and highest level a guard may be at multiplier m.
    static std::pair<int, int> GuardLevelsFor(int m);
    // The pillage reward: gold value x f(m') x 3, m' being the multiplier after the pillage.
    static int PillagePrimeFor(int gold, int multiplierAfter);

    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    // ---- LifeGeneralController
    void ActivateDeath() override;
    void lifeDisplayUpdate() override {}
    void MegalodonDeath() override;
    void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) override;

    void GetWaypoints();
    void BoardingDone();
    void DisplayIcon();
    void MoreGold();
    engine::Routine GiveGold();
    engine::Routine ChangeCourse();
    engine::Routine HideIcon();

    // ---- the pillage, run here for whichever boarding point the ship reached
    // True when a boarding may start now (none under way or ended, the ship still sailing).
    bool CanBeBoarded() const;
    // Starts the boarding from `point`: the other point goes, the player is locked alongside.
    void BeginBoarding(Boarding& point);
    // The boarding's length, then PillageOver.
    engine::Routine BoardingTimer(float seconds);
    void PillageOver();
    // Cuts a boarding short (the merchant sank under it): the player is released, no reward.
    void EndPillage();
    // Stops a boarding under way without a release: the player died, or the hull went.
    void AbortPillage(const char* why);

    int Merchant() const { return MerchantGold; }
    void SetMerchant(int value) { MerchantGold = value; }

    engine::Handle<engine::GameObject> spawnerName;
    std::vector<engine::Handle<engine::GameObject>> waypoints;
    int targetNbr = 0;
    engine::Handle<engine::GameObject> target;
    bool targetChanged = false;
    float distance = 0.0f;
    float speed = 5.0f;
    float rotateSpeed = 80.0f;
    engine::Handle<engine::Rigidbody2D> rb;
    int MerchantGold = 90;
    int pillagePrime = 0;
    int MerchantGuards = 0;
    int randShip = 1;
    std::string enemyGeneric;
    std::vector<engine::Handle<engine::GameObject>> guardsPosition;
    float timerDistance = 0.0f;
    bool hasSpawned = false;
    bool isDestroyed = false;
    bool isAtPort = false;
    std::string SharksDeath;
    std::string MerchantDePopFx;
    std::string treasureChest;
    engine::Handle<engine::GameObject> vigieAlert;
    std::vector<engine::AudioClipPtr> lookoutClips;
    std::vector<engine::AudioClipPtr> goneClips;
    engine::AudioClipPtr sharkClip;
    engine::AudioClipPtr missClip;
    bool missedShot = false;
    engine::Handle<engine::Animator> goldAnim;
    engine::Handle<engine::Text> goldPlus;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<MerchantSpawn> merchantSpawn;
    engine::Handle<MerchantTarget> merchantTarget;
    engine::Handle<MerchantGone> merchantGone;
    engine::Handle<Boarding> leftBoarding;
    engine::Handle<Boarding> rightBoarding;
    engine::Handle<engine::TargetGroup> targetGroup;
    engine::Handle<engine::Button> leftFireBtn;
    engine::Handle<engine::Button> rightFireBtn;
    engine::Handle<engine::Button> repairBtn;
    engine::Handle<SoundManager> soundMana;

    // A pillage ended here (completed or cut short): no second boarding, no sinking after it.
    bool shipPillaged = false;
    bool beginPillage = false;  // a boarding is under way
    float boardingTimer = 5.0f; // scaled seconds

private:
    void SpawnGuards();
    void Arrive();
    void Removal();
    void HideHull();
    void FreeSpawner(float floor);
    void ResetZoom();
    void ReleasePlayer(bool countPillage);
    void PlayOn(engine::Handle<engine::AudioSource> SoundManager::*source, const engine::AudioClipPtr& clip);
    void PlayRandomOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                      const std::vector<engine::AudioClipPtr>& clips);
    void Effect(const std::string& templatePath, float lifetime);

    engine::RoutineId pillageRoutine_ = 0;
    float playerMass_ = 0.0f; // the ship's own mass, given back when it is released
    bool removing_ = false;
};

} // namespace game
