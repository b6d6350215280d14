#pragma once
// The arrow by the player's ship that points at the current story step.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine

namespace game
{

class PlayerController;

class MissionsGenericTarget final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "MerchantPointer";

    void OnStart() override;
    void OnUpdate(float dt) override;

    // The arrow shows and turns, at rotateSpeed degrees a second, until its tip (its local up)
    // points at the target.
    void DisplayPointer(engine::GameObject& target, float dt);

    engine::Handle<engine::GameObject> merchantPointer;
    engine::Handle<engine::GameObject> playerTarget;
    float BoatsDistance = 0.0f;
    float rotateSpeed = 200.0f;
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::SpriteRenderer> pointerRender;
    engine::Handle<PlayerController> playerControl;
};

} // namespace game
