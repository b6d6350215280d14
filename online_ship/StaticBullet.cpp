#include "online_ship/StaticBullet.h"

#include "core/BulletRealTimeSoundManager.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"

#include <algorithm>

namespace game
{
namespace
{

constexpr const char* TAG = "online_ship";
constexpr const char* SCORE_MANAGER = "ScoreManager";
constexpr int EVENT_SHOOT_BULLET_ON = 12;
constexpr float EFFECT_SECONDS = 3.0f;
// Long enough for every client to take the last calls before the shot goes.
constexpr float REMOVE_AFTER_HIT = 1.0f;
constexpr float MINE_RADIUS = 0.6f;
constexpr float OIL_RADIUS = 2.0f;
constexpr float OIL_LIFE = 9.0f;
constexpr float MINE_LIFE = 20.0f;
constexpr int STATIC_SHOT_LAYER = 12;

int WholeShip(const HealthController& health)
{
    return health.MaxHealth + health.MaxArmor;
}

} // namespace

net::NetworkView* StaticBullet::View() const
{
    return GetComponent<net::NetworkView>();
}

bool StaticBullet::IsShooterCopy() const
{
    const net::NetworkView* view = View();
    return view && view->IsMine();
}

bool StaticBullet::FromOwner(const net::RpcInfo& info) const
{
    const net::NetworkView* view = View();
    return view && info.sender.actorNumber == view->OwnerActor();
}

bool StaticBullet::IsArmed() const
{
    const engine::Collider* collider = minesCollider.Get();
    return isMines && !spent_ && collider && collider->IsEnabled();
}

OnlineShip* StaticBullet::ShipById(const std::string& id) const
{
    return OnlineShip::WithId(GetScene(), id);
}

void StaticBullet::OnCreate()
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
    view->On<>(
        "TreatRealTimeSound",
        [this](const net::RpcInfo& info)
        {
            if (!FromOwner(info))
                return;
            if (auto* sound = GetObject().GetComponentInChildren<BulletRealTimeSoundManager>(true))
                (isOil ? sound->isOil : sound->isMines) = true;
        },
        this);
    view->On<>(
        "InstantiateExplosion",
        [this](const net::RpcInfo& info)
        {
            if (FromOwner(info))
                Explode(false);
        },
        this);
    view->On<>(
        "DestroyDispatch",
        [this](const net::RpcInfo& info)
        {
            // Sent by the shooter at the end of life; a repeat finds the shot spent already.
            if (!FromOwner(info) || spent_)
                return;
            Spend();
            if (!IsShooterCopy())
                return;
            if (net::NetworkView* v = View())
                v->Rpc("InstantiateExplosion", net::Target::All);
            BlastShips();
            StartRoutine(RemoveAfterHit());
        },
        this);
    view->On<std::string, int>(
        "CollisionShipTreatement",
        [this](const net::RpcInfo& info, std::string id, int damage) { ShipHit(info, id, damage); }, this);
}

void StaticBullet::ShipHit(const net::RpcInfo& info, const std::string& id, int damage)
{
    OnlineShip* ship = ShipById(id);
    const auto* shipView = ship ? ship->GetComponent<net::NetworkView>() : nullptr;
    const auto* health = ship ? ship->GetComponent<HealthController>() : nullptr;
    if (!shipView || !health)
        return;
    if (!spent_)
    {
        // A touch: told by the client that sails the touched ship, on a mine still lying there.
        if (!isMines || info.sender.actorNumber != shipView->OwnerActor())
            return;
        Explode(true);
        Spend();
        if (IsShooterCopy())
            StartRoutine(RemoveAfterHit());
    }
    else if (!FromOwner(info))
        return; // after the end of its life only the shooter's blast counts
    const net::Client* client = net::Client::Of(Instance());
    if (!client || !client->IsMasterClient() || std::find(booked_.begin(), booked_.end(), id) != booked_.end())
        return;
    booked_.push_back(id);
    const int hurt = std::clamp(damage, 0, WholeShip(*health));
    engine::Log::Info(TAG, "ScoreManager.Event.ShootBulletOn  : " + killerID + " " + id + " " + std::to_string(hurt));
    if (engine::GameObject* manager = GetScene().Find(SCORE_MANAGER))
        if (auto* smView = manager->GetComponent<net::NetworkView>())
            smView->Rpc("CallEvent", net::Target::MasterClient, killerID, EVENT_SHOOT_BULLET_ON, id, hurt);
}

