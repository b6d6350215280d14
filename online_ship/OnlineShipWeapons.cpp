#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"

#include <string>

// The broadsides: the fire buttons ask the ship's cannons, which call back here to make each
// ball as a network object.
namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr float RELOAD_SOUND_LEAD = 0.5f;
constexpr int LONG_SHOT_DAMAGE_FACTOR = 5;
constexpr float LONG_SHOT_LIFE = 2.0f;
constexpr int EVENT_REPAIR = 7;

} // namespace

bool OnlineShip::FireAllowed() const
{
    // No broadside while a repair runs.
    return IsMine() && !DisableInputs && !IsPuttingGoldInBank && !IsDead && !isRepairing &&
           GameSettings::Of(Instance()).GameStatus == GameStatus::InGame;
}

std::vector<engine::Transform*> OnlineShip::CannonPoints(bool left) const
{
    std::vector<engine::Transform*> points;
    const int count = std::max(cannonNumber / 2, 1);
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* p = GetObject().FindChild((left ? "CannonLeft" : "CannonRight") + std::to_string(i)))
            points.push_back(&p->GetTransform());
    return points;
}

void OnlineShip::SidePressed(bool left)
{
    auto* cannons = GetComponent<PlayerCannonsManager>();
    if (!FireAllowed() || !cannons)
        return;
    bool& frozen = left ? leftCanonsFreeze : rightCanonsFreeze;
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    if (!frozen && cooldown >= PlayerCannonsManager::GenericCoolDownForShoooting())
        left ? cannons->ChargeLeftFire() : cannons->ChargeRightFire();
    else if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
        frozen = true;
}

void OnlineShip::SideReleased(bool left)
{
    auto* cannons = GetComponent<PlayerCannonsManager>();
    if (!FireAllowed() || !cannons)
        return;
    bool& frozen = left ? leftCanonsFreeze : rightCanonsFreeze;
    // A press on a side that was not ready: its release fires nothing.
    if (frozen)
    {
        frozen = false;
        return;
    }
    const float cooldown = left ? cannons->leftCanonsCooldown : cannons->rightCanonsCooldown;
    if (cooldown < PlayerCannonsManager::GenericCoolDownForShoooting())
        return;
    const auto points = CannonPoints(left);
    if (left)
        cannons->ShootLeftSide(points, PlayerCannonsManager::NORMAL);
    else
        cannons->ShootRightSide(points, PlayerCannonsManager::NORMAL);
}

float OnlineShip::RepairTimeOfShip() const
{
    const auto& ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    return ship ? ship->RepairSpeed() : 0.0f;
}

void OnlineShip::RepairButtonUp()
{
    auto* health = GetComponent<HealthController>();
    if (!IsMine() || !health || isRepairing || GameSettings::Of(Instance()).GameStatus != GameStatus::InGame ||
        timeBeforeRepair < RepairTimeOfShip())
        return;
    // A repair at full health does nothing, although the button is ready.
    if (health->Health >= health->MaxHealth)
        return;
    SendSound("PlayOneShot", "repairLoopClip");
    timeBeforeRepair = 0.0f;
    isRepairing = true;
    StartRoutine(RepairTime());
    if (auto* cannons = GetComponent<PlayerCannonsManager>())
    {
        cannons->ClearGauges();
        cannons->FreezeWeapon();
    }
}

engine::Routine OnlineShip::RepairTime()
{
    const auto ship = GameConfigurationManager::Of(Instance()).CurrentShipInGame;
    co_await engine::WaitSeconds(ship ? ship->RepairSpeed() : 0.0f);
    isRepairing = false;
    // The master's scoring heals the hull; the next broadcast shows it on every copy.
    if (engine::GameObject* manager = GetScene().Find("ScoreManager"))
        if (auto* view = manager->GetComponent<net::NetworkView>())
            view->Rpc("CallEvent", net::Target::All, NetWorkId(), EVENT_REPAIR, NetWorkId(),
                      ship ? ship->repairCapacity : 0);
    SendSound("StopOneShot", "repairLoopClip");
    SendSound("PlayOneShot", "repairEndClip");
}

engine::Routine OnlineShip::ReloadWeaponFx()
{
    const float t = PlayerCannonsManager::GenericCoolDownForShoooting();
    co_await engine::WaitSeconds(std::max(t - RELOAD_SOUND_LEAD, 0.0f));
    SendSound("PlayOneShot", "reloadClip");
}

void OnlineShip::CannonSimpleShot(const std::string&, engine::Transform& spawnPoint, int direction, int vitesse,
                                  const std::string& type)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    const float rotation = type == PlayerCannonsManager::FIREBRAND ? GetTransform().Rotation() : spawnPoint.Rotation();
    engine::GameObject* object = client->Instantiate(Bullet::TEMPLATE, spawnPoint.Position(), rotation);
    auto* ball = object ? object->GetComponent<Bullet>() : nullptr;
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!ball || !view)
        return;
    const auto& config = GameConfigurationManager::Of(Instance());
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    object->SetName(type + "_" + std::to_string(Instance().GetRandom().Range(10000, 9999999)));
    const int damage = ball->bulletDamage != 0 ? ball->bulletDamage : config.DefaultBulletDamage;
    if (ball->bulletSpeed <= 0.0f)
        ball->bulletSpeed = static_cast<float>(vitesse + config.OnlineDefaultBulletSpeed);
    view->Rpc("TreatRealTimeSound", net::Target::All, damage);
    ball->direction = GetTransform().Right() * static_cast<float>(direction);
    if (auto* health = GetComponent<HealthController>())
        ball->teamNumber = health->CurrentTeamNumber;
}

void OnlineShip::CannonLongShot(const std::string&, engine::Transform& spawnPoint, int direction, const std::string&)
{
    net::Client* client = net::Client::Of(Instance());
    if (!client)
        return;
    engine::GameObject* object = client->Instantiate(Bullet::TEMPLATE, spawnPoint.Position(), 0.0f);
    auto* ball = object ? object->GetComponent<Bullet>() : nullptr;
    auto* view = object ? object->GetComponent<net::NetworkView>() : nullptr;
    if (!ball || !view)
        return;
    const auto& config = GameConfigurationManager::Of(Instance());
    view->Rpc("GetPlayerID", net::Target::All, NetWorkId());
    object->SetName("LongShot_" + std::to_string(Instance().GetRandom().Range(10000, 9999999)));
    const int damage =
        config.DefaultBulletDamage * LONG_SHOT_DAMAGE_FACTOR + cannonNumber * config.DefaultBulletDamage / 2;
    view->Rpc("TreatRealTimeSound", net::Target::All, damage);
    view->Rpc("Rename", net::Target::All, object->Name());
    ball->durationUpgraded = LONG_SHOT_LIFE;
    ball->ISLongShot = true;
    ball->direction = GetTransform().Right() * static_cast<float>(direction);
    ball->bulletSpeed = static_cast<float>(config.OnlineDefaultBulletSpeed);
    if (auto* health = GetComponent<HealthController>())
        ball->teamNumber = health->CurrentTeamNumber;
}

} // namespace game
