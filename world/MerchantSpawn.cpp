/*
 * Launches merchants one at a time from a point far from the player. OnUpdate runs a countdown
 * and, once it has elapsed and nothing blocks the spawner, marks it busy, shows the alert and
 * calls SpawnMerchant. That measures the distance to each point, lets ChooseSpawnPoint pick among
 * the farthest, creates the ship and tells it where it started. The noSpawn flag holds back the
 * next launch until it is cleared, which happens here when no ship could be created.
 */
#include "world/MerchantSpawn.h"

#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/InteractiveTutorial.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/MerchantController.h"
#include "world/WorldNames.h"

#include <algorithm>
#include <numeric>

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";
constexpr float ICON_SECONDS = 5.0f;
constexpr int FARTHEST = 3;
} // namespace

// Returns an index into the list, or -1 when it is empty. For distances 10, 40, 25, 40 the order
// is 1, 3, 2, 0; the pool is the first three, so a draw of 2 gives index 2 and the nearest point,
// 0, cannot be drawn. With two points, a draw of 2 is clamped to 1.
int MerchantSpawn::ChooseSpawnPoint(const std::vector<float>& distances, int draw)
{
    if (distances.empty())
        return -1;
    std::vector<int> order(distances.size());
    std::iota(order.begin(), order.end(), 0);
    // Farthest first; equal distances keep their order in the list.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return distances[a] > distances[b]; });
    // With fewer than three points the draw stays among those there are.
    const int pool = std::min(FARTHEST, static_cast<int>(order.size()));
    return order[static_cast<std::size_t>(std::clamp(draw, 0, pool - 1))];
}

void MerchantSpawn::OnStart()
{
    engine::Scene& scene = GetScene();
    // Points assigned beforehand win. Otherwise root objects whose names begin with the prefix are
    // collected; children are not searched.
    if (merchantPosition.empty())
        for (engine::GameObject* root : scene.Roots())
            if (root->Name().rfind(SPAWN_POINT_PREFIX, 0) == 0)
                merchantPosition.emplace_back(root);
    if (merchantPosition.size() < static_cast<std::size_t>(FARTHEST))
        engine::Log::Warning(TAG, "MerchantSpawn: " + std::to_string(merchantPosition.size()) +
                                      " merchant spawn points; the convoys need three");
    distance.assign(merchantPosition.size(), 0.0f);
    soundMana = SoundManager::Find(scene);
    if (engine::GameObject* player = scene.FindWithTag(names::PLAYER_TAG))
    {
        playerControl = player->GetComponent<PlayerController>();
        pirateShip = player;
    }
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        interactiveTuto = canvas->GetComponent<InteractiveTutorial>();
    if (PlayerController* player = playerControl.Get())
        if (engine::GameObject* alert = player->alertMerchant.Get())
            alert->SetActive(false);
    timeBtwSpawn_ = FIRST_COUNTDOWN;
    spawning = false;
}

void MerchantSpawn::OnUpdate(float dt)
{
    // The countdown stands still while the player is at base but runs when there is no player. It
    // also keeps falling while a launch is blocked, so if it has already elapsed when the block
    // lifts, the next merchant sails on that update.
    PlayerController* player = playerControl.Get();
    if (!player || !player->atBase)
        timeBtwSpawn_ -= dt;
    if (noSpawn || spawnLocked_ || timeBtwSpawn_ > 0.0f)
        return;
    // The earlier count is 0 for the first launch, so the tutorial's kill flag is reset only from
    // the second one on.
    const int before = merchantNumber_;
    ++merchantNumber_;
    spawning = true;
    // The spawner is marked busy before SpawnMerchant runs, because a failed launch clears the
    // flag in there. Setting it afterwards would undo that and block later launches.
    noSpawn = true;
    if (player)
        if (const auto* health = player->GetComponent<HealthController>(); health && health->Health > 0)
            if (engine::GameObject* alert = player->alertMerchant.Get())
            {
                alert->SetActive(true);
                StartRoutine(HideIcon());
            }
    SpawnMerchant();
    if (before > 0 && !GameConfigurationManager::Of(Instance()).data_TutoComplete)
        if (InteractiveTutorial* tutorial = interactiveTuto.Get())
            tutorial->merchantKillDone = false;
}

void MerchantSpawn::SpawnMerchant()
{
    engine::Random& random = Instance().GetRandom();
    const engine::GameObject* ship = pirateShip.Get();
    const engine::Vec2 at = ship ? ship->GetTransform().Position() : engine::Vec2{};
    // Distances are measured afresh for each launch because the player moves. A point that no
    // longer exists keeps 0 and so sorts behind the distant ones.
    distance.assign(merchantPosition.size(), 0.0f);
    for (std::size_t i = 0; i < merchantPosition.size(); ++i)
        if (const engine::GameObject* point = merchantPosition[i].Get())
            distance[i] = engine::Vec2::Distance(point->GetTransform().Position(), at);
    // The upper bound of the draw is exclusive, so a pool of three gives 0, 1 or 2. With no points
    // the draw is ignored and the pick is -1.
    const int pool = std::min(FARTHEST, static_cast<int>(distance.size()));
    const int pick = ChooseSpawnPoint(distance, random.Range(0, pool));
    // The countdown is restarted before the failure exits, so a launch that fails is tried again
    // after a full countdown rather than on the next update.
    timeBtwSpawn_ = LAUNCH_COUNTDOWN;
    if (pick < 0)
    {
        // No spawn point: the spawner stays free rather than waiting for a merchant that never sails.
        noSpawn = false;
        spawning = false;
        return;
    }
    chosenSpawnpoint = merchantPosition[static_cast<std::size_t>(pick)];
    engine::GameObject* point = chosenSpawnpoint.Get();
    engine::GameObject* merchant = nullptr;
    if (point && !merchantShip.empty() && Instance().GetResources().HasTemplate(merchantShip))
        merchant =
            GetScene().Instantiate(merchantShip, point->GetTransform().Position(), point->GetTransform().Rotation());
    // Reached when the point is gone, the template is unnamed or unknown, or creation fails. The
    // spawner is freed here too, so a later countdown can try again.
    if (!merchant)
    {
        engine::Log::Warning(TAG, "MerchantSpawn: no merchant template '" + merchantShip + "'");
        noSpawn = false;
        spawning = false;
        return;
    }
    auto* control = merchant->GetComponent<MerchantController>();
    if (control)
        control->spawnerName = point;
    if (SoundManager* sounds = soundMana.Get(); sounds && !spawnClips.empty())
        if (engine::AudioSource* voice = sounds->playerVoice.Get())
            voice->PlayOneShot(
                spawnClips[static_cast<std::size_t>(random.Range(0, static_cast<int>(spawnClips.size())))]);
    if (control && !GameConfigurationManager::Of(Instance()).data_TutoComplete)
        control->speed = 0.0f; // the tutorial's merchants wait where they are
}

// The player is looked up again after the wait, since the ship or its alert may have gone in the
// meantime.
engine::Routine MerchantSpawn::HideIcon()
{
    co_await engine::WaitSeconds(ICON_SECONDS);
    if (PlayerController* player = playerControl.Get())
        if (engine::GameObject* alert = player->alertMerchant.Get())
            alert->SetActive(false);
}

} // namespace game
