/*
 * Sails a merchant ship along its waypoints to port and settles how the voyage ends: arrival,
 * destruction or a completed boarding. OnStart looks up the scene objects and scales speed and
 * guards by the player's goldMultiplier; from then on OnUpdate picks the target and refreshes the
 * gold, while OnFixedUpdate steers the body towards that target. A boarding runs from
 * BeginBoarding through BoardingTimer to PillageOver, BoardingDone and the delayed GiveGold, and
 * EndPillage cuts it short when the ship is destroyed first. The flags isAtPort, isDestroyed,
 * shipPillaged and removing_ tell the handlers that an ending has already begun.
 */
#include "world/MerchantController.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderable.h"
#include "engine/render/TargetGroup.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Preferences.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "solo/CanvasController.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/Boarding.h"
#include "world/EnemyController.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/MerchantTarget.h"
#include "world/WorldNames.h"

#include <algorithm>

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";
constexpr float COURSE_CHANGE_SECONDS = 0.5f;
constexpr float FRAMING_EVERY = 1.0f;
constexpr float FRAMING_RADIUS = 20.0f;
constexpr float FRAMING_MAX_FALLBACK = 70.0f; // when the configuration gives no band
constexpr float ICON_SECONDS = 5.0f;
constexpr float EFFECT_SECONDS = 3.0f;
// The object outlives its ending by this long, hidden, so code that runs after Removal still has a
// live ship to work on.
constexpr float REMOVAL_DELAY = 0.5f;
constexpr float REWARD_DELAY = 0.2f;
// These two are floors for FreeSpawner: a countdown at or below the floor is restarted at
// FREED_COUNTDOWN, a longer one is left to run.
constexpr float FREE_AFTER_END = 5.0f;
constexpr float FREE_AFTER_PORT = 0.0f;
constexpr float FREED_COUNTDOWN = 10.0f;
constexpr float GUARD_TURN = 1.5f;
constexpr float BOARDED_MASS = 1000.0f;
// The guard's level is added to this to get its ship id, so level 2 loads 100100403.
constexpr int BOT_SHIP_BASE = 100100401;
constexpr int NAME_END = 100000000;
// Offsets to the target shorter than this count as no direction, which avoids normalizing a vector
// of almost no length.
constexpr float ZERO_DIRECTION = 1e-5f;
constexpr const char* MAP_PATH = "Main Camera/CM vcam1";

engine::Button* ButtonOf(engine::Scene& scene, const char* name)
{
    engine::GameObject* o = scene.Find(name);
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

// Accepts null, so callers can pass a handle's Get() straight in when the scene has no such
// button.
void SetButton(engine::Button* button, bool on)
{
    if (!button)
        return;
    button->SetEnabled(on);
    button->SetInteractable(on);
}

} // namespace

// Gold carried at multiplier m. It climbs by 10 from 90 at m = 1 to 150 at m = 7, takes fixed
// steps at 8, 9 and 10, then grows by 20: m = 11 gives 420. At zero or below the current amount is
// kept.
int MerchantController::GoldFor(int m, int current)
{
    if (m <= 0)
        return current;
    if (m <= 7)
        return 10 * m + 80;
    if (m == 8)
        return 180;
    if (m == 9)
        return 200;
    if (m == 10)
        return 400;
    return 20 * m + 200;
}

// Adds a tenth of the template speed per multiplier step, up to MAX_SPEED: a template speed of 2
// at m = 3 gives 2.6 if the cap allows it.
float MerchantController::SpeedFor(float templateSpeed, int m)
{
    return std::min(templateSpeed + templateSpeed * static_cast<float>(m) / 10.0f, MAX_SPEED);
}

// The template's own count matters only when m is zero or below, where a negative count becomes 0;
// from m = 1 upwards the multiplier alone decides.
int MerchantController::GuardsFor(int m, int templateGuards)
{
    if (m <= 0)
        return std::max(templateGuards, 0);
    if (m == 1)
        return 0;
    if (m <= 5)
        return 1;
    if (m <= 8)
        return 2;
    if (m <= 11)
        return 3;
    return 4;
}

