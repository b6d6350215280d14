#pragma once
// The brain of every computer-driven ship of the solo seas: patrols that hunt the player and
// circle it through claimable waypoints, ambush ships lying in wait, convoy guards and allies.
// It moves with the whisker steering, hurts itself on what it rams, and sinks once with its loot
// and the player's experience.
#include "core/LifeGeneralController.h"
#include "core/SoloMode.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "world/BotController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Collider;
struct Collision;
class GameObject;
class Rigidbody2D;
class Scene;
} // namespace engine

namespace game
{
class EnemySpawn;
class GoldTracker;
class PlayerController;
class SoundManager;
struct WhiskerConstants;

class EnemyController final : public BotController, public LifeGeneralController
{
public:
    enum class BotType : int32_t
    {
        Patrol = 0,
        Ambush = 1,
        Guard = 2
    };

    // What a sunk bot leaves on the water.
    struct Loot
    {
        enum class Kind
        {
            None,
            Chest,
            Consumable
        };
        Kind kind = Kind::None;
        int consumableId = 0;
    };

    static constexpr float DESPAWN_DISTANCE = 150.0f;
    static constexpr float GUARD_BREAK_DISTANCE = 20.0f;
    static constexpr int CONTACT_COOLDOWN_FRAMES = 30;

    // The loot of one death from its two draws: `chance` from Random(0, 4), `k` from Random(1, 14)
    // in the gold run and Random(1, 13) elsewhere.
    static Loot LootFor(SoloMode mode, bool anyConsumable, int chance, int k);
    // Experience for sinking a bot of `level`; FreeMode scales it by the sailed ship's tier.
    static int ExperienceFor(int base, int level, bool freeMode, int tier);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    // Whatever removes the bot takes its steering point with it.
    void OnDestroy(engine::DestroyReason reason) override;

    // ---- LifeGeneralController
    void ActivateDeath() override;
    void lifeDisplayUpdate() override {}
    // Bots are never the megalodon's prey: logged as an error, nothing else.
    void MegalodonDeath() override;
    void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) override;

    void SetMerchantTarget();
    void GoldSuicide();
    void LootBonus();
    void InstantiateDeathParticle();
    bool CalculateInternalWaypoints();
    void CalculateExternalWaypoints();
    void CalculeNextWayPoint(engine::Vec2 origin, int index);
    // Turns an ambush ship toward a merchant's passage ("Passage") or back to rest ("Normal")
    // over `duration` scaled seconds.
    engine::Routine TurnAmbushShip(float duration, std::string mode);
    engine::Routine SharksFalse();
    engine::Routine DelayedDestroy();
    engine::Routine NewSkin();

    bool IsDestroyed() const { return isDestroyed; }

    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::GameObject> targetRef;
    engine::Vec2 direction;
    float rotateSpeed = 0.0f;
    float guardSpeed = 0.0f;
    engine::Handle<engine::Rigidbody2D> rb;
    int shipLevel = 1;
    int coolDownStayingDamage = 0; // frames
    bool movingOnNextStep = false;
    int delayForNormalmoving = 0; // physics steps
    BotType EnemyType = BotType::Patrol;
    int SpawnZoneId = 0;
    bool bossShip = false;
    bool isDestroyed = false;
    float EnemyDistance = 0.0f;
    float timerFightAudio = 0.0f; // scaled seconds
    engine::Handle<engine::GameObject> WPoint[4];
    float WPointDist[4] = {};
    engine::Handle<engine::GameObject> WExternalPoint[4];
    float WPointExternalDist[4] = {};
    bool inWayPoint = false;
    bool IsGuarding = false;
    engine::Handle<engine::GameObject> ambushParent;
    float merchantDistance = 0.0f;
    bool merchantClose = false;
    // Effect and object templates, by resource path.
    std::string cannonHit;
    std::string SharksDeath;
    std::string NormalDeath;
    std::string bonus;
    std::string treasure;
    std::vector<engine::AudioClipPtr> englishFight;
    std::vector<engine::AudioClipPtr> bossClips;
    std::vector<engine::AudioClipPtr> piratesFightClip;
    std::vector<engine::AudioClipPtr> hitClips;
    engine::AudioClipPtr missClip;
    engine::AudioClipPtr sharkClip;
    engine::AudioClipPtr deathClip;
    bool shotMissed = false;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<EnemySpawn> enemySpawn;
    engine::Handle<GoldTracker> goldTracker;
    engine::Handle<SoundManager> soundMana;

private:
    WhiskerConstants Whiskers() const;
    bool EscortingFar() const; // a guard escorting while the player is more than 20 away
    void ContactHit(const engine::Collision& collision);
    void ClaimWaypoint(engine::GameObject& waypoint);
    void FreeClaimedWaypoint();
    void RemoveSteeringPoint();
    void PlayOn(engine::Handle<engine::AudioSource> SoundManager::*source, const engine::AudioClipPtr& clip);
    void PlayRandomOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                      const std::vector<engine::AudioClipPtr>& clips);
    engine::GameObject* EffectAt(const std::string& templatePath, engine::Vec2 at, float lifetime);

    engine::Handle<engine::GameObject> claimed_;
    engine::RoutineId turnRoutine_ = 0;
};

} // namespace game
