#pragma once
// The heavy mortar's shell: it flies straight to the aimed point, arriving as its life ends, and
// blows up there, hurting every ship in its rings (the one that fired it too), then hands the
// mortar back to the player's ship for reloading.
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace game
{

class PlayerController;

class BallisticBulletMove final : public engine::Component
{
public:
    // The spawner sets the fields, then calls DisplayGroundTarget, in the frame it makes the shell.
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;
    // The blast, when the shell's life ends. Nothing when its scene is being unloaded.
    void OnDestroy(engine::DestroyReason reason) override;

    void DisplayGroundTarget();
    void OnExplosion();
    void TreatRealTimeSound();
    void UnparentTrail();
    engine::Routine WaterTrail();

    // Damage a ship takes at `distance` from a blast of radius `range`: its whole hull and armour
    // within a tenth, then a half, a fifth and a tenth of it out to three quarters; nothing beyond.
    static int RingDamage(float distance, float range, int wholeShip);
    // Hits a building or fort segment of `maxHits` takes: all of them, then a half, a third and a
    // quarter, in the same rings.
    static int ShoreRingDamage(float distance, float range, int maxHits);

    bool isGrosseBertha = false;
    int shooterId = 0;
    int bulletSpeed = 0;      // units per second
    float bulletLife = 5.0f;  // scaled seconds
    float bulletRange = 0.0f; // blast radius, units
    engine::Vec2 direction;   // unit, from the ship to the aimed point
    engine::Vec2 movement;
    engine::Vec2 destinationPoint; // the aimed point (the pointer's landing marker)
    engine::Handle<PlayerController> playerControl;
    std::string fireCannon; // effect templates
    std::string BerthaExplosion;
    engine::Handle<engine::ParticleSystem> trail;
    engine::AudioClipPtr grosseBerthaExplosion;
    std::string berthaGroundTarget; // landing marker template
    engine::Handle<engine::AudioSource> audioSource;

private:
    void KeepClearOfLaunch();

    bool exploded_ = false;
};

} // namespace game
