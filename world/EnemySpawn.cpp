/*
 * Launches patrol bots round the player on a timer. OnStart finds the player and copies one table
 * row into the delay, the bot level and the limit that OnUpdate works with. While the timer runs,
 * OnUpdate calls Spawn only to turn the sweep. Once it is out, Spawn also tries to launch, one
 * direction a frame, until the water is clear and the limit allows it; a launch sets the timer
 * again.
 */
#include "world/EnemySpawn.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/GoldTracker.h"
#include "solo/PlayerController.h"
#include "world/EnemyController.h"
#include "world/WorldNames.h"

#include <climits>
#include <cmath>

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";
constexpr float GOLD_RUN_RAY = 90.0f;
constexpr float OTHER_RAY = 70.0f;
constexpr float FULL_TURN = 6.2831855f;
constexpr float RAD_TO_DEG = 57.29578f;
constexpr float POP_FX_LIFETIME = 3.0f;
constexpr int BOT_SHIP_BASE = 100100401;
constexpr int BOT_NAME_END = 100000000;

// A row holds up to and including its upTo, so the bands must stay in rising order and end with
// INT_MAX. The row's values go by position: delay, levelMin, levelMax, maxEnemies.
struct Band
{
    int upTo; // multiplier bound, included
    EnemySpawn::Row row;
};

constexpr Band SURVIVAL[] = {{1, {20, 1, 1, 1}}, {3, {20, 1, 1, 2}}, {5, {18, 1, 1, 3}}, {7, {14, 1, 2, 5}},
                             {9, {11, 2, 3, 6}}, {14, {5, 2, 4, 8}}, {20, {2, 3, 4, 8}}, {INT_MAX, {1, 4, 4, 12}}};
constexpr Band CHALLENGE[] = {{5, {12, 1, 1, 2}},  {10, {10, 2, 2, 4}}, {15, {8, 1, 2, 8}},
                              {20, {6, 1, 2, 10}}, {30, {5, 1, 3, 15}}, {40, {4, 2, 3, 15}},
                              {50, {3, 2, 4, 20}}, {70, {2, 3, 4, 25}}, {INT_MAX, {1, 4, 4, 30}}};
constexpr Band FREE_MODE[] = {{5, {20, 1, 1, 2}},   {10, {20, 2, 2, 4}}, {15, {18, 1, 2, 5}},
                              {20, {18, 1, 2, 6}},  {30, {15, 1, 3, 8}}, {40, {15, 1, 3, 8}},
                              {50, {10, 2, 4, 10}}, {70, {8, 1, 4, 12}}, {INT_MAX, {1, 4, 4, 30}}};

// Takes the first band that m does not exceed: 6 in SURVIVAL passes 1, 3 and 5 and stops at 7,
// giving 14 s, levels 1 to 2 and at most 5 bots. A multiplier of 0 or less lands in the first
// band.
template <std::size_t N> EnemySpawn::Row Pick(const Band (&bands)[N], int m)
{
    for (const Band& b : bands)
        if (m <= b.upTo)
            return b.row;
    return bands[N - 1].row;
}

engine::Vec2 Dir(float radians)
{
    return {std::cos(radians), std::sin(radians)};
}

} // namespace

EnemySpawn::Row EnemySpawn::RowFor(SoloMode mode, int m)
{
    switch (mode)
    {
    case SoloMode::GoldenRun:
        return Pick(SURVIVAL, m);
    case SoloMode::Challenge:
        return Pick(CHALLENGE, m);
    default:
        return Pick(FREE_MODE, m);
    }
}

void EnemySpawn::ApplyRow(const Row& row)
{
    startTimeBtwSpawn = row.delay;
    // A range is drawn once, both bounds included, and holds for the whole scene.
    randShip = Instance().GetRandom().Range(row.levelMin, row.levelMax + 1);
    maxEnemies = row.maxEnemies;
}

void EnemySpawn::GetSurvivalValues()
{
    const PlayerController* player = playerControl.Get();
    // The multiplier is read at this moment only, and a missing player counts as 1.
    ApplyRow(RowFor(SoloMode::GoldenRun, player ? player->goldMultiplier : 1));
}

void EnemySpawn::GetChallengeValues()
{
    const PlayerController* player = playerControl.Get();
    ApplyRow(RowFor(SoloMode::Challenge, player ? player->goldMultiplier : 1));
}

void EnemySpawn::GetFreeModeValues()
{
    const PlayerController* player = playerControl.Get();
    ApplyRow(RowFor(SoloMode::FreeMode, player ? player->goldMultiplier : 1));
}

