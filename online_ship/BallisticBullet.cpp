/*
 * Flies a networked shell for a set time and applies its blast where it lands. The shooter's copy
 * drives the velocity and sends DestroyDispatch when its life runs out; a copy that accepts this
 * call runs Land, which hides the shell and hits the shore targets on that client. The shooter's
 * copy then goes on to measure the ships and reports them through CollisionShipTreatement, which
 * the master client turns into score events. The handlers are registered in OnCreate, so a shell
 * without a NetworkView answers no calls.
 */
#include "online_ship/BallisticBullet.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/BuildingColliderPun.h"
#include "online_ship/OnlineShip.h"
#include "solo/BallisticBulletMove.h"
#include "solo/ShoreHitReceiver.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr const char* EXPLODE_CLIP = "berthaExplode";
constexpr int EVENT_SHOOT_BULLET_ON = 12;
// This is both the type Land sends and the highest one the PlayOneShot handler accepts.
constexpr int AUDIO_HIT = static_cast<int>(SoundPlayerManager::AudioType::hit);
constexpr float RAD_TO_DEG = 180.0f / engine::PI;
constexpr float EFFECT_SECONDS = 3.0f;
// Long enough for every client to take the landing's calls before the shell goes.
constexpr float REMOVE_AFTER_LANDING = 1.0f;
constexpr float CAVERN_BAND = 0.75f;
constexpr int SHELL_LAYER = 30;

} // namespace

int BallisticBullet::ShipDamage(float distance, float range, int wholeShip)
{
    // The bands are those of BallisticBulletMove, so a change there changes this shell's damage
    // too.
    return BallisticBulletMove::RingDamage(distance, range, wholeShip);
}

net::NetworkView* BallisticBullet::View() const
{
    return GetComponent<net::NetworkView>();
}

bool BallisticBullet::IsShooterCopy() const
{
    const net::NetworkView* view = View();
    return view && view->IsMine();
}

bool BallisticBullet::FromOwner(const net::RpcInfo& info) const
{
    const net::NetworkView* view = View();
    // Without a view this is false, so every handler that asks it drops the call.
    return view && info.sender.actorNumber == view->OwnerActor();
}

OnlineShip* BallisticBullet::ShipById(const std::string& id) const
{
    return OnlineShip::WithId(GetScene(), id);
}

