/*
 * Lets a cavern be shot until it caves in, with no stages between whole and ruined. Hits add up in
 * hitNbr through TreatDamage, and reaching maxHits calls CaveIn, which starts the sprite change,
 * places the ashes and disables the box collider. TimedUpdate separately keeps the object's sound
 * up to date.
 */
#include "world/CavernCollider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/ShoreFire.h"
#include "world/ShoreSound.h"

namespace game
{
namespace
{
constexpr float PERIOD = 1.0f;
constexpr float FIRST_SOUND_UPDATE = 1.0f;
} // namespace

void CavernCollider::OnCreate()
{
    hitNbr = 0;
    Period = PERIOD;
}

void CavernCollider::TreatDamage(int damage)
{
    if (damage <= 0 || hitNbr >= maxHits)
        return;
    hitNbr += damage;
    // A hit may overshoot: with maxHits 5 and hitNbr 4, a damage of 3 gives 7 and caves it in
    // once, as the guard above stops later hits.
    if (hitNbr < maxHits)
        return;
    CaveIn();
    ShoreSound::PlayRandomHit(buildingCollapse, GetObject());
}

void CavernCollider::CaveIn()
{
    StartRoutine(ChangeSprite(0));
    ashesParticle = ShoreFire::Place(GetObject(), Ashes, false);
    if (auto* box = GetComponent<engine::BoxCollider2D>())
        box->SetEnabled(false);
}

void CavernCollider::TreatSetSprite()
{
    if (hitNbr >= maxHits)
        StartRoutine(ChangeSprite(0));
}

void CavernCollider::CheckDamage()
{
    if (hitNbr == maxHits)
        CaveIn();
}

void CavernCollider::TimedUpdate(float dt)
{
    auto* source = GetComponent<engine::AudioSource>();
    if (!source)
        return;
    soundTimer += dt;
    // Only the first update waits, since soundTimer is not reset here.
    if (soundTimer >= FIRST_SOUND_UPDATE)
        CheckSoundData(*source);
}

void CavernCollider::CheckSoundData(engine::AudioSource& source) const
{
    ShoreSound::CheckSoundData(source, GetObject());
}

float CavernCollider::GetPanForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetPanForSound(object);
}

float CavernCollider::GetVolumeForSound(const engine::GameObject& object) const
{
    return ShoreSound::GetVolumeForSound(object);
}

engine::Routine CavernCollider::ChangeSprite(int changeSprite)
{
    co_await engine::WaitSeconds(timerBtwStates);
    auto* renderer = GetComponent<engine::SpriteRenderer>();
    // With no sprite at that index the old picture stays.
    if (renderer && changeSprite >= 0 && changeSprite < static_cast<int>(spriteStates.size()))
        renderer->sprite = spriteStates[static_cast<std::size_t>(changeSprite)];
}

} // namespace game
