#pragma once
// A solo cannon ball: the player's broadsides, chained balls, long shots, dragon shots and
// firebrands, and every ball of the solo world's shooters. It flies straight, finds what it is
// inside of by rays on the ship and shore layers, hits it, and ends with a miss when it hits nothing.
#include "core/SoundPlayerManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class PlayerController;

class CannonBulletMove final : public engine::Component
{
public:
    // The spawner sets shooterId, bulletSpeed, bulletLife, direction, damage and the kind flags in
    // the frame it makes the ball, before this runs.
    void OnStart() override;
    void OnUpdate(float dt) override;
    // Each physics step: the flight and the hit test.
    void OnFixedUpdate(float dt) override;
    // A firebrand striking the shore (the ball turns solid over land).
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The miss at the end of a ball's life. Nothing when its scene is being unloaded.
    void OnDestroy(engine::DestroyReason reason) override;

    void CollisionTreatement(engine::GameObject& object);
    void OnRaycastObjectDetected(engine::Collider& collider);
    void CheckLife();
    void TreatRealTimeSound();
    void UnparentTrail();
    engine::Routine WaterTrail();
    // Leaves a projectile's wake where it is, to fade out there, and forgets it. Nothing when the
    // handle is empty.
    static void ReleaseTrail(engine::Handle<engine::ParticleSystem>& trail);

    int shooterId = 0;          // HealthController::PlayerId of the ship that fired
    bool fromHighLands = false; // a fort's ball flies over rocks and land
    bool isDestroyedByCollision = false;
    bool ISLongShot = false;
    bool isChained = false;
    bool isDragon = false;
    bool isFirebrand = false;
    int bulletSpeed = 0;     // units per second
    float bulletLife = 0.0f; // scaled seconds, before `duration`
    float duration = 0.0f;   // extra life, scaled seconds
    engine::Vec2 direction;
    engine::Vec2 movement;
    int damage = 0;
    engine::Handle<PlayerController> playerControl; // set when the player's ship fired this ball
    std::string fireCannon;                         // muzzle flash template
    engine::Handle<engine::ParticleSystem> trail;   // the wake, a child until released
    engine::Handle<engine::AudioSource> audioSource;

private:
    // Ends the ball at the end of the frame; it casts no more rays from now on.
    void DestroyBall(bool byCollision);
    void CountMiss();
    void PlayHit(SoundPlayerManager::HitType hitType);
};

} // namespace game
