#pragma once
// One story mission: its steps in order, and the arrow aimed at the current one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class WayPointGeneric;

class MissionController final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

    void DisplayPointer();
    // The current step, or null before the first one or for a mission without steps.
    WayPointGeneric* CurrentStep() const;

    std::vector<engine::Handle<WayPointGeneric>> missionWaypoints;
    int currentStepNumber = -1; // -1: the first step is still to be started
    bool missionStarted = false;
    bool missionComplete = false;
    engine::Handle<engine::GameObject> merchantPointer;
};

} // namespace game
