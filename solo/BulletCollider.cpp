#include "solo/BulletCollider.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/services/Resources.h"

#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "bullet";
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* LAND_TAG = "Land";
constexpr const char* CITY_TAG = "City";
constexpr float FULL_VOLUME = 100.0f;
constexpr float VOLUME_LOSS_PER_UNIT = 0.5f;
constexpr float PAN_UNITS = 20.0f;
// Effects are short bursts; removing them later keeps a long run from piling them up.
constexpr float EFFECT_SECONDS = 5.0f;

} // namespace

void BulletCollider::OnCreate()
{
    SetSurface(false, false, true, false);
}

void BulletCollider::SetSurface(bool player, bool land, bool water, bool city)
{
    isOnPlayer = player;
    isOnLand = land;
    isOnWater = water;
    isOnCity = city;
}

void BulletCollider::SetOwnTrigger(bool trigger)
{
    if (engine::Collider* own = GetComponent<engine::Collider>())
        own->SetTrigger(trigger);
}

void BulletCollider::OnTriggerEnter(engine::Collider& other)
{
    const engine::GameObject& o = other.GetObject();
    if (o.CompareTag(PLAYER_TAG))
    {
        engine::Log::Info(TAG, "BulletCollider  terre");
        SetSurface(true, false, false, false);
        return;
    }
    if (IsStaticBullet)
        return;
    if (o.CompareTag(LAND_TAG))
    {
        engine::Log::Info(TAG, "BulletCollider  terre");
        SetSurface(false, true, false, false);
        // Solid over land, so a firebrand strikes the shore.
        SetOwnTrigger(false);
    }
    else if (o.CompareTag(CITY_TAG))
    {
        engine::Log::Info(TAG, "BulletCollider  ville");
        SetSurface(false, false, false, true);
    }
}

void BulletCollider::OnTriggerExit(engine::Collider& other)
{
    Leave(other);
}

void BulletCollider::OnCollisionExit(const engine::Collision& collision)
{
    // Solid over land, the ball leaves the shore as a contact rather than as a trigger.
    if (collision.collider)
        Leave(*collision.collider);
}

void BulletCollider::Leave(engine::Collider& other)
{
    const engine::GameObject& o = other.GetObject();
    const bool player = o.CompareTag(PLAYER_TAG);
    const bool land = o.CompareTag(LAND_TAG);
    const bool city = o.CompareTag(CITY_TAG);
    if (!player && !land && !city)
        return;
    if (IsStaticBullet && !player)
        return;
    // Only leaving the surface the ball is over brings it back to the water: a ball passing from
    // a ship onto the shore hears the shore's enter before the ship's exit. Turning solid over
    // land also ends the trigger contact while the ball is still on the land.
    if ((player && !isOnPlayer) || (land && !isOnLand) || (city && !isOnCity))
        return;
    if (!player && other.OverlapPoint(GetTransform().Position()))
        return;
    SetSurface(false, false, true, false);
    if (!player)
        SetOwnTrigger(true);
}

float BulletCollider::getPanForHit(const engine::GameObject& player) const
{
    return (player.GetTransform().Position().x - GetTransform().Position().x) / -PAN_UNITS;
}

float BulletCollider::getVolumeForHit(const engine::GameObject& player) const
{
    const engine::Vec2 d = player.GetTransform().Position() - GetTransform().Position();
    return FULL_VOLUME - VOLUME_LOSS_PER_UNIT * std::sqrt(d.x * d.x + d.y * d.y);
}

void BulletCollider::Effect(const std::string& templatePath)
{
    if (templatePath.empty() || !Instance().GetResources().HasTemplate(templatePath))
        return;
    if (engine::GameObject* effect = GetScene().Instantiate(templatePath, GetTransform().Position()))
        GetScene().Destroy(*effect, EFFECT_SECONDS);
}

void BulletCollider::PlaySound()
{
    engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    SoundPlayerManager* sounds = hub ? hub->GetComponent<SoundPlayerManager>() : nullptr;
    if (!sounds)
        return;
    float volume = FULL_VOLUME;
    float pan = 0.0f;
    // The local ship, solo or online; without one the miss is heard at full volume, centred.
    if (const engine::GameObject* ship = SoundPlayerManager::LocalShip(GetScene()))
    {
        volume = getVolumeForHit(*ship);
        pan = getPanForHit(*ship);
    }
    const std::string* effect = nullptr;
    const engine::AudioClipPtr* clip = nullptr;
    if (isOnWater)
    {
        effect = &waterMiss;
        clip = &missWaterClip;
    }
    else if (isOnLand)
    {
        effect = &landMiss;
        clip = &missLandClip;
    }
    else if (isOnCity)
    {
        effect = &cityMiss;
        clip = &missCityHit;
    }
    if (!effect)
        return;
    Effect(*effect);
    if (*clip)
        sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, *clip, volume, pan);
}

void BulletCollider::PlayHit(SoundPlayerManager::HitType hitType)
{
    switch (hitType)
    {
    case SoundPlayerManager::HitType::Building:
        Effect(buildingHit);
        break;
    case SoundPlayerManager::HitType::Boat:
        Effect(boatHit);
        break;
    default:
        Effect(rockHit);
        break;
    }
    engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME);
    if (SoundPlayerManager* sounds = hub ? hub->GetComponent<SoundPlayerManager>() : nullptr)
        sounds->PlayHitSound(hitType, GetObject());
}

} // namespace game
