/*
 * Drives a bot ship through its life: lookups in OnCreate and OnStart, mode and distance decisions
 * in OnUpdate, movement in OnFixedUpdate, and removal by one of several exits. Decisions
 * communicate through `target`: updates and triggers set it, and the physics step turns it into
 * `direction` unless obstacle steering has taken over. Bots share waypoints through the scale of
 * the waypoint objects, so a claim must be given back when a bot leaves or is removed.
 * `isDestroyed` makes the sinking paths run once and stops the steering during the short delay
 * before the object goes.
 */
#include "world/EnemyController.h"

#include "core/ConsumableDefinition.h"
#include "core/ConsumableOnMapController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/ShiftParticleSprite.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/EnemyFire.h"
#include "world/EnemySpawn.h"
#include "world/MerchantController.h"
#include "world/RaycastHandler.h"
#include "world/WorldNames.h"

#include <algorithm>
#include <cmath>

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";

constexpr float FIGHT_VOICE_EVERY = 10.0f; // scaled seconds
// Tolerance for the scale comparison in IsFree, so rounding in a stored scale does not make a free
// waypoint look claimed.
constexpr float FREE_SCALE = 1e-5f;
// These two scales are the claim flag itself: a waypoint at 1 is free, one at 0.1 is taken.
// Rescaling a waypoint for any other reason would change who may claim it.
constexpr engine::Vec2 CLAIMED_SCALE{0.1f, 0.1f};
constexpr engine::Vec2 FREE_WAYPOINT_SCALE{1.0f, 1.0f};
constexpr float DEATH_DESTROY_DELAY = 0.5f;
constexpr float ALLY_LEAVE_DELAY = 7.0f;
constexpr float SHARKS_RESET = 10.0f;
constexpr float EFFECT_LIFETIME = 3.0f;
// The gap between near and far keeps an ambush ship from flipping back and forth: a merchant at 24
// starts the passage turn, at 27 nothing changes, and at 31 the ship turns back.
constexpr float AMBUSH_TURN_NEAR = 25.0f;
constexpr float AMBUSH_TURN_FAR = 30.0f;
constexpr float AMBUSH_TURN_SECONDS = 10.0f;
constexpr float ZERO_DIRECTION = 1e-5f;
constexpr float WHISKER_ORIGIN_AHEAD = 0.7f;
constexpr float ESCORT_RAY = 3.0f;
// Also the highest draw in the gold run; elsewhere the draw stops at 12, so the chest cannot come
// up.
constexpr int LOOT_CHEST = 13;
// Bases to which the draw itself is added. Draws 1 to 6 give 100101101 to 100101106; draws 7 to 12
// on the second base give 100101201 to 100101206. Moving LAST_WEAPON_DRAW shifts both ranges.
constexpr int WEAPON_IDS = 100101100;
constexpr int POWER_IDS = 100101194;
constexpr int LAST_WEAPON_DRAW = 6;
constexpr int BONUS_NAME_MIN = 1000000;
constexpr int BONUS_NAME_MAX = 100000000;
constexpr const char* BONUS_SPRITES = "Bonus/Images/";

bool IsFree(const engine::GameObject& waypoint)
{
    return (waypoint.GetTransform().LocalScale() - FREE_WAYPOINT_SCALE).Length() < FREE_SCALE;
}

