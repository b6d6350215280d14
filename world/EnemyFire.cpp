/*
 * Runs a reload timer for each side and turns a sighting of the player into balls. ReloadCanon
 * sorts the cannon points into a left and a right list and copies the shot figures; OnStart finds
 * the player and the sound hub. OnUpdate then tests whichever side is ready and hands its list to
 * Fire, which draws the kind of volley and starts one NextCannon routine for each ball. Lists and
 * figures are read at shot time, so ReloadCanon has to run again when the points or the ship
 * change.
 */
#include "world/EnemyFire.h"

#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/CannonBulletMove.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* TAG = "world";
// The upper bound of an integer Range is excluded, so level 4 draws r from 1 to 5 and gets r == 1
// about once in 5 shots, while level 2 draws from 1 to 7.
constexpr int LEVEL_DRAW_CEILING = 10;
constexpr int SPECIAL_POINT = 1; // special shots leave from each side's second point
constexpr float CHAINED_GAP_MIN = 0.03f;
constexpr float NORMAL_LIFE = 3.0f;
constexpr float SPECIAL_LIFE = 5.0f;
} // namespace

// Only r == 1 leaves the normal volley, and an ambush bot or one below level 2 then loses the shot
// instead of getting a special one. With r = 1, level 3 and no ambush, s = 3 gives Firebrand, s =
// 2 Dragon and s = 1 Chained.
EnemyFire::Volley EnemyFire::VolleyFor(int r, int s, int level, bool ambush)
{
    if (r != 1)
        return Volley::Normal;
    if (ambush || level < 2)
        return Volley::Skip;
    switch (s)
    {
    case 3:
        return Volley::Firebrand;
    case 2:
        return Volley::Dragon;
    default:
        return Volley::Chained;
    }
}

void EnemyFire::OnCreate()
{
    ReloadCanon();
}

void EnemyFire::ReloadCanon()
{
    // Only the direct children are cannon points: a muzzle flash under a point is not a cannon.
    cannonballsLeft.clear();
    cannonballsRight.clear();
    // Starting at 1 makes the halving below round up: 3 active points give 4 / 2 = 2 a side. A
    // point at x = 0 is counted here but joins neither list.
    int listed = 1;
    for (engine::GameObject* point : GetObject().Children())
    {
        if (!point->ActiveSelf())
            continue;
        ++listed;
        const float x = point->GetTransform().LocalPosition().x;
        if (x < 0.0f)
            cannonballsLeft.emplace_back(point);
        else if (x > 0.0f)
            cannonballsRight.emplace_back(point);
    }
    const HealthController* health = GetObject().GetComponentInParent<HealthController>();
    const int id = health ? health->ShipID : HealthController::DefaultShipID;
    std::shared_ptr<ShipDefinition> def = GameConfigurationManager::Of(Instance()).GetBddShipDefinitionById(id);
    if (!def)
    {
        engine::Log::Warning(TAG, "EnemyFire: no ship definition " + std::to_string(id) + " on " + GetObject().Path());
        cannonNumberUnlocked = 0;
        return;
    }
    bulletSpeed = def->bulletSpeed;
    bulletDamage = def->bulletDamage;
    cannonType = def->cannonType;
    isBig = cannonType == ShipDefinition::ShipCannonType::Waves;
    randDelayForShoot = def->ShootingDelay();
    cannonSidedNumber = listed / 2;
    cannonNumberUnlocked = def->CannonNumber() / 2;
    const std::size_t fewest = std::min(cannonballsLeft.size(), cannonballsRight.size());
    // Two points a side are expected even for a ship with fewer cannons, because special shots use
    // index 1. With 3 cannons a side and lists of 3 and 2 points, fewest is 2 and the warning is
    // logged.
    if (fewest < static_cast<std::size_t>(std::max(cannonNumberUnlocked, SPECIAL_POINT + 1)))
        engine::Log::Warning(TAG, "EnemyFire: " + GetObject().Path() + " has " + std::to_string(fewest) +
                                      " cannon points on a side for " + std::to_string(cannonNumberUnlocked) +
                                      " cannons; the volleys are cut to the points there are");
}