void StaticBullet::OnStart()
{
    startLife = static_cast<float>(GetTime().time);
    if (isMines)
    {
        if (!minesCollider)
            minesCollider = GetComponent<engine::Collider>();
        if (engine::Collider* collider = minesCollider.Get())
            collider->SetEnabled(false);
        StartRoutine(ActivateMine());
        return;
    }
    if (!isOil)
        return;
    if (!fires)
        fires = GetObject().FindChild(FIRES);
    if (engine::GameObject* f = fires.Get())
    {
        if (firesParticle.empty())
            for (auto* flame : f->GetComponentsInChildren<engine::ParticleSystem>(true))
                firesParticle.emplace_back(flame);
        f->SetActive(false);
    }
    StartRoutine(BurnOil());
}

engine::Routine StaticBullet::ActivateMine()
{
    co_await engine::WaitSeconds(ARMING_SECONDS);
    if (engine::Collider* collider = minesCollider.Get(); collider && !spent_)
        collider->SetEnabled(true);
}

engine::Routine StaticBullet::BurnOil()
{
    const float third = bulletLife / 3.0f;
    co_await engine::WaitSeconds(third);
    if (spent_)
        co_return;
    oilOnFire = true;
    engine::AudioSource& loop = GetObject().AddComponent<engine::AudioSource>();
    loop.loop = true;
    loop.clip = oilFire;
    loop.SetPanStereo(SoundPlayerManager::getPanForSound(GetObject()));
    loop.SetVolume(GameConfigurationManager::Of(Instance()).SFXVolumeSetting *
                   SoundPlayerManager::getVolumeForSound(GetObject()) / 100.0f);
    loop.Play();
    burningLoop_ = &loop;
    if (engine::GameObject* f = fires.Get())
        f->SetActive(true);
    for (auto& flame : firesParticle)
        if (engine::ParticleSystem* p = flame.Get())
            p->Play();
    co_await engine::WaitSeconds(third);
    PutOutFire();
}

void StaticBullet::PutOutFire()
{
    oilOnFire = false;
    if (engine::AudioSource* loop = burningLoop_.Get())
        GetScene().Destroy(*loop);
    burningLoop_ = {};
    // The flames die out where they are.
    for (auto& flame : firesParticle)
        if (engine::ParticleSystem* p = flame.Get())
        {
            p->GetObject().SetParent(nullptr, true);
            p->looping = false;
            p->destroyWhenFinished = true;
            p->Stop(false, engine::ParticleStop::StopEmitting);
        }
    firesParticle.clear();
    if (engine::GameObject* f = fires.Get())
        f->SetActive(false);
}

void StaticBullet::OnUpdate(float)
{
    if (auto* source = GetComponent<engine::AudioSource>(); source && source->IsPlaying())
        BulletRealTimeSoundManager::Place(*source, GetObject());
    if (IsShooterCopy() && !spent_ && static_cast<float>(GetTime().time) - startLife > bulletLife)
        if (net::NetworkView* view = View())
            view->Rpc("DestroyDispatch", net::Target::All);
}

void StaticBullet::OnTriggerEnter(engine::Collider& other)
{
    if (!IsArmed())
        return;
    auto* ship = other.GetObject().GetComponentInParent<OnlineShip>();
    const auto* health = ship ? ship->GetComponent<HealthController>() : nullptr;
    if (!ship || !health || !ship->IsMine() || ship->IsDead)
        return;
    if (net::NetworkView* view = View())
        view->Rpc("CollisionShipTreatement", net::Target::All, ship->NetWorkId(), WholeShip(*health));
}

void StaticBullet::Explode(bool withSound)
{
    ++explosionsShown;
    if (withSound && minesExplode)
        if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
            if (auto* sounds = hub->GetComponent<SoundPlayerManager>())
                sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, minesExplode, GetObject());
    if (!minesExplosion.empty() && Instance().GetResources().HasTemplate(minesExplosion))
        if (engine::GameObject* blast = GetScene().Instantiate(minesExplosion, GetTransform().Position()))
            GetScene().Destroy(*blast, EFFECT_SECONDS);
}