void BallisticBullet::OnCreate()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    // Only the shooter configures its shell and says when it lands.
    view->On<std::string>(
        "GetPlayerID",
        [this](const net::RpcInfo& info, std::string owner)
        {
            if (!FromOwner(info))
                return;
            // The id is kept even when no ship carries it yet; Land looks the ship up again by
            // this id if localPlayer is empty.
            killerID = owner;
            if (OnlineShip* ship = ShipById(owner))
                localPlayer = &ship->GetObject();
        },
        this);
    view->On<>(
        "TreatRealTimeSound",
        [this](const net::RpcInfo& info)
        {
            if (!FromOwner(info))
                return;
            if (auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true))
                sound->isGrosseBertha = true;
        },
        this);
    view->On<>(
        "DisplayGroundTarget",
        [this](const net::RpcInfo& info)
        {
            if (!FromOwner(info))
                return;
            // Only the shooter knows the aimed point; elsewhere it is read off the shell's course.
            if (hasDestinationPoint)
                ShowGroundTarget(destinationPoint, bulletLife);
            else
                groundTargetOwed_ = true;
        },
        this);
    view->On<>(
        "InstantiateParticle", [](const net::RpcInfo&) {}, this);
    view->On<>(
        "InstantiateExplosion",
        [this](const net::RpcInfo& info)
        {
            if (!FromOwner(info))
                return;
            ++explosionsShown;
            const engine::Vec2 at = GetTransform().Position();
            if (!berthaExplosion.empty() && Instance().GetResources().HasTemplate(berthaExplosion))
                if (engine::GameObject* blast = GetScene().Instantiate(berthaExplosion, at))
                    GetScene().Destroy(*blast, EFFECT_SECONDS);
        },
        this);
    view->On<std::string, int, std::string>(
        "PlayOneShot",
        [this](const net::RpcInfo& info, std::string id, int audioType, std::string clipName)
        {
            // The id must equal the stored killerID, so a copy that has not yet taken the
            // shooter's GetPlayerID stays silent when a non-empty id arrives.
            if (!FromOwner(info) || id != killerID || clipName != EXPLODE_CLIP || !berthaClip)
                return;
            // The number comes over the network, so its range is checked before it is cast to the
            // enum.
            if (audioType < 0 || audioType > AUDIO_HIT)
                return;
            if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
                if (auto* sounds = hub->GetComponent<SoundPlayerManager>())
                    sounds->PlayOneShot(static_cast<SoundPlayerManager::AudioType>(audioType), berthaClip, GetObject());
        },
        this);
    view->On<>(
        "DestroyDispatch",
        [this](const net::RpcInfo& info)
        {
            if (FromOwner(info))
                Land();
        },
        this);
    view->On<std::string, int>(
        "CollisionShipTreatement",
        [this](const net::RpcInfo& info, std::string id, int damage)
        {
            // The shooter measures the blast for the room: a ship is booked once per shell, and
            // never for more than its whole hull.
            const net::Client* client = net::Client::Of(Instance());
            if (!FromOwner(info) || !client || !client->IsMasterClient())
                return;
            if (std::find(booked_.begin(), booked_.end(), id) != booked_.end())
                return;
            const OnlineShip* ship = ShipById(id);
            const auto* health = ship ? ship->GetComponent<HealthController>() : nullptr;
            if (!health)
                return;
            // The id is booked only once the ship and its health are found, so a call that fails
            // that lookup does not use up the ship's single booking.
            booked_.push_back(id);
            // With a MaxHealth of 1000 and a MaxArmor of 500, a reported 2000 is booked as 1500
            // and a reported -5 as 0.
            const int hurt = std::clamp(damage, 0, health->MaxHealth + health->MaxArmor);
            engine::Log::Info(TAG, "ScoreManager.Event.ShootBulletOn  : " + killerID + " " + id + " " +
                                       std::to_string(hurt));
            if (engine::GameObject* manager = GetScene().Find(SCORE_MANAGER))
                if (auto* smView = manager->GetComponent<net::NetworkView>())
                    smView->Rpc("CallEvent", net::Target::MasterClient, killerID, EVENT_SHOOT_BULLET_ON, id, hurt);
        },
        this);
}

