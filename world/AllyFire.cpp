/*
 * Fires a cannon at enemies in its line of fire while the player is near. OnCreate finds the
 * player and the sound hub; OnUpdate then checks the cooldown, the distance to the player and last
 * a ray along the cannon's right. A hit sets the reload time and calls Shoot, which plays a clip,
 * launches a ball and starts the cooldown. The player's goldMultiplier feeds the range, reload,
 * damage and ball speed.
 */
#include "world/AllyFire.h"

#include "core/GameConfigurationManager.h"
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
#include "world/FortressFire.h"

namespace game
{
namespace
{
constexpr const char* TAG = "fort";
constexpr const char* PLAYER_TAG = "Player";
constexpr float NEAR_DISTANCE = 40.0f;
constexpr float FAR_RECHECK = 0.5f;
constexpr float BALL_LIFE = 3.0f;
} // namespace

// The bounds are inclusive: a multiplier of 2 reloads in 8 s, 3 in 6 s, 9 in 5 s and 10 in 3 s.
float AllyFire::ReloadFor(int m)
{
    if (m <= 2)
        return 8.0f;
    if (m <= 5)
        return 6.0f;
    if (m <= 9)
        return 5.0f;
    return 3.0f;
}

void AllyFire::OnCreate()
{
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    // The configured cooldown is kept as the reload time and the cooldown itself is cleared, so
    // the cannon can fire from its first update.
    reloadingTime = shootCooldown;
    shootCooldown = 0.0f;
}

void AllyFire::OnUpdate(float dt)
{
    // Without a player ship there is no one to guard; a paused frame fires nothing.
    PlayerController* player = playerControl.Get();
    if (!player || dt <= 0.0f)
        return;
    if (shootCooldown > 0.0f)
    {
        shootCooldown -= dt;
        return;
    }
    const engine::Vec2 at = GetTransform().Position();
    if (engine::Vec2::Distance(at, player->GetTransform().Position()) >= NEAR_DISTANCE)
    {
        // With the player far off, the cooldown doubles as a pause of half a second before the
        // distance is measured again.
        shootCooldown = FAR_RECHECK;
        return;
    }
    const int m = player->goldMultiplier;
    const auto hit = engine::Physics::Raycast(at, GetTransform().TransformDirection({1.0f, 0.0f}),
                                              FortressFire::RangeFor(m), engine::MaskOf(engine::layer::Ennemy));
    // A miss leaves the cooldown spent, so the ray is cast again next frame.
    if (!hit)
        return;
    engine::Log::Info(TAG, "[FortressFire]  hit2D " + hit->collider->GetObject().Name());
    // This has to come before Shoot, which copies reloadingTime into the cooldown.
    reloadingTime = ReloadFor(m);
    Shoot();
}

void AllyFire::Shoot()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const PlayerController* player = playerControl.Get();
    const int m = player ? player->goldMultiplier : 1;
    if (SoundPlayerManager* sounds = soundMana.Get(); sounds && !cannonsClip.empty())
    {
        const int pick = Instance().GetRandom().Range(0, static_cast<int>(cannonsClip.size()));
        sounds->PlayOneShot(SoundPlayerManager::AudioType::hit, cannonsClip[static_cast<std::size_t>(pick)],
                            GetObject());
    }
    if (!shotPrefab.empty() && Instance().GetResources().HasTemplate(shotPrefab))
        if (engine::GameObject* ball = GetScene().Instantiate(shotPrefab, GetTransform().Position()))
            if (auto* move = ball->GetComponent<CannonBulletMove>())
            {
                move->shooterId = FortressFire::FORT_SHOOTER_ID;
                move->fromHighLands = true;
                move->direction = GetTransform().Right();
                // At a multiplier of 4 the ball gets 8 more damage and 8 more speed than the
                // configured defaults.
                move->damage = config.DefaultBulletDamage + 2 * m;
                move->bulletSpeed = config.LocalDefaultBulletSpeed + 2 * m;
                move->bulletLife = BALL_LIFE;
            }
    // The cooldown starts even when no ball was made, so a missing template does not bring a shot
    // sound every frame.
    shootCooldown = reloadingTime;
}

} // namespace game
