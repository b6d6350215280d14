#pragma once
// What lies still on the water: a mine (armed after 4 s, it blows up a hull that touches it and
// explodes by itself at the end of its life) and an oil slick (it catches fire after a third of its
// life and burns every ship near it each second). Both hurt every ship, the one that laid them too.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class AudioSource;
class Collider;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace game
{

class HealthController;

class StaticBulletMove final : public engine::Component
{
public:
    // The spawner sets the kind and the life in the frame it lays it, before this runs.
    void OnStart() override;
    void OnUpdate(float dt) override;
    // A hull touching an armed mine (a solid mine collides, a trigger one overlaps).
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The mine's blast at the end of its life or on contact. Nothing when its scene is unloading.
    void OnDestroy(engine::DestroyReason reason) override;

    engine::Routine ActivateMine();
    engine::Routine IgniteOil();
    // The burn tick of a burning slick.
    void CheckDistance();
    void OnExplosion();
    void DeactivateOilFire();
    void TreatRealTimeSound();
    // Heard from the local ship: the pan is left to the audio source to clamp.
    static float GetPanForSound(const engine::GameObject& o);
    // Percentage, at most 100; the audio source clamps it below.
    static float GetVolumeForSound(const engine::GameObject& o);

    bool isMines = false;
    bool isOil = false;
    float bulletLife = 10.0f; // scaled seconds
    int shooterId = 0;
    engine::Handle<engine::Collider> minesCollider; // the mine's own; off until armed
    std::string minesExplosion;                     // effect template
    engine::AudioClipPtr minesExplode;
    engine::Handle<engine::GameObject> fires; // the slick's child "Fires"
    std::vector<engine::Handle<engine::ParticleSystem>> firesParticle;
    engine::AudioClipPtr oilFire;
    bool oilOnFire = false;
    float oilTimer = 0.0f;
    engine::Handle<engine::AudioSource> audioSource;

private:
    void MineContact(engine::GameObject& other);
    void ExplosionSound();
    void ExplosionEffect();

    engine::Handle<engine::AudioSource> burningLoop_;
    engine::Handle<HealthController> toucher_; // the hull that set the mine off
    bool exploded_ = false;
};

} // namespace game
