#pragma once
// Waves of pirate bots for a story's assault step, launched from fixed slots one wave a beat until
// the waves are spent; it keeps the ships of its waves that are still afloat.
#include "core/TimedUpdateClass.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class SpriteRenderer;
} // namespace engine

namespace game
{

class PlayerController;

class AssaultSpawnController final : public TimedUpdateClass
{
public:
    void OnStart() override;
    // Each beat while it runs: prunes the sunk ships, then launches the next wave.
    void TimedUpdate(float globalDeltaTime) override;

    void LaunchWaves();
    void EndWaves();
    void StopWaves();
    void spawnWavesAssault(bool randomSlot);
    engine::Routine HideAlert();

    int assaultCount = 2;
    int wavesNumber = 1; // negative: waves without end
    int enemyLvlMin = 1;
    int enemyLvlMax = 1;
    bool startAndRun = false;
    std::string assaultPopFx;
    std::string assaultGeneric;
    std::vector<engine::Handle<engine::GameObject>> Enemies;
    int slotNumber = 0;
    int SpawnZoneId = 0;
    engine::Handle<engine::GameObject> alertAmbush;
    float currentDelayForNextWaves = -1.0f;
    engine::Handle<PlayerController> playerControl;

    int WavesLaunched() const { return launched_; }
    int ShipsLaunched() const { return shipsLaunched_; }

private:
    bool Occupied(engine::Vec2 at) const;

    std::vector<engine::Handle<engine::SpriteRenderer>> slots_;
    int launched_ = 0;
    int shipsLaunched_ = 0;
};

} // namespace game
