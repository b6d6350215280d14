/*
 * Flies a networked shot whose creator's copy alone searches for targets and decides what was met.
 * On each physics step OnFixedUpdate picks one ray hit and OnRayHit sorts it: a ship goes out as
 * CollisionShipTreatement, a rock or building through Impact as RPCCollisionTreatement. Those
 * handlers show the hit on the copies, then the creator sends DestroyDispatch, which removes the
 * shot; OnUpdate sends the same call when the flight time is over. The shared isLocked flag ends
 * the search after a hit, and one-time flags make repeated calls do nothing.
 */
#include "online_ship/BotBullet.h"

#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/BuildingColliderPun.h"
#include "online_ship/OnlineShip.h"
#include "solo/BulletCollider.h"
#include "world/BuildingCollider.h"
#include "world/PeopleController.h"

#include <cmath>
#include <optional>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "turret";
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr const char* ROCK_TAG = "Rock";
constexpr const char* FLASH_TEMPLATE = "Effects/TurretFlash";
constexpr int EVENT_BOT_BULLET = 11;
constexpr float FLASH_SECONDS = 0.35f;
constexpr float MISS_RAY = 2.0f;
constexpr int SHOT_SORTING = 30;

using HitType = SoundPlayerManager::HitType;

} // namespace

net::NetworkView* BotBullet::View() const
{
    return GetComponent<net::NetworkView>();
}

bool BotBullet::IsCreatorCopy() const
{
    const net::NetworkView* view = View();
    return view && view->IsMine();
}

bool BotBullet::FromCreator(const net::RpcInfo& info) const
{
    const net::NetworkView* view = View();
    return view && info.sender.actorNumber == view->OwnerActor();
}

bool BotBullet::SameTeam(const engine::GameObject& o) const
{
    const auto* health = o.GetComponent<HealthController>();
    // An object without a HealthController belongs to no side, so the shot treats it as a possible
    // target.
    return health && health->CurrentTeamNumber == teamNumber;
}

void BotBullet::OnCreate()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    // Only the copy that flies decides what the shot met: calls from anyone else are forgeries
    // or echoes, and a second report of the same shot would hurt the ship twice.
    view->On<>(
        "ParticleFire",
        [this](const net::RpcInfo& info)
        {
            if (!FromCreator(info) || fireCannon.empty() || !Instance().GetResources().HasTemplate(fireCannon))
                return;
            if (engine::GameObject* flash = GetScene().Instantiate(fireCannon, GetTransform().Position()))
                GetScene().Destroy(*flash, FLASH_SECONDS);
        },
        this);
    view->On<int>(
        "TreatRealTimeSound",
        [this](const net::RpcInfo& info, int damage)
        {
            // The damage is kept between 0 and 5000, so 6000 is stored as 5000. It has to arrive
            // before the hit, since scoring and building damage read the stored value.
            if (FromCreator(info))
                bulletDamage = std::clamp(damage, 0, 5000);
        },
        this);
    view->On<std::string>(
        "CollisionShipTreatement",
        [this](const net::RpcInfo& info, std::string id)
        {
            // The counter doubles as the guard: after the first accepted report it is 1, and
            // further ones are dropped.
            if (!FromCreator(info) || shipHitsHandled > 0)
                return;
            ++shipHitsHandled;
            isLocked = true;
            // This marks the end as a hit, so that DestroyDispatch does not also play the sound of
            // a miss.
            isDestroyedByCollision = true;
            if (auto* surface = GetComponent<BulletCollider>())
                surface->PlayHit(HitType::Boat);
            // Every copy has shown the hit by now; the score event must go out once, so only the
            // creator continues.
            if (!IsCreatorCopy())
                return;
            engine::Log::Info(LOG_TAG, "ScoreManager.Event.ShootBulletOn  : " + killerID + " " + id + " " +
                                           std::to_string(bulletDamage));
            // The turret belongs to no player: the master's scoring takes the hit from its
            // own shot, once.
            if (engine::GameObject* manager = GetScene().Find(SCORE_MANAGER))
                if (auto* smView = manager->GetComponent<net::NetworkView>())
                    smView->Rpc("CallEvent", net::Target::MasterClient, killerID, EVENT_BOT_BULLET, id, bulletDamage);
            // The removal follows the score call, which still needs this copy's killerID and
            // damage.
            SendDestroy(true);
        },
        this);
    view->On<int, float, float>(
        "RPCCollisionTreatement",
        [this](const net::RpcInfo& info, int hitType, float x, float y)
        {
            if (!FromCreator(info) || impactShown_)
                return;
            impactShown_ = true;
            isLocked = true;
            isDestroyedByCollision = true;
            engine::Log::Info(LOG_TAG, "RPCCollisionTreatement  :  " + std::to_string(hitType));
            // A remote copy may be slightly off the creator's course, so it is moved to the
            // reported point before the hit is shown there.
            GetTransform().SetPosition({x, y});
            // The number comes over the network: a value from 0 to Land is cast, anything outside
            // is shown as a rock hit.
            const HitType type = hitType >= 0 && hitType <= static_cast<int>(HitType::Land)
                                     ? static_cast<HitType>(hitType)
                                     : HitType::Rock;
            if (auto* surface = GetComponent<BulletCollider>())
                surface->PlayHit(type);
            if (IsCreatorCopy())
                SendDestroy(true);
        },
        this);
    view->On<bool>(
        "DestroyDispatch",
        [this](const net::RpcInfo& info, bool byCollision)
        {
            if (!FromCreator(info) || removed_)
                return;
            removed_ = true;
            // A hit this copy already knows of is kept even when the call says false, so a late
            // timeout cannot turn it into a miss.
            isDestroyedByCollision = isDestroyedByCollision || byCollision;
            if (!isDestroyedByCollision)
                if (auto* surface = GetComponent<BulletCollider>())
                {
                    // A miss shows the surface the shot lies in.
                    const auto ground =
                        engine::Physics::Raycast(GetTransform().Position(), GetTransform().Up(), MISS_RAY,
                                                 engine::MaskOfNames({"Default", "Land", "City"}));
                    // A distance of 0 means the ray began inside the collider, so the shot really
                    // lies on that surface. Land found 1.5 units ahead is within the ray but is
                    // ignored, and the surface flags stay as they were.
                    if (ground && ground->collider && ground->distance <= 0.0f)
                    {
                        const engine::GameObject& o = ground->collider->GetObject();
                        const bool land = o.CompareTag("Land");
                        const bool city = o.CompareTag("City");
                        if (land || city)
                        {
                            surface->isOnLand = land;
                            surface->isOnCity = city;
                            surface->isOnWater = false;
                        }
                    }
                    surface->PlaySound();
                }
            // The sound comes first because the creator's object goes away here; the other copies
            // leave the removal to the client.
            if (IsCreatorCopy())
                if (net::Client* client = net::Client::Of(Instance()))
                    client->Destroy(GetObject());
        },
        this);
}

