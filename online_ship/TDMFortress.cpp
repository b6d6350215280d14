#include "online_ship/TDMFortress.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "online_ship/BotBullet.h"

namespace game
{
namespace
{

constexpr const char* TAG = "turret";
constexpr int BLACK_TEAM = 1;
constexpr int RED_TEAM = 2;
constexpr float SHOT_SPEED = 14.0f;
constexpr float RELOAD_SECONDS = 3.0f;
constexpr float MUZZLE_AHEAD = 2.1f;
constexpr float MUZZLE_SIDE = 0.35f;
constexpr int TURRET_SORTING = 12;

engine::ShapeRenderer& Shape(engine::GameObject& o, std::vector<engine::Vec2> points, engine::Color color, int order)
{
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.points = std::move(points);
    shape.color = color;
    shape.sortingLayer = TURRET_SORTING;
    shape.sortingOrder = order;
    return shape;
}

} // namespace

void TDMFortress::OnStart()
{
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    reloadingTime = shootCooldown;
    shootCooldown = 0.0f; // ready at once
}

bool TDMFortress::FiresForTheRoom() const
{
    // Every client runs the turrets of its copy of the map, but only the master's shots are
    // real: one volley per room, whose hits the master's scoring counts once.
    const net::Client* client = net::Client::Of(Instance());
    return client && client->InRoom() && client->IsMasterClient();
}

void TDMFortress::OnUpdate(float dt)
{
    if (GameSettings::Of(Instance()).GameStatus != GameStatus::InGame)
        return;
    if (shootCooldown > 0.0f)
    {
        shootCooldown -= dt;
        return;
    }
    if (!FiresForTheRoom())
        return;
    const engine::Vec2 at = GetTransform().Position();
    const engine::LayerMask mask = engine::MaskOf(engine::layer::Player);
    const auto upper = engine::Physics::Raycast(at, GetTransform().TransformDirection(UPPER_RAY), RAY_LENGTH, mask);
    const auto lower = engine::Physics::Raycast(at, GetTransform().TransformDirection(LOWER_RAY), RAY_LENGTH, mask);
    // The lower ray sees first: a ship of our side there holds fire even with an enemy above.
    const auto& target = lower && lower->collider ? lower : upper;
    if (!target || !target->collider)
        return;
    const auto* health = target->collider->GetObject().GetComponent<HealthController>();
    if (!health || health->CurrentTeamNumber == turretTeamNumber || health->Health <= 0)
        return;
    Shoot();
}

void TDMFortress::Shoot()
{
    net::Client* client = net::Client::Of(Instance());
    const int damage = 2 * GameConfigurationManager::Of(Instance()).DefaultBulletDamage;
    for (const auto& handle : cannonball)
    {
        const engine::GameObject* muzzle = handle.Get();
        if (!muzzle)
            continue;
        if (SoundPlayerManager* sounds = soundMana.Get(); sounds && !cannonsClip.empty())
        {
            const int pick = Instance().GetRandom().Range(0, static_cast<int>(cannonsClip.size()));
            sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, cannonsClip[static_cast<std::size_t>(pick)],
                                GetObject());
        }
        engine::GameObject* shot =
            client ? client->Instantiate(shotPrefab, muzzle->GetTransform().Position(), 0.0f) : nullptr;
        if (!shot)
        {
            engine::Log::Warning(TAG, "no turret shot from template \"" + shotPrefab + "\"");
            continue;
        }
        if (auto* bullet = shot->GetComponent<BotBullet>())
        {
            bullet->fromHighLands = true;
            bullet->direction = GetTransform().Right();
            bullet->bulletDamage = damage;
            bullet->bulletSpeed = speed;
            bullet->teamNumber = turretTeamNumber;
        }
    }
    shootCooldown = reloadingTime;
}

void RegisterTeamTurretTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(TDMFortress::TEMPLATE))
        return;
    RegisterBotBulletTemplate(instance);
    resources.RegisterTemplate(
        TDMFortress::TEMPLATE,
        [](engine::GameObject& root)
        {
            engine::Scene& scene = root.GetScene();
            auto* params = root.GetComponent<engine::TemplateParams>();
            const int team = params ? params->Int("team", BLACK_TEAM) : BLACK_TEAM;
            const bool red = team == RED_TEAM;
            const engine::Color flag = red ? engine::Color::Rgba8(200, 35, 30) : engine::Color::Rgba8(25, 25, 30);
            // A round stone bastion, a barrel to its right, and a pennant of its side.
            auto& wall = root.AddComponent<engine::ShapeRenderer>();
            wall.kind = engine::ShapeKind::Circle;
            wall.radius = 1.4f;
            wall.color = engine::Color::Rgba8(130, 125, 115);
            wall.outlineColor = flag;
            wall.outlineWidth = 3.0f;
            wall.sortingLayer = TURRET_SORTING;
            engine::GameObject& barrel = scene.CreateObject("Barrel", &root);
            Shape(barrel, {{0.2f, -0.45f}, {MUZZLE_AHEAD, -0.3f}, {MUZZLE_AHEAD, 0.3f}, {0.2f, 0.45f}},
                  engine::Color::Rgba8(40, 38, 36), 1);
            engine::GameObject& pennant = scene.CreateObject("Pennant", &root);
            Shape(pennant, {{-0.6f, 0.2f}, {-0.6f, 1.6f}, {0.5f, 1.2f}}, flag, 2);

            auto& turret = root.AddComponent<TDMFortress>();
            turret.turretTeamNumber = red ? RED_TEAM : BLACK_TEAM;
            turret.shotPrefab = BotBullet::TEMPLATE;
            turret.speed = params ? params->Float("speed", SHOT_SPEED) : SHOT_SPEED;
            turret.shootCooldown = params ? params->Float("reload", RELOAD_SECONDS) : RELOAD_SECONDS;
            for (const float side : {-MUZZLE_SIDE, MUZZLE_SIDE})
            {
                engine::GameObject& muzzle = scene.CreateObject("Muzzle", &root);
                muzzle.GetTransform().SetLocalPosition({MUZZLE_AHEAD, side});
                turret.cannonball.emplace_back(&muzzle);
            }
            turret.cannonsClip = {engine::AudioClip::Tone("TurretShot", 110.0f, 0.35f, 0.5f)};
        });
}

} // namespace game
