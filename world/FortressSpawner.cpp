/*
 * Raises forts and strongholds along the coast during a gold run. OnUpdate compares the gold
 * multiplier with one of two threshold tables and raises each group once, guarded by its Triggered
 * flag; how many positions a group uses is drawn at random. A stronghold becomes a child of its
 * position object, so switching that object off hides it. While one is hidden, a timer starts
 * ReactivateStronghold every 10 s to show those the ship has left far enough behind.
 */
#include "world/FortressSpawner.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "solo/PlayerController.h"

namespace game
{
namespace
{
constexpr const char* PLAYER_TAG = "Player";
constexpr float RISE_EFFECT_SECONDS = 3.0f;
constexpr float HIDE_DISTANCE = 110.0f;
constexpr float RETEST_SECONDS = 10.0f;
constexpr int NAME_NUMBER_MIN = 1;
constexpr int NAME_NUMBER_MAX = 999999;

struct Thresholds
{
    int t1, t2, t3, t4, strongholds;
};
constexpr Thresholds TUTORIAL_DONE{1, 2, 4, 6, 7};
constexpr int NEVER = -1;
constexpr Thresholds TUTORIAL_UNDER_WAY{10, 25, 50, 100, NEVER};
} // namespace

void FortressSpawner::OnStart()
{
    if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    // Drawn once at the start, whereas the tiers draw their counts only when they rise.
    randStrongholdNbr = DrawCount(strongholdPositions.size());
    T1Triggered = T2Triggered = T3Triggered = T4Triggered = strongholdTriggered = false;
}

int FortressSpawner::DrawCount(std::size_t count)
{
    // Uniform from 1 to count - 1, both included; an empty array has no position to use.
    if (count == 0)
        return 0;
    // With 5 positions the result is 1 to 4, with 2 it is 1, and a single position gives 1 through
    // the lower bound. The upper end of Range is exclusive, hence last + 1.
    const int last = std::max(1, static_cast<int>(count) - 1);
    return Instance().GetRandom().Range(1, last + 1);
}

void FortressSpawner::OnUpdate(float dt)
{
    if (GameSettings::Of(Instance()).SoloMode != SoloMode::GoldenRun)
        return;
    const PlayerController* player = playerControl.Get();
    if (!player)
        return;
    const int m = player->goldMultiplier;
    // Chosen anew each frame, so finishing the tutorial takes effect in the middle of a run: at
    // multiplier 7, the groups still waiting would then all rise in the same frame.
    const Thresholds& t =
        GameConfigurationManager::Of(Instance()).data_TutoComplete ? TUTORIAL_DONE : TUTORIAL_UNDER_WAY;
    if (!T1Triggered && m >= t.t1)
    {
        // The flag goes up whatever the spawn achieves, so a group whose template is missing is
        // not tried again.
        T1Triggered = true;
        SpawnT1();
    }
    if (!T2Triggered && m >= t.t2)
    {
        T2Triggered = true;
        SpawnT2();
    }
    if (!T3Triggered && m >= t.t3)
    {
        T3Triggered = true;
        SpawnT3();
    }
    if (!T4Triggered && m >= t.t4)
    {
        T4Triggered = true;
        SpawnT4();
    }
    // NEVER is -1, which a multiplier from 0 up would reach, so it needs its own test.
    if (!strongholdTriggered && t.strongholds != NEVER && m >= t.strongholds)
    {
        strongholdTriggered = true;
        SpawnStrongholds();
    }
    if (hiddenStrongholds)
    {
        timerFortress += dt;
        // One re-test at a time: the timer is only reset a frame after the routine starts.
        if (timerFortress >= RETEST_SECONDS && !retestRunning_)
        {
            retestRunning_ = true;
            StartRoutine(ReactivateStronghold());
        }
    }
}

void FortressSpawner::SpawnT1()
{
    SpawnTier(fortressPositionsT1);
}
void FortressSpawner::SpawnT2()
{
    SpawnTier(fortressPositionsT2);
}
void FortressSpawner::SpawnT3()
{
    SpawnTier(fortressPositionsT3);
}
void FortressSpawner::SpawnT4()
{
    SpawnTier(fortressPositionsT4);
}

// Takes the first n positions in order. An empty handle is skipped and not replaced by a later
// position, so fewer than n forts may rise.
void FortressSpawner::SpawnTier(const Positions& positions)
{
    const int n = DrawCount(positions.size());
    if (fortress.empty() || !Instance().GetResources().HasTemplate(fortress))
        return;
    for (int i = 0; i < n; ++i)
    {
        const engine::GameObject* place = positions[static_cast<std::size_t>(i)].Get();
        if (!place)
            continue;
        const engine::Vec2 at = place->GetTransform().Position();
        engine::GameObject* raised = GetScene().Instantiate(fortress, at, place->GetTransform().Rotation());
        if (!raised)
            continue;
        ShowRise(at);
        NameRaised(*raised, fortress);
    }
}

void FortressSpawner::SpawnStrongholds()
{
    if (stronghold.empty() || !Instance().GetResources().HasTemplate(stronghold))
        return;
    const PlayerController* player = playerControl.Get();
    // The count dates from OnStart; the min keeps the index inside the list should it have become
    // shorter since.
    const int n = std::min(randStrongholdNbr, static_cast<int>(strongholdPositions.size()));
    for (int i = 0; i < n; ++i)
    {
        engine::GameObject* place = strongholdPositions[static_cast<std::size_t>(i)].Get();
        if (!place)
            continue;
        const engine::Vec2 at = place->GetTransform().Position();
        engine::GameObject* raised = GetScene().Instantiate(stronghold, at, place->GetTransform().Rotation(), place);
        if (!raised)
            continue;
        // A distance of exactly 110 counts as near, and so does having no player at all.
        const bool far = player && engine::Vec2::Distance(at, player->GetTransform().Position()) > HIDE_DISTANCE;
        if (far)
            ShowRise(at);
        else
        {
            // No rise effect plays for a hidden stronghold, neither here nor when
            // ReactivateStronghold shows it later.
            place->SetActive(false);
            hiddenStrongholds = true;
        }
        NameRaised(*raised, stronghold);
    }
}

engine::Routine FortressSpawner::ReactivateStronghold()
{
    co_await engine::NextFrame();
    timerFortress = 0.0f;
    const PlayerController* player = playerControl.Get();
    bool stillHidden = false;
    for (const auto& position : strongholdPositions)
    {
        engine::GameObject* place = position.Get();
        if (!place || place->ActiveSelf())
            continue;
        const bool far = player && engine::Vec2::Distance(place->GetTransform().Position(),
                                                          player->GetTransform().Position()) > HIDE_DISTANCE;
        if (far)
            place->SetActive(true);
        else
            stillHidden = true;
    }
    // Once nothing is left hidden this turns false and OnUpdate stops running the timer.
    hiddenStrongholds = stillHidden;
    retestRunning_ = false;
}

void FortressSpawner::ShowRise(engine::Vec2 at)
{
    // The effect is optional: without a usable template the fort simply rises without it.
    if (fortSpawn.empty() || !Instance().GetResources().HasTemplate(fortSpawn))
        return;
    if (engine::GameObject* effect = GetScene().Instantiate(fortSpawn, at))
        GetScene().Destroy(*effect, RISE_EFFECT_SECONDS);
}

void FortressSpawner::NameRaised(engine::GameObject& raised, const std::string& templatePath)
{
    // Both ends can be drawn. The number is not compared with names already in use, so it does not
    // guarantee a unique name.
    const int number = Instance().GetRandom().Range(NAME_NUMBER_MIN, NAME_NUMBER_MAX + 1);
    raised.SetName(engine::Resources::LeafName(templatePath) + std::to_string(number));
}

} // namespace game
