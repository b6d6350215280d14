#pragma once
// Camera aid on a fort: the camera frames the fort with the ship while the ship sails by it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class TargetGroup;
} // namespace engine

namespace game
{

class FortressCineTarget final : public engine::Component
{
public:
    static constexpr float JOIN_DISTANCE = 40.0f;
    static constexpr float LEAVE_DISTANCE = 25.0f;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    engine::Handle<engine::TargetGroup> targetGroup;
    engine::Handle<engine::GameObject> target;
};

} // namespace game
