#include "online_ship/Bullet.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/OnlineMode.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"

#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr int EVENT_SHOOT_BULLET_ON = 12;
constexpr float BASE_LIFE = 3.0f;
constexpr float LONG_SHOT_EXTRA_LIFE = 3.0f;
constexpr int BALL_LAYER = 30;

} // namespace

net::NetworkView* Bullet::View() const
{
    return GetComponent<net::NetworkView>();
}

bool Bullet::IsShooterCopy() const
{
    const net::NetworkView* view = View();
    return view && view->IsMine();
}

OnlineShip* Bullet::ShipById(const std::string& id) const
{
    if (id.empty())
        return nullptr;
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
        if (auto* ship = o->GetComponent<OnlineShip>(); ship && ship->NetWorkId() == id)
            return ship;
    return nullptr;
}

bool Bullet::SameTeam(const OnlineShip& ship) const
{
    if (GameSettings::Of(Instance()).OnlineMode != OnlineMode::TDM)
        return false;
    const auto* health = ship.GetComponent<HealthController>();
    if (!health)
        return false;
    // Every copy knows the shooter's team from its own copy of the shooter's ship.
    int team = teamNumber;
    if (const OnlineShip* shooter = ShipById(killerID))
        if (const auto* shooterHealth = shooter->GetComponent<HealthController>())
            team = shooterHealth->CurrentTeamNumber;
    return team != 0 && health->CurrentTeamNumber == team;
}

void Bullet::OnCreate()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    view->On<std::string>(
        "GetPlayerID",
        [this](const net::RpcInfo& info, std::string owner)
        {
            const net::NetworkView* v = View();
            if (v && info.sender.actorNumber == v->OwnerActor())
                killerID = owner;
        },
        this);
    view->On<int>(
        "TreatRealTimeSound",
        [this](const net::RpcInfo& info, int damage)
        {
            const net::NetworkView* v = View();
            if (v && info.sender.actorNumber == v->OwnerActor())
                bulletDamage = std::clamp(damage, 0, 5000);
        },
        this);
    view->On<std::string>(
        "Rename",
        [this](const net::RpcInfo& info, std::string name)
        {
            const net::NetworkView* v = View();
            if (v && info.sender.actorNumber == v->OwnerActor())
                GetObject().SetName(name);
        },
        this);
    view->On<std::string>(
        "CollisionShipTreatement",
        [this](const net::RpcInfo& info, std::string id)
        {
            // Only the struck ship's own client may report it, and a ball hits once.
            OnlineShip* ship = ShipById(id);
            const auto* shipView = ship ? ship->GetComponent<net::NetworkView>() : nullptr;
            if (!shipView || info.sender.actorNumber != shipView->OwnerActor() || shipHitsHandled > 0)
                return;
            ++shipHitsHandled;
            isLocked = true;
            isDestroyedByCollision = true;
            engine::Log::Info(TAG, "CollisionShipTreatement  : " + id);
            const net::Client* client = net::Client::Of(Instance());
            if (client && client->IsMasterClient())
                if (engine::GameObject* manager = GetScene().Find(SCORE_MANAGER))
                    if (auto* smView = manager->GetComponent<net::NetworkView>())
                        smView->Rpc("CallEvent", net::Target::MasterClient, killerID, EVENT_SHOOT_BULLET_ON, id,
                                    bulletDamage);
            SendDestroy(true);
        },
        this);
    view->On<bool>(
        "DestroyDispatch",
        [this](const net::RpcInfo&, bool byCollision)
        {
            isDestroyedByCollision = isDestroyedByCollision || byCollision;
            // Several clients may send it: the shooter removes the ball at the first one.
            if (!IsShooterCopy() || removed_)
                return;
            removed_ = true;
            if (net::Client* client = net::Client::Of(Instance()))
                client->Destroy(GetObject());
        },
        this);
}

void Bullet::OnStart()
{
    startLife = static_cast<float>(GetTime().time);
    if (IsShooterCopy())
    {
        const auto& config = GameConfigurationManager::Of(Instance());
        if (ISLongShot)
        {
            bulletSpeed *= 2.0f;
            durationUpgraded += LONG_SHOT_EXTRA_LIFE;
        }
        else
            durationUpgraded =
                BASE_LIFE + (bulletSpeed - static_cast<float>(config.OnlineDefaultBulletSpeed)) * 3.0f / 10.0f;
        durationUpgraded += Instance().GetRandom().Range(0.0f, 1.0f);
        movement = direction * bulletSpeed * 2.0f;
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity(movement);
        if (movement.SqrLength() > 0.0f)
            GetTransform().SetRotation(std::atan2(movement.y, movement.x) * 180.0f / engine::PI - 90.0f);
    }
    else if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity({});
}

void Bullet::OnUpdate(float)
{
    if (IsShooterCopy() && static_cast<float>(GetTime().time) - startLife > durationUpgraded)
        SendDestroy(isDestroyedByCollision);
}

void Bullet::SendDestroy(bool byCollision)
{
    if (destroySent_)
        return;
    destroySent_ = true;
    if (net::NetworkView* view = View())
        view->Rpc("DestroyDispatch", net::Target::All, byCollision);
}

void Bullet::OnFixedUpdate(float)
{
    if (IsShooterCopy())
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity(movement);
    if (isLocked)
        return;
    const engine::Vec2 origin = GetTransform().Position();
    const auto hit =
        engine::Physics::Raycast(origin, GetTransform().Up(), RAY_LENGTH, engine::MaskOf(engine::layer::Player));
    if (hit && hit->collider)
        OnRayHit(*hit->collider, hit->distance);
}

void Bullet::OnRayHit(engine::Collider& collider, float distance)
{
    if (isLocked || distance > IMPACT_DISTANCE)
        return;
    auto* ship = collider.GetObject().GetComponent<OnlineShip>();
    if (!ship || ship->IsDead)
        return;
    // Only the client that sails the struck ship acts, and never on the shooter's own ship.
    const std::string id = ship->NetWorkId();
    if (!ship->IsMine() || id == killerID || SameTeam(*ship))
        return;
    isLocked = true;
    if (GetObject().Name().find("Chained") != std::string::npos)
        if (auto* shipView = ship->GetComponent<net::NetworkView>())
            for (int i = 0; i < (ISLongShot ? 4 : 1); ++i)
                shipView->Rpc("TreatChainedBullet", net::Target::All, id);
    if (net::NetworkView* view = View())
        view->Rpc("CollisionShipTreatement", net::Target::All, id);
}

void RegisterOnlineBulletTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(Bullet::TEMPLATE))
        return;
    resources.RegisterTemplate(Bullet::TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetLayer(engine::layer::IgnoreRaycast);
                                   root.SetTag(Bullet::TAG);
                                   root.AddComponent<net::NetworkView>().syncTransform = true;
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
                                   auto& ball = root.AddComponent<engine::ShapeRenderer>();
                                   ball.points = {{0.0f, 0.3f}, {0.3f, 0.0f}, {0.0f, -0.3f}, {-0.3f, 0.0f}};
                                   ball.color = engine::Color::Rgba8(25, 25, 25);
                                   ball.sortingLayer = BALL_LAYER;
                                   root.AddComponent<Bullet>();
                               });
}

} // namespace game
