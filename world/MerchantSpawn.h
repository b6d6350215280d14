#pragma once
// Launches the gold run's merchants one at a time ("MerchantSpawnerHandler"): a countdown that
// runs only while the ship is away from its lair, then a merchant from one of the three spawn
// points farthest from the ship, sailing that point's children as its route.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "solo/TutorialWorld.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{
class InteractiveTutorial;
class PlayerController;
class SoundManager;

class MerchantSpawn final : public engine::Component, public TutorialMerchantSpawner
{
public:
    static constexpr float FIRST_COUNTDOWN = 30.0f;   // scaled seconds away from the lair
    static constexpr float LAUNCH_COUNTDOWN = 100.0f; // after each launch
    static constexpr const char* SPAWN_POINT_PREFIX = "MerchantSpawnPoint";

    void OnStart() override;
    void OnUpdate(float dt) override;

    // ---- what the tutorial drives
    int& merchantNumber() override { return merchantNumber_; }
    bool& spawnLocked() override { return spawnLocked_; }
    float& timeBtwSpawn() override { return timeBtwSpawn_; }

    void SpawnMerchant();
    engine::Routine HideIcon();

    // The spawn point drawn: `draw` (0 to 2) picks among the three farthest, nearest last.
    static int ChooseSpawnPoint(const std::vector<float>& distances, int draw);

    std::vector<engine::Handle<engine::GameObject>> merchantPosition; // gathered by name when empty
    std::string merchantShip;
    bool noSpawn = false;
    bool spawning = false;
    std::vector<engine::AudioClipPtr> spawnClips;
    std::vector<float> distance;
    engine::Handle<engine::GameObject> chosenSpawnpoint;
    engine::Handle<engine::GameObject> pirateShip;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<SoundManager> soundMana;
    engine::Handle<InteractiveTutorial> interactiveTuto;

private:
    float timeBtwSpawn_ = FIRST_COUNTDOWN;
    int merchantNumber_ = 0;
    bool spawnLocked_ = false;
};

} // namespace game
