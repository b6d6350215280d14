/*
 * Runs a fort cannon that fires on the player's ship by itself. OnUpdate goes through a chain of
 * tests, the cheap ones first: set-up, tutorial, cooldown, distance, a geometric pre-check and at
 * last two physics rays. The one countdown, shootCooldown, serves both as the reload and as the
 * pause between looks at a distant ship. The player's gold multiplier sets the ray length and the
 * reload, and in the gold run also the speed and extra damage of the balls.
 */
#include "world/FortressFire.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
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
#include "solo/PlayerController.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
constexpr const char* TAG = "fort";
constexpr const char* PLAYER_TAG = "Player";
constexpr float NEAR_DISTANCE = 40.0f;
constexpr float FAR_RECHECK = 0.5f;
constexpr float RANGE_BASE = 30.0f;
constexpr float BALL_LIFE = 3.0f;
constexpr engine::Vec2 UPPER_RAY{1.0f, 0.25f};
constexpr engine::Vec2 LOWER_RAY{1.0f, -0.25f};
constexpr float SHIP_REACH = 4.0f; // more than the largest hull's half length
} // namespace

// The bounds are inclusive: multiplier 3 still reloads in 8 s, 4 takes 6 s, 7 takes 5 s, and 11 or
// more takes 3 s.
float FortressFire::ReloadFor(int m)
{
    if (m <= 3)
        return 8.0f;
    if (m <= 6)
        return 6.0f;
    if (m <= 10)
        return 5.0f;
    return 3.0f;
}

// Gives 32 at multiplier 1 and 50 at 10. OnUpdate tests NEAR_DISTANCE first, so a longer ray does
// not make a ship 40 or more away a target.
float FortressFire::RangeFor(int m)
{
    return RANGE_BASE + 2.0f * static_cast<float>(m);
}

void FortressFire::OnCreate()
{
    const SoloMode mode = GameSettings::Of(Instance()).SoloMode;
    if (mode != SoloMode::GoldenRun && mode != SoloMode::Challenge)
        return;
    if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    // The cooldown set on the component is kept as the reload, then cleared so that the first
    // salvo need not wait for one.
    reloadingTime = shootCooldown;
    shootCooldown = 0.0f;
    setUp_ = true;
}

void FortressFire::OnUpdate(float dt)
{
    // Not set up outside the gold run and the challenge; no ship, no target. A paused frame
    // (dt 0) must not start a salvo either.
    PlayerController* player = playerControl.Get();
    if (!setUp_ || !player || dt <= 0.0f)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun && !config.data_TutoComplete)
        return;
    if (shootCooldown > 0.0f)
    {
        shootCooldown -= dt;
        return;
    }
    const engine::Vec2 at = GetTransform().Position();
    if (engine::Vec2::Distance(at, player->GetTransform().Position()) >= NEAR_DISTANCE)
    {
        // A ship out of reach is looked for again only after 0.5 s, which spares the distance test
        // in the frames between.
        shootCooldown = FAR_RECHECK;
        return;
    }
    const int m = player->goldMultiplier;
    const float range = RangeFor(m);
    if (!MayBeInLine(player->GetTransform().Position(), range))
        return;
    // Only the Player layer is in the mask, so colliders on other layers neither stop a ray nor
    // count as a hit.
    const engine::LayerMask mask = engine::MaskOf(engine::layer::Player);
    const auto upper = engine::Physics::Raycast(at, GetTransform().TransformDirection(UPPER_RAY), range, mask);
    const auto lower = engine::Physics::Raycast(at, GetTransform().TransformDirection(LOWER_RAY), range, mask);
    const auto* health = player->GetComponent<HealthController>();
    if ((!upper && !lower) || !health || health->Health < 1)
        return;
    if (lower)
        engine::Log::Info(TAG, "[FortressFire]  hitLeft2D " + lower->collider->GetObject().Name());
    else
        engine::Log::Info(TAG, "[FortressFire]  hit2D " + upper->collider->GetObject().Name());
    reloadingTime = ReloadFor(m);
    Shoot();
}

bool FortressFire::MayBeInLine(engine::Vec2 target, float range) const
{
    // The rays are the answer; this only spares casting them when no part of a hull the size of
    // a ship could lie on either of them.
    const engine::Vec2 to = target - GetTransform().Position();
    const float d = to.Length();
    if (d <= SHIP_REACH)
        return true;
    if (d > range + SHIP_REACH)
        return false;
    // Seen from distance d, a hull reaching 4 units from its centre covers asin(4 / d) to each
    // side. At d = 20 that is about 11.5 degrees, and each ray lies about 14 degrees off the
    // cannon's axis, so a ship centred 10 degrees off passes and one dead ahead does not.
    const float slack = std::asin(std::min(1.0f, SHIP_REACH / d));
    const engine::Vec2 unit = to * (1.0f / d);
    for (engine::Vec2 local : {UPPER_RAY, LOWER_RAY})
    {
        const engine::Vec2 ray = GetTransform().TransformDirection(local);
        // Rounding can push the quotient just past 1, where acos gives no number; the clamp
        // prevents that.
        const float cosine = std::clamp((ray.x * unit.x + ray.y * unit.y) / ray.Length(), -1.0f, 1.0f);
        if (std::acos(cosine) <= slack)
            return true;
    }
    return false;
}

void FortressFire::Shoot()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const PlayerController* player = playerControl.Get();
    const int m = player ? player->goldMultiplier : 1;
    const bool goldRun = GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun;
    // Paid only when the multiplier divides by 5: 10 adds 20 damage, 7 adds none.
    const int bonus = goldRun && m % 5 == 0 ? 2 * m : 0;
    // Multiplier 2 gives exactly the configured speed, 1 gives 2 less and 5 gives 6 more. In the
    // challenge, speed keeps the value it was set to.
    if (goldRun)
        speed = static_cast<float>(config.LocalDefaultBulletSpeed - 4 + 2 * m);
    const int ballSpeed = static_cast<int>(speed);
    engine::Log::Warning(TAG, std::to_string(ballSpeed));
    // Without a usable template the muzzles still sound and the reload still runs, but no ball
    // appears.
    const bool known = !shotPrefab.empty() && Instance().GetResources().HasTemplate(shotPrefab);
    for (const auto& point : cannonball)
    {
        const engine::GameObject* muzzle = point.Get();
        if (!muzzle)
            continue;
        if (SoundPlayerManager* sounds = soundMana.Get(); sounds && !cannonsClip.empty())
        {
            const int pick = Instance().GetRandom().Range(0, static_cast<int>(cannonsClip.size()));
            sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, cannonsClip[static_cast<std::size_t>(pick)],
                                GetObject());
        }
        if (!known)
            continue;
        engine::GameObject* ball = GetScene().Instantiate(shotPrefab, muzzle->GetTransform().Position());
        auto* move = ball ? ball->GetComponent<CannonBulletMove>() : nullptr;
        if (!move)
            continue;
        move->shooterId = FORT_SHOOTER_ID;
        move->fromHighLands = true;
        // The balls fly parallel along the cannon's own right, midway between the two rays, and
        // are not aimed at the ship.
        move->direction = GetTransform().Right();
        move->damage = config.DefaultBulletDamage + bonus;
        move->bulletSpeed = ballSpeed;
        move->bulletLife = BALL_LIFE;
    }
    shootCooldown = reloadingTime;
}

} // namespace game
