/*
 * Moves a ball in a straight line, probes the point it occupies on each physics step, and turns
 * what it finds into damage, counters, effects and the ball's end. OnStart sets the rotation, the
 * link to the player's ship and the lifetime. OnFixedUpdate picks one target and passes it to
 * OnRaycastObjectDetected, which deals with shore targets and hands the rest to
 * CollisionTreatement; a firebrand's physical contact with land enters there too. DestroyBall
 * records whether a collision ended the ball, and OnDestroy reads that flag to decide whether a
 * miss is still due. The surface flags it relies on are kept by the BulletCollider on the same
 * object.
 */
#include "solo/CannonBulletMove.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/BulletCollider.h"
#include "solo/PlayerController.h"
#include "solo/ShoreHitReceiver.h"

#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "bullet";
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* ROCK_TAG = "Rock";
constexpr const char* LAND_TAG = "Land";
constexpr const char* CITY_TAG = "City";
constexpr const char* WATER_TAG = "Water";
// Stands for the merchant convoy's component until the solo world brings it: merchant hulls are
// tagged so.
constexpr const char* MERCHANT_TAG = "Merchant";

constexpr float LONG_PRESS = 2.0f; // seconds a shot was held for the longer flight
constexpr float LONG_PRESS_EXTRA_LIFE = 2.0f;
// Releases the wake shortly before the ball goes, while it is still a child that can be detached.
constexpr float TRAIL_RELEASE_EARLY = 0.1f;
constexpr float EFFECT_SECONDS = 5.0f;
constexpr float CHAINED_SLOW_SECONDS = 10.0f;
constexpr float CHAINED_SLOW_PART = 5.0f; // a fifth of the base speed

constexpr float RAD_TO_DEG = 57.29577951308232f;

// An object can carry several receivers, so all are searched for the wanted kind; null means it
// has none.
ShoreHitReceiver* ShoreTarget(const engine::GameObject& object, ShoreHitReceiver::ShoreKind kind)
{
    for (ShoreHitReceiver* target : object.GetComponents<ShoreHitReceiver>())
        if (target->GetShoreKind() == kind)
            return target;
    return nullptr;
}

} // namespace

void CannonBulletMove::OnStart()
{
    const engine::Vec2 p = GetTransform().Position();
    if (!fireCannon.empty() && Instance().GetResources().HasTemplate(fireCannon))
        if (engine::GameObject* flash = GetScene().Instantiate(fireCannon, p))
            GetScene().Destroy(*flash, EFFECT_SECONDS);

    const engine::Vec2 flight = direction * static_cast<float>(bulletSpeed);
    // Rotation 0 stands for flight along +y, hence the 90 degrees taken off: direction (1, 0)
    // gives -90.
    const float angle = std::atan2(flight.y, flight.x) * RAD_TO_DEG - 90.0f;
    GetTransform().SetRotation(angle);
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetRotation(angle);

    duration = 0.0f;
    if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
        if (auto* health = player->GetComponent<HealthController>(); health && health->PlayerId == shooterId)
            if (auto* ship = player->GetComponent<PlayerController>())
            {
                // Stored before CheckLife, which reads the press time through this handle. For any
                // other shooter the handle stays empty, which also keeps the ball from hurting
                // merchants.
                playerControl = ship;
                CheckLife();
            }
    // Added after CheckLife, because that call overwrites duration. With bulletLife 3, a shot held
    // for 2.5 seconds and a random 0.4, the ball lives 3 + 2 + 0.4 = 5.4 seconds.
    duration += Instance().GetRandom().Range(0.0f, 1.0f);

    TreatRealTimeSound();
    // A firebrand lives for bulletLife alone: neither the long press nor the random part lengthens
    // it, and its wake is released only when it strikes or comes down.
    if (isFirebrand)
        GetScene().Destroy(GetObject(), bulletLife);
    else
    {
        StartRoutine(WaterTrail());
        GetScene().Destroy(GetObject(), bulletLife + duration);
    }
}

