#pragma once
// The shot of a team turret: a networked cannon ball made by the room's master. The master's copy
// flies, finds what it meets and tells every client; the other copies follow it and show the
// impact. A ship of the other team it strikes is reported to the scoring once.
#include "core/SoundPlayerManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Collider;
class GameInstance;
class GameObject;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class BotBullet final : public engine::Component
{
public:
    static constexpr const char* TEMPLATE = "Bullets/BotBullet";
    static constexpr const char* TAG = "TurretShot";
    static constexpr float RAY_LENGTH = 5.0f;
    static constexpr float IMPACT_DISTANCE = 0.25f;

    void OnCreate() override;
    // The turret sets direction, speed, damage, team and fromHighLands on its copy before this.
    void OnStart() override;
    void OnUpdate(float dt) override;
    // The creator's copy: the flight and the hit test.
    void OnFixedUpdate(float dt) override;

    // What the rays found ahead at that distance (the creator's copy acts; an impact at
    // IMPACT_DISTANCE or nearer).
    void OnRayHit(engine::Collider& collider, float distance);
    bool IsCreatorCopy() const;

    int bulletDamage = 0;
    int teamNumber = 0;
    std::string killerID;
    engine::Vec2 direction;
    float bulletSpeed = 9.0f;
    float destroyTime = 3.0f; // seconds of flight
    engine::Vec2 movement;
    std::string fireCannon; // muzzle flash template, shown by every client
    bool fromHighLands = false;
    bool isDestroyedByCollision = false;
    bool isLocked = false;
    float startLife = 0.0f;
    // Ship hits this copy has shown (at most one per shot).
    int shipHitsHandled = 0;

private:
    net::NetworkView* View() const;
    bool FromCreator(const net::RpcInfo& info) const;
    bool SameTeam(const engine::GameObject& o) const;
    void Impact(SoundPlayerManager::HitType hitType);
    void SendDestroy(bool byCollision);

    bool destroySent_ = false;
    bool removed_ = false;
    bool impactShown_ = false;
};

// Registers the turret shot template with the instance's resources.
void RegisterBotBulletTemplate(engine::GameInstance& instance);

} // namespace game
