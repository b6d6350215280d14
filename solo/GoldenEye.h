#pragma once
// The tutorial's arrow toward the lair: it turns on its own body while the first gold run's
// lessons run, and stays hidden in the other modes.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Rigidbody2D;
} // namespace engine

namespace game
{

class GoldenEye final : public engine::Component
{
public:
    void OnStart() override;
    void OnFixedUpdate(float dt) override;

    engine::Handle<engine::GameObject> goldPointer;
    engine::Handle<engine::GameObject> goldDrop; // "PlayerLairTutorial"
    float rotateSpeed = 200.0f;                  // degrees per second per unit of misalignment
    engine::Handle<engine::Rigidbody2D> rb;

private:
    bool Active() const;
};

} // namespace game