void CannonBulletMove::CheckLife()
{
    const PlayerController* ship = playerControl.Get();
    // The comparison is strict, so a press of exactly 2 seconds earns no extra life.
    duration = ship && ship->timePressed > LONG_PRESS ? LONG_PRESS_EXTRA_LIFE : 0.0f;
}

void CannonBulletMove::TreatRealTimeSound()
{
    auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true);
    if (!sound)
        return;
    // Only one flag is passed on; a ball with several kinds set sounds like the first that matches
    // in this order.
    if (ISLongShot)
        sound->ISLongShot = true;
    else if (isDragon)
        sound->isDragon = true;
    else if (isFirebrand)
        sound->isFirebrand = true;
}

engine::Routine CannonBulletMove::WaterTrail()
{
    // Timed against the delay given to Destroy in OnStart: a life of 5.4 seconds releases the wake
    // at 5.3. The lower bound keeps very short lives from asking for a negative wait.
    co_await engine::WaitSeconds(std::max(0.0f, bulletLife - TRAIL_RELEASE_EARLY + duration));
    UnparentTrail();
}

void CannonBulletMove::UnparentTrail()
{
    ReleaseTrail(trail);
}

void CannonBulletMove::ReleaseTrail(engine::Handle<engine::ParticleSystem>& trail)
{
    engine::ParticleSystem* wake = trail.Get();
    if (!wake)
        return;
    // Emission stops, but particles already out may fade. The wake must then remove itself,
    // because once detached it no longer goes with the projectile.
    wake->Stop(true, engine::ParticleStop::StopEmitting);
    wake->destroyWhenFinished = true;
    wake->GetObject().SetParent(nullptr, true);
    wake->GetTransform().SetLocalScale({1.0f, 1.0f});
    // Emptying the handle makes later calls harmless, so each path that ends a ball can release
    // the wake without checking first.
    trail = {};
}

void CannonBulletMove::OnUpdate(float /*dt*/)
{
    movement = direction * static_cast<float>(bulletSpeed);
    engine::AudioSource* source = audioSource.Get();
    if (source && source->IsPlaying())
        BulletRealTimeSoundManager::Place(*source, GetObject());
}

void CannonBulletMove::OnFixedUpdate(float /*dt*/)
{
    // The velocity is set anew on each step, so whatever a contact did to it does not last.
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);

    const engine::Vec2 origin = GetTransform().Position();
    // The layers are asked in order and the first one the ball is inside of is hit. A hull
    // further ahead on an earlier layer does not hide the rock the ball is already in: balls
    // would otherwise fly through rocks whenever a ship sails behind them. Only what holds the
    // ball counts, so a point probe is all it takes.
    engine::Collider* target = nullptr;
    for (int layer : {engine::layer::Player, engine::layer::Ennemy, engine::layer::Merchant, engine::layer::NPC})
    {
        // Only the player's balls look for merchants.
        if (layer == engine::layer::Merchant && !playerControl)
            continue;
        // The assignment inside the condition is intended: the loop stops at the first layer that
        // yields a collider and keeps it in target.
        if ((target = engine::Physics::OverlapPoint(origin, engine::MaskOf(layer))))
            break;
    }
    // Shore shapes are looked at only when no ship holds the ball. All overlaps are needed, since
    // a single probe could return a shape that is neither rock nor land and hide one that is.
    if (!target)
        for (engine::Collider* c : engine::Physics::OverlapPointAll(origin, engine::MaskOf(engine::layer::Default)))
        {
            const engine::GameObject& o = c->GetObject();
            if (o.CompareTag(ROCK_TAG) || o.CompareTag(LAND_TAG))
            {
                target = c;
                break;
            }
        }
    if (!target)
        return;
    engine::Log::Info(TAG, "CannonBulletMove [Hit]  ");
    engine::Log::Info(TAG, "CannonBulletMove [Hit]  " + target->GetObject().Name());
    engine::Log::Info(TAG, "CannonBulletMove [Hit]  " + std::to_string(0.0f));
    OnRaycastObjectDetected(*target);
}

