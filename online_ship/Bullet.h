#pragma once
// A networked cannon ball of an online match: broadside, long, chained, dragon and firebrand balls.
// Every client holds a copy. The shooter's copy flies and counts the life; each copy looks ahead for
// ships, people, buildings and rocks. Only the client that sails the ship it meets reports a ship
// hit, and each copy ends on the first impact it hears of, so a hit counts once.
#include "core/SoundPlayerManager.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Collider;
class GameInstance;
class GameObject;
class ParticleSystem;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class OnlineShip;
class PlayerCannonsManager;

class Bullet final : public engine::Component
{
public:
    static constexpr const char* TEMPLATE = "Bullets/OnlineCannonBall";
    static constexpr const char* LONG_SHOT_TEMPLATE = "Bullets/OnlineLongShot";
    static constexpr const char* CHAINED_TEMPLATE = "Bullets/OnlineChainedBall";
    static constexpr const char* DRAGON_TEMPLATE = "Bullets/OnlineDragonShot";
    static constexpr const char* FIREBRAND_TEMPLATE = "Bullets/OnlineFirebrand";
    static constexpr const char* MUZZLE_FLASH_TEMPLATE = "Effects/OnlineMuzzleFlash";
    static constexpr const char* TAG = "OnlineBall";
    static constexpr float RAY_LENGTH = 5.0f;
    static constexpr float IMPACT_DISTANCE = 0.25f;
    static constexpr float MISS_RAY_LENGTH = 2.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    // Each physics step, unless locked: the rays ahead, layer after layer.
    void OnFixedUpdate(float dt) override;

    // What the rays found ahead at that distance; an impact at IMPACT_DISTANCE or nearer.
    void OnRayHit(engine::Collider& collider, float distance);
    bool IsShooterCopy() const;
    // A ball over water that meets what is neither ship nor obstacle flies on; only a rock, on the
    // shooter's client, ends it.
    void CollisionTreatement(engine::GameObject& object);

    int bulletDamage = 0;
    bool IsStaticBullet = false;
    bool IsBoatBullet = false;
    bool IsOilBullet = false;
    std::string killerID;
    int teamNumber = 0;
    engine::Vec2 direction;
    float bulletSpeed = 9.0f;
    float durationUpgraded = 0.0f;
    bool ISLongShot = false;
    engine::Vec2 movement;
    std::string fireCannon; // muzzle flash template
    engine::Handle<engine::ParticleSystem> trail;
    bool fromHighLands = false;
    bool isDestroyedByCollision = false;
    bool isLocked = false;
    float startLife = 0.0f;
    // Ship hits this copy has handled (one per ball).
    int shipHitsHandled = 0;
    // Obstacle impacts this copy has shown (one per ball, whoever reported it first).
    int obstacleHitsHandled = 0;
    // Building hits the master applied for this ball (one at most).
    int buildingHitsApplied = 0;
    // Miss effects this copy has shown (one at most).
    int missesShown = 0;

private:
    net::NetworkView* View() const;
    OnlineShip* ShipById(const std::string& id) const;
    bool SameTeam(const OnlineShip& ship) const;
    bool FromOwner(const net::RpcInfo& info) const;
    // The first hit ahead that this ball would stop at, on the layers in their order.
    engine::Collider* LookAhead(float& distance) const;
    void ObstacleDetected(engine::GameObject& object);
    void ApplyBuildingHit(engine::GameObject& building);
    void HitBuildingDispatch(int viewId, bool byCollision);
    void RPCCollisionTreatement(int hitType, float x, float y);
    void DestroyDispatch(bool byCollision);
    void ShowMiss();
    void DetachTrail();
    bool IsMasterClient() const;
    void SendDestroy(bool byCollision);
    bool destroySent_ = false;
    bool removed_ = false;
};

// Registers the ball templates and their effects with the instance's resources.
void RegisterOnlineBulletTemplate(engine::GameInstance& instance);
// Gives a ship's cannons the networked ball of each kind of shot.
void SetOnlineShotTemplates(PlayerCannonsManager& cannons);

} // namespace game