// Lowest and highest guard level, both inclusive. SpawnGuards draws one level per guard from this
// pair.
std::pair<int, int> MerchantController::GuardLevelsFor(int m)
{
    if (m <= 5)
        return {1, 1};
    if (m <= 7)
        return {1, 2};
    if (m <= 9)
        return {2, 3};
    if (m <= 14)
        return {2, 4};
    return {3, 4};
}

// The multiplier here is the one after the pillage has raised it. From 1 to 5 it counts as it is,
// otherwise it counts double: 130 gold with a multiplier of 6 gives 130 * 12 * 3 = 4680, while the
// same gold with 5 gives 1950.
int MerchantController::PillagePrimeFor(int gold, int multiplierAfter)
{
    const int f = multiplierAfter >= 1 && multiplierAfter <= 5 ? multiplierAfter : 2 * multiplierAfter;
    return gold * f * 3;
}

void MerchantController::OnStart()
{
    engine::Scene& scene = GetScene();
    engine::GameInstance& game = Instance();
    rb = GetComponent<engine::Rigidbody2D>();
    GetWaypoints();
    if (engine::GameObject* player = scene.FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    PlayerController* player = playerControl.Get();
    const auto* playerHealth = player ? player->GetComponent<HealthController>() : nullptr;
    // The pointer to the merchant is looked up only for a player who is still alive; otherwise
    // merchantTarget stays unset.
    if (playerHealth && playerHealth->Health > 0)
        if (engine::GameObject* pointer = scene.Find(names::MERCHANT_POINTER))
            merchantTarget = pointer->GetComponent<MerchantTarget>();
    if (engine::GameObject* handler = scene.Find(names::MERCHANT_SPAWNER_HANDLER))
    {
        merchantSpawn = handler->GetComponent<MerchantSpawn>();
        merchantGone = handler->GetComponent<MerchantGone>();
    }
    const int m = player ? player->goldMultiplier : 1;
    if (player)
        player->merchantPrime = MerchantGold;
    // Scales whatever speed the ship has at this moment, so it must run once only, and before
    // SpawnGuards, which hands the result to the guards.
    speed = SpeedFor(speed, m);
    SpawnGuards();
    // In the development launch modes the merchant stays put. The guards were spawned above and
    // keep the scaled speed they were given.
    const auto launch = GameConfigurationManager::Of(game).appLaunchType;
    if (launch == GameConfigurationManager::AppLaunchType::Dev ||
        launch == GameConfigurationManager::AppLaunchType::DevLocal)
        speed = 0.0f;
    if (player)
        vigieAlert = player->alertMerchant;
    // The alert starts hidden; DisplayIcon shows it for a few seconds.
    if (engine::GameObject* alert = vigieAlert.Get())
        alert->SetActive(false);
    if (engine::GameObject* point = GetObject().FindChild(names::LEFT_BOARDING_POINT))
        leftBoarding = point->GetComponent<Boarding>();
    if (engine::GameObject* point = GetObject().FindChild(names::RIGHT_BOARDING_POINT))
        rightBoarding = point->GetComponent<Boarding>();
    leftFireBtn = ButtonOf(scene, "LeftFire");
    rightFireBtn = ButtonOf(scene, "RightFire");
    repairBtn = ButtonOf(scene, "Repair");
    soundMana = SoundManager::Find(scene);
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        if (engine::GameObject* pop = canvas->FindChild("goldAnim"))
        {
            goldAnim = pop->GetComponent<engine::Animator>();
            goldPlus = pop->GetComponentInChildren<engine::Text>(true);
        }
    if (engine::GameObject* group = scene.Find(names::CAMERA_TARGET_GROUP))
        targetGroup = group->GetComponent<engine::TargetGroup>();
    hasSpawned = true;
    isDestroyed = false;
    isAtPort = false;
}

// Builds the route from the children of the spawner object, in child order. Without a spawner or
// children the ship heads straight for the port target.
void MerchantController::GetWaypoints()
{
    waypoints.clear();
    targetNbr = 0;
    if (engine::GameObject* spawn = spawnerName.Get())
        for (engine::GameObject* child : spawn->Children())
            waypoints.emplace_back(child);
    if (!waypoints.empty())
        target = waypoints.front();
    else
        target = GetScene().FindWithTag(names::MERCHANT_TARGET);
    if (const engine::GameObject* t = target.Get())
        engine::Log::Info(TAG, "Cible : " + t->Name());
}

void MerchantController::SpawnGuards()
{
    // No guards sail until the tutorial has been completed.
    if (!GameConfigurationManager::Of(Instance()).data_TutoComplete)
        return;
    const PlayerController* player = playerControl.Get();
    const int m = player ? player->goldMultiplier : 1;
    // Overwrites the template's count with the count for this multiplier; an empty or unknown
    // guard template then means no guards at all.
    MerchantGuards = GuardsFor(m, MerchantGuards);
    if (MerchantGuards < 1 || enemyGeneric.empty() || !Instance().GetResources().HasTemplate(enemyGeneric))
        return;
    // Never more guards than the hull has stations for.
    const int stations = static_cast<int>(guardsPosition.size());
    if (MerchantGuards > stations)
        engine::Log::Warning(TAG, GetObject().Name() + " has " + std::to_string(stations) + " guard stations for " +
                                      std::to_string(MerchantGuards) + " guards");
    engine::Random& random = Instance().GetRandom();
    // With 4 guards wanted and 3 stations, 3 are spawned. A station whose object is gone is
    // skipped, not replaced by another.
    for (int i = 0; i < std::min(MerchantGuards, stations); ++i)
    {
        engine::GameObject* station = guardsPosition[static_cast<std::size_t>(i)].Get();
        if (!station)
            continue;
        const auto [low, high] = GuardLevelsFor(m);
        // The upper bound of Range is exclusive, hence the + 1: levels {2, 4} draw 2, 3 or 4.
        randShip = random.Range(low, high + 1);
        engine::GameObject* guard = GetScene().Instantiate(enemyGeneric, station->GetTransform().Position(),
                                                           station->GetTransform().Rotation());
        if (!guard)
            continue;
        guard->SetTag(names::GUARD_TAG);
        if (auto* health = guard->GetComponent<HealthController>())
            health->reloadBasicShip(BOT_SHIP_BASE + randShip);
        guard->SetName("MerchantGuard_" + std::to_string(random.Range(0, NAME_END)));
        if (auto* bot = guard->GetComponent<EnemyController>())
        {
            bot->SetMerchantTarget();
            bot->IsGuarding = true;
            // Each guard is tied to its own station, and it gets the merchant's speed with a turn
            // rate half as high again.
            bot->target = station;
            bot->guardSpeed = speed;
            bot->rotateSpeed = rotateSpeed * GUARD_TURN;
            bot->EnemyType = EnemyController::BotType::Guard;
            bot->shipLevel = randShip;
        }
    }
}

void MerchantController::OnUpdate(float dt)
{
    if (const engine::GameObject* t = target.Get())
    {
        distance = engine::Vec2::Distance(GetTransform().Position(), t->GetTransform().Position());
        // targetNbr counts the waypoints reached. With three of them it goes 1, 2, 3, and at 3 the
        // port becomes the target; the bound then keeps this branch from running again near the
        // port.
        if (distance < WAYPOINT_REACHED && !waypoints.empty() && targetNbr < static_cast<int>(waypoints.size()))
        {
            ++targetNbr;
            if (targetNbr < static_cast<int>(waypoints.size()))
                target = waypoints[static_cast<std::size_t>(targetNbr)];
            else
                target = GetScene().FindWithTag(names::MERCHANT_TARGET);
            StartRoutine(ChangeCourse());
        }
    }
    PlayerController* player = playerControl.Get();
    if (player)
    {
        // Worked out again each frame, so a multiplier raised during the voyage changes this
        // ship's gold and the prize the player is shown at once.
        MerchantGold = GoldFor(player->goldMultiplier, MerchantGold);
        player->merchantPrime = MerchantGold;
    }
    // The flag is a request for one sound: clearing it here keeps the clip from starting again on
    // the next frame.
    if (missedShot)
    {
        PlayOn(&SoundManager::merchantSounds, missClip);
        missedShot = false;
    }
    // The camera framing below is looked at about once a second, not each frame.
    timerDistance += dt;
    if (timerDistance < FRAMING_EVERY || !player)
        return;
    timerDistance = 0.0f;
    engine::TargetGroup* group = targetGroup.Get();
    // A ship that has reached port or been destroyed must not be put back into the camera group
    // while it waits for removal.
    if (!group || isDestroyed || isAtPort)
        return;
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const float low = config.DistanceMinForExcludePlayerOnTargetGroup;
    // An upper limit that is not above the lower one is no usable band, so the fallback takes its
    // place: limits of 20 and 0 give a band from 20 to 70.
    const float high = config.DistanceMaxForExcludePlayerOnTargetGroup > low
                           ? config.DistanceMaxForExcludePlayerOnTargetGroup
                           : FRAMING_MAX_FALLBACK;
    const float D = engine::Vec2::Distance(GetTransform().Position(), player->GetTransform().Position());
    if (D < low || D > high)
    {
        if (group->FindMember(player->GetObject()) >= 0)
            group->RemoveMember(GetObject());
        return;
    }
    // The FindMember test prevents a second entry for the same ship. A distance exactly on either
    // limit changes nothing, and a weight of zero or less in the configuration becomes 1.
    if (D > low && D < high && group->FindMember(GetObject()) < 0)
        group->AddMember(GetObject(),
                         config.TargetGroupWeightForPlayers > 0.0f ? config.TargetGroupWeightForPlayers : 1.0f,
                         FRAMING_RADIUS);
}

// Steers by physics: the ship runs forward along its own up axis while its turn rate follows the
// angle to the target. Without a target the direction stays zero and it sails straight on.
void MerchantController::OnFixedUpdate(float /*dt*/)
{
    engine::Rigidbody2D* body = rb.Get();
    if (!body)
        return;
    engine::Vec2 d;
    if (const engine::GameObject* t = target.Get())
    {
        const engine::Vec2 to = t->GetTransform().Position() - body->Position();
        d = to.Length() <= ZERO_DIRECTION ? engine::Vec2{} : to.Normalized();
    }
    const engine::Vec2 u = GetTransform().Up();
    // The bracket is the 2D cross product of target direction and heading, so the turn fades as
    // the two line up. Heading (0, 1) with the target at (1, 0) gives 1, hence -rotateSpeed, a
    // clockwise turn towards it.
    body->SetAngularVelocity(-(d.x * u.y - d.y * u.x) * rotateSpeed);
    body->SetVelocity(u * speed);
}

// Forwards to the stay handler so that a ship whose centre is already inside on first contact
// arrives at once.
void MerchantController::OnTriggerEnter(engine::Collider& other)
{
    OnTriggerStay(other);
}

void MerchantController::OnTriggerStay(engine::Collider& other)
{
    // The side triggers reach the port before the hull: the ship arrives when it is in.
    if (other.GetObject().Name() != names::MERCHANT_TARGET || isAtPort || isDestroyed || removing_)
        return;
    if (!other.OverlapPoint(GetTransform().Position()))
        return;
    Arrive();
}

// In each scene the ship vanishes with its effect; only the golden run goes on to count the
// arrival, free the spawner and end the player's multiplier streak.
void MerchantController::Arrive()
{
    PlayRandomOn(&SoundManager::playerVoice, goneClips);
    HideHull();
    Effect(MerchantDePopFx, EFFECT_SECONDS);
    Removal();
    if (GetScene().Name() != names::GOLDEN_RUN_SCENE)
        return;
    isAtPort = true;
    hasSpawned = false;
    if (MerchantGone* gone = merchantGone.Get())
    {
        gone->merchantsAtPort += 1;
        gone->CheckNumber();
    }
    FreeSpawner(FREE_AFTER_PORT);
    if (PlayerController* player = playerControl.Get())
    {
        // Kept in the cached record; the end-of-run upload takes it to the backend.
        SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
        // The best multiplier must be recorded before the reset below. With 4 on record and 6
        // reached, 6 is kept and the player starts again from 1.
        record.data_Multiplier = std::max(record.data_Multiplier, player->goldMultiplier);
        player->goldMultiplier = 1;
    }
}

// Lets the spawner work again. With a floor of 5 a countdown at 3 goes to 10 and one at 8 stays;
// with a floor of 0 the one at 3 would stay as well.
void MerchantController::FreeSpawner(float floor)
{
    if (MerchantSpawn* spawn = merchantSpawn.Get())
    {
        spawn->noSpawn = false;
        if (spawn->timeBtwSpawn() <= floor)
            spawn->timeBtwSpawn() = FREED_COUNTDOWN;
    }
}

// Ends the ship by destruction, not pillage. The guard refuses repeated calls, and also a ship
// already pillaged, whose kill GiveGold counts itself after its short delay.
void MerchantController::ActivateDeath()
{
    if (isDestroyed || shipPillaged || isAtPort)
        return;
    isDestroyed = true;
    PlayerController* player = playerControl.Get();
    if (player)
        player->merchantsKilled += 1;
    // Multiplier and treasure chest are given only once the tutorial is complete; the kill above
    // counts either way.
    if (GameConfigurationManager::Of(Instance()).data_TutoComplete)
    {
        if (player)
            player->goldMultiplier += 1;
        if (!treasureChest.empty() && Instance().GetResources().HasTemplate(treasureChest))
            GetScene().Instantiate(treasureChest, GetTransform().Position());
    }
    if (MerchantSpawn* spawn = merchantSpawn.Get())
        spawn->spawning = false;
    FreeSpawner(FREE_AFTER_END);
    hasSpawned = false;
    // If the player is boarding at this moment, the pillage must be closed first, or its timer
    // would go on and the player would stay held without speed.
    if (player && player->beginBoarding)
    {
        EndPillage();
        ResetZoom();
    }
    if (engine::TargetGroup* group = targetGroup.Get())
        group->RemoveMember(GetObject());
    HideHull();
    Effect(SharksDeath, EFFECT_SECONDS);
    PlayOn(&SoundManager::merchantSounds, sharkClip);
    Removal();
}

void MerchantController::MegalodonDeath()
{
    engine::Log::Error(TAG, "MegalodonDeath is not supported on a merchant: " + GetObject().Name());
}

// Fills health and armour to their new maximum. The speed set here is the unscaled one: OnStart
// applies the multiplier to it later, whereas a call after OnStart replaces the scaled value. The
// body is fetched directly because rb is cached only in OnStart.
void MerchantController::loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float newSpeed,
                                               int turningRadius)
{
    if (auto* health = GetComponent<HealthController>())
    {
        health->Health = health->MaxHealth = maxHealth;
        health->Armor = health->MaxArmor = maxShield;
    }
    speed = newSpeed;
    rotateSpeed = static_cast<float>(turningRadius);
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetMass(mass);
}

