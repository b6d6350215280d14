#pragma once
// A networked cannon ball of an online match: every client holds a copy. The shooter's copy
// flies and counts the life; each copy looks ahead for ships, and only the client that sails the
// ship it meets reports the hit, so a hit is counted once however many clients see it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Collider;
class GameInstance;
} // namespace engine

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class OnlineShip;

class Bullet final : public engine::Component
{
public:
    static constexpr const char* TEMPLATE = "Bullets/OnlineCannonBall";
    static constexpr const char* TAG = "OnlineBall";
    static constexpr float RAY_LENGTH = 5.0f;
    static constexpr float IMPACT_DISTANCE = 0.25f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    // What the ray found ahead at that distance; an impact at IMPACT_DISTANCE or nearer.
    void OnRayHit(engine::Collider& collider, float distance);
    bool IsShooterCopy() const;

    int bulletDamage = 0;
    // Variants: a static ball lies still (mines), a boat ball sails (firebrand), an oil ball is a slick.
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
    bool isDestroyedByCollision = false;
    bool isLocked = false;
    float startLife = 0.0f;
    // Ship hits this copy has handled (one per ball).
    int shipHitsHandled = 0;

private:
    net::NetworkView* View() const;
    OnlineShip* ShipById(const std::string& id) const;
    bool SameTeam(const OnlineShip& ship) const;
    void SendDestroy(bool byCollision);
    bool destroySent_ = false;
    bool removed_ = false;
};

// Registers the ball template with the instance's resources.
void RegisterOnlineBulletTemplate(engine::GameInstance& instance);

} // namespace game