// Brings an angle into 0 to 360. std::fmod keeps the sign of its input, hence the correction: -30
// stays -30 after fmod and becomes 330.
float Wrap360(float degrees)
{
    float a = std::fmod(degrees, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

// Interpolates angles the short way round.
float LerpAngle(float from, float to, float t)
{
    // From 350 to 10 the raw difference is -340, which becomes +20, so the turn runs forward
    // through 360. The result is not wrapped: at t = 1 this example returns 370.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    else if (delta < -180.0f)
        delta += 360.0f;
    return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// Unit vector for an angle measured from the +x axis. Callers that want a ship's bow add 90,
// because a ship at rotation 0 points along +y.
engine::Vec2 Heading(float degrees)
{
    return {std::cos(degrees * engine::DEG2RAD), std::sin(degrees * engine::DEG2RAD)};
}

const char* TypeName(ConsumableDefinition::ConsumableType type)
{
    return type == ConsumableDefinition::ConsumableType::BulletWeapon ? "BulletWeapon" : "Power";
}

} // namespace

// Pure function of the draws, with no random source of its own, so a given pair always yields the
// same loot. Only a `chance` of 0 gives anything.
EnemyController::Loot EnemyController::LootFor(SoloMode mode, bool anyConsumable, int chance, int k)
{
    if (mode == SoloMode::TryShip || !anyConsumable || chance != 0)
        return {};
    if (k == LOOT_CHEST && mode == SoloMode::GoldenRun)
        return {Loot::Kind::Chest, 0};
    if (k >= 1 && k <= LAST_WEAPON_DRAW)
        return {Loot::Kind::Consumable, WEAPON_IDS + k};
    if (k > LAST_WEAPON_DRAW && k < LOOT_CHEST)
        return {Loot::Kind::Consumable, POWER_IDS + k};
    // Reached by draws outside the table, such as 0, or 13 when the mode is not the gold run.
    return {};
}

// Doubles the base for each level above the first, then applies the tier percentage. Base 10 at
// level 3 gives 40; in free mode tier 2 means 125 percent, so 50, and tier 0 means 75 percent, so
// 30. The integer division drops fractions, and a level of 1 or less leaves the base as it is.
int EnemyController::ExperienceFor(int base, int level, bool freeMode, int tier)
{
    int xp = base;
    for (int i = 1; i < level; ++i)
        xp *= 2;
    if (freeMode)
        xp = xp * (25 * tier + 75) / 100;
    return xp;
}

// Every lookup may fail and leave its handle empty; the methods below test each handle when they
// use it rather than relying on it being set here.
void EnemyController::OnCreate()
{
    engine::Scene& scene = GetScene();
    rb = GetComponent<engine::Rigidbody2D>();
    target = scene.FindWithTag(names::ENEMY_TARGET_TAG);
    if (engine::GameObject* player = scene.FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    if (engine::GameObject* spawner = scene.Find(names::SPAWNER_HANDLER))
        enemySpawn = spawner->GetComponent<EnemySpawn>();
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        goldTracker = canvas->GetComponent<GoldTracker>();
    soundMana = SoundManager::Find(scene);
}

void EnemyController::OnStart()
{
    timerFightAudio = 0.0f;
    inWayPoint = false;
    engine::Scene& scene = GetScene();
    auto hideIcon = [this](const char* name)
    {
        if (engine::GameObject* icon = GetObject().FindChild(name))
            icon->SetActive(false);
    };
    // Ambush ships stop here: they never use waypoints or a steering point, so those handles stay
    // empty for them.
    if (EnemyType == BotType::Ambush)
    {
        hideIcon(names::MAP_ICON_PATROL);
        return;
    }
    for (int i = 0; i < 4; ++i)
    {
        WPoint[i] = scene.Find(names::INNER_WAYPOINTS[i]);
        WExternalPoint[i] = scene.Find(names::OUTER_WAYPOINTS[i]);
    }
    hideIcon(names::MAP_ICON_AMBUSH);
    // The steering point is a scene object of its own, not a child of the bot, so it does not
    // disappear with the ship and has to be removed through RemoveSteeringPoint.
    engine::GameObject& point = scene.CreateObject(names::STEERING_POINT_PREFIX + GetObject().Name());
    point.GetTransform().SetPosition(GetTransform().Position());
    targetRef = &point;
}

void EnemyController::OnUpdate(float dt)
{
    engine::Scene& scene = GetScene();
    const GameSettings& settings = GameSettings::Of(Instance());
    timerFightAudio += dt;
    PlayerController* player = playerControl.Get();
    // The distance is refreshed only in these two modes. Elsewhere EnemyDistance keeps its last
    // value, initially 0, and the despawn and guard checks below work from that.
    if (player && (settings.SoloMode == SoloMode::GoldenRun || settings.SoloMode == SoloMode::Challenge))
        EnemyDistance = engine::Vec2::Distance(GetTransform().Position(), player->GetTransform().Position());
    // One-shot request: the flag is cleared as soon as it is served, so several misses flagged
    // between two updates give one sound.
    if (shotMissed)
    {
        PlayOn(&SoundManager::enemySounds, missClip);
        shotMissed = false;
    }
    // A bot left too far behind is dropped without loot, experience or a wreck, since
    // ActivateDeath is not called. Its waypoint and steering point are returned by OnDestroy.
    if (EnemyDistance > DESPAWN_DISTANCE && EnemyType != BotType::Ambush && GetObject().CompareTag(names::ENEMY_TAG))
    {
        isDestroyed = true;
        scene.Destroy(GetObject());
        return;
    }
    // A tagged guard switches between two states around 20 units: closer, it goes for the regular
    // enemy target; farther, it escorts, provided a merchant exists. At exactly 20 it stays in its
    // current state. IsGuarding makes each switch happen once instead of every frame.
    if (EnemyType != BotType::Ambush && GetObject().CompareTag(names::GUARD_TAG))
    {
        if (IsGuarding && EnemyDistance < GUARD_BREAK_DISTANCE)
        {
            target = scene.FindWithTag(names::ENEMY_TARGET_TAG);
            IsGuarding = false;
        }
        if (!IsGuarding && EnemyDistance > GUARD_BREAK_DISTANCE && scene.FindWithTag(names::MERCHANT_TAG))
        {
            SetMerchantTarget();
            IsGuarding = true;
        }
    }
    // Called on every frame of the deposit; the isDestroyed check in GoldSuicide lets only the
    // first call act.
    if (settings.SoloMode == SoloMode::GoldenRun)
        if (const GoldTracker* tracker = goldTracker.Get(); tracker && tracker->depositInProgress)
            GoldSuicide();
    // Counts rendered updates, not seconds, so the pause between contact hits shortens as the
    // frame rate rises.
    if (coolDownStayingDamage > 0)
        --coolDownStayingDamage;
    if (EnemyType == BotType::Patrol && player)
        if (const auto* health = player->GetComponent<HealthController>(); health && health->Health <= 0)
            target = scene.FindWithTag(names::MERCHANT_TARGET);
    if (EnemyType == BotType::Ambush)
        if (engine::GameObject* merchant = scene.FindWithTag(names::MERCHANT_TAG))
        {
            merchantDistance = engine::Vec2::Distance(GetTransform().Position(), merchant->GetTransform().Position());
            // One turn at a time: a new one replaces the one under way instead of fighting it.
            if (merchantDistance < AMBUSH_TURN_NEAR && !merchantClose)
            {
                StopRoutine(turnRoutine_);
                turnRoutine_ = StartRoutine(TurnAmbushShip(AMBUSH_TURN_SECONDS, "Passage"));
                merchantClose = true;
            }
            else if (merchantDistance > AMBUSH_TURN_FAR && merchantClose)
            {
                StopRoutine(turnRoutine_);
                turnRoutine_ = StartRoutine(TurnAmbushShip(AMBUSH_TURN_SECONDS, "Normal"));
                merchantClose = false;
            }
        }
}

// Adjusts the default whisker settings to this hull. The flank offset comes from the capsule's
// width, and a distant escort gets its own ray length of 3.
WhiskerConstants EnemyController::Whiskers() const
{
    WhiskerConstants c;
    if (const auto* capsule = GetComponent<engine::CapsuleCollider2D>())
        c.flankOffset = capsule->Size().x - capsule->Offset().x;
    if (EscortingFar())
        c.length = ESCORT_RAY;
    return c;
}

// Read by both the speed choice and the whisker length, so the two change together. At exactly
// GUARD_BREAK_DISTANCE it is false.
bool EnemyController::EscortingFar() const
{
    return IsGuarding && GetObject().CompareTag(names::GUARD_TAG) && EnemyDistance > GUARD_BREAK_DISTANCE;
}

void EnemyController::OnFixedUpdate(float /*dt*/)
{
    if (EnemyType == BotType::Ambush || isDestroyed)
        return;
    engine::Rigidbody2D* body = rb.Get();
    if (!body)
        return;
    const engine::Vec2 up = GetTransform().Up();
    // The cross product of the wanted direction and the bow gives the side to turn to and falls to
    // zero as they line up. With the bow at (0, 1) and a goal at (1, 0) it is 1, so the ship turns
    // clockwise at full rotateSpeed. A zero direction gives no turn.
    body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
    float speed = guardSpeed;
    if (!EscortingFar())
    {
        const auto* health = GetComponent<HealthController>();
        speed = health ? health->CurrentSpeed : 0.0f;
    }
    // Thrust always follows the bow, never `direction`, so a ship has to come round in an arc
    // before it closes on its goal.
    body->SetVelocity(up * speed);
    if (GetScene().Name() == names::GOLDEN_RUN_SCENE)
        if (const PlayerController* player = playerControl.Get(); player && player->isGameOver)
            target = GetScene().FindWithTag(names::MERCHANT_TARGET);
    if (delayForNormalmoving > 0)
        --delayForNormalmoving;
    // Obstacles are probed only when the counter is at zero. A clear probe sets it to 30 and
    // pauses probing; a blocked one leaves it at zero, so the probe repeats on each physics step
    // until the way is free.
    if (delayForNormalmoving == 0)
    {
        float ahead = 0.0f;
        // Starts the whiskers ahead of the ship's centre: a capsule 4 long with no offset gives
        // 0.7 * 4 = 2.8 units along the bow. Without a capsule they start at the centre.
        if (const auto* capsule = GetComponent<engine::CapsuleCollider2D>())
            ahead = WHISKER_ORIGIN_AHEAD * (capsule->Size().y - capsule->Offset().y);
        CalculeNextWayPoint(body->Position() + Heading(body->Rotation() + 90.0f) * ahead, 0);
    }
    const engine::GameObject* goal = target.Get();
    // Heads straight for the goal only while no obstacle steering is active. With no goal the last
    // direction is kept.
    if (!movingOnNextStep && goal)
    {
        // Second decrement in the same step, so with a goal the 30 runs out after about 15 steps;
        // without one it takes the full 30.
        if (delayForNormalmoving > 0)
            --delayForNormalmoving;
        const engine::Vec2 to = goal->GetTransform().Position() - body->Position();
        // Normalizing a vector of almost no length has no useful result, so a ship sitting on its
        // goal gets a zero direction and stops turning.
        direction = to.Length() < ZERO_DIRECTION ? engine::Vec2{} : to.Normalized();
    }
}

void EnemyController::CalculeNextWayPoint(engine::Vec2 origin, int /*index*/)
{
    const engine::Rigidbody2D* body = rb.Get();
    const float rotation = body ? body->Rotation() : GetTransform().Rotation();
    movingOnNextStep = SteerAroundObstacles(GetObject(), origin, rotation, Whiskers(), targetRef.Get(), direction);
    if (!movingOnNextStep)
        delayForNormalmoving = 30;
}

// Aims at what the merchant is itself heading for, not at the merchant, so the escort travels
// along with it. With no merchant or no controller on it, the old target stays.
void EnemyController::SetMerchantTarget()
{
    engine::GameObject* merchant = GetScene().FindWithTag(names::MERCHANT_TAG);
    if (const auto* convoy = merchant ? merchant->GetComponent<MerchantController>() : nullptr)
        target = convoy->target;
}

void EnemyController::OnTriggerEnter(engine::Collider& other)
{
    const engine::GameObject& zone = other.GetObject();
    if (zone.Name() == names::ENEMY_SHOOT_ZONE && EnemyType != BotType::Ambush &&
        GetObject().CompareTag(names::ENEMY_TAG))
    {
        // The timer starts at zero in OnStart, so a ship entering the zone in its first ten
        // seconds stays silent. Both sides' lines share this one timer.
        if (timerFightAudio >= FIGHT_VOICE_EVERY)
        {
            if (bossShip)
                PlayRandomOn(&SoundManager::bossVoice, bossClips);
            else
                PlayRandomOn(&SoundManager::enemyVoice, englishFight);
            PlayRandomOn(&SoundManager::playerVoice, piratesFightClip);
            timerFightAudio = 0.0f;
        }
        inWayPoint = true;
        // The inner ring is tried first; the outer ring is used only when no inner waypoint is
        // free.
        if (!CalculateInternalWaypoints())
            CalculateExternalWaypoints();
        return;
    }
    if (zone.Name() == names::DROP_SHIP && GetObject().CompareTag(names::ALLY_TAG))
    {
        target = GetScene().Find(names::DROP_SHIP);
        StartRoutine(NewSkin());
    }
}

void EnemyController::OnTriggerExit(engine::Collider& other)
{
    // An escorting guard keeps its merchant target when it leaves the zone; other ships give up
    // their place and resume the chase.
    if (IsGuarding || other.GetObject().Name() != names::ENEMY_SHOOT_ZONE)
        return;
    inWayPoint = false;
    FreeClaimedWaypoint();
    target = GetScene().FindWithTag(names::ENEMY_TARGET_TAG);
}

// Takes the nearest inner waypoint if it is free, otherwise the first free one in array order,
// which need not be the next nearest. With distances 9, 4, 3, 6 and the third claimed, it picks
// the first, at 9. Returns false when nothing is free or no waypoint was found.
bool EnemyController::CalculateInternalWaypoints()
{
    const engine::Vec2 at = GetTransform().Position();
    float smallest = 0.0f;
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (const engine::GameObject* w = WPoint[i].Get())
        {
            WPointDist[i] = engine::Vec2::Distance(at, w->GetTransform().Position());
            smallest = any ? std::min(smallest, WPointDist[i]) : WPointDist[i];
            any = true;
        }
    engine::GameObject* pick = nullptr;
    // Exact float comparison works here because `smallest` was copied from one of these same
    // entries, not computed separately.
    for (int i = 0; i < 4 && !pick; ++i)
        if (engine::GameObject* w = WPoint[i].Get(); w && WPointDist[i] == smallest && IsFree(*w))
            pick = w;
    for (int i = 0; i < 4 && !pick; ++i)
        if (engine::GameObject* w = WPoint[i].Get(); w && IsFree(*w))
            pick = w;
    if (!pick)
        return false;
    ClaimWaypoint(*pick);
    return true;
}

// Same choice as for the inner ring, but with a fallback instead of a result: a full ring still
// yields a target.
void EnemyController::CalculateExternalWaypoints()
{
    const engine::Vec2 at = GetTransform().Position();
    float smallest = 0.0f;
    bool any = false;
    for (int i = 0; i < 4; ++i)
        if (const engine::GameObject* w = WExternalPoint[i].Get())
        {
            WPointExternalDist[i] = engine::Vec2::Distance(at, w->GetTransform().Position());
            smallest = any ? std::min(smallest, WPointExternalDist[i]) : WPointExternalDist[i];
            any = true;
        }
    engine::GameObject* pick = nullptr;
    for (int i = 0; i < 4 && !pick; ++i)
        if (engine::GameObject* w = WExternalPoint[i].Get(); w && WPointExternalDist[i] == smallest && IsFree(*w))
            pick = w;
    for (int i = 0; i < 4 && !pick; ++i)
        if (engine::GameObject* w = WExternalPoint[i].Get(); w && IsFree(*w))
            pick = w;
    if (!pick)
        pick = WExternalPoint[0].Get(); // crowded: share the first outer waypoint
    if (pick)
        ClaimWaypoint(*pick);
}

// Remembers the waypoint in claimed_ apart from `target`, because `target` may be redirected while
// the claim still has to be given back.
void EnemyController::ClaimWaypoint(engine::GameObject& waypoint)
{
    target = &waypoint;
    waypoint.GetTransform().SetLocalScale(CLAIMED_SCALE);
    claimed_ = &waypoint;
}

// Clearing the handle matters: several exit paths call this in turn, and a second call must not
// free a waypoint that another ship has claimed in the meantime.
void EnemyController::FreeClaimedWaypoint()
{
    if (engine::GameObject* w = claimed_.Get())
        w->GetTransform().SetLocalScale(FREE_WAYPOINT_SCALE);
    claimed_ = {};
}

// The first touch hurts at once, whatever the cooldown says. The null test must come first, since
// ContactHit uses the other object unchecked.
void EnemyController::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.gameObject && !collision.gameObject->CompareTag(names::MERCHANT_TAG))
        ContactHit(collision);
}

// While ships keep touching, a hit lands only when the cooldown has reached zero, then it is set
// to 30 frames again for OnUpdate to count down.
void EnemyController::OnCollisionStay(const engine::Collision& collision)
{
    if (coolDownStayingDamage != 0 || !collision.gameObject || collision.gameObject->CompareTag(names::MERCHANT_TAG))
        return;
    ContactHit(collision);
    coolDownStayingDamage = CONTACT_COOLDOWN_FRAMES;
}

// The damage goes to this bot's own health, not to the ship it touched; the amount is read from
// the configuration at the moment of contact.
void EnemyController::ContactHit(const engine::Collision& collision)
{
    EffectAt(cannonHit, collision.gameObject->GetTransform().Position(), EFFECT_LIFETIME);
    if (auto* health = GetComponent<HealthController>())
        health->TreatDamage(GameConfigurationManager::Of(Instance()).currentShipDamage);
    PlayRandomOn(&SoundManager::enemySounds, hitClips);
}

// Sinks the bot with its rewards. The flag is set before anything else, so a further call during
// the half-second delay cannot pay gold, loot or experience twice. The waypoint is freed right
// away so others can use it before the wreck is gone.
void EnemyController::ActivateDeath()
{
    if (isDestroyed)
        return;
    isDestroyed = true;
    FreeClaimedWaypoint();
    RemoveSteeringPoint();
    engine::GameInstance& game = Instance();
    const GameSettings& settings = GameSettings::Of(game);
    PlayerController* player = playerControl.Get();
    if (player && settings.SoloMode != SoloMode::GoldenRun)
        player->goldMultiplier += 1;
    LootBonus();
    InstantiateDeathParticle();
    // The guard tag outranks the type: a Patrol ship carrying that tag counts as a guard and gives
    // no experience here.
    if (player && (EnemyType == BotType::Patrol || EnemyType == BotType::Ambush) &&
        !GetObject().CompareTag(names::GUARD_TAG))
    {
        player->piratesKilled += 1;
        const GameConfigurationManager& config = GameConfigurationManager::Of(game);
        const bool freeMode = settings.GameMode == GameMode::SoloMode && settings.SoloMode == SoloMode::FreeMode;
        const int tier = config.CurrentShipInGame ? config.CurrentShipInGame->tierNumber : 0;
        const int xp = ExperienceFor(config.ExperienceGainForBotKill, shipLevel, freeMode, tier);
        player->experienceGained += xp;
        player->DisplayExperienceGained(xp);
    }
    else if (player && (EnemyType == BotType::Guard || GetObject().CompareTag(names::GUARD_TAG)))
        player->guardsKilled += 1;
    GetScene().Destroy(GetObject(), DEATH_DESTROY_DELAY);
}

void EnemyController::MegalodonDeath()
{
    engine::Log::Error(TAG, "MegalodonDeath is not supported on a bot: " + GetObject().Name());
}

// Sets current and maximum values together, so the bot starts with full health and armor. The
// speed argument is ignored, and turningRadius is used directly as the turn rate.
void EnemyController::loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float /*speed*/,
                                            int turningRadius)
{
    if (auto* health = GetComponent<HealthController>())
    {
        health->Health = health->MaxHealth = maxHealth;
        health->Armor = health->MaxArmor = maxShield;
    }
    rotateSpeed = static_cast<float>(turningRadius);
    // Falls back to a direct lookup, so the mass is also applied when this runs before OnCreate
    // has filled `rb`.
    if (engine::Rigidbody2D* body = rb ? rb.Get() : GetComponent<engine::Rigidbody2D>())
        body->SetMass(mass);
    if (auto* fire = GetObject().GetComponentInChildren<EnemyFire>(true))
        fire->ReloadCanon();
}