// Gives the player's buttons back, frees the spawner and starts the reward. PillageOver must have
// set shipPillaged before, since both the buttons and GiveGold depend on it.
void MerchantController::BoardingDone()
{
    if (shipPillaged)
    {
        SetButton(leftFireBtn.Get(), true);
        SetButton(rightFireBtn.Get(), true);
        SetButton(repairBtn.Get(), true);
    }
    if (MerchantSpawn* spawn = merchantSpawn.Get())
    {
        spawn->spawning = false;
        spawn->noSpawn = false;
    }
    StartRoutine(GiveGold());
    FreeSpawner(FREE_AFTER_END);
    ResetZoom();
}

// Pays for a pillage after a short delay, by which time PillageOver has released the player. It
// then hides and removes the ship.
engine::Routine MerchantController::GiveGold()
{
    co_await engine::WaitSeconds(REWARD_DELAY);
    if (!shipPillaged)
        co_return;
    isDestroyed = true;
    hasSpawned = false;
    PlayerController* player = playerControl.Get();
    int after = 1;
    if (player)
    {
        player->merchantsKilled += 1;
        player->goldMultiplier += 1;
        // Read after the increase, while MerchantGold still holds the amount for the old
        // multiplier. A pillage at multiplier 1 thus pays 90 * 2 * 3 = 540 gold and twice that,
        // 1080, in experience.
        after = player->goldMultiplier;
    }
    Effect(SharksDeath, EFFECT_SECONDS);
    PlayOn(&SoundManager::merchantSounds, sharkClip);
    pillagePrime = PillagePrimeFor(MerchantGold, after);
    if (player)
    {
        player->experienceGained += 2 * pillagePrime;
        player->DisplayExperienceGained(2 * pillagePrime);
    }
    if (GoldTracker* tracker = GoldTracker::instance())
        tracker->SetGold(tracker->Gold() + pillagePrime);
    HideHull();
    Removal();
    MoreGold();
}

