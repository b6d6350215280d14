#pragma once
// The heavy mortar's networked shell: every client holds a copy flying to the aimed point. When
// the shooter's copy lands it measures the blast once for the whole room, so a ship in it is hurt
// once however many clients see the shell; the shooter then removes it.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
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

class OnlineShip;

class BallisticBullet final : public engine::Component
{
public:
    static constexpr const char* TEMPLATE = "Bullets/OnlineGrosseBertha";
    static constexpr const char* TAG = "OnlineShell";
    static constexpr const char* GROUND_TARGET_TEMPLATE = "Effects/OnlineBerthaTarget";
    static constexpr const char* EXPLOSION_TEMPLATE = "Effects/OnlineBerthaExplosion";
    static constexpr const char* EXPLOSION_TAG = "BerthaExplosion";

    void OnCreate() override;
    // The shooter sets direction, speed and life in the frame it makes the shell, before this runs.
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    bool IsShooterCopy() const;
    // What a ship at `distance` from the blast centre takes, with `range` the blast radius and
    // `wholeShip` its hull plus armour: bands at 10, 25, 50 and 75 % of the range, limits exclusive.
    static int ShipDamage(float distance, float range, int wholeShip);

    std::string killerID;
    engine::Handle<engine::GameObject> localPlayer;
    engine::Vec2 direction;
    float bulletSpeed = 9.0f; // units per second
    engine::Vec2 movement;
    float bulletLife = 5.0f;   // seconds of flight
    float bulletRange = 20.0f; // blast radius, units
    float startLife = 0.0f;
    std::string berthaGroundTarget = GROUND_TARGET_TEMPLATE;
    bool isGrosseBertha = false;
    bool isLocked = false;
    // The aimed point: known on the shooter's copy only.
    engine::Vec2 destinationPoint;
    bool hasDestinationPoint = false;
    int teamNumber = 0;
    engine::AudioClipPtr berthaClip;
    std::string berthaExplosion = EXPLOSION_TEMPLATE;

    // Explosions this copy has shown (one per shell on every client).
    int explosionsShown = 0;

private:
    net::NetworkView* View() const;
    OnlineShip* ShipById(const std::string& id) const;
    bool FromOwner(const net::RpcInfo& info) const;
    void ShowGroundTarget(engine::Vec2 at, float seconds);
    void Land();
    void HitShips();
    void HitShore();
    engine::Routine RemoveAfterLanding();

    // Ships the master has already booked for this shell.
    std::vector<std::string> booked_;
    bool landed_ = false;
    bool groundTargetOwed_ = false;
};

// Registers the shell, its ground target and its explosion with the instance's resources.
void RegisterOnlineShellTemplates(engine::GameInstance& instance);

} // namespace game