void EnemyFire::OnStart()
{
    shootLeftCooldown = shootRightCooldown = 0.0f;
    reloadingLeftTime = reloadingRightTime = RELOAD_SECONDS;
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    target = GetScene().FindWithTag(world_names::PLAYER_TAG);
}

// The two rays run about 14 degrees either side of the beam (0.25 across for 1 out), and one hit
// is enough. The outputs are written only on a hit; firstHit merely chooses the log text.
bool EnemyFire::SideSees(engine::Vec2 a, engine::Vec2 b, std::string& hitName, bool& firstHit) const
{
    const engine::Vec2 at = GetTransform().Position();
    const engine::LayerMask mask = engine::MaskOf(engine::layer::Player);
    const auto hitA = engine::Physics::Raycast(at, GetTransform().TransformDirection(a), PLAYER_RANGE, mask);
    const auto hitB = engine::Physics::Raycast(at, GetTransform().TransformDirection(b), PLAYER_RANGE, mask);
    if (!hitA && !hitB)
        return false;
    firstHit = hitA.has_value();
    hitName = (hitA ? hitA : hitB)->collider->GetObject().Name();
    return true;
}

void EnemyFire::OnUpdate(float dt)
{
    // A paused sea fires nothing: the checks would start volleys whose first ball has no wait.
    if (GetTime().TimeScale() == 0.0f)
        return;
    if (shootLeftCooldown > 0.0f)
        shootLeftCooldown -= dt;
    if (shootRightCooldown > 0.0f)
        shootRightCooldown -= dt;
    if (shootLeftCooldown > 0.0f && shootRightCooldown > 0.0f)
        return;
    const engine::GameObject* player = target.Get();
    if (!player)
        return;
    if (engine::Vec2::Distance(player->GetTransform().Position(), GetTransform().Position()) >= PLAYER_RANGE)
    {
        // A player out of range costs one distance test every half second instead of one each
        // frame.
        shootLeftCooldown = shootRightCooldown = OUT_OF_RANGE_RECHECK;
        return;
    }
    const auto* health = player->GetComponent<HealthController>();
    const bool alive = health && health->Health > 0;
    std::string name;
    bool first = false;
    // The timer is tested first so that a loading side casts no rays. A side that sees nothing
    // keeps its expired timer and looks again next frame.
    if (shootLeftCooldown <= 0.0f && SideSees({-1.0f, -0.25f}, {-1.0f, 0.25f}, name, first) && alive)
    {
        engine::Log::Info(TAG, (first ? "[FortressFire]  hit2D " : "[FortressFire]  hitLeft2D ") + name);
        Fire(cannonballsLeft, -GetTransform().Right());
        // The reload starts whatever Fire drew, so a Skip costs the side a full reload too.
        shootLeftCooldown = reloadingLeftTime;
    }
    if (shootRightCooldown <= 0.0f && SideSees({1.0f, 0.25f}, {1.0f, -0.25f}, name, first) && alive)
    {
        engine::Log::Info(TAG, (first ? "[FortressFire]  hit2D " : "[FortressFire]  hitLeft2D ") + name);
        Fire(cannonballsRight, GetTransform().Right());
        shootRightCooldown = reloadingRightTime;
    }
}

int EnemyFire::Level() const
{
    const auto* bot = GetObject().GetComponentInParent<EnemyController>();
    // Without an EnemyController above it the level is 1, too low for a special shot in VolleyFor.
    return bot ? bot->shipLevel : 1;
}

bool EnemyFire::IsAmbush() const
{
    const auto* bot = GetObject().GetComponentInParent<EnemyController>();
    return bot && bot->EnemyType == EnemyController::BotType::Ambush;
}