// Holds targetChanged up for half a second after each change of target, then drops it.
engine::Routine MerchantController::ChangeCourse()
{
    targetChanged = true;
    co_await engine::WaitSeconds(COURSE_CHANGE_SECONDS);
    targetChanged = false;
}

void MerchantController::DisplayIcon()
{
    PlayRandomOn(&SoundManager::merchantVoice, lookoutClips);
    if (engine::GameObject* alert = vigieAlert.Get())
    {
        alert->SetActive(true);
        StartRoutine(HideIcon());
    }
}

engine::Routine MerchantController::HideIcon()
{
    co_await engine::WaitSeconds(ICON_SECONDS);
    if (engine::GameObject* alert = vigieAlert.Get())
        alert->SetActive(false);
}

// Shows pillagePrime as it stands, so GiveGold calls this only after computing the prize.
void MerchantController::MoreGold()
{
    if (engine::Animator* anim = goldAnim.Get())
        anim->SetTrigger("Gold");
    if (engine::Text* text = goldPlus.Get())
        text->text = "+" + std::to_string(pillagePrime);
}

// ---------------------------------------------------------------- the pillage

bool MerchantController::CanBeBoarded() const
{
    return GetScene().Name() == names::GOLDEN_RUN_SCENE && !beginPillage && !shipPillaged && !isDestroyed &&
           !isAtPort && !removing_;
}