// DestroyBall only schedules the end, so this method runs on after it and can still reach
// CollisionTreatement with the same object.
void CannonBulletMove::OnRaycastObjectDetected(engine::Collider& collider)
{
    engine::GameObject& o = collider.GetObject();
    const BulletCollider* surface = GetComponent<BulletCollider>();
    const bool onLand = surface && surface->isOnLand;
    engine::Log::Info(TAG, "OnRaycastObjectDetected " + o.Name());
    engine::Log::Info(TAG, std::string("OnRaycastObjectDetected isOnLand ") + (onLand ? "true" : "false"));
    engine::Log::Info(TAG, std::string("OnRaycastObjectDetected fromHighLands ") + (fromHighLands ? "true" : "false"));

    // Striking people does not end the ball by itself; the checks below decide that.
    if (ShoreHitReceiver* person = ShoreTarget(o, ShoreHitReceiver::ShoreKind::People))
    {
        engine::Log::Info(TAG, "OnRaycastObjectDetected people " + o.Name());
        person->ReceiveShoreHit(damage);
        if (PlayerController* ship = playerControl.Get())
            ++ship->casualtiesKilled;
    }
    ShoreHitReceiver* building = ShoreTarget(o, ShoreHitReceiver::ShoreKind::Building);
    // A building takes precedence, so an object that carries both kinds is hit once, as a
    // building.
    ShoreHitReceiver* segment = building ? nullptr : ShoreTarget(o, ShoreHitReceiver::ShoreKind::Fortress);
    if (building || segment)
    {
        engine::Log::Info(TAG, "OnRaycastObjectDetected building " + o.Name());
        PlayHit(SoundPlayerManager::HitType::Building);
        // A dragon shot takes half a building's hits whatever its damage: maxHits 5 loses 2. A
        // fort segment takes the plain damage from every kind of ball.
        if (building)
            building->ReceiveShoreHit(isDragon ? building->GetMaxHits() / 2 : damage);
        else
            segment->ReceiveShoreHit(damage);
        if (PlayerController* ship = playerControl.Get())
            ++ship->buildingShooted;
        DestroyBall(true);
    }
    else if (onLand && !fromHighLands)
    {
        UnparentTrail();
        PlayHit(SoundPlayerManager::HitType::Rock);
        CountMiss();
        DestroyBall(true);
    }

    if (o.CompareTag(LAND_TAG) && isFirebrand)
    {
        engine::Log::Warning(TAG, "Je suis un firebrand et je touche le Land");
        UnparentTrail();
        PlayHit(SoundPlayerManager::HitType::Boat);
        CountMiss();
        DestroyBall(true);
    }
    else
        CollisionTreatement(o);
}

