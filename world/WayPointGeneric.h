#pragma once
// One step of a story mission: reach a point, survive an assault, destroy buildings, watch a
// cinematic, or wait for a signal from the scene.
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

class AssaultSpawnController;
class BuildingCollider;
class PlayerController;
class PointerForDestruction;

class WayPointGeneric final : public engine::Component
{
public:
    enum class WayPointEventType
    {
        Storybubble = 0,
        NextStep = 1,
        AssaultWaves = 2,
        Destruction = 3,
        MerchanAttack = 4,
        Cinematic = 5
    };
    static constexpr float NEAR_DISTANCE = 5.0f;
    static constexpr float BUBBLE_SECONDS = 5.0f;

    void OnStart() override;
    void OnUpdate(float dt) override;

    // Starts the step: shows it, places the destruction markers, says its line.
    void RealStart();
    // Ends the step, once; also the signal the scene sends to end a Storybubble or MerchanAttack step.
    void NextStep();
    void ActionFromTestMenu();
    void ActionFromTestMenuItem();
    engine::Routine undisplaySpeechBubble(float seconds);

    WayPointEventType wayPointType = WayPointEventType::NextStep;
    std::string TextForBubbleStep;
    float TimeAllowed = -1.0f; // seconds; 0 ends an assault step at once, negative: no limit
    std::vector<engine::Handle<BuildingCollider>> destructionList;
    std::vector<engine::Handle<PointerForDestruction>> pointerForDestructionList;
    std::string TargetForDestruction; // marker template
    engine::Handle<AssaultSpawnController> assaultSpawnController;
    engine::Handle<engine::GameObject> cinematic; // inactive until the step plays
    bool isStarted = false;
    bool isOver = false;
    engine::Handle<PlayerController> playerControl;
    int StepNumber = 0;
    bool IsTuto = false;
    bool IsBackToLair = false;
    bool IsStayZoneRequired = false;
    float DistanceFromZoneAllowed = 0.0f;

private:
    bool PlayerNear() const;
    void ShowMarker(bool shown);
    engine::GameObject* PlayerCanvas() const;

    float bubbleLeft_ = 0.0f; // seconds until a cinematic step's line is hidden
};

} // namespace game