void EnemyController::LootBonus()
{
    engine::GameInstance& game = Instance();
    engine::Random& random = game.GetRandom();
    GameConfigurationManager& config = GameConfigurationManager::Of(game);
    const SoloMode mode = GameSettings::Of(game).SoloMode;
    if (mode == SoloMode::TryShip || config.consumableDefinitionList.empty())
        return;
    // Range excludes its upper bound, as the index draw in PlayRandomOn relies on, so this is 0 to
    // 3 and one sinking in four can leave loot.
    const int chance = random.Range(0, 4);
    if (chance != 0)
        return;
    const int k = mode == SoloMode::GoldenRun ? random.Range(1, 14) : random.Range(1, 13);
    const Loot loot = LootFor(mode, true, chance, k);
    engine::Scene& scene = GetScene();
    const engine::Vec2 at = GetTransform().Position();
    if (loot.kind == Loot::Kind::Chest)
    {
        if (!treasure.empty())
            scene.InstantiateAt(treasure, at);
        return;
    }
    if (loot.kind != Loot::Kind::Consumable)
        return;
    std::shared_ptr<ConsumableDefinition> item = config.GetConsumableById(loot.consumableId);
    if (!item)
    {
        engine::Log::Warning(TAG, "[BonusSpawn]  : no consumable " + std::to_string(loot.consumableId));
        return;
    }
    const std::string& entityName = item->EntityName();
    engine::Log::Warning(TAG, std::string("[BonusSpawn]  : Bonus/") + TypeName(item->Type()) + "_" + entityName);
    engine::Log::Warning(TAG, "[BonusSpawn]  : " + entityName + "_" +
                                  std::to_string(random.Range(BONUS_NAME_MIN, BONUS_NAME_MAX)));
    // The template is checked before spawning, so a bot set up without one logs a warning and
    // leaves nothing behind.
    if (bonus.empty() || !game.GetResources().HasTemplate(bonus))
    {
        engine::Log::Warning(TAG, "[BonusSpawn]  : no loot template on " + GetObject().Name());
        return;
    }
    engine::GameObject* drop = scene.InstantiateAt(bonus, at);
    if (!drop)
        return;
    // A missing picture is not fatal: the drop stays collectable and keeps the sprites of its
    // template.
    if (engine::SpritePtr sprite = game.GetResources().TryGetSprite(BONUS_SPRITES + item->spriteName))
    {
        for (engine::SpriteRenderer* r : drop->GetComponentsInChildren<engine::SpriteRenderer>(true))
            r->SetSprite(sprite);
    }
    else
        engine::Log::Warning(TAG, "[BonusSpawn]  : no picture " + std::string(BONUS_SPRITES) + item->spriteName);
    drop->SetName("Bonus_" + entityName + "_" + std::to_string(random.Range(BONUS_NAME_MIN, BONUS_NAME_MAX)));
    // Ties the floating object to the drawn consumable by its id; the name and picture above carry
    // no such link.
    if (auto* onMap = drop->GetComponent<ConsumableOnMapController>())
        onMap->entityID = loot.consumableId;
}

