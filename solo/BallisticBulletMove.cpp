/*
 * Carries the mortar shell in a straight line for bulletLife seconds and settles its blast when
 * the object is destroyed. OnStart fixes speed and direction, derives movement and rotation from
 * them, then schedules the destruction that ends the flight. OnUpdate refreshes the movement and
 * OnFixedUpdate hands it to the rigid body. OnDestroy lets the blast happen once, through
 * OnExplosion, which measures from the shell's last position and uses the two ring functions. The
 * playerControl handle, filled in OnStart when the shooter id matches, leads back to the player's
 * ship for its counters and the reload.
 */
#include "solo/BallisticBulletMove.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Resources.h"
#include "solo/CannonBulletMove.h"
#include "solo/PlayerController.h"
#include "solo/ShoreHitReceiver.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr const char* PLAYER_TAG = "Player";
constexpr const char* RELOADING = "Reloading";
constexpr float EFFECT_SECONDS = 5.0f;
constexpr float RAD_TO_DEG = 57.29577951308232f;

// Outer edges of the rings, as parts of the blast radius. RING_TENTH also sets the least flight
// distance in KeepClearOfLaunch, so widening it speeds up slow shells.
constexpr float RING_WHOLE = 0.10f;
constexpr float RING_HALF = 0.25f;
constexpr float RING_FIFTH = 0.50f;
constexpr float RING_TENTH = 0.75f;
// One unit per second more than the outer ring needs, so a step's rounding never brings it closer.
constexpr int SAFE_SPEED_MARGIN = 1;

} // namespace

// Rings are tested from the inside out and the first match wins; a distance exactly on an edge
// falls to the next ring. With range 20 and wholeShip 150, a distance of 1 gives 150, 4 gives 75,
// 8 gives 30, 14 gives 15 and 15 gives 0.
int BallisticBulletMove::RingDamage(float distance, float range, int wholeShip)
{
    if (distance < RING_WHOLE * range)
        return wholeShip;
    if (distance < RING_HALF * range)
        return wholeShip / 2;
    if (distance < RING_FIFTH * range)
        return wholeShip / 5;
    if (distance < RING_TENTH * range)
        return wholeShip / 10;
    return 0;
}

// Integer division drops the remainder, so a small target can come away unhurt inside a ring:
// maxHits 3 gives 3, 1, 1 and 0 from the inside out.
int BallisticBulletMove::ShoreRingDamage(float distance, float range, int maxHits)
{
    if (distance < RING_WHOLE * range)
        return maxHits;
    if (distance < RING_HALF * range)
        return maxHits / 2;
    if (distance < RING_FIFTH * range)
        return maxHits / 3;
    if (distance < RING_TENTH * range)
        return maxHits / 4;
    return 0;
}

void BallisticBulletMove::OnStart()
{
    const engine::Vec2 p = GetTransform().Position();
    if (!fireCannon.empty() && Instance().GetResources().HasTemplate(fireCannon))
        if (engine::GameObject* flash = GetScene().Instantiate(fireCannon, p))
            GetScene().Destroy(*flash, EFFECT_SECONDS);
    // Has to come before the movement and the angle are worked out, since it may change both
    // bulletSpeed and direction.
    KeepClearOfLaunch();
    movement = direction * static_cast<float>(bulletSpeed);

    const engine::Vec2 flight = direction * static_cast<float>(bulletSpeed);
    // The 90 degrees come off because rotation 0 stands for flight along +y: direction (0, 1)
    // gives 90 - 90 = 0, and (1, 0) gives -90.
    const float angle = std::atan2(flight.y, flight.x) * RAD_TO_DEG - 90.0f;
    GetTransform().SetRotation(angle);
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetRotation(angle);

    // Unless the tagged ship's PlayerId matches, the handle stays empty, and the reload and the
    // counters are skipped later.
    if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
        if (auto* health = player->GetComponent<HealthController>(); health && health->PlayerId == shooterId)
            playerControl = player->GetComponent<PlayerController>();

    StartRoutine(WaterTrail());
    TreatRealTimeSound();
    // The delayed destruction is the fuse: OnDestroy sets off the blast when it falls due.
    GetScene().Destroy(GetObject(), bulletLife);
}

void BallisticBulletMove::KeepClearOfLaunch()
{
    // The ship that fires sits where the shell starts. Whatever the aim (a map button pressed
    // before any touch gives none), the shell lands beyond the rings that hurt a ship, so the
    // mortar never sinks the ship that fires it.
    if (bulletLife <= 0.0f || bulletRange <= 0.0f)
        return;
    // Lowest whole speed that clears the outer ring within the shell's life. With range 20 and
    // life 5, 0.75 * 20 / 5 = 3, plus the margin makes 4, so the shell flies 20 units, past the
    // ring's edge at 15.
    const int safeSpeed = static_cast<int>(std::ceil(RING_TENTH * bulletRange / bulletLife)) + SAFE_SPEED_MARGIN;
    if (bulletSpeed < safeSpeed)
        bulletSpeed = safeSpeed;
    // A zero direction would cancel any speed and leave the shell on its launch point, so it flies
    // along +y instead.
    if (direction.x == 0.0f && direction.y == 0.0f)
        direction = {0.0f, 1.0f};
}

