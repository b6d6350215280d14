/*
 * Fires a broadside from one side trigger while the player's ship stays inside it. The trigger
 * callback checks reload, scene, the player's health and multiplier, and its own tag. Shoot then
 * starts the routine for that side and restarts the reload that OnUpdate counts down. The routine
 * walks the cannon points with a pause between them, and each ball gets its damage, speed and
 * direction as it is created.
 */
#include "world/MerchantFire.h"

#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/CannonBulletMove.h"
#include "solo/PlayerController.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
namespace names = world_names;
constexpr float BALL_LIFE = 3.0f;

// Names are compared exactly, so the guns stay silent in a scene that is renamed but not listed
// here.
bool ArmedScene(const std::string& name)
{
    return name == names::GOLDEN_RUN_SCENE || name == "Lair" || name == "StoryBlank";
}

} // namespace

void MerchantFire::OnStart()
{
    // The template value is saved before it is cleared: the first contact then fires at once, and
    // the full reload applies from the second broadside on.
    reloadingTime = shootCooldown;
    shootCooldown = 0.0f;
    if (engine::GameObject* hub = GetScene().Find(SoundPlayerManager::OBJECT_NAME))
        soundMana = hub->GetComponent<SoundPlayerManager>();
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    bulletSpeed = config.LocalDefaultBulletSpeed;
    bulletDamage = config.DefaultBulletDamage;
}

void MerchantFire::OnUpdate(float dt)
{
    if (shootCooldown > 0.0f)
        shootCooldown -= dt;
}

void MerchantFire::OnTriggerStay(engine::Collider& other)
{
    if (shootCooldown > 0.0f || !ArmedScene(GetScene().Name()))
        return;
    const engine::GameObject& o = other.GetObject();
    if (!o.CompareTag(names::PLAYER_TAG))
        return;
    const auto* health = o.GetComponent<HealthController>();
    const auto* player = o.GetComponent<PlayerController>();
    if (!health || health->Health <= 0 || !player || player->goldMultiplier < 2)
        return;
    // Shoot restarts the reload even when neither tag matches, so an untagged trigger is turned
    // away before it.
    if (!GetObject().CompareTag(names::LEFT_TRIGGER_TAG) && !GetObject().CompareTag(names::RIGHT_TRIGGER_TAG))
        return;
    Shoot();
}

void MerchantFire::Shoot()
{
    if (GetObject().CompareTag(names::LEFT_TRIGGER_TAG))
        StartRoutine(LeftFire());
    else if (GetObject().CompareTag(names::RIGHT_TRIGGER_TAG))
        StartRoutine(RightFire());
    // The reload runs from the first ball, not the last. With a reload of 4 s and three cannons,
    // the last ball leaves at 0.4 s and the next broadside can start at 4 s.
    shootCooldown = reloadingTime;
}

engine::Routine MerchantFire::LeftFire()
{
    co_await Broadside(cannonballsLeft);
}

engine::Routine MerchantFire::RightFire()
{
    co_await Broadside(cannonballsRight);
}

// The points are taken by value, so the routine keeps its own list across the waits even if the
// member vector changes.
engine::Routine MerchantFire::Broadside(std::vector<engine::Handle<engine::GameObject>> points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        tir = static_cast<int>(i);
        if (SoundPlayerManager* hub = soundMana.Get(); hub && !cannonsClip.empty())
            hub->PlayOneShot(SoundPlayerManager::AudioType::hit,
                             cannonsClip[static_cast<std::size_t>(
                                 Instance().GetRandom().Range(0, static_cast<int>(cannonsClip.size())))],
                             GetObject());
        // Position and direction are read at the moment of each shot, so later balls follow the
        // moving ship. A cannon that no longer exists fires no ball but keeps its sound and its
        // place in the rhythm.
        if (const engine::GameObject* point = points[i].Get())
            instantiateBullet(point->GetTransform().Position(), GetTransform().Right());
        if (i + 1 < points.size())
            co_await engine::WaitSeconds(SHOT_GAP);
    }
}

void MerchantFire::instantiateBullet(engine::Vec2 position, engine::Vec2 direction)
{
    if (shotPrefab.empty() || !Instance().GetResources().HasTemplate(shotPrefab))
        return;
    engine::GameObject* ball = GetScene().Instantiate(shotPrefab, position);
    if (!ball)
        return;
    auto* move = ball->GetComponent<CannonBulletMove>();
    if (!move)
        return;
    // The trigger is a child object, so the shooter's id comes from the parent's health component.
    // Without one, the ball keeps the id it was created with.
    if (const engine::GameObject* parent = GetObject().Parent())
        if (const auto* health = parent->GetComponent<HealthController>())
            move->shooterId = health->PlayerId;
    move->damage = bulletDamage;
    move->direction = direction;
    move->bulletSpeed = bulletSpeed;
    move->bulletLife = BALL_LIFE;
}

} // namespace game
