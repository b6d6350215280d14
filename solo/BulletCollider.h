#pragma once
// The surface under a cannon ball (open water, land, a city, a ship) and the look and sound of its
// end: the miss for that surface, or a hit on a boat, a building or a rock. It sits on every ball,
// solo and online, so it reads nothing of the solo scenes.
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <string>

namespace engine
{
class Collider;
class GameObject;
} // namespace engine

namespace game
{

class BulletCollider final : public engine::Component
{
public:
    void OnCreate() override;
    // The ball's own trigger crossing ships, shores and cities.
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // The miss effect and sound of the first surface flag set (water, land, city). Nothing over a
    // ship, and nothing when the scene has no "SoundManager".
    void PlaySound();
    void PlayHit(SoundPlayerManager::HitType hitType);
    // As heard from `player`'s ship: pan -1 (left) .. 1 is left to the audio source to clamp.
    float getPanForHit(const engine::GameObject& player) const;
    // Percentage; the audio source clamps it.
    float getVolumeForHit(const engine::GameObject& player) const;

    bool isOnPlayer = false;
    bool isOnLand = false;
    bool isOnWater = true;
    bool isOnCity = false;
    bool IsStaticBullet = false; // mines and slicks lie on the water whatever is under them
    bool IsBoatBullet = false;
    bool IsOilBullet = false;
    engine::AudioClipPtr missWaterClip;
    engine::AudioClipPtr missLandClip;
    engine::AudioClipPtr missCityHit;
    std::string waterMiss; // effect templates
    std::string landMiss;
    std::string cityMiss;
    std::string rockHit;
    std::string boatHit;
    std::string buildingHit;

private:
    void SetSurface(bool player, bool land, bool water, bool city);
    void SetOwnTrigger(bool trigger);
    void Leave(engine::Collider& other);
    void Effect(const std::string& templatePath);
};

} // namespace game
