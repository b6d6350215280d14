/*
 * Flies a player's cannon ball on every client and settles what it hits. The shooter's copy sets
 * speed, life and direction in OnStart, ends the flight by age and removes the object; every copy
 * casts a ray ahead on each fixed step until it is locked. A struck ship is reported by the client
 * that sails it, a building hit is applied by the master, and other obstacles are announced by the
 * copies that meet them. These reports arrive as calls on all clients, where counters and flags
 * let each effect through once, and both kinds of impact end in SendDestroy and DestroyDispatch.
 */
#include "online_ship/Bullet.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/OnlineMode.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/BuildingColliderPun.h"
#include "online_ship/OnlineShip.h"
#include "solo/BulletCollider.h"
#include "solo/CannonBulletMove.h"
#include "world/Buffer.h"
#include "world/BuildingCollider.h"
#include "world/PeopleController.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr const char* ROCK_TAG = "Rock";
constexpr const char* LAND_TAG = "Land";
constexpr const char* CITY_TAG = "City";
constexpr int EVENT_SHOOT_BULLET_ON = 12;
constexpr float BASE_LIFE = 3.0f;
constexpr float LONG_SHOT_EXTRA_LIFE = 3.0f;
constexpr int MAX_BULLET_DAMAGE = 5000;
// The first and last hit types accepted from the network; RPCCollisionTreatement checks a number
// against them before casting it to the enum.
constexpr int FIRST_HIT_TYPE = static_cast<int>(SoundPlayerManager::HitType::CannonShoot);
constexpr int LAST_HIT_TYPE = static_cast<int>(SoundPlayerManager::HitType::Land);
constexpr float EFFECT_SECONDS = 5.0f;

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

// The handlers for the ball's name, damage, killer id and muzzle flash use this to accept only the
// actor that owns the view. Without a view it is false.
bool Bullet::FromOwner(const net::RpcInfo& info) const
{
    const net::NetworkView* view = View();
    return view && info.sender.actorNumber == view->OwnerActor();
}

bool Bullet::IsMasterClient() const
{
    const net::Client* client = net::Client::Of(Instance());
    return client && client->IsMasterClient();
}

OnlineShip* Bullet::ShipById(const std::string& id) const
{
    return OnlineShip::WithId(GetScene(), id);
}

