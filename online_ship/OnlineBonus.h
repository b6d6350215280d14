#pragma once
// The item spawner of an online map: when its countdown reaches zero the master puts one oil
// item on the water, and waits until a ship has taken it. The countdown is set to -1 when the
// spawner starts and nothing counts it down, so a match has no spawned items.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class AudioSource;
class GameObject;
} // namespace engine

namespace game
{

class OnlineBonus final : public engine::Component
{
public:
    static constexpr const char* ITEM_TEMPLATE = "Bonus/BonusItem";
    static constexpr int OIL_ITEM_ID = 100101106;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Master only: the spawner's item has been taken; a new one may come.
    void BonusActivated();

    bool bonusReadyToNew = true;
    int coolDown = 1200; // frames; exactly 0 spawns an item
    int coolDownMin = 120;
    int coolDownMax = 360;
    engine::Handle<engine::GameObject> speedBoost;
    engine::Handle<engine::GameObject> armorBoost;
    engine::Handle<engine::GameObject> shootBoost;
    engine::AudioClipPtr spawnClip;
    engine::Handle<engine::AudioSource> ambientSource;
    // Items this spawner has put on the water (master), for the match log and the tests.
    int itemsSpawned = 0;

private:
    void BonusSpawn(int entityID);
};

// Registers the online item template "Bonus/BonusItem".
void RegisterOnlineBonusTemplates(engine::GameInstance& instance);

} // namespace game
