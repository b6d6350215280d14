#pragma once
// A story: its missions one after the other, each running its steps.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{
class GameObject;
} // namespace engine

namespace game
{

class MissionController;
class WayPointGeneric;

class StoryModeController final : public engine::Component
{
public:
    void OnCreate() override;
    // Gives the ship its speech bubbles, hidden.
    void OnStart() override;
    void OnUpdate(float dt) override;

    MissionController* CurrentMission() const;
    // The current step of the current mission; null once the story is over.
    WayPointGeneric* CurrentStep() const;
    bool IsOver() const { return missionIndex == -1; }

    std::vector<engine::Handle<MissionController>> missionsList;
    int missionIndex = 0; // -1 once the story is over

private:
    engine::Handle<engine::GameObject> ship_;
    engine::Handle<engine::GameObject> canvas_;
};

} // namespace game
