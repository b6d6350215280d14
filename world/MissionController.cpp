/*
 * Walks a mission through its waypoints one at a time and hands the current one to the arrow. Each
 * update checks whether the step is over, starts the following one or completes the mission, and
 * then re-aims. Progress lives in currentStepNumber, which CurrentStep range-checks for the other
 * methods.
 */
#include "world/MissionController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "world/MissionsGenericTarget.h"
#include "world/WayPointGeneric.h"

namespace game
{

void MissionController::OnStart()
{
    merchantPointer = GetScene().Find(MissionsGenericTarget::OBJECT_NAME);
}

WayPointGeneric* MissionController::CurrentStep() const
{
    if (currentStepNumber < 0 || currentStepNumber >= static_cast<int>(missionWaypoints.size()))
        return nullptr;
    return missionWaypoints[static_cast<std::size_t>(currentStepNumber)].Get();
}

void MissionController::OnUpdate(float /*dt*/)
{
    if (!missionStarted || missionComplete)
        return;
    // A mission without steps has nothing to wait for.
    if (missionWaypoints.empty())
    {
        missionComplete = true;
        return;
    }
    WayPointGeneric* step = CurrentStep();
    // With index -1 or an empty handle there is no step, so the mission neither advances nor
    // completes here.
    if (step && step->isOver)
    {
        if (currentStepNumber + 1 < static_cast<int>(missionWaypoints.size()))
        {
            // The index moves first because CurrentStep reads it to find the step to start. With
            // three steps, finishing index 1 starts index 2, and finishing index 2 completes the
            // mission.
            ++currentStepNumber;
            if (WayPointGeneric* next = CurrentStep())
                next->RealStart();
        }
        else
            missionComplete = true;
    }
    DisplayPointer();
}

void MissionController::DisplayPointer()
{
    engine::GameObject* pointer = merchantPointer.Get();
    auto* arrow = pointer ? pointer->GetComponent<MissionsGenericTarget>() : nullptr;
    WayPointGeneric* step = CurrentStep();
    if (!arrow || !step)
        return;
    arrow->playerTarget = &step->GetObject();
}

} // namespace game