void CannonBulletMove::CollisionTreatement(engine::GameObject& object)
{
    // Buildings were settled by the caller, so nothing more is done to them here.
    if (ShoreTarget(object, ShoreHitReceiver::ShoreKind::Building))
        return;
    HealthController* health = object.GetComponent<HealthController>();
    // This is what lets a fort's ball pass over rocks and shore: without a HealthController the
    // object is ignored.
    if (!health && fromHighLands)
        return;
    // Only the player's balls hurt merchants.
    if (object.CompareTag(MERCHANT_TAG) && !playerControl)
        return;

    bool terrain = false;
    if (object.CompareTag(ROCK_TAG))
    {
        UnparentTrail();
        PlayHit(SoundPlayerManager::HitType::Rock);
        terrain = true;
    }
    else if (object.CompareTag(LAND_TAG) && isFirebrand)
    {
        UnparentTrail();
        PlayHit(SoundPlayerManager::HitType::Land);
        terrain = true;
    }
    if (terrain)
    {
        CountMiss();
        DestroyBall(true);
    }
    if (object.CompareTag(WATER_TAG) && isFirebrand)
    {
        CountMiss();
        DestroyBall(false);
    }

    if (!health)
        return;
    engine::Log::Info(TAG, "CannonBulletMove  healthController.isPlayer  //  this.fromPlayer :  " +
                               std::to_string(health->PlayerId) + "  //  " + std::to_string(shooterId));
    if (health->PlayerId == shooterId) // a ship never hits itself
        return;
    UnparentTrail();
    // Taken from the maxima, so the special shots do not weaken as the ship is worn down. With
    // MaxArmor 50, MaxHealth 100 and damage 10, a dragon shot deals 75 and then 10, a firebrand
    // 150 and then 10.
    const int whole = health->MaxArmor + health->MaxHealth;
    if (isDragon)
        health->TreatDamage(whole / 2);
    else if (isFirebrand)
        health->TreatDamage(whole);
    health->TreatDamage(damage);
    // The change is negative and worked out from the speed at the moment of impact: a ShipSpeed of
    // 10 adds an entry of -2 with 10 seconds.
    if (isChained)
        health->deltaSpeedList.push_back({-health->ShipSpeed / CHAINED_SLOW_PART, CHAINED_SLOW_SECONDS});
    PlayHit(SoundPlayerManager::HitType::Boat);
    if (PlayerController* ship = playerControl.Get())
        ++ship->shotsHit;
    DestroyBall(true);
}

void CannonBulletMove::OnCollisionEnter(const engine::Collision& collision)
{
    // BulletCollider turns the ball solid over land, so the shore can arrive as a contact. Other
    // balls ignore it and rely on the point probe.
    if (isFirebrand && collision.gameObject && collision.gameObject->CompareTag(LAND_TAG))
        CollisionTreatement(*collision.gameObject);
}

void CannonBulletMove::OnDestroy(engine::DestroyReason reason)
{
    // A scene being replaced takes its balls with it; none of them lands a miss then.
    if (reason != engine::DestroyReason::Explicit || isDestroyedByCollision)
        return;
    BulletCollider* surface = GetComponent<BulletCollider>();
    // What the ball comes down on: the shape that holds its last position.
    engine::Collider* under =
        engine::Physics::OverlapPoint(GetTransform().Position(), engine::MaskOf(engine::layer::Default));
    if (under && surface)
    {
        const engine::GameObject& o = under->GetObject();
        if (o.CompareTag(LAND_TAG))
        {
            UnparentTrail();
            // Water has to be cleared as well as land set, because PlaySound tests the water flag
            // first and would otherwise play a splash on the shore.
            surface->isOnWater = surface->isOnCity = surface->isOnPlayer = false;
            surface->isOnLand = true;
        }
        else if (o.CompareTag(CITY_TAG))
        {
            UnparentTrail();
            surface->isOnWater = surface->isOnLand = surface->isOnPlayer = false;
            surface->isOnCity = true;
        }
    }
    // Must follow the correction above, since the effect and the clip are chosen from the surface
    // flags.
    if (surface)
        surface->PlaySound();
    CountMiss();
}

void CannonBulletMove::DestroyBall(bool byCollision)
{
    // Written before Destroy is asked for, as OnDestroy reads it to tell a hit from a ball that
    // ran out of life. The check below keeps a second call from scheduling the end again.
    isDestroyedByCollision = byCollision;
    if (!GetObject().IsDestroyed())
        GetScene().Destroy(GetObject());
}

void CannonBulletMove::CountMiss()
{
    // Balls from other shooters have an empty handle and so leave the player's tally alone.
    if (PlayerController* ship = playerControl.Get())
        ++ship->missedShot;
}

void CannonBulletMove::PlayHit(SoundPlayerManager::HitType hitType)
{
    if (BulletCollider* surface = GetComponent<BulletCollider>())
        surface->PlayHit(hitType);
}

} // namespace game