// Half the sinkings use the normal wreck outright. The other half show the sharks unless the
// spawner's flag is up; with no spawner the flag counts as down.
void EnemyController::InstantiateDeathParticle()
{
    const int d = Instance().GetRandom().Range(0, 2);
    const engine::Vec2 at = GetTransform().Position();
    const auto* health = GetComponent<HealthController>();
    // Passes the ship type on to the wreck, when both the effect's component and this ship's
    // health exist.
    auto wreck = [&](const std::string& templatePath)
    {
        if (engine::GameObject* fx = EffectAt(templatePath, at, EFFECT_LIFETIME))
            if (auto* shift = fx->GetComponent<ShiftParticleSprite>(); shift && health)
                shift->ShipType = health->ShipType;
    };
    EnemySpawn* spawner = enemySpawn.Get();
    const bool sharksOn = spawner && spawner->sharksOn;
    if (d == 0)
    {
        PlayOn(&SoundManager::enemySounds, deathClip);
        wreck(NormalDeath);
        return;
    }
    // The sharks come once while the flag is down; nothing ever raises it for long.
    if (!sharksOn)
    {
        wreck(SharksDeath);
        PlayOn(&SoundManager::enemyVoice, sharkClip);
        StartRoutine(SharksFalse());
    }
    else
    {
        wreck(NormalDeath);
        PlayOn(&SoundManager::enemySounds, deathClip);
    }
}

