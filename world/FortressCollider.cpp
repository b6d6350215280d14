/*
 * Takes a fort segment through damage, fire, ruin and repair. Shots reach TreatDamage, and burning
 * adds more damage through TimedUpdate; both raise hitNbr, and at maxHits Collapse starts the
 * ChangeSprite and PrepairRepairs routines. PrepairRepairs sets dead after its wait, which lets
 * TimedUpdate count the damage down until ReturnToNormal rebuilds the segment. Separate flags for
 * silenced and culled decide together whether the cannons are active.
 */
#include "world/FortressCollider.h"

#include "core/GameConfigurationManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/ui/Slider.h"
#include "world/AllyFire.h"
#include "world/FortHealthController.h"
#include "world/FortressFire.h"
#include "world/ShoreFire.h"
#include "world/ShoreLayers.h"
#include "world/ShoreSound.h"
#include "world/SpriteShadow.h"

namespace game
{
namespace
{
constexpr float PERIOD = 0.5f; // a step every 0.25 s
constexpr float FIRST_SOUND_UPDATE = 1.0f;
constexpr float HALF_TURN = 180.0f;
constexpr int RUINS = 2;
constexpr int ID_MIN = 1;
constexpr int ID_MAX = 999;
} // namespace

void FortressCollider::OnCreate()
{
    id = GetObject().Name() + std::to_string(Instance().GetRandom().Range(ID_MIN, ID_MAX + 1));
    fireOn = false;
    dead = false;
    hitNbr = 0;
    PlaceFortressCanvas();
    StartRoutine(GetShadow());
    fortressCollider = GetComponent<engine::Collider>();
    SetShadowOffset(0);
    Period = PERIOD;
}

void FortressCollider::PlaceFortressCanvas()
{
    if (engine::GameObject* canvas = GetObject().FindChild(CANVAS_NAME))
        canvas->GetTransform().SetRotation(HALF_TURN);
}

bool FortressCollider::IsShownForBlast() const
{
    // SetCulled turns the renderer off, so a culled segment reads as not shown.
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    return renderer && renderer->IsEnabled();
}

void FortressCollider::TreatDamage(int damage)
{
    // Between the collapse and the repair, hits are ignored because hitNbr is still at maxHits;
    // during the repair, because of dead.
    if (damage > 0 && hitNbr < maxHits && !dead)
    {
        hitNbr += damage;
        // The division drops the remainder: 100 gives 33, so the stages begin at 33, 66 and 100.
        // The worst stage is tested first, and a hit of 70 on an intact segment goes straight to
        // the second.
        const int third = maxHits / 3;
        if (hitNbr >= maxHits)
            Collapse(true);
        else if (hitNbr >= 2 * third)
        {
            StartRoutine(ChangeSprite(1));
            fireParticle = ShoreFire::Place(GetObject(), Fire, false);
            CheckFire();
        }
        else if (hitNbr >= third && !fireOn)
        {
            fireOn = true;
            StartRoutine(ChangeSprite(0));
            smokeParticle = ShoreFire::Place(GetObject(), Smoke, false);
            burningParticle = ShoreFire::Place(GetObject(), Burn, true);
            ShoreFire::StartFireSound(GetObject(), buildingFire);
        }
    }
    RecomputeBar();
}

void FortressCollider::RecomputeBar()
{
    // A segment placed without its fort's bar still takes hits.
    if (FortHealthController* bar = fortHealth.Get())
        bar->CheckGlobalHealth();
}

// The collider goes off at once, while the ruin sprite waits in ChangeSprite. withSound is false
// when burning, not a shot, finishes the segment.
void FortressCollider::Collapse(bool withSound)
{
    StartRoutine(ChangeSprite(RUINS));
    ashesParticle = ShoreFire::Place(GetObject(), Ashes, false);
    if (engine::Collider* collider = fortressCollider.Get())
        collider->SetEnabled(false);
    if (withSound)
        ShoreSound::PlayRandomHit(buildingCollapse, GetObject());
    // Left burning, the ruin would go on taking fire damage and TimedUpdate would bring it here
    // again.
    if (fireOn)
        StopFire();
    // timeBeforeRepair has to be longer than timerBtwStates, or the late ruin sprite would replace
    // the repair sprite.
    StartRoutine(PrepairRepairs());
}

// A hit that skips the first stage finds no fire yet and lights it here; otherwise the burn
// already there is raised.
void FortressCollider::CheckFire()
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

void FortressCollider::StopFire()
{
    fireOn = false;
    ShoreFire::StopFire(GetObject(), burningParticle);
}

void FortressCollider::DeactivateCannons(const std::string& state)
{
    if (state == INACTIVE)
        silenced_ = true;
    else if (state == ACTIVE)
        silenced_ = false;
    else
        return;
    ApplyCannons();
}

void FortressCollider::SetCulled(bool culled)
{
    if (culled == culled_)
        return;
    culled_ = culled;
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->SetEnabled(!culled);
    // Coming back into view must not give a ruin or a segment under repair its collider;
    // ReturnToNormal does that.
    if (engine::Collider* collider = fortressCollider.Get())
        collider->SetEnabled(!culled && !IsRuined() && !dead);
    // ChangeSprite disables a ruin's shadow component, and the test keeps that shadow from coming
    // back with the view.
    if (auto* shadow = GetComponent<SpriteShadow>(); shadow && shadow->IsEnabled())
        shadow->ShadowState(!culled);
    ApplyCannons();
}

void FortressCollider::ApplyCannons()
{
    // Two flags are needed so that a ruin's cannons stay off when it comes back into view, and a
    // segment rebuilt while culled keeps its cannons off until it is shown.
    const bool on = !silenced_ && !culled_;
    // The side is read from the object's name, so renaming a segment can change which list is
    // switched.
    if (GetObject().Name().find(ALLIED_MARK) != std::string::npos)
    {
        for (const auto& cannon : allyCannons)
            if (AllyFire* c = cannon.Get())
                c->GetObject().SetActive(on);
        return;
    }
    for (const auto& cannon : cannons)
        if (FortressFire* c = cannon.Get())
            c->GetObject().SetActive(on);
}

void FortressCollider::TimedUpdate(float dt)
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
        // soundTimer is not reset here, so it delays only the first update and later steps pass
        // straight through.
        if (soundTimer >= FIRST_SOUND_UPDATE)
            CheckSoundData(*source);
    }
    if (dead)
    {
        // The share is not scaled by dt, so limitRepairTime works as a number of steps: 100 hit
        // points over 20 give 5 a step and 20 steps.
        repairPart = static_cast<float>(maxHits) / limitRepairTime;
        timerRepair += dt;
        if (FortHealthController* bar = fortHealth.Get())
            if (engine::Slider* slider = bar->healthSlider.Get())
                slider->SetValue(slider->Value() + repairPart);
        damagesDone -= repairPart;
        if (damagesDone <= 0.0f)
            ReturnToNormal();
    }
}

