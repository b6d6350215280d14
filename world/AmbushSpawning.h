#pragma once
// One ambush zone: pirate ships lying in wait at fixed points spring up while the player is
// still 120 to 140 units off, if it carries gold and the luck draw allows, and are gone again
// once it has sailed beyond 140.
#include "core/TimedUpdateClass.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class TargetGroup;
} // namespace engine

namespace game
{
class AmbushCount;
class GoldTracker;
class PlayerController;
class SoundManager;

class AmbushSpawning final : public TimedUpdateClass
{
public:
    static constexpr float DISPLAY_DISTANCE = 120.0f;
    static constexpr float UNDISPLAY_DISTANCE = 140.0f;
    static constexpr float MASS = 20000.0f;

    // The level of the ships and the upper bound of the luck draw at multiplier m: a zone springs
    // when Random(1, luckCeiling) gives 1.
    static int LevelFor(int m);
    static int LuckCeilingFor(int m);

    void OnCreate() override;
    void OnStart() override;
    // Every 4 s of scaled time.
    void TimedUpdate(float globalDeltaTime) override;

    void spawnAmbush();
    void destroyAmbush();
    engine::Routine HideIcon();
    engine::Routine DestroyAmbush();

    std::string ambushesPopFx;
    std::string ambushesGeneric;
    std::vector<engine::AudioClipPtr> ambushClip;
    std::vector<engine::Handle<engine::GameObject>> AmbushClones;
    float currentDistance = 0.0f;
    float distanceFordisplay = DISPLAY_DISTANCE;
    float distanceForUndisplay = UNDISPLAY_DISTANCE;
    int ambushLevel = 1;
    int ambushLuck = 0;
    bool ambushPop = false;
    bool ambushAvailableForPop = false;
    int SpawnZoneId = 0;
    engine::Handle<GoldTracker> goldTracker;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<AmbushCount> ambushCount;
    engine::Handle<SoundManager> soundMana;
    engine::Handle<engine::TargetGroup> targetGroup;

private:
    std::vector<engine::GameObject*> SpawnPoints() const;
};

} // namespace game
