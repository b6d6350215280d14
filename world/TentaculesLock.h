#pragma once
// A homing mover locked on the player's ship (tentacles of the deep): it turns toward its target
// and swims along its bow, with no obstacle avoidance.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace game
{

class TentaculesLock final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnFixedUpdate(float dt) override;

    engine::Handle<engine::GameObject> target;
    float speed = 5.0f;
    float rotateSpeed = 200.0f; // degrees a second at a right angle
    engine::Handle<engine::Rigidbody2D> rb;
};

} // namespace game