void BallisticBullet::OnStart()
{
    // Remote copies need the start time as well: OnUpdate uses it to work out how much flight is
    // left for the ground target.
    startLife = static_cast<float>(GetTime().time);
    if (!IsShooterCopy())
    {
        if (auto* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity({});
        return;
    }
    // One muzzle flash per client: the shooter's copy says so once for all.
    if (net::NetworkView* view = View())
        view->Rpc("InstantiateParticle", net::Target::All);
    // The direction's length counts: (0, 1) at speed 9 gives 9 units per second, while (0, 2)
    // would give 18.
    movement = direction * bulletSpeed;
    // The angle is measured from the x axis and the shell's nose is its up axis, hence the 90
    // degrees taken off: movement (0, 9) gives rotation 0 and (9, 0) gives -90. A shell with no
    // movement keeps its rotation, as it has no course to point along.
    if (movement.SqrLength() > 0.0f)
        GetTransform().SetRotation(std::atan2(movement.y, movement.x) * RAD_TO_DEG - 90.0f);
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(movement);
}

void BallisticBullet::OnUpdate(float)
{
    if (auto* source = GetComponent<engine::AudioSource>(); source && source->IsPlaying())
        BulletRealTimeSoundManager::Place(*source, GetObject());
    const float age = static_cast<float>(GetTime().time) - startLife;
    // The marker stays owed until the view holds a velocity, because without a course there is no
    // landing point to work out.
    if (groundTargetOwed_)
        if (const net::NetworkView* view = View(); view && view->velocity.SqrLength() > 0.0f)
        {
            groundTargetOwed_ = false;
            // With a life of 5 s and an age of 2 s, 3 s are left; at velocity (0, 9) the marker
            // goes 27 units ahead and stays for those 3 s. The age counts from this copy's own
            // start, and the lower limit of 0 keeps a late marker from being placed behind the
            // shell.
            const float left = std::max(bulletLife - age, 0.0f);
            ShowGroundTarget(GetTransform().Position() + view->velocity * left, left);
        }
    if (IsShooterCopy() && !isLocked && age > bulletLife)
    {
        // The lock is set before the call goes out, so later frames do not send the landing again
        // while it is under way.
        isLocked = true;
        if (net::NetworkView* view = View())
            view->Rpc("DestroyDispatch", net::Target::All);
    }
}

void BallisticBullet::OnFixedUpdate(float)
{
    if (!IsShooterCopy())
        return;
    // Once landed the shell is held still, because the object lives on until RemoveAfterLanding
    // takes it away.
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(landed_ ? engine::Vec2{} : movement);
    // OnUpdate reads this velocity to place an owed ground target, so it has to match the movement
    // given to the body.
    if (net::NetworkView* view = View())
        view->velocity = landed_ ? engine::Vec2{} : movement;
}

void BallisticBullet::ShowGroundTarget(engine::Vec2 at, float seconds)
{
    if (berthaGroundTarget.empty() || !Instance().GetResources().HasTemplate(berthaGroundTarget))
        return;
    if (engine::GameObject* marker = GetScene().Instantiate(berthaGroundTarget, at))
    {
        marker->GetTransform().SetLocalScale({1.0f, 1.0f});
        // Both callers pass the flight time that is left, so the marker goes at about the moment
        // the shell lands.
        GetScene().Destroy(*marker, seconds);
    }
}

void BallisticBullet::Land()
{
    // Every client lands its copy once, however many times it is told.
    if (landed_)
        return;
    landed_ = true;
    isLocked = true;
    // A marker still owed is dropped here; otherwise OnUpdate could place one after the blast.
    groundTargetOwed_ = false;
    if (auto* shape = GetComponent<engine::ShapeRenderer>())
        shape->SetEnabled(false);
    // Each client may know the firing ship, but only the one that owns it starts the reload. The
    // handle comes first, and the search by id serves copies where GetPlayerID found no ship.
    if (OnlineShip* ship = localPlayer ? localPlayer->GetComponent<OnlineShip>() : ShipById(killerID))
        if (ship->IsMine())
            ship->GrosseBertha("Reloading");
    // This comes before the shooter check on purpose: targets without a BuildingColliderPun are
    // hit locally, so every client has to do it for its own scene.
    HitShore();
    if (!IsShooterCopy())
        return;
    // The shooter speaks for the room: one explosion and one sound on every client, one report per
    // ship in the blast.
    if (net::NetworkView* view = View())
    {
        view->Rpc("PlayOneShot", net::Target::All, killerID, AUDIO_HIT, std::string(EXPLODE_CLIP));
        view->Rpc("InstantiateExplosion", net::Target::All);
    }
    HitShips();
    // Removal is started last and runs later, so the calls above are sent while the shell's view
    // still exists.
    StartRoutine(RemoveAfterLanding());
}

void BallisticBullet::HitShips()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    const engine::Vec2 at = GetTransform().Position();
    // Every ship, the shooter's own and its team mates' too.
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
    {
        const auto* ship = o->GetComponent<OnlineShip>();
        const auto* health = o->GetComponent<HealthController>();
        // Wrecks take no part in the blast, and an object lacking either component has no id or
        // hull to report.
        if (!ship || !health || ship->IsDead)
            continue;
        const float d = engine::Vec2::Distance(o->GetTransform().Position(), at);
        const int damage = ShipDamage(d, bulletRange, health->MaxHealth + health->MaxArmor);
        engine::Log::Info(TAG,
                          "[DestroyDispatch grosseBertha]name : " + o->Name() + " // distance " + std::to_string(d));
        // A ship outside the bands is not reported at all. The call reaches every client, but the
        // handler books it on the master alone.
        if (damage > 0)
            view->Rpc("CollisionShipTreatement", net::Target::All, ship->NetWorkId(), damage);
    }
}