// Starts the pillage at the point the player reached: the timer begins, and both ships are
// stopped. It makes no CanBeBoarded test of its own, so the caller has to make it first.
void MerchantController::BeginBoarding(Boarding& point)
{
    beginPillage = true;
    // The far point goes: the ship boards on the side it reached.
    for (const auto& side : {leftBoarding, rightBoarding})
        if (Boarding* other = side.Get(); other && other != &point)
            GetScene().Destroy(other->GetObject());
    point.beginPillage = true;
    PlayerController* player = playerControl.Get();
    if (player && player->isAnchorOn)
        if (engine::GameObject* mortar = player->grosseBerthaButton.Get())
            mortar->SetActive(false);
    if (isDestroyed || !player)
        return;
    player->beginBoarding = true;
    point.BoardingBegin();
    pillageRoutine_ = StartRoutine(BoardingTimer(static_cast<float>(point.boardingTimer)));
    if (player->rb)
    {
        // The mass is saved before the heavy one replaces it, because ReleasePlayer restores it
        // from playerMass_.
        playerMass_ = player->rb->Mass();
        player->rb->SetMass(BOARDED_MASS);
        player->rb->SetVelocity({});
        player->rb->SetAngularVelocity(0.0f);
    }
    for (engine::Button* b : {leftFireBtn.Get(), rightFireBtn.Get(), repairBtn.Get(), player->anchorBtn.Get()})
        if (b)
            b->SetInteractable(false);
    // The old values are not saved here; ReleasePlayer reads the player's base speed and turn rate
    // back from the preferences.
    player->speed = 0.0f;
    player->rotateSpeed = 0.0f;
    speed = 0.0f;
}