void EnemyFire::Fire(const std::vector<engine::Handle<engine::GameObject>>& cannons, engine::Vec2 direction)
{
    engine::Random& random = Instance().GetRandom();
    const int level = Level();
    const int r = random.Range(1, LEVEL_DRAW_CEILING - level);
    const bool ambush = IsAmbush();
    // Drawn only when VolleyFor will read it; in the other cases it returns before looking at s,
    // so the 0 has no effect.
    const int s = (r == 1 && !ambush && level >= 2) ? random.Range(1, 4) : 0;
    const Volley volley = VolleyFor(r, s, level, ambush);
    const int count = std::min(cannonNumberUnlocked, static_cast<int>(cannons.size()));
    // Special shots leave from the second point, or the only one a short side has.
    const std::size_t special = std::min<std::size_t>(SPECIAL_POINT, cannons.empty() ? 0 : cannons.size() - 1);
    switch (volley)
    {
    case Volley::Skip:
        return;
    case Volley::Firebrand:
        if (!cannons.empty())
            StartRoutine(NextCannon(firebrandBullet, cannons[special], 0.0f, direction, "Firebrand"));
        return;
    case Volley::Dragon:
        if (!cannons.empty())
            StartRoutine(NextCannon(dragonBullet, cannons[special], 0.0f, direction, "Dragon"));
        return;
    case Volley::Chained:
        // One sound serves the whole volley; NextCannon plays none for a chained ball.
        Sound(chainedClip);
        for (int i = 0; i < count; ++i)
            StartRoutine(NextCannon(chainedBullet, cannons[static_cast<std::size_t>(i)],
                                    random.Range(CHAINED_GAP_MIN, std::max(CHAINED_GAP_MIN, randDelayForShoot)) *
                                        static_cast<float>(i),
                                    direction, "Chained"));
        return;
    case Volley::Normal:
        for (int i = 0; i < count; ++i)
        {
            // Cannon 0 does not wait. The fixed gap gives 0, 0.5 and 1 s for three cannons. A
            // Waves ship draws a new gap for each cannon and multiplies it by the index, so gaps
            // of 0.2 and 0.1 make cannons 1 and 2 both leave at 0.2 s.
            const float delay = isBig ? random.Range(CHAINED_GAP_MIN, std::max(CHAINED_GAP_MIN, randDelayForShoot)) * i
                                      : NORMAL_GAP * static_cast<float>(i);
            StartRoutine(NextCannon(normalBullet, cannons[static_cast<std::size_t>(i)], delay, direction, "Normal"));
        }
        return;
    }
}

// The arguments are taken by value because the routine can outlive the call that started it. The
// point is resolved after the wait, so one that has gone in the meantime drops its ball.
engine::Routine EnemyFire::NextCannon(std::string bullet, engine::Handle<engine::GameObject> spanwPoint, float delay,
                                      engine::Vec2 direction, std::string type)
{
    if (delay > 0.0f)
        co_await engine::WaitSeconds(delay);
    const engine::GameObject* point = spanwPoint.Get();
    if (!point || bullet.empty() || !Instance().GetResources().HasTemplate(bullet))
        co_return;
    engine::GameObject* ball = GetScene().Instantiate(bullet, point->GetTransform().Position());
    if (!ball)
        co_return;
    auto* move = ball->GetComponent<CannonBulletMove>();
    if (!move)
        co_return;
    if (const auto* health = GetObject().GetComponentInParent<HealthController>())
        move->shooterId = health->PlayerId;
    move->direction = direction;
    if (type != "Firebrand") // a firebrand keeps its template's damage
        move->damage = bulletDamage;
    // These are the normal figures, and the branches below must come later because they overwrite
    // them. At bulletSpeed 8 a Dragon ball gets 16, and a life of 5 in place of 3.
    move->bulletSpeed = bulletSpeed;
    move->bulletLife = NORMAL_LIFE;
    if (type == "Chained")
        move->isChained = true;
    else if (type == "Dragon")
    {
        Sound(dragonClip);
        move->isDragon = true;
        move->bulletSpeed = 2 * bulletSpeed;
        move->bulletLife = SPECIAL_LIFE;
    }
    else if (type == "Firebrand")
    {
        Sound(firebrandClip);
        move->isFirebrand = true;
        move->bulletLife = SPECIAL_LIFE;
    }
    else if (!cannonsClip.empty())
        Sound(cannonsClip[static_cast<std::size_t>(
            Instance().GetRandom().Range(0, static_cast<int>(cannonsClip.size())))]);
}

void EnemyFire::Sound(const engine::AudioClipPtr& clip)
{
    if (SoundPlayerManager* hub = soundMana.Get(); hub && clip)
        hub->PlayOneShot(SoundPlayerManager::AudioType::hit, clip, GetObject());
}

} // namespace game
