/*
 * Runs a mine or an oil slick lying on the sea, with isMines choosing between them. A mine starts
 * with its collider disabled and is armed by a routine; a hull that touches it then destroys the
 * object, and OnDestroy deals the blast. Oil is set alight by a routine after a third of its life,
 * and OnUpdate then burns the hulls around it about once a second. The routines set the state that
 * the update and the contact callbacks read.
 */
#include "solo/StaticBulletMove.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Resources.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "bullet";
constexpr const char* FIRES = "Fires";
constexpr float MINE_ARMING_SECONDS = 4.0f;
constexpr float BLAST_RADIUS = 5.0f; // mines and burning oil, strictly closer than this
constexpr float BURN_EVERY = 1.0f;   // seconds between two burns
constexpr float FULL_VOLUME = 100.0f;
constexpr float VOLUME_UNITS = 1.3f;
constexpr float PAN_UNITS = 20.0f;
constexpr float EFFECT_SECONDS = 5.0f;

// A flame or its smoke left in the world to die out where it is.
void LetBurnOut(engine::ParticleSystem& flame)
{
    // Detached first, so that destroying the slick does not take the flame along.
    flame.GetObject().SetParent(nullptr, true);
    flame.looping = false;
    flame.destroyWhenFinished = true;
    // StopEmitting lets the particles already in the air finish.
    flame.Stop(false, engine::ParticleStop::StopEmitting);
}

} // namespace

void StaticBulletMove::OnStart()
{
    // The lifetime counts from here and the routines below run inside it: a mine with a bulletLife
    // of 3 is gone before its 4 seconds of arming are over.
    GetScene().Destroy(GetObject(), bulletLife);
    engine::Log::Warning(TAG, "Oil Life : " + std::to_string(bulletLife));
    TreatRealTimeSound();
    if (isMines)
    {
        // A collider assigned beforehand is kept; the object's own is the fallback.
        if (!minesCollider)
            minesCollider = GetComponent<engine::Collider>();
        if (engine::Collider* collider = minesCollider.Get())
            collider->SetEnabled(false);
        StartRoutine(ActivateMine());
    }
    else
    {
        if (!fires)
            fires = GetObject().FindChild(FIRES);
        if (engine::GameObject* f = fires.Get())
        {
            // A list filled beforehand is kept; otherwise each direct child with a particle system
            // is taken as a flame.
            if (firesParticle.empty())
                for (engine::GameObject* child : f->Children())
                    if (auto* flame = child->GetComponent<engine::ParticleSystem>())
                        firesParticle.emplace_back(flame);
            f->SetActive(false);
        }
        StartRoutine(IgniteOil());
    }
}

void StaticBulletMove::TreatRealTimeSound()
{
    if (auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true))
    {
        // This goes by isOil while OnStart goes by isMines, so the two flags must be set as
        // opposites.
        if (isOil)
            sound->isOil = true;
        else
            sound->isMines = true;
    }
}

engine::Routine StaticBulletMove::ActivateMine()
{
    co_await engine::WaitSeconds(MINE_ARMING_SECONDS);
    if (engine::Collider* collider = minesCollider.Get())
        collider->SetEnabled(true);
}

// Works in thirds of bulletLife: a slick of 30 seconds catches fire at 10 and lets its flames go
// at 20, which leaves them 10 seconds before the slick itself is removed.
engine::Routine StaticBulletMove::IgniteOil()
{
    const float third = bulletLife / 3.0f;
    co_await engine::WaitSeconds(third);
    oilOnFire = true;
    engine::AudioSource& loop = GetObject().AddComponent<engine::AudioSource>();
    loop.loop = true;
    loop.SetPanStereo(GetPanForSound(GetObject()));
    // GetVolumeForSound answers on a scale up to 100, hence the division: a setting of 0.5 at
    // volume 80 gives 0.4.
    loop.SetVolume(GameConfigurationManager::Get().SFXVolumeSetting * GetVolumeForSound(GetObject()) / 100.0f);
    loop.clip = oilFire;
    loop.Play();
    burningLoop_ = &loop;
    if (engine::GameObject* f = fires.Get())
        f->SetActive(true);
    for (auto& flame : firesParticle)
        if (engine::ParticleSystem* p = flame.Get())
            p->Play();
    co_await engine::WaitSeconds(third);
    DeactivateOilFire();
}

// Ends the burning sound and leaves the flames to themselves. A second call does nothing, because
// the loop handle and the flame list are emptied here.
void StaticBulletMove::DeactivateOilFire()
{
    if (engine::AudioSource* loop = burningLoop_.Get())
        GetScene().Destroy(*loop);
    burningLoop_ = {};
    for (auto& flame : firesParticle)
    {
        engine::ParticleSystem* p = flame.Get();
        if (!p)
            continue;
        // The smoke is expected as the flame's first child. It is detached on its own, so that the
        // flame's removal does not cut it short.
        engine::GameObject* smokeObject = p->GetObject().Child(0);
        engine::ParticleSystem* smoke = smokeObject ? smokeObject->GetComponent<engine::ParticleSystem>() : nullptr;
        LetBurnOut(*p);
        if (smoke)
            LetBurnOut(*smoke);
    }
    firesParticle.clear();
}