void BallisticBulletMove::DisplayGroundTarget()
{
    if (berthaGroundTarget.empty() || !Instance().GetResources().HasTemplate(berthaGroundTarget))
        return;
    // The marker stands at the aimed point and goes after the same delay as the shell, which is
    // why bulletLife must be set before this call.
    if (engine::GameObject* marker = GetScene().Instantiate(berthaGroundTarget, destinationPoint))
    {
        marker->GetTransform().SetLocalScale({1.0f, 1.0f});
        GetScene().Destroy(*marker, bulletLife);
    }
}

engine::Routine BallisticBulletMove::WaterTrail()
{
    co_await engine::NextFrame();
    UnparentTrail();
}

// Runs after the first frame and again from OnDestroy; ReleaseTrail empties the handle, so the
// second call does nothing.
void BallisticBulletMove::UnparentTrail()
{
    CannonBulletMove::ReleaseTrail(trail);
}

void BallisticBulletMove::TreatRealTimeSound()
{
    if (auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true))
        sound->isGrosseBertha = true;
}

void BallisticBulletMove::OnUpdate(float /*dt*/)
{
    movement = direction * static_cast<float>(bulletSpeed);
    engine::AudioSource* source = audioSource.Get();
    if (source && source->IsPlaying())
        BulletRealTimeSoundManager::Place(*source, GetObject());
}

void BallisticBulletMove::OnFixedUpdate(float /*dt*/)
{
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);
}

void BallisticBulletMove::OnDestroy(engine::DestroyReason reason)
{
    // Leaving the scene is not a landing: no blast, no damage, no call on a ship going away too.
    if (reason != engine::DestroyReason::Explicit || exploded_)
        return;
    // Set before any effect or damage goes out, so that a repeated call cannot set off a second
    // blast.
    exploded_ = true;
    UnparentTrail();
    if (!BerthaExplosion.empty() && Instance().GetResources().HasTemplate(BerthaExplosion))
        if (engine::GameObject* blast = GetScene().Instantiate(BerthaExplosion, GetTransform().Position()))
            GetScene().Destroy(*blast, EFFECT_SECONDS);
    OnExplosion();
    if (PlayerController* ship = playerControl.Get())
    {
        ship->GrosseBertha(RELOADING);
        ++ship->missedShot;
    }
}

void BallisticBulletMove::OnExplosion()
{
    const engine::Vec2 at = GetTransform().Position();
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        if (auto* sounds = hub->GetComponent<SoundPlayerManager>(); sounds && grosseBerthaExplosion)
            sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, grosseBerthaExplosion, GetObject());

    PlayerController* shooter = playerControl.Get();
    // Each shore target once: a fort segment is not blasted twice for being listed twice.
    for (ShoreHitReceiver* target : GetScene().FindObjectsOfType<ShoreHitReceiver>(true))
    {
        if (!target->IsShownForBlast())
            continue;
        // The receiver type gives no position of its own, so the cast reaches the component behind
        // it. One that is already destroyed is passed over.
        const auto* component = dynamic_cast<const engine::Component*>(target);
        if (!component || component->GetObject().IsDestroyed())
            continue;
        const float d = engine::Vec2::Distance(component->GetTransform().Position(), at);
        const int maxHits = target->GetMaxHits();
        switch (target->GetShoreKind())
        {
        case ShoreHitReceiver::ShoreKind::Building:
        case ShoreHitReceiver::ShoreKind::Fortress:
        {
            const int hurt = ShoreRingDamage(d, bulletRange, maxHits);
            if (hurt > 0)
                target->ReceiveShoreHit(hurt);
            // Counting is separate from damage. With bulletRange 20, a building 18 units away is
            // counted although its ring damage is 0, while a fort segment counts only closer than
            // 2 units.
            const bool counted = target->GetShoreKind() == ShoreHitReceiver::ShoreKind::Building
                                     ? d <= bulletRange
                                     : d < RING_WHOLE * bulletRange;
            if (shooter && counted)
                ++shooter->buildingShooted;
            break;
        }
        case ShoreHitReceiver::ShoreKind::Cavern:
            // No graded rings here: a cavern takes all its hits at once inside the outer ring, or
            // none.
            if (d < RING_TENTH * bulletRange)
                target->ReceiveShoreHit(maxHits);
            if (shooter && d <= bulletRange)
                ++shooter->buildingShooted;
            break;
        case ShoreHitReceiver::ShoreKind::People:
            if (d < bulletRange)
            {
                target->ReceiveShoreHit(0);
                if (shooter)
                    ++shooter->casualtiesKilled;
            }
            break;
        }
    }

    // Every ship once, the firing one included.
    for (HealthController* health : GetScene().FindObjectsOfType<HealthController>())
    {
        // Based on the maxima, not on what the ship has left: MaxHealth 100 and MaxArmor 50 make a
        // half ring cost 75, even for a damaged ship.
        const int hurt = RingDamage(engine::Vec2::Distance(health->GetTransform().Position(), at), bulletRange,
                                    health->MaxHealth + health->MaxArmor);
        if (hurt > 0)
            health->TreatDamage(hurt);
    }
}

} // namespace game