void BotBullet::OnStart()
{
    // The score event carries this object's name as the killer, so the name has to be set before
    // OnStart runs.
    killerID = GetObject().Name();
    startLife = static_cast<float>(GetTime().time);
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!IsCreatorCopy())
    {
        // Remote copies keep the template's values and follow the creator's copy.
        if (body)
            body->SetVelocity({});
        return;
    }
    if (net::NetworkView* view = View())
        view->Rpc("ParticleFire", net::Target::All);
    const engine::Vec2 v = direction * bulletSpeed;
    // The rotation is more than looks: OnFixedUpdate casts its rays along the up axis, so the nose
    // must point along the flight or the shot would search beside its course. A velocity of (0, 5)
    // gives 0 degrees and (5, 0) gives -90.
    if (v.SqrLength() > 0.0f)
        GetTransform().SetRotation(std::atan2(v.y, v.x) * 180.0f / engine::PI - 90.0f);
    movement = v;
    if (body)
        body->SetVelocity(movement);
}

void BotBullet::OnUpdate(float)
{
    // The creator's clock alone ends the flight. The stored flag is passed on, so a shot that met
    // nothing goes out as a miss.
    if (IsCreatorCopy() && static_cast<float>(GetTime().time) - startLife > destroyTime)
        SendDestroy(isDestroyedByCollision);
}

void BotBullet::SendDestroy(bool byCollision)
{
    // Once: the first call removes the shot everywhere.
    if (destroySent_)
        return;
    // OnUpdate asks again on every frame after the time is up, and a hit handler may ask as well;
    // the flag lets one call through.
    destroySent_ = true;
    if (net::NetworkView* view = View())
        view->Rpc("DestroyDispatch", net::Target::All, byCollision);
}

void BotBullet::OnFixedUpdate(float)
{
    if (!IsCreatorCopy())
        return;
    // This comes before the isLocked test, so a shot that has hit keeps its speed until it is
    // removed.
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);
    if (isLocked)
        return;
    // The groups are asked in a fixed order: foreign ships, then the Ennemy and NPC layers, then
    // rocks. The first group with a hit ends the search, and distances are not compared between
    // groups.
    const engine::Vec2 origin = GetTransform().Position();
    const engine::Vec2 ahead = GetTransform().Up();
    std::optional<engine::RaycastHit> found;
    // Ships of the turret's own side are looked through.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(origin, ahead, RAY_LENGTH, engine::MaskOf(engine::layer::Player)))
        if (hit.collider && !SameTeam(hit.collider->GetObject()))
        {
            found = hit;
            break;
        }
    for (int layer : {engine::layer::Ennemy, engine::layer::NPC})
        if (!found)
            if (auto hit = engine::Physics::Raycast(origin, ahead, RAY_LENGTH, engine::MaskOf(layer));
                hit && hit->collider)
                found = hit;
    // The Default layer can hold other things than rocks, so the hits are walked through until one
    // carries the rock tag.
    if (!found)
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(origin, ahead, RAY_LENGTH, engine::MaskOf(engine::layer::Default)))
            if (hit.collider && hit.collider->GetObject().CompareTag(ROCK_TAG))
            {
                found = hit;
                break;
            }
    // The ray reaches ahead of the shot, so a hit here may still be far off; OnRayHit decides
    // whether it is close enough to count.
    if (found)
        OnRayHit(*found->collider, found->distance);
}