// Waits out the boarding, then removes whichever boarding points are left and completes the
// pillage. Stopping this routine is what keeps the reward from coming.
engine::Routine MerchantController::BoardingTimer(float seconds)
{
    co_await engine::WaitSeconds(seconds);
    for (const auto& side : {leftBoarding, rightBoarding})
        if (Boarding* point = side.Get())
            GetScene().Destroy(point->GetObject());
    PillageOver();
}

void MerchantController::PillageOver()
{
    // The routine is finishing by itself, so its id is cleared and a later EndPillage has nothing
    // old to stop.
    pillageRoutine_ = 0;
    beginPillage = false;
    // Must come before BoardingDone, which tests it.
    shipPillaged = true;
    if (auto* health = GetComponent<HealthController>())
        health->Health = 0;
    BoardingDone();
    ReleasePlayer(true);
}

// Closes a boarding without a reward: the timer stops before PillageOver can run, and the player
// is released without the pillage being counted. Setting shipPillaged also bars a new boarding.
void MerchantController::EndPillage()
{
    engine::Log::Warning(TAG, "BoardingEndPillage");
    StopRoutine(pillageRoutine_);
    pillageRoutine_ = 0;
    beginPillage = false;
    shipPillaged = true;
    for (const auto& side : {leftBoarding, rightBoarding})
        if (Boarding* point = side.Get())
        {
            // The point is told before its destruction is requested, while it can still be reached
            // through the handle.
            point->shipPillaged = true;
            GetScene().Destroy(point->GetObject());
        }
    ReleasePlayer(false);
}