// Outside TDM nobody is a team-mate, so every ship but the shooter's own can be hit. The ball's
// teamNumber counts only when the shooter's ship or its health is not found here, and team 0
// matches nobody, not even another 0.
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
            if (FromOwner(info))
                killerID = owner;
        },
        this);
    view->On<int>(
        "TreatRealTimeSound",
        [this](const net::RpcInfo& info, int damage)
        {
            if (!FromOwner(info))
                return;
            // The damage comes over the network and later goes to the scoring and to buildings, so
            // it is held between 0 and MAX_BULLET_DAMAGE: 9000 becomes 5000 and -20 becomes 0.
            bulletDamage = std::clamp(damage, 0, MAX_BULLET_DAMAGE);
            if (ISLongShot)
                if (auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true))
                    sound->ISLongShot = true;
        },
        this);
    view->On<std::string>(
        "Rename",
        [this](const net::RpcInfo& info, std::string name)
        {
            if (!FromOwner(info))
                return;
            GetObject().SetName(name);
            // Only long shots are renamed: the struck ship's client, which decides the hit from its
            // own copy, must know a chained long shot for one.
            ISLongShot = true;
        },
        this);
    view->On<>(
        "ParticleFire",
        [this](const net::RpcInfo& info)
        {
            // A ball with no flash set, or with a template this client does not have, fires
            // without a flash.
            if (!FromOwner(info) || fireCannon.empty() || !Instance().GetResources().HasTemplate(fireCannon))
                return;
            if (engine::GameObject* flash = GetScene().Instantiate(fireCannon, GetTransform().Position()))
                GetScene().Destroy(*flash, EFFECT_SECONDS);
        },
        this);
    view->On<std::string>(
        "CollisionShipTreatement",
        [this](const net::RpcInfo& info, std::string id)
        {
            // Only the struck ship's own client may report it, and a ball hits once.
            OnlineShip* ship = ShipById(id);
            // An id that matches no ship here leaves the view null, and the report is dropped.
            const auto* shipView = ship ? ship->GetComponent<net::NetworkView>() : nullptr;
            if (!shipView || info.sender.actorNumber != shipView->OwnerActor() || shipHitsHandled > 0)
                return;
            ++shipHitsHandled;
            isLocked = true;
            engine::Log::Info(TAG, "CollisionShipTreatement  : " + id);
            if (auto* surface = GetComponent<BulletCollider>())
                surface->PlayHit(SoundPlayerManager::HitType::Boat);
            isDestroyedByCollision = true;
            DetachTrail();
            // Every copy gets this call, but only the master passes it to the scoring; otherwise
            // one hit would be counted once per client.
            if (IsMasterClient())
                if (engine::GameObject* manager = GetScene().Find(SCORE_MANAGER))
                    if (auto* smView = manager->GetComponent<net::NetworkView>())
                    {
                        engine::Log::Info(TAG, "ScoreManager.Event.ShootBulletOn  : " + killerID + " " + id + " " +
                                                   std::to_string(bulletDamage));
                        smView->Rpc("CallEvent", net::Target::MasterClient, killerID, EVENT_SHOOT_BULLET_ON, id,
                                    bulletDamage);
                    }
            // Each copy asks for the removal, and the shooter's copy acts on the first request
            // that arrives.
            SendDestroy(true);
        },
        this);
    view->On<int, float, float>(
        "RPCCollisionTreatement",
        [this](const net::RpcInfo&, int hitType, float x, float y) { RPCCollisionTreatement(hitType, x, y); }, this);
    view->On<int, bool>(
        "HitBuildingDispatch",
        [this](const net::RpcInfo&, int viewId, bool byCollision) { HitBuildingDispatch(viewId, byCollision); }, this);
    view->On<bool>(
        "DestroyDispatch", [this](const net::RpcInfo&, bool byCollision) { DestroyDispatch(byCollision); }, this);
}

void Bullet::OnStart()
{
    startLife = static_cast<float>(GetTime().time);
    // The surface component gets the ball's kind on every copy, before the remote copies leave
    // this method.
    if (auto* surface = GetComponent<BulletCollider>())
    {
        surface->IsStaticBullet = IsStaticBullet;
        surface->IsBoatBullet = IsBoatBullet;
        surface->IsOilBullet = IsOilBullet;
    }
    if (!IsShooterCopy())
    {
        // Remote copies follow the shooter's copy; their own body stays still.
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity({});
        return;
    }
    // One muzzle flash on every client, sent by the copy that fired.
    if (net::NetworkView* view = View())
        view->Rpc("ParticleFire", net::Target::All);
    if (!IsStaticBullet)
    {
        const auto& config = GameConfigurationManager::Of(Instance());
        if (ISLongShot)
        {
            // A long shot flies twice as fast, and its extra seconds are added to whatever
            // durationUpgraded already holds, while an ordinary shot overwrites that value.
            bulletSpeed *= 2.0f;
            durationUpgraded += LONG_SHOT_EXTRA_LIFE;
        }
        else
            durationUpgraded =
                BASE_LIFE + (bulletSpeed - static_cast<float>(config.OnlineDefaultBulletSpeed)) * 3.0f / 10.0f;
        // Up to one more second is drawn at random. Only the shooter's copy draws it, which is
        // enough because only that copy measures the age.
        durationUpgraded += Instance().GetRandom().Range(0.0f, 1.0f);
    }
    // Speed is doubled once more here: a direction of length 1 and a bulletSpeed of 9 give a
    // velocity of 18, and a long shot, already raised to 18, gets 36.
    movement = direction * bulletSpeed * 2.0f;
    if (IsStaticBullet)
        return;
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);
    // The ray ahead follows the ball's up axis, so that axis must point along the flight. Straight
    // up, (0, 1), is 90 - 90 = 0 degrees and right, (1, 0), is 0 - 90 = -90. A ball without
    // movement keeps its rotation, as a zero vector has no direction.
    if (movement.SqrLength() > 0.0f)
        GetTransform().SetRotation(std::atan2(movement.y, movement.x) * 180.0f / engine::PI - 90.0f);
}