// Removes the bot during a gold deposit with a puff instead of a wreck: no loot, experience or
// kill count, which is why it does not go through ActivateDeath.
void EnemyController::GoldSuicide()
{
    if (isDestroyed)
        return;
    isDestroyed = true;
    FreeClaimedWaypoint();
    RemoveSteeringPoint();
    if (const EnemySpawn* spawner = enemySpawn.Get())
        EffectAt(spawner->ambushesPopFx, GetTransform().Position(), EFFECT_LIFETIME);
    GetScene().Destroy(GetObject(), DEATH_DESTROY_DELAY);
}

// `mode` is taken by value on purpose: the coroutine outlives the call, and a reference to the
// caller's temporary string would dangle after the first suspension.
engine::Routine EnemyController::TurnAmbushShip(float duration, std::string mode)
{
    co_await engine::NextFrame();
    const bool passage = mode == "Passage";
    if (!passage && mode != "Normal")
        co_return;
    merchantClose = passage;
    const float from = GetTransform().Rotation();
    float aim = 0.0f;
    if (passage)
    {
        // Logged once per turn rather than every frame of it.
        if (Wrap360(from) <= 90.0f)
            engine::Log::Warning(TAG, "Je suis dans le cas z <= 90");
        else
        {
            engine::Log::Warning(TAG, "Je suis dans le cas z > 90");
            aim = 180.0f;
        }
    }
    else if (const engine::GameObject* rest = ambushParent.Get())
        aim = rest->GetTransform().Rotation();
    else
        co_return;
    for (float t = 0.0f; t < duration; t += GetTime().deltaTime)
    {
        const float now = GetTransform().Rotation();
        // Interpolates from the current rotation, not the starting one, so each frame closes a
        // growing share of what is left. Halfway through with 40 degrees to go, one frame turns
        // 20, and the ship arrives well before `duration` is over.
        const float next = LerpAngle(now, aim, t / duration);
        // Body and transform get the same angle, so physics and picture agree within the frame.
        if (engine::Rigidbody2D* body = rb.Get())
            body->SetRotation(next);
        GetTransform().SetRotation(next);
        co_await engine::NextFrame();
    }
}

