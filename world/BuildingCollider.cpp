/*
 * Runs a building's decline from hits and fire. Its state is derived from hitNbr, measured against
 * thirds of maxHits. TreatDamage adds a hit and TreatDisplayStatus shows the result; once fireOn
 * is set, TimedUpdate adds damage through RaiseDamage, and CheckDamage shows that without going
 * through TreatDisplayStatus. Both paths end in Collapse, which puts the fire out. Sprite changes
 * go through the ChangeSprite routine and so arrive timerBtwStates seconds after the effects.
 */
#include "world/BuildingCollider.h"

#include "core/GameConfigurationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "world/ShoreFire.h"
#include "world/ShoreLayers.h"
#include "world/ShoreSound.h"
#include "world/SpriteShadow.h"

namespace game
{
namespace
{
constexpr float PERIOD = 1.0f;
constexpr float FIRST_SOUND_UPDATE = 1.0f;
constexpr int RUINS = 2;
} // namespace

void BuildingCollider::OnCreate()
{
    fireOn = false;
    hitNbr = 0;
    SetShadowOffset(0);
    StartRoutine(GetShadow());
    Period = PERIOD;
}

BuildingCollider::State BuildingCollider::CurrentState() const
{
    // Integer thirds: with maxHits 10, third is 3, so 0 to 2 hits are Intact, 3 to 5 Smouldering,
    // 6 to 9 Blazing and 10 or more Ruined. The worst state has to be tested first, as its hits
    // also meet the lower limits.
    const int third = maxHits / 3;
    if (hitNbr >= maxHits)
        return State::Ruined;
    if (hitNbr >= 2 * third)
        return State::Blazing;
    if (hitNbr >= third)
        return State::Smouldering;
    return State::Intact;
}

bool BuildingCollider::IsShownForBlast() const
{
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->IsEnabled();
}

void BuildingCollider::TreatDamage(int damage)
{
    if (damage <= 0 || hitNbr >= maxHits)
        return;
    hitNbr += damage;
    TreatDisplayStatus();
}

// Callers add to hitNbr first, and call this on a ruin only for the hit that caused it: another
// call would replay the ashes and the collapse sound.
void BuildingCollider::TreatDisplayStatus()
{
    switch (CurrentState())
    {
    case State::Ruined:
        Collapse(true);
        break;
    case State::Blazing:
        StartRoutine(ChangeSprite(1));
        // Each blazing hit lands here, so CheckFire strengthens a burn already lit, or lights one
        // when a heavy hit skipped Smouldering.
        fireParticle = ShoreFire::Place(GetObject(), Fire, false);
        CheckFire();
        break;
    case State::Smouldering:
        // Further hits in this state change nothing, which keeps the smoke, the burn and the fire
        // sound from being started twice.
        if (fireOn)
            break;
        fireOn = true;
        StartRoutine(ChangeSprite(0));
        smokeParticle = ShoreFire::Place(GetObject(), Smoke, false);
        burningParticle = ShoreFire::Place(GetObject(), Burn, true);
        ShoreFire::StartFireSound(GetObject(), buildingFire);
        break;
    case State::Intact:
        break;
    }
}

void BuildingCollider::TreatSetSprite()
{
    switch (CurrentState())
    {
    case State::Ruined:
        StartRoutine(ChangeSprite(2));
        break;
    case State::Blazing:
        StartRoutine(ChangeSprite(1));
        break;
    case State::Smouldering:
        StartRoutine(ChangeSprite(0));
        break;
    case State::Intact:
        break;
    }
}

void BuildingCollider::Collapse(bool withSound)
{
    StartRoutine(ChangeSprite(RUINS));
    ashesParticle = ShoreFire::Place(GetObject(), Ashes, false);
    // The collider goes at once, while the ruin sprite still waits out its delay.
    if (auto* collider = GetComponent<engine::Collider>())
        collider->SetEnabled(false);
    if (withSound)
        ShoreSound::PlayRandomHit(buildingCollapse, GetObject());
    // Clearing fireOn also ends the damage ticks, so a ruin takes no more from its fire.
    if (fireOn)
        StopFire();
}

void BuildingCollider::CheckFire()
{
    if (fireOn)
    {
        if (engine::ParticleSystem* burning = burningParticle.Get())
            ShoreFire::RaiseBurn(*burning);
        return;
    }
    fireOn = true;
    burningParticle = ShoreFire::Place(GetObject(), Burn, true);
    ShoreFire::StartFireSound(GetObject(), buildingFire);
}

void BuildingCollider::StopFire()
{
    fireOn = false;
    ShoreFire::StopFire(GetObject(), burningParticle);
}

void BuildingCollider::TimedUpdate(float dt)
{
    if (fireOn)
    {
        timerChange += dt;
        if (timerChange >= maxTime)
            RaiseDamage();
    }
    if (auto* source = GetComponent<engine::AudioSource>())
    {
        soundTimer += dt;
        // soundTimer is not reset here, so this delays only the first update; after that the sound
        // is refreshed on each tick.
        if (soundTimer >= FIRST_SOUND_UPDATE)
            CheckSoundData(*source);
    }
}

void BuildingCollider::RaiseDamage()
{
    timerChange = 0.0f;
    hitNbr += GameConfigurationManager::Of(Instance()).DefaultBulletDamage;
    CheckDamage();
}

void BuildingCollider::CheckDamage()
{
    if (hitNbr >= maxHits)
    {
        Collapse(false);
        return;
    }
    if (hitNbr == 2 * (maxHits / 3))
    {
        StartRoutine(ChangeSprite(1));
        fireParticle = ShoreFire::Place(GetObject(), Fire, false);
        CheckFire();
    }
}

void BuildingCollider::CheckSoundData(engine::AudioSource& source) const
{
    ShoreSound::CheckSoundData(source, GetObject());
}

float BuildingCollider::GetPanForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetPanForSound(object);
}

float BuildingCollider::GetVolumeForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetVolumeForSound(object);
}

engine::Routine BuildingCollider::ChangeSprite(int changeSprite)
{
    co_await engine::WaitSeconds(timerBtwStates);
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (renderer && changeSprite >= 0 && changeSprite < static_cast<int>(spriteStates.size()))
        renderer->sprite = spriteStates[static_cast<std::size_t>(changeSprite)];
    if (changeSprite < RUINS)
    {
        // Shadow entry 0 is the one OnCreate sets for the undamaged building, so sprite 0 takes
        // entry 1 and sprite 1 takes entry 2. Ruins have no entry and lose their shadow below.
        SetShadowOffset(changeSprite + 1);
        co_return;
    }
    auto* shadow = GetComponent<SpriteShadow>();
    shadowShip = shadow ? shadow->ShadowObject() : nullptr;
    if (renderer)
        renderer->sortingLayer = LAND_SORTING;
    if (shadow)
    {
        if (engine::SpriteRenderer* shade = shadow->ShadowRenderer())
        {
            shade->sortingLayer = LAND_SORTING;
            shade->color = engine::Color::Clear();
        }
        shadow->SetEnabled(false);
    }
}

engine::Routine BuildingCollider::GetShadow()
{
    co_await engine::WaitSeconds(timerBtwStates);
    if (auto* shadow = GetComponent<SpriteShadow>())
        shadowShip = shadow->ShadowObject();
}

// The entry must be 0, 1 or 2, as each shadow array holds three values.
void BuildingCollider::SetShadowOffset(int entry)
{
    if (auto* shadow = GetComponent<SpriteShadow>())
        shadow->offset = {shadowSizeX[static_cast<std::size_t>(entry)], shadowSizeY[static_cast<std::size_t>(entry)]};
}

} // namespace game