void BallisticBullet::HitShore()
{
    const engine::Vec2 at = GetTransform().Position();
    const net::Client* client = net::Client::Of(Instance());
    const bool master = client && client->IsMasterClient();
    for (ShoreHitReceiver* target : GetScene().FindObjectsOfType<ShoreHitReceiver>())
    {
        // The receiver type gives no access to the scene object, so the cast to Component is
        // needed to reach its position and its other components; a receiver that is not a
        // component is skipped.
        auto* component = dynamic_cast<engine::Component*>(target);
        // A culled target is out of the blast.
        if (!component || component->GetObject().IsDestroyed() || !target->IsShownForBlast())
            continue;
        const float d = engine::Vec2::Distance(component->GetTransform().Position(), at);
        switch (target->GetShoreKind())
        {
        case ShoreHitReceiver::ShoreKind::Building:
        case ShoreHitReceiver::ShoreKind::Fortress:
        {
            const int hits = BallisticBulletMove::ShoreRingDamage(d, bulletRange, target->GetMaxHits());
            if (hits <= 0)
                break;
            // A building of the room is the master's to hit; it tells every client.
            if (auto* pun = component->GetComponent<BuildingColliderPun>())
            {
                // Every client gets here with its own copy of the shell. If four clients each
                // dispatched, the building would take the hits four times, so the other three do
                // nothing.
                if (master)
                    pun->DispatchTreatDamage(hits);
            }
            else
                target->ReceiveShoreHit(hits);
            break;
        }
        case ShoreHitReceiver::ShoreKind::Cavern:
            // A cavern takes all its hits at once or none: with a range of 20 the limit is 15
            // units, so 14.9 destroys its full count and 15 leaves it untouched.
            if (d < CAVERN_BAND * bulletRange)
                target->ReceiveShoreHit(target->GetMaxHits());
            break;
        case ShoreHitReceiver::ShoreKind::People:
            // People are told with a count of 0: the call itself is the message, and the distance
            // inside the range makes no difference.
            if (d < bulletRange)
                target->ReceiveShoreHit(0);
            break;
        }
    }
}

// Land starts this on the shooter's copy only, after its early return for the others. The object
// is removed through the client rather than the scene, because it is a networked one.
engine::Routine BallisticBullet::RemoveAfterLanding()
{
    co_await engine::WaitSeconds(REMOVE_AFTER_LANDING);
    if (net::Client* client = net::Client::Of(Instance()))
        client->Destroy(GetObject());
}

void RegisterOnlineShellTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // The shell's template stands for all three: it is registered first, and when it is there the
    // whole set is taken as done, so calling this again changes nothing.
    if (resources.HasTemplate(BallisticBullet::TEMPLATE))
        return;
    resources.RegisterTemplate(BallisticBullet::TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetLayer(engine::layer::PlayerBullet);
                                   root.SetTag(BallisticBullet::TAG);
                                   // OnStart gives remote copies no velocity of their own, so
                                   // their movement relies on this sync.
                                   root.AddComponent<net::NetworkView>().syncTransform = true;
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   auto& shell = root.AddComponent<engine::ShapeRenderer>();
                                   shell.kind = engine::ShapeKind::Circle;
                                   shell.radius = 0.6f;
                                   shell.color = engine::Color::Rgba8(20, 20, 20);
                                   shell.sortingLayer = SHELL_LAYER;
                                   auto& bullet = root.AddComponent<BallisticBullet>();
                                   // Without a clip the PlayOneShot handler returns early, so the
                                   // template has to supply one.
                                   bullet.berthaClip = engine::AudioClip::NoiseBurst("Blast", 0.6f, 0.4f);
                               });
    resources.RegisterTemplate(BallisticBullet::GROUND_TARGET_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = 2.0f;
                                   ring.filled = false;
                                   ring.color = engine::Color::Rgba8(255, 60, 40, 220);
                                   // The layers stack around the shell's 30: the ground ring at 29
                                   // lies under it and the explosion at 31 covers it.
                                   ring.sortingLayer = SHELL_LAYER - 1;
                               });
    resources.RegisterTemplate(BallisticBullet::EXPLOSION_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetTag(BallisticBullet::EXPLOSION_TAG);
                                   auto& fire = root.AddComponent<engine::ShapeRenderer>();
                                   fire.kind = engine::ShapeKind::Circle;
                                   fire.radius = 5.0f;
                                   fire.color = engine::Color::Rgba8(255, 140, 30, 200);
                                   fire.sortingLayer = SHELL_LAYER + 1;
                               });
}

} // namespace game
