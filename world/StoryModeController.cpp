/*
 * Runs a story as a list of missions, one at a time. Each frame it keeps the bubble canvas on the
 * ship, starts the current mission's first step if it hasn't begun, and moves on when that mission
 * reports itself complete. missionIndex carries the progress, and -1 marks the end.
 */
#include "world/StoryModeController.h"

#include "core/HealthController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "world/MissionController.h"
#include "world/SpeechBubble.h"
#include "world/WayPointGeneric.h"

namespace game
{
namespace
{
constexpr const char* PLAYER_SHIP = "PlayerShip";
} // namespace

void StoryModeController::OnCreate()
{
    missionIndex = 0;
}

void StoryModeController::OnStart()
{
    engine::GameObject* ship = GetScene().Find(PLAYER_SHIP);
    engine::GameObject* canvas = GetScene().Find(SpeechBubble::CANVAS);
    if (ship && canvas)
        if (auto* health = ship->GetComponent<HealthController>())
            health->SetPlayerCanvans(canvas);
    ship_ = ship;
    canvas_ = canvas;
    // Hide accepts a null canvas, so a scene without one needs no check here.
    SpeechBubble::Hide(canvas, SpeechBubble::LOOKOUT);
    SpeechBubble::Hide(canvas, SpeechBubble::CAPTAIN);
}

MissionController* StoryModeController::CurrentMission() const
{
    // The range check also covers -1, so callers get null once the story is over.
    if (missionIndex < 0 || missionIndex >= static_cast<int>(missionsList.size()))
        return nullptr;
    return missionsList[static_cast<std::size_t>(missionIndex)].Get();
}

WayPointGeneric* StoryModeController::CurrentStep() const
{
    const MissionController* mission = CurrentMission();
    return mission ? mission->CurrentStep() : nullptr;
}

void StoryModeController::OnUpdate(float /*dt*/)
{
    // The ship's bubbles ride over it without turning with the hull.
    if (engine::GameObject* canvas = canvas_.Get())
        if (const engine::GameObject* ship = ship_.Get())
            canvas->GetTransform().SetPosition(ship->GetTransform().Position());
    // This return comes after the canvas move, so the bubbles go on following the ship when the
    // story has ended.
    if (missionIndex == -1)
        return;
    MissionController* mission = CurrentMission();
    // A story without missions, or with one gone, is over.
    if (!mission)
    {
        missionIndex = -1;
        return;
    }
    // A step number of -1 means the mission hasn't started.
    if (mission->currentStepNumber == -1)
    {
        mission->currentStepNumber = 0;
        if (WayPointGeneric* first = mission->CurrentStep())
            first->RealStart();
    }
    if (!mission->missionComplete)
        return;
    // With three missions the index goes 0, 1, 2, then -1.
    if (missionIndex + 1 < static_cast<int>(missionsList.size()))
    {
        ++missionIndex;
        if (MissionController* next = CurrentMission())
        {
            // Setting step 0 here keeps the check above from starting the same first step again
            // next frame.
            next->currentStepNumber = 0;
            if (WayPointGeneric* first = next->CurrentStep())
                first->RealStart();
        }
    }
    else
        missionIndex = -1;
}

} // namespace game