void FortressCollider::RaiseDamage()
{
    timerChange = 0.0f;
    hitNbr += GameConfigurationManager::Of(Instance()).DefaultBulletDamage;
    CheckDamage();
}

void FortressCollider::CheckDamage()
{
    if (hitNbr >= maxHits)
        Collapse(false);
    else if (hitNbr == 2 * (maxHits / 3))
    {
        StartRoutine(ChangeSprite(1));
        fireParticle = ShoreFire::Place(GetObject(), Fire, false);
    }
    RecomputeBar();
}

void FortressCollider::CheckSoundData(engine::AudioSource& source) const
{
    ShoreSound::CheckSoundData(source, GetObject());
}

float FortressCollider::GetPanForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetPanForSound(object);
}

float FortressCollider::GetVolumeForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetVolumeForSound(object);
}

engine::Routine FortressCollider::ChangeSprite(int changeSprite)
{
    co_await engine::WaitSeconds(timerBtwStates);
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    if (renderer && changeSprite >= 0 && changeSprite < static_cast<int>(spriteStates.size()))
        renderer->sprite = spriteStates[static_cast<std::size_t>(changeSprite)];
    if (changeSprite < RUINS)
    {
        // Shadow entry 0 belongs to the intact segment, so damage stages 0 and 1 use entries 1 and
        // 2.
        SetShadowOffset(changeSprite + 1);
        co_return;
    }
    // Only RUINS gets this far. ReturnToNormal later puts back the sorting layer and enables the
    // shadow component again.
    DeactivateCannons(INACTIVE);
    auto* shadow = GetComponent<SpriteShadow>();
    shadowShip = shadow ? shadow->ShadowObject() : nullptr;
    if (renderer)
        renderer->sortingLayer = LAND_SORTING;
    if (shadow)
    {
        if (engine::SpriteRenderer* shade = shadow->ShadowRenderer())
            shade->color = engine::Color::Clear();
        shadow->SetEnabled(false);
    }
}

engine::Routine FortressCollider::PrepairRepairs()
{
    co_await engine::WaitSeconds(timeBeforeRepair);
    dead = true;
    // Damage can overshoot: 108 of 100 is cut to 100, so the countdown starts from no more than
    // maxHits.
    if (hitNbr > maxHits)
        hitNbr = maxHits;
    damagesDone = static_cast<float>(hitNbr);
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->sprite = repairSprite;
    SetShadowOffset(0);
    wrench = ShoreFire::Place(GetObject(), wrenchRepair, false);
}

void FortressCollider::ReturnToNormal()
{
    if (engine::ParticleSystem* w = wrench.Get())
    {
        // Only emission stops; the particles already out live on, and the system goes when they
        // have finished.
        w->Stop(true, engine::ParticleStop::StopEmitting);
        w->destroyWhenFinished = true;
    }
    // This must come before CheckGlobalHealth, which sums hitNbr; otherwise the bar would still
    // show the old damage.
    hitNbr = 0;
    if (FortHealthController* bar = fortHealth.Get())
    {
        if (engine::Slider* slider = bar->healthSlider.Get())
            slider->SetValue(0.0f);
        bar->CheckGlobalHealth();
    }
    if (engine::Collider* collider = fortressCollider.Get())
        collider->SetEnabled(!culled_);
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
    {
        renderer->sprite = cleanSprite;
        renderer->sortingLayer = BUILDINGS_SORTING;
    }
    SetShadowOffset(0);
    // A rebuilt segment stands again, so it casts its shadow again.
    if (auto* shadow = GetComponent<SpriteShadow>())
    {
        shadow->SetEnabled(true);
        shadow->ShadowState(!culled_);
    }
    StartRoutine(GetShadow());
    DeactivateCannons(ACTIVE);
    timerRepair = 0.0f;
    dead = false;
}

engine::Routine FortressCollider::GetShadow()
{
    co_await engine::WaitSeconds(timerBtwStates);
    if (auto* shadow = GetComponent<SpriteShadow>())
        shadowShip = shadow->ShadowObject();
}

void FortressCollider::SetShadowOffset(int entry)
{
    // entry is not checked against the arrays; the calls here pass 0 to 2, so both need at least
    // three values.
    if (auto* shadow = GetComponent<SpriteShadow>())
        shadow->offset = {shadowSizeX[static_cast<std::size_t>(entry)], shadowSizeY[static_cast<std::size_t>(entry)]};
}

} // namespace game
