#pragma once
// The gold run's coast fortifies itself as the multiplier climbs: forts of four tiers and
// strongholds rise at their positions, each group once per run. A stronghold that would rise too
// close to the player stays hidden until the player has sailed away.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class PlayerController;

class FortressSpawner final : public engine::Component
{
public:
    using Positions = std::vector<engine::Handle<engine::GameObject>>;

    void OnStart() override;
    void OnUpdate(float dt) override;

    void SpawnT1();
    void SpawnT2();
    void SpawnT3();
    void SpawnT4();
    void SpawnStrongholds();
    engine::Routine ReactivateStronghold();

    std::string fortress;
    Positions fortressPositionsT1;
    Positions fortressPositionsT2;
    Positions fortressPositionsT3;
    Positions fortressPositionsT4;
    std::string stronghold;
    Positions strongholdPositions;
    int randStrongholdNbr = 0;
    std::string fortSpawn; // the effect where a fort rises, removed after 3 s
    bool T1Triggered = false;
    bool T2Triggered = false;
    bool T3Triggered = false;
    bool T4Triggered = false;
    bool strongholdTriggered = false;
    bool hiddenStrongholds = false;
    float timerFortress = 0.0f;
    engine::Handle<PlayerController> playerControl;

private:
    void SpawnTier(const Positions& positions);
    // How many of the first positions a group uses: 1 to count - 1, all of one, none of none.
    int DrawCount(std::size_t count);
    void ShowRise(engine::Vec2 at);
    void NameRaised(engine::GameObject& raised, const std::string& templatePath);

    bool retestRunning_ = false;
};

} // namespace game