void StaticBullet::Spend()
{
    spent_ = true;
    if (oilOnFire || burningLoop_)
        PutOutFire();
    StopAllRoutines();
    for (auto* collider : GetObject().GetComponentsInChildren<engine::Collider>(true))
        collider->SetEnabled(false);
    for (auto* shape : GetObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        shape->SetEnabled(false);
}

void StaticBullet::BlastShips()
{
    net::NetworkView* view = View();
    if (!view)
        return;
    const engine::Vec2 at = GetTransform().Position();
    // Every ship near by, the shooter's own and its team mates' too.
    for (engine::GameObject* o : GetScene().FindAllWithTag(OnlineShip::TAG_PLAYER))
    {
        const auto* ship = o->GetComponent<OnlineShip>();
        const auto* health = o->GetComponent<HealthController>();
        if (ship && health && !ship->IsDead && engine::Vec2::Distance(o->GetTransform().Position(), at) < BLAST_RADIUS)
            view->Rpc("CollisionShipTreatement", net::Target::All, ship->NetWorkId(), WholeShip(*health));
    }
}

engine::Routine StaticBullet::RemoveAfterHit()
{
    if (removing_)
        co_return;
    removing_ = true;
    co_await engine::WaitSeconds(REMOVE_AFTER_HIT);
    if (net::Client* client = net::Client::Of(Instance()))
        client->Destroy(GetObject());
}

void RegisterOnlineStaticShotTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(StaticBullet::MINES_TEMPLATE))
        return;
    resources.RegisterTemplate(StaticBullet::MINES_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetLayer(engine::layer::PlayerBullet);
                                   root.SetTag(StaticBullet::TAG);
                                   root.AddComponent<net::NetworkView>();
                                   auto& body = root.AddComponent<engine::ShapeRenderer>();
                                   body.kind = engine::ShapeKind::Circle;
                                   body.radius = MINE_RADIUS;
                                   body.color = engine::Color::Rgba8(70, 25, 25);
                                   body.sortingLayer = STATIC_SHOT_LAYER;
                                   auto& collider = root.AddComponent<engine::CircleCollider2D>(MINE_RADIUS);
                                   collider.SetTrigger(true);
                                   auto& mine = root.AddComponent<StaticBullet>();
                                   mine.isMines = true;
                                   mine.bulletLife = MINE_LIFE;
                                   mine.minesCollider = &collider;
                                   mine.minesExplode = engine::AudioClip::NoiseBurst("MineBlast", 0.5f, 0.4f, 7);
                               });
    resources.RegisterTemplate(StaticBullet::OIL_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetLayer(engine::layer::PlayerBullet);
                                   root.SetTag(StaticBullet::TAG);
                                   root.AddComponent<net::NetworkView>();
                                   auto& slickShape = root.AddComponent<engine::ShapeRenderer>();
                                   slickShape.kind = engine::ShapeKind::Circle;
                                   slickShape.radius = OIL_RADIUS;
                                   slickShape.color = engine::Color::Rgba8(20, 20, 10, 160);
                                   slickShape.sortingLayer = STATIC_SHOT_LAYER;
                                   root.AddComponent<engine::CircleCollider2D>(OIL_RADIUS).SetTrigger(true);
                                   engine::GameObject& fires = root.GetScene().CreateObject(StaticBullet::FIRES, &root);
                                   auto& flames = fires.AddComponent<engine::ShapeRenderer>();
                                   flames.kind = engine::ShapeKind::Circle;
                                   flames.radius = OIL_RADIUS * 0.8f;
                                   flames.color = engine::Color::Rgba8(255, 110, 20, 190);
                                   flames.sortingLayer = STATIC_SHOT_LAYER + 1;
                                   engine::GameObject& flame = root.GetScene().CreateObject("Flame", &fires);
                                   flame.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                                   auto& slick = root.AddComponent<StaticBullet>();
                                   slick.isOil = true;
                                   slick.bulletLife = OIL_LIFE;
                                   slick.oilFire = engine::AudioClip::NoiseBurst("OilFire", 1.0f, 0.2f, 3);
                                   // The ship's own contact code knows a slick by its ball's flag and
                                   // shooter; the ball itself neither moves nor looks ahead.
                                   auto& ball = root.AddComponent<Bullet>();
                                   ball.IsStaticBullet = true;
                                   ball.IsOilBullet = true;
                                   ball.SetEnabled(false);
                               });
    resources.RegisterTemplate(StaticBullet::EXPLOSION_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   root.SetTag(StaticBullet::EXPLOSION_TAG);
                                   auto& fire = root.AddComponent<engine::ShapeRenderer>();
                                   fire.kind = engine::ShapeKind::Circle;
                                   fire.radius = StaticBullet::BLAST_RADIUS;
                                   fire.color = engine::Color::Rgba8(255, 170, 40, 200);
                                   fire.sortingLayer = STATIC_SHOT_LAYER + 2;
                               });
}

} // namespace game