engine::Routine EnemyController::SharksFalse()
{
    co_await engine::WaitSeconds(SHARKS_RESET);
    // The handle is looked up after the wait, since the spawner may have gone in the meantime.
    if (EnemySpawn* spawner = enemySpawn.Get())
        spawner->sharksOn = false;
}

engine::Routine EnemyController::DelayedDestroy()
{
    co_await engine::WaitSeconds(DEATH_DESTROY_DELAY);
    GetScene().Destroy(GetObject());
}

engine::Routine EnemyController::NewSkin()
{
    co_await engine::WaitSeconds(ALLY_LEAVE_DELAY);
    RemoveSteeringPoint();
    GetScene().Destroy(GetObject());
}

// Last catch for exits that do not clean up themselves, such as the distance despawn. After
// ActivateDeath or GoldSuicide both calls find empty handles and do nothing.
void EnemyController::OnDestroy(engine::DestroyReason /*reason*/)
{
    FreeClaimedWaypoint();
    RemoveSteeringPoint();
}

void EnemyController::RemoveSteeringPoint()
{
    if (engine::GameObject* point = targetRef.Get(); point && !point->IsDestroyed())
        GetScene().Destroy(*point);
    targetRef = {};
}

// The member pointer names which of the SoundManager's sources to use, and it is resolved only at
// play time. A missing manager, source or clip means silence, not an error.
void EnemyController::PlayOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                             const engine::AudioClipPtr& clip)
{
    SoundManager* sounds = soundMana.Get();
    if (!sounds || !clip)
        return;
    if (engine::AudioSource* s = (sounds->*source).Get())
        s->PlayOneShot(clip);
}

void EnemyController::PlayRandomOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                                   const std::vector<engine::AudioClipPtr>& clips)
{
    // Without this, an empty list would still be indexed below.
    if (clips.empty())
        return;
    const int i = Instance().GetRandom().Range(0, static_cast<int>(clips.size()));
    PlayOn(source, clips[static_cast<std::size_t>(i)]);
}

// Spawns a short-lived effect and schedules its removal at once, so callers need not track it.
// Returns null for an empty path or unknown template, which anyone using the result must test.
engine::GameObject* EnemyController::EffectAt(const std::string& templatePath, engine::Vec2 at, float lifetime)
{
    if (templatePath.empty() || !Instance().GetResources().HasTemplate(templatePath))
        return nullptr;
    engine::GameObject* fx = GetScene().Instantiate(templatePath, at);
    if (fx)
        GetScene().Destroy(*fx, lifetime);
    return fx;
}

} // namespace game
