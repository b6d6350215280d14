#pragma once
// Brings the patrolling pirate bots into every solo mode ("SpawnerHandler"). A difficulty row
// chosen once from the mode and the gold multiplier gives the delay, the level and the most bots
// out at once; a direction sweeping round the player, 4 degrees a frame, finds open water 50
// units out for each launch.
#include "core/SoloMode.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string>

namespace game
{
class GoldTracker;
class PlayerController;

class EnemySpawn final : public engine::Component
{
public:
    struct Row
    {
        float delay = 0.0f; // seconds between two launches
        int levelMin = 1;   // the level is drawn once, bounds included
        int levelMax = 1;
        int maxEnemies = 0;
    };

    // The difficulty row of a mode at multiplier m.
    static Row RowFor(SoloMode mode, int m);

    static constexpr float LAUNCH_DISTANCE = 50.0f;
    static constexpr float SWEEP_STEP = 0.06981317f; // radians, 4 degrees
    static constexpr float SWEEP_FLANK = 0.13962634f;

    void OnStart() override;
    void OnUpdate(float dt) override;

    void GetSurvivalValues();
    void GetChallengeValues();
    void GetFreeModeValues();
    // One step of the sweep; launches a bot only when `simulation` is false and the way is clear.
    void Spawn(bool simulation);
    // Patrol bots tagged "Enemy" standing now.
    int CountPatrols() const;

    std::string enemyGeneric;  // the bot template
    std::string ambushesPopFx; // the puff where a bot appears; the bots use it too
    float startTimeBtwSpawn = 5.0f;
    float timeBtwSpawn = 0.0f; // scaled seconds; the template value delays the first launch
    int randShip = 1;
    int maxEnemies = 0;
    int nbrEnemies = 0;
    bool canSpawn = true;
    float angle = 0.0f; // radians, [0, 2 pi)
    bool sharksOn = false;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<GoldTracker> goldTracker;

private:
    void ApplyRow(const Row& row);
};

} // namespace game
