/*
 * Launches waves of patrol bots from marker sprites under its object. OnStart gathers the markers
 * as slots; LaunchWaves only raises a flag, and the next TimedUpdate then prunes the ship list,
 * spends one wave and calls spawnWavesAssault. That method fills the slots in order, moves a ship
 * aside where one of its own still lies, and shows the alert for a few seconds. The Enemies list
 * is shared by the pruning and by the test for free places.
 */
#include "world/AssaultSpawnController.h"

#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/PlayerController.h"
#include "world/EnemyController.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* TAG = "assault";
constexpr int BOT_SHIP_BASE = 100100401;
constexpr int NAME_NUMBER_END = 100000000;
constexpr int ZONE_ID_MAX = 9999999;
constexpr float POP_LIFE = 3.0f;
constexpr float ALERT_SECONDS = 3.0f;
constexpr float SIDESTEP = 5.0f;
constexpr float OCCUPIED = 3.0f;
constexpr int MAX_SIDESTEPS = 8;
} // namespace

// Looks only at ships of this controller's waves, including those already launched in the current
// one. Other objects at the place do not count.
bool AssaultSpawnController::Occupied(engine::Vec2 at) const
{
    for (const auto& e : Enemies)
        if (const engine::GameObject* ship = e.Get(); ship && !ship->IsDestroyed())
            if (engine::Vec2::Distance(ship->GetTransform().Position(), at) < OCCUPIED)
                return true;
    return false;
}

void AssaultSpawnController::OnStart()
{
    // Both levels go back to 1 here, so a range set before OnStart is lost; set it afterwards.
    enemyLvlMin = enemyLvlMax = 1;
    currentDelayForNextWaves = -1.0f;
    // The slots keep the order of the search, and a small wave uses the first ones.
    for (engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        slots_.emplace_back(r);
    slotNumber = static_cast<int>(slots_.size());
    if (engine::GameObject* alert = alertAmbush.Get())
        alert->SetActive(false);
    if (engine::GameObject* player = GetScene().FindWithTag("Player"))
        playerControl = player->GetComponent<PlayerController>();
    SpawnZoneId = Instance().GetRandom().Range(1, ZONE_ID_MAX + 1);
}

void AssaultSpawnController::LaunchWaves()
{
    startAndRun = true;
}

void AssaultSpawnController::EndWaves()
{
    currentDelayForNextWaves = -2.0f;
}

void AssaultSpawnController::StopWaves()
{
    currentDelayForNextWaves = -1.0f;
}

void AssaultSpawnController::TimedUpdate(float /*globalDeltaTime*/)
{
    if (!startAndRun)
        return;
    // Pruned before the check on the waves left, so the list keeps shrinking as ships sink after
    // the last wave.
    std::erase_if(Enemies, [](const engine::Handle<engine::GameObject>& e) { return !e || e->IsDestroyed(); });
    if (wavesNumber == 0)
        return;
    // A wavesNumber of 2 launches on two beats and then stays at 0. A negative number is not
    // counted down, so the waves go on.
    if (wavesNumber > 0)
        --wavesNumber;
    spawnWavesAssault(slotNumber != assaultCount);
    engine::Log::Info(TAG, "spawnAssault  :  ___________________________________");
    engine::Log::Info(TAG, "spawnAssault  : currentDelayForNextWaves  " + std::to_string(currentDelayForNextWaves));
}

void AssaultSpawnController::spawnWavesAssault(bool randomSlot)
{
    engine::Log::Info(TAG, "spawnAssault  : assaultCount.nbrAmbuses" + std::to_string(assaultCount));
    engine::Log::Info(TAG, std::string("spawnAssault  : randomSlot ") + (randomSlot ? "true" : "false"));
    engine::Random& random = Instance().GetRandom();
    engine::Resources& resources = Instance().GetResources();
    // A wave never uses more slots than there are.
    const int count = std::min(assaultCount, static_cast<int>(slots_.size()));
    for (int i = 0; i < count; ++i)
    {
        engine::SpriteRenderer* slot = slots_[static_cast<std::size_t>(i)].Get();
        if (!slot)
            continue;
        // A ship of the last wave still at its slot: the new one takes station beside it rather
        // than on top of it.
        engine::Vec2 at = slot->GetTransform().Position();
        // Each step is 5 units and a place counts as taken within 3, so a single ship right on the
        // slot is cleared by one step. After 8 steps, 40 units out, the place is used even if it
        // is taken.
        for (int tries = 0; tries < MAX_SIDESTEPS && Occupied(at); ++tries)
            at = at + slot->GetTransform().Right() * SIDESTEP;
        const float rotation = slot->GetTransform().Rotation();
        engine::Log::Info(TAG, "spawnAssault  : " + std::to_string(rotation));
        if (!assaultPopFx.empty() && resources.HasTemplate(assaultPopFx))
            if (engine::GameObject* fx = GetScene().Instantiate(assaultPopFx, at, rotation))
                GetScene().Destroy(*fx, POP_LIFE);
        // Checked after the effect, which therefore shows even when there is no ship to launch.
        if (assaultGeneric.empty() || !resources.HasTemplate(assaultGeneric))
            continue;
        engine::GameObject* ship = GetScene().Instantiate(assaultGeneric, at, rotation);
        if (!ship)
            continue;
        // A draw is made only when the range is open; with equal levels the minimum is used as it
        // is.
        const int level = enemyLvlMax > enemyLvlMin ? random.Range(enemyLvlMin, enemyLvlMax) : enemyLvlMin;
        if (auto* health = ship->GetComponent<HealthController>())
            health->reloadBasicShip(BOT_SHIP_BASE + level);
        ship->SetName("Assault_" + std::to_string(random.Range(0, NAME_NUMBER_END)));
        if (auto* brain = ship->GetComponent<EnemyController>())
        {
            brain->EnemyType = EnemyController::BotType::Patrol;
            brain->SpawnZoneId = SpawnZoneId;
            brain->shipLevel = level;
        }
        // Hides the marker once a ship has left it. Its handle still resolves, so later waves use
        // the slot again.
        slot->SetEnabled(false);
        Enemies.emplace_back(ship);
        ++shipsLaunched_;
    }
    // Counts the wave even if no ship came out of it; shipsLaunched_ counts the ships.
    ++launched_;
    if (engine::GameObject* alert = alertAmbush.Get())
    {
        alert->SetActive(true);
        StartRoutine(HideAlert());
    }
}

engine::Routine AssaultSpawnController::HideAlert()
{
    co_await engine::WaitSeconds(ALERT_SECONDS);
    // Resolved again after the wait, since the alert may have been destroyed meanwhile.
    if (engine::GameObject* alert = alertAmbush.Get())
        alert->SetActive(false);
}

} // namespace game