void StaticBulletMove::OnUpdate(float dt)
{
    engine::AudioSource* source = audioSource.Get();
    if (source && source->IsPlaying())
        BulletRealTimeSoundManager::Place(*source, GetObject());
    if (oilOnFire)
    {
        oilTimer += dt;
        if (oilTimer >= BURN_EVERY)
            CheckDistance();
    }
}

void StaticBulletMove::CheckDistance()
{
    // Starts again from zero without carrying the excess over: with frames of 0.3 seconds a burn
    // comes every 1.2 seconds.
    oilTimer = 0.0f;
    const engine::Vec2 at = GetTransform().Position();
    // Half the default damage with the fraction dropped, so 25 gives 12. The loop makes no
    // exception for whoever laid the oil.
    const int burn = GameConfigurationManager::Get().DefaultShipDamage / 2;
    for (HealthController* health : GetScene().FindObjectsOfType<HealthController>())
        if (engine::Vec2::Distance(health->GetTransform().Position(), at) < BLAST_RADIUS)
            health->TreatDamage(burn);
}

// Solid contacts and triggers both lead to MineContact, so the mine works with either kind of
// collider.
void StaticBulletMove::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.gameObject)
        MineContact(*collision.gameObject);
}

void StaticBulletMove::OnTriggerEnter(engine::Collider& other)
{
    MineContact(other.GetObject());
}

void StaticBulletMove::MineContact(engine::GameObject& other)
{
    // A mine already destroyed must not go off again when further contacts are reported.
    if (!isMines || GetObject().IsDestroyed())
        return;
    engine::Collider* own = minesCollider.Get();
    if (own && !own->IsEnabled()) // not armed yet
        return;
    // The search goes up through the parents, so touching a child part of a ship counts as
    // touching the ship.
    HealthController* health = other.GetComponentInParent<HealthController>();
    if (!health)
        return;
    ExplosionSound();
    ExplosionEffect();
    // The hull that touched it takes the blast with the others, once: the blast below counts it
    // even when its centre lies beyond the blast's reach.
    toucher_ = health;
    // The damage is dealt from OnDestroy, so toucher_ has to be set before this call.
    GetScene().Destroy(GetObject());
}

void StaticBulletMove::OnDestroy(engine::DestroyReason reason)
{
    // Leaving the scene sets nothing off.
    if (reason != engine::DestroyReason::Explicit || exploded_)
        return;
    exploded_ = true;
    if (isMines)
    {
        ExplosionEffect();
        OnExplosion();
    }
    else if (auto* own = GetComponent<engine::ParticleSystem>())
        own->Stop(true, engine::ParticleStop::StopEmitting);
}

void StaticBulletMove::OnExplosion()
{
    ExplosionSound();
    const engine::Vec2 at = GetTransform().Position();
    const HealthController* toucher = toucher_.Get();
    // The toucher and the hulls in reach share one condition, so no hull is hit twice. A centre
    // exactly 5 units away is spared unless it is the toucher's. The damage adds full health and
    // full armour: 100 and 50 make 150.
    for (HealthController* health : GetScene().FindObjectsOfType<HealthController>())
        if (health == toucher || engine::Vec2::Distance(health->GetTransform().Position(), at) < BLAST_RADIUS)
            health->TreatDamage(health->MaxHealth + health->MaxArmor);
}

void StaticBulletMove::ExplosionSound()
{
    engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    SoundPlayerManager* sounds = hub ? hub->GetComponent<SoundPlayerManager>() : nullptr;
    if (sounds && minesExplode)
        sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, minesExplode, GetObject());
}

void StaticBulletMove::ExplosionEffect()
{
    // Without a usable template the mine still sounds and does its damage, only with nothing to
    // see.
    if (minesExplosion.empty() || !Instance().GetResources().HasTemplate(minesExplosion))
        return;
    // The effect is an object of its own, so it outlasts the mine and needs its own timed removal.
    if (engine::GameObject* blast = GetScene().Instantiate(minesExplosion, GetTransform().Position()))
        GetScene().Destroy(*blast, EFFECT_SECONDS);
}

// Positive when the object lies to the right of the local ship: ship at x 10 and object at 20 give
// (10 - 20) / -20 = 0.5. Without a local ship the sound is centred.
float StaticBulletMove::GetPanForSound(const engine::GameObject& o)
{
    const engine::GameObject* listener = SoundPlayerManager::LocalShip(o.GetScene());
    if (!listener)
        return 0.0f;
    return (listener->GetTransform().Position().x - o.GetTransform().Position().x) / -PAN_UNITS;
}

// Loses one point for each 1.3 units of distance: 26 units away gives 100 - 20 = 80. Without a
// local ship the volume is full.
float StaticBulletMove::GetVolumeForSound(const engine::GameObject& o)
{
    const engine::GameObject* listener = SoundPlayerManager::LocalShip(o.GetScene());
    if (!listener)
        return FULL_VOLUME;
    return std::min(FULL_VOLUME, FULL_VOLUME - engine::Vec2::Distance(listener->GetTransform().Position(),
                                                                      o.GetTransform().Position()) /
                                                   VOLUME_UNITS);
}

} // namespace game