void BotBullet::Impact(HitType hitType)
{
    // Locking here, and not only in the handler, keeps the next physics step from reporting a
    // second impact before the call comes back.
    isLocked = true;
    if (net::NetworkView* view = View())
    {
        const engine::Vec2 at = GetTransform().Position();
        view->Rpc("RPCCollisionTreatement", net::Target::All, static_cast<int>(hitType), at.x, at.y);
    }
}

void BotBullet::OnRayHit(engine::Collider& collider, float distance)
{
    // A target beyond the impact distance is left alone for now; the next physics step looks again
    // from a nearer position.
    if (isLocked || distance > IMPACT_DISTANCE || !IsCreatorCopy())
        return;
    engine::GameObject& o = collider.GetObject();
    engine::Log::Info(LOG_TAG, "[Hit]  " + o.Name() + " " + std::to_string(distance));
    // A person dies without locking the shot, and the checks below still run on the same object.
    if (auto* person = o.GetComponent<PeopleController>())
        person->Die();
    if (auto* ship = o.GetComponent<OnlineShip>(); ship && !SameTeam(o))
    {
        // A wreck does not stop the shot: nothing is locked, and the search goes on in the next
        // step.
        if (ship->IsDead)
            return;
        // The lock is set before the call, so a ship in reach for several steps is reported by one
        // of them only.
        isLocked = true;
        if (net::NetworkView* view = View())
            view->Rpc("CollisionShipTreatement", net::Target::All, ship->NetWorkId());
        return;
    }
    if (o.CompareTag(ROCK_TAG))
        return Impact(HitType::Rock);
    const auto* surface = GetComponent<BulletCollider>();
    auto* building = o.GetComponent<BuildingCollider>();
    // A building is hit from any surface. Without one, a shot over land that is not from the high
    // lands ends as a rock hit on whatever it met, while a shot over water goes on.
    if ((surface && surface->isOnLand && !fromHighLands) || building)
    {
        if (!building)
            return Impact(HitType::Rock);
        // The master's shot: the room's building state moves for every client alike.
        if (auto* shared = o.GetComponent<BuildingColliderPun>())
            shared->DispatchTreatDamage(bulletDamage);
        else
            building->TreatDamage(bulletDamage);
        // The damage is dealt before this call, which only shows the hit and starts the removal.
        return Impact(HitType::Building);
    }
    // Anything else over the water: a shore shot flies on past what is neither ship nor building.
}

void RegisterBotBulletTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // The shot's template answers for both, so a second call registers neither of them again.
    if (resources.HasTemplate(BotBullet::TEMPLATE))
        return;
    resources.RegisterTemplate(FLASH_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = 0.7f;
                                   ring.color = engine::Color::Rgba8(255, 200, 90, 200);
                                   ring.sortingLayer = SHOT_SORTING + 1;
                               });
    resources.RegisterTemplate(BotBullet::TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   // The rays ask for other layers than this one, so the shot does
                                   // not find its own collider or that of another shot.
                                   root.SetLayer(engine::layer::IgnoreRaycast);
                                   root.SetTag(BotBullet::TAG);
                                   // The creator's copy moves its body itself; remote copies are
                                   // given zero velocity in OnStart and depend on this sync.
                                   root.AddComponent<net::NetworkView>().syncTransform = true;
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
                                   auto& ball = root.AddComponent<engine::ShapeRenderer>();
                                   ball.kind = engine::ShapeKind::Circle;
                                   ball.radius = 0.35f;
                                   ball.color = engine::Color::Rgba8(60, 20, 10);
                                   ball.outlineColor = engine::Color::Rgba8(255, 150, 60);
                                   ball.outlineWidth = 2.0f;
                                   ball.sortingLayer = SHOT_SORTING;
                                   auto& surface = root.AddComponent<BulletCollider>();
                                   surface.boatHit = FLASH_TEMPLATE;
                                   surface.rockHit = FLASH_TEMPLATE;
                                   surface.buildingHit = FLASH_TEMPLATE;
                                   // One flash template serves the muzzle and the three hit kinds
                                   // set here; with an empty name the ParticleFire handler shows
                                   // nothing.
                                   root.AddComponent<BotBullet>().fireCannon = FLASH_TEMPLATE;
                               });
}

} // namespace game
