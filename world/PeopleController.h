#pragma once
// One of the shore's living: a native or civilian, a land animal, a penguin or a bird. It wanders
// and turns from obstacles, runs from the player's balls and from burning buildings, catches fire
// too close to one, and dies when a projectile strikes it.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "solo/ShoreHitReceiver.h"

#include <string>
#include <vector>

namespace engine
{
class Animator;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class PeopleController final : public TimedUpdateClass, public ShoreHitReceiver
{
public:
    enum class State
    {
        Walking = 0,
        Fleeing = 1
    };
    static constexpr const char* FIRE_OBJECT = "FireBuilding(Clone)";
    static constexpr int OBSTACLE_LAYER = 25;
    static constexpr int WATER_EDGE_LAYER = 24; // an obstacle too, where penguins dive

    void OnCreate() override;
    // Once a second: walk or run on, look for balls and fire.
    void TimedUpdate(float globalDeltaTime) override;
    // A turn from an obstacle when the contact begins (turning on every step of a contact would
    // spin the walker in place).
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Killed at once by a projectile.
    void Die();
    void TriggerRun();
    void CheckBullets();
    void CheckFire();
    void TurnaroundPattern();
    void PlayDeathSound();
    engine::Routine BurnPattern();
    engine::Routine SkeletonParticle();
    engine::Routine PenguinCollider();
    engine::Routine BirdDisappear();

    // Hidden by the map's culling: not drawn and not struck, but it goes on living, so a burning
    // individual still dies of its burns and a scared bird still flies off.
    void SetCulled(bool culled);
    bool IsCulled() const { return culled_; }
    bool IsPerson() const { return !isAnimal && !isSeaAnimal && !isBird; }

    ShoreKind GetShoreKind() const override { return ShoreKind::People; }
    int GetMaxHits() const override { return 0; }
    void ReceiveShoreHit(int /*damage*/) override { Die(); }
    bool IsShownForBlast() const override { return !culled_ && !dead_; }

    State NPCState = State::Walking;
    bool isAnimal = false;
    bool isSeaAnimal = false;
    bool isBird = false;
    float walkSpeed = 1.0f;
    float runSpeed = 2.0f;
    float rotateSpeed = 100.0f;
    float changeRotateTimer = 0.0f; // drawn at creation in [0.5, 2]
    int changeDirNbr = 0;           // drawn at creation in 3..7
    std::string deathObliterate;
    std::string deathSkeleton;
    std::string burningPeople;
    std::string penguinDive;
    std::vector<engine::AudioClipPtr> heavenSounds;
    std::vector<engine::AudioClipPtr> heavenBytes;
    engine::Handle<engine::ParticleSystem> burning;
    engine::Handle<engine::GameObject> fire;
    std::string spawnerName;
    engine::Handle<engine::Animator> animCivilian;
    float bulletTimer = 0.0f;
    float bulletDistance = 0.0f;
    float fireDistance = 0.0f;
    float toNormalTimer = 0.0f;
    float stuckTimer = 0.0f;
    bool seeFire = false;
    engine::Vec2 movement;

    // Draws for a test: they are otherwise drawn at creation.
    bool keepDraws = false;

private:
    void Move(float speed);
    void PlayOne(const std::vector<engine::AudioClipPtr>& clips);
    void PlaceEffect(const std::string& effectTemplate);
    void Remove(float delay = 0.0f);
    void SetCircleCollider(bool on);

    bool culled_ = false;
    bool dead_ = false;
    bool birdLeaving_ = false;
};

} // namespace game