void Bullet::OnUpdate(float)
{
    // Only the shooter's copy ends the flight by age. It passes on whether an impact was already
    // seen, so that a ball that hit something does not show a miss as well.
    if (IsShooterCopy() && static_cast<float>(GetTime().time) - startLife > durationUpgraded)
        SendDestroy(isDestroyedByCollision);
}

// Sends the removal at most once from this copy, whichever of age or impact comes first. Other
// copies may still send their own, so DestroyDispatch has to cope with repeats.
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
    // The velocity is set again on each step, so a change made to the body in between does not
    // last. Remote copies are left out, since they follow the shooter's.
    if (IsShooterCopy() && !IsStaticBullet)
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity(movement);
    // A locked ball has met its target; casting on would report the same impact on each step.
    if (isLocked)
        return;
    float distance = 0.0f;
    if (engine::Collider* hit = LookAhead(distance))
        OnRayHit(*hit, distance);
}

engine::Collider* Bullet::LookAhead(float& distance) const
{
    // One walk along the ray for every layer a ball stops at, then the layers in their order: a
    // ship first, then an enemy, a shore dweller or building, and last a rock (or the shore, for a
    // fire boat). A team-mate ahead is no target: the ray looks past it.
    static constexpr engine::LayerMask MASK =
        engine::MaskOf(engine::layer::Player) | engine::MaskOf(engine::layer::Ennemy) |
        engine::MaskOf(engine::layer::NPC) | engine::MaskOf(engine::layer::Default);
    const auto hits = engine::Physics::RaycastAll(GetTransform().Position(), GetTransform().Up(), RAY_LENGTH, MASK);
    if (hits.empty())
        return nullptr;
    // The layer loop is the outer one, so the kind of target counts before its distance: an enemy
    // ship 4 units ahead is returned rather than a rock at 1. The distance handed back belongs to
    // the chosen hit, not to the nearest one.
    for (const int layer : {engine::layer::Player, engine::layer::Ennemy, engine::layer::NPC, engine::layer::Default})
        for (const engine::RaycastHit& hit : hits)
        {
            if (!hit.collider)
                continue;
            const engine::GameObject& o = hit.collider->GetObject();
            if (o.Layer() != layer)
                continue;
            if (layer == engine::layer::Player)
            {
                const auto* ship = o.GetComponent<OnlineShip>();
                // Something on the player layer that has no OnlineShip is still a target; only a
                // ship known to be on the same team is passed over.
                if (ship && SameTeam(*ship))
                    continue;
            }
            else if (layer == engine::layer::Default && !o.CompareTag(ROCK_TAG) &&
                     !(o.CompareTag(LAND_TAG) && IsBoatBullet))
                continue;
            distance = hit.distance;
            return hit.collider;
        }
    return nullptr;
}

void Bullet::OnRayHit(engine::Collider& collider, float distance)
{
    // The ray sees further than an impact reaches, so a target that is still too far is ignored
    // now and tested again on the next fixed step.
    if (isLocked || distance > IMPACT_DISTANCE)
        return;
    engine::GameObject& o = collider.GetObject();
    engine::Log::Info(TAG, "[Hit]  " + o.Name() + " " + std::to_string(distance));
    // A person on the shore dies, and the ball goes on to what it struck.
    if (auto* person = o.GetComponent<PeopleController>())
        person->Die();
    if (auto* ship = o.GetComponent<OnlineShip>())
    {
        // Only the client that sails the struck ship acts, and never on the shooter's own ship.
        const std::string id = ship->NetWorkId();
        // Returning without a lock matters here: this copy does not decide the hit, and it goes on
        // looking ahead until the struck ship's client reports it.
        if (ship->IsDead || !ship->IsMine() || id == killerID || SameTeam(*ship))
            return;
        // Locked before anything is sent, so the next fixed step cannot report the same ship again
        // while the call is under way.
        isLocked = true;
        // The chained kind is known only by the object's name, which is why the Rename call must
        // keep that word in it. A long shot sends the chained effect four times, an ordinary one
        // once.
        if (GetObject().Name().find("Chained") != std::string::npos)
            if (auto* shipView = ship->GetComponent<net::NetworkView>())
                for (int i = 0; i < (ISLongShot ? 4 : 1); ++i)
                    shipView->Rpc("TreatChainedBullet", net::Target::All, id);
        // This client owns the ship's view, which is what the receivers check before they accept
        // the report.
        if (net::NetworkView* view = View())
            view->Rpc("CollisionShipTreatement", net::Target::All, id);
        return;
    }
    ObstacleDetected(o);
}