// Does nothing unless a boarding is under way. It silences the merchant sounds and stops the
// timer, so PillageOver is not reached from it.
void MerchantController::AbortPillage(const char* why)
{
    if (!beginPillage)
        return;
    engine::Log::Warning(TAG, why);
    if (SoundManager* sounds = soundMana.Get())
        if (engine::AudioSource* source = sounds->merchantSounds.Get())
            source->Stop();
    StopRoutine(pillageRoutine_);
    pillageRoutine_ = 0;
}

// Undoes the hold that BeginBoarding put on the player: anchor button, mass, speed and turn rate.
// countPillage is true only when the timer ran to its end.
void MerchantController::ReleasePlayer(bool countPillage)
{
    PlayerController* player = playerControl.Get();
    if (!player)
        return;
    if (engine::Button* anchor = player->anchorBtn.Get())
        anchor->SetInteractable(true);
    player->isAnchorOn = false;
    // Its own mass again: the boarding's weight was only to hold it alongside.
    if (player->rb && playerMass_ > 0.0f)
        player->rb->SetMass(playerMass_);
    player->beginBoarding = false;
    if (countPillage)
        player->merchantsPillaged += 1;
    const engine::Preferences& prefs = Instance().Service<engine::Preferences>();
    player->speed = prefs.GetFloat("Vitesse_Base", 0.0f);
    player->rotateSpeed = prefs.GetFloat("Rotation_Base", 0.0f);
}

// Puts the camera's zoom limits back to the configured ones, but leaves them alone while the map
// is displayed.
void MerchantController::ResetZoom()
{
    engine::Scene& scene = GetScene();
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        if (const auto* hud = canvas->GetComponent<CanvasController>(); hud && hud->isMapDislayed)
            return;
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // A configuration without zoom limits leaves the rig as the scene set it.
    if (config.InGameOrthoSizeMin <= 0.0f || config.InGameOrthoSizeMax <= 0.0f)
        return;
    if (engine::GameObject* rig = scene.Find(MAP_PATH))
        if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
        {
            vcam->minimumOrthoSize = config.InGameOrthoSizeMin;
            vcam->maximumOrthoSize = config.InGameOrthoSizeMax;
        }
}

// Schedules the destruction once; removing_ also stops port arrivals and boardings in the time
// until it happens.
void MerchantController::Removal()
{
    if (removing_)
        return;
    removing_ = true;
    GetScene().Destroy(GetObject(), REMOVAL_DELAY);
}

// Only the drawing stops here: the object and its components stay until Removal's delay is over.
void MerchantController::HideHull()
{
    for (engine::Renderable* r : GetObject().GetComponentsInChildren<engine::Renderable>(true))
        r->SetEnabled(false);
}

// The member pointer names which of the SoundManager's sources to use, so one function serves both
// voices and ship sounds. A missing manager, source or clip just means silence.
void MerchantController::PlayOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                                const engine::AudioClipPtr& clip)
{
    SoundManager* sounds = soundMana.Get();
    if (!sounds || !clip)
        return;
    if (engine::AudioSource* s = (sounds->*source).Get())
        s->PlayOneShot(clip);
}

void MerchantController::PlayRandomOn(engine::Handle<engine::AudioSource> SoundManager::*source,
                                      const std::vector<engine::AudioClipPtr>& clips)
{
    // An empty list has to leave here, since there would be no valid index to draw.
    if (clips.empty())
        return;
    PlayOn(source, clips[static_cast<std::size_t>(Instance().GetRandom().Range(0, static_cast<int>(clips.size())))]);
}

// The effect is an object of its own with its own lifetime, so its 3 seconds can outlast the ship,
// which is gone after half a second.
void MerchantController::Effect(const std::string& templatePath, float lifetime)
{
    if (templatePath.empty() || !Instance().GetResources().HasTemplate(templatePath))
        return;
    if (engine::GameObject* fx = GetScene().Instantiate(templatePath, GetTransform().Position()))
        GetScene().Destroy(*fx, lifetime);
}

} // namespace game