void EnemySpawn::OnStart()
{
    // The player has to be found before the switch, since the row is picked from its
    // goldMultiplier.
    if (engine::GameObject* player = GetScene().FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    angle = 0.0f;
    canSpawn = true;
    switch (GameSettings::Of(Instance()).SoloMode)
    {
    case SoloMode::GoldenRun:
        GetSurvivalValues();
        goldTracker = GoldTracker::instance();
        break;
    case SoloMode::Challenge:
        GetChallengeValues();
        break;
    default:
        GetFreeModeValues();
        break;
    }
}

int EnemySpawn::CountPatrols() const
{
    int n = 0;
    // Bots of another type, such as ambushes, do not use up places under maxEnemies.
    for (engine::GameObject* o : GetScene().FindAllWithTag(names::ENEMY_TAG))
        if (const auto* bot = o->GetComponent<EnemyController>();
            bot && bot->EnemyType == EnemyController::BotType::Patrol)
            ++n;
    return n;
}

void EnemySpawn::OnUpdate(float dt)
{
    // A paused sea (lair deposit, shop, mutiny) launches nothing and does not sweep.
    if (GetTime().TimeScale() == 0.0f)
        return;
    const PlayerController* player = playerControl.Get();
    // An unfinished tutorial holds back launches and the sweep, as Spawn returns before the angle
    // moves, but the timer still runs down.
    if (GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun)
        canSpawn = GameConfigurationManager::Of(Instance()).data_TutoComplete;
    if (timeBtwSpawn <= 0.0f)
    {
        nbrEnemies = CountPatrols();
        // At the limit the call still turns the sweep, and the expired timer makes the count and
        // the attempt repeat each frame until a place is free.
        Spawn(nbrEnemies >= maxEnemies);
    }
    else if (!player || !player->atBase)
    {
        timeBtwSpawn -= dt;
        Spawn(true);
    }
}

void EnemySpawn::Spawn(bool simulation)
{
    if (!canSpawn)
        return;
    const PlayerController* player = playerControl.Get();
    if (player)
    {
        const bool goldRun = GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun;
        // Both reaches go past the 50 unit launch distance, so at least 20 units beyond the bot
        // are clear as well.
        const float reach = goldRun ? GOLD_RUN_RAY : OTHER_RAY;
        const engine::Vec2 p = player->GetTransform().Position();
        const engine::LayerMask mask = engine::MaskOf(engine::layer::Default);
        // The spawner's own rotation turns the rays and the launch point alike, so a bot is only
        // ever launched where the rays found open water.
        const float a = angle + GetTransform().Rotation() * engine::DEG2RAD;
        // The flank rays are 8 degrees off, about 7 units to each side at the launch distance, so
        // an obstacle beside the launch point can block it too.
        const bool clear = !engine::Physics::Raycast(p, Dir(a), reach, mask) &&
                           !engine::Physics::Raycast(p, Dir(a - SWEEP_FLANK), reach, mask) &&
                           !engine::Physics::Raycast(p, Dir(a + SWEEP_FLANK), reach, mask);
        if (clear && !simulation)
        {
            const engine::Vec2 at = p + Dir(a) * LAUNCH_DISTANCE;
            engine::Log::Info(TAG, "[angleForSpawn] 1 : " + std::to_string(angle));
            engine::Scene& scene = GetScene();
            if (!ambushesPopFx.empty() && Instance().GetResources().HasTemplate(ambushesPopFx))
                if (engine::GameObject* fx = scene.Instantiate(ambushesPopFx, at))
                    scene.Destroy(*fx, POP_FX_LIFETIME);
            engine::GameObject* bot = nullptr;
            if (!enemyGeneric.empty() && Instance().GetResources().HasTemplate(enemyGeneric))
                bot = scene.Instantiate(enemyGeneric, at);
            else
                engine::Log::Warning(TAG, "EnemySpawn: no bot template '" + enemyGeneric + "'");
            if (bot)
            {
                // randShip sets both the ship and the shipLevel below, so the hull matches the
                // level that EnemyFire reads for its volleys.
                if (auto* health = bot->GetComponent<HealthController>())
                    health->reloadBasicShip(BOT_SHIP_BASE + randShip);
                bot->SetName("enemy_" + std::to_string(Instance().GetRandom().Range(0, BOT_NAME_END)));
                if (auto* brain = bot->GetComponent<EnemyController>())
                {
                    brain->EnemyType = EnemyController::BotType::Patrol;
                    brain->shipLevel = randShip;
                }
                // The quarter turn added below points the bot's local +y axis back at the player:
                // for a = 0 the bot lies to the right, and 90 degrees turns +y to the left. Body
                // and transform get the same angle.
                const float degrees = a * RAD_TO_DEG;
                if (auto* body = bot->GetComponent<engine::Rigidbody2D>())
                    body->SetRotation(degrees + 90.0f);
                bot->GetTransform().SetRotation(degrees + 90.0f);
                engine::Log::Info(TAG, "[angleForSpawn]  : " + std::to_string(degrees) + " " +
                                           std::to_string(degrees + 90.0f));
            }
            // Set even if no bot came out, so a missing template warns once per delay and not
            // every frame.
            timeBtwSpawn = startTimeBtwSpawn;
        }
    }
    // The direction moves on after a launch and a blocked try alike. About 90 steps make a full
    // turn, 1.5 s at 60 frames a second.
    angle += SWEEP_STEP;
    if (angle >= FULL_TURN)
        angle = 0.0f;
}

} // namespace game