// Sorts what was struck. Rocks, and shores for a fire boat's ball, give a rock impact. A building,
// or anything met while the ball is over land and was not fired from the high lands, comes next,
// and the rest goes to CollisionTreatement. In the first two cases the ball is locked and the
// impact announced with its position.
void Bullet::ObstacleDetected(engine::GameObject& object)
{
    SoundPlayerManager::HitType hitType = SoundPlayerManager::HitType::Rock;
    const auto* surface = GetComponent<BulletCollider>();
    const bool overLand = surface && surface->isOnLand;
    if (object.CompareTag(ROCK_TAG) || (object.CompareTag(LAND_TAG) && IsBoatBullet))
        hitType = SoundPlayerManager::HitType::Rock;
    else if ((overLand && !fromHighLands) || object.GetComponent<BuildingCollider>())
    {
        // Without the room component there is no shared state to damage, so such an object keeps
        // the rock impact and no building hit is sent.
        if (object.GetComponent<BuildingColliderPun>())
        {
            hitType = SoundPlayerManager::HitType::Building;
            // The master decides building damage. A hit seen elsewhere is sent to it before the
            // impact, while the master's copy of the ball still flies to meet it.
            if (IsMasterClient())
                ApplyBuildingHit(object);
            else if (net::NetworkView* view = View())
                view->Rpc("HitBuildingDispatch", net::Target::MasterClient, view->ViewId(), true);
        }
    }
    else
    {
        CollisionTreatement(object);
        return;
    }
    // The lock stops this copy from announcing the impact again on its next step; the others lock
    // when the call reaches them.
    isLocked = true;
    const engine::Vec2 at = GetTransform().Position();
    if (net::NetworkView* view = View())
        view->Rpc("RPCCollisionTreatement", net::Target::All, static_cast<int>(hitType), at.x, at.y);
}

void Bullet::CollisionTreatement(engine::GameObject& object)
{
    if (!IsShooterCopy())
        return;
    if (!object.GetComponent<HealthController>() && !object.GetComponent<BuildingCollider>() && fromHighLands)
        return;
    if (!object.CompareTag(ROCK_TAG))
        return;
    isLocked = true;
    const engine::Vec2 at = GetTransform().Position();
    if (net::NetworkView* view = View())
        view->Rpc("RPCCollisionTreatement", net::Target::All, static_cast<int>(SoundPlayerManager::HitType::Rock), at.x,
                  at.y);
}

// Runs on the master, either from its own ray or from another client's report. The hit is counted
// only after the room component is found, so an object without one does not use up the ball's
// single building hit.
void Bullet::ApplyBuildingHit(engine::GameObject& building)
{
    // However many clients report it, a ball damages one building once.
    if (buildingHitsApplied > 0)
        return;
    auto* room = building.GetComponent<BuildingColliderPun>();
    if (!room)
        return;
    ++buildingHitsApplied;
    room->DispatchTreatDamage(bulletDamage);
}

// Finds the struck building on the master from its own copy of the ball, because the report names
// the ball's view and not the building. It first looks along the flight, then around the ball, and
// applies no damage if both fail.
void Bullet::HitBuildingDispatch(int viewId, bool byCollision)
{
    const net::NetworkView* view = View();
    if (!view || viewId != view->ViewId() || !IsMasterClient() || buildingHitsApplied > 0)
        return;
    isDestroyedByCollision = isDestroyedByCollision || byCollision;
    // The building this copy is flying at, or else the nearest one within a building's reach.
    const engine::Vec2 at = GetTransform().Position();
    // The ray is twice the normal length, so a copy that is still on its way finds the building
    // ahead of it.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(at, GetTransform().Up(), RAY_LENGTH * 2.0f, engine::MaskOf(engine::layer::NPC)))
        if (hit.collider && hit.collider->GetObject().GetComponent<BuildingColliderPun>())
        {
            ApplyBuildingHit(hit.collider->GetObject());
            return;
        }
    BuildingColliderPun* nearest = nullptr;
    // Starting from the reach makes it the limit of the search: a building at exactly that
    // distance or beyond is never chosen.
    float best = Buffer::IMPACT_REACH;
    for (BuildingColliderPun* b : GetScene().FindObjectsOfType<BuildingColliderPun>(true))
    {
        const float d = engine::Vec2::Distance(b->GetTransform().Position(), at);
        if (d < best)
        {
            best = d;
            nearest = b;
        }
    }
    if (nearest)
        ApplyBuildingHit(nearest->GetObject());
    else
        engine::Log::Warning(TAG, "a building hit found no building near the ball");
}

void Bullet::RPCCollisionTreatement(int hitType, float x, float y)
{
    // Several clients may see the same impact: each copy shows the first one only.
    if (hitType < FIRST_HIT_TYPE || hitType > LAST_HIT_TYPE || !std::isfinite(x) || !std::isfinite(y) ||
        obstacleHitsHandled > 0 || shipHitsHandled > 0)
        return;
    ++obstacleHitsHandled;
    isLocked = true;
    engine::Log::Info(TAG, "RPCCollisionTreatement  :  " + std::to_string(hitType));
    DetachTrail();
    // The ball is put where the reporting client saw the impact, so the copies show it in the same
    // place even if their own flight was slightly behind or ahead.
    GetTransform().SetPosition({x, y});
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity({});
    if (auto* surface = GetComponent<BulletCollider>())
        surface->PlayHit(static_cast<SoundPlayerManager::HitType>(hitType));
    isDestroyedByCollision = true;
    SendDestroy(true);
}

void Bullet::DestroyDispatch(bool byCollision)
{
    // The flag can be raised but not lowered: after an impact, a late call carrying false from the
    // age limit still counts as a collision, and no miss is shown.
    isDestroyedByCollision = isDestroyedByCollision || byCollision;
    DetachTrail();
    // Several removal calls may arrive without a collision, and the counter keeps the miss effect
    // to the first.
    if (!isDestroyedByCollision && missesShown == 0)
        ShowMiss();
    engine::Log::Info(TAG, "CannonBulletMove.DestroyDispatch   this.killerID   :   " + killerID);
    // Several clients may send it: the shooter removes the ball at the first one.
    if (!IsShooterCopy() || removed_)
        return;
    // Set before the removal, so another call that arrives while the object still exists does not
    // ask the client to destroy it again.
    removed_ = true;
    if (net::Client* client = net::Client::Of(Instance()))
        client->Destroy(GetObject());
}

void Bullet::ShowMiss()
{
    ++missesShown;
    auto* surface = GetComponent<BulletCollider>();
    if (!surface)
        return;
    // A ball that comes down inside a shore or a city shows that surface's miss.
    const auto under = engine::Physics::Raycast(GetTransform().Position(), GetTransform().Up(), MISS_RAY_LENGTH,
                                                engine::MaskOf(engine::layer::Default));
    // A distance of zero means the ray began inside the collider, so the ball lies on that
    // surface; a shore that is merely ahead does not count.
    if (under && under->collider && under->distance == 0.0f)
    {
        const engine::GameObject& o = under->collider->GetObject();
        if (o.CompareTag(LAND_TAG))
        {
            // One surface is raised and the other three are cleared, so that PlaySound finds a
            // single one. Over anything but land or city the flags stay as they were.
            surface->isOnLand = true;
            surface->isOnWater = surface->isOnCity = surface->isOnPlayer = false;
        }
        else if (o.CompareTag(CITY_TAG))
        {
            surface->isOnCity = true;
            surface->isOnWater = surface->isOnLand = surface->isOnPlayer = false;
        }
    }
    surface->PlaySound();
}

// Several endings call this for the same ball. A wake that is gone or no longer has a parent is
// left alone, so repeated calls do nothing more, and a static ball keeps its trail.
void Bullet::DetachTrail()
{
    engine::ParticleSystem* wake = trail.Get();
    if (!wake || IsStaticBullet || !wake->GetObject().Parent())
        return;
    CannonBulletMove::ReleaseTrail(trail);
}

} // namespace game
