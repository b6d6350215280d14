#pragma once
// The merchant pointer ("MerchantPointer"): an arrow kept on the player's ship that turns toward
// the merchant out at sea, hides once the merchant is within 20, and raises the lookout's alert
// the first time in a run that a merchant comes that close. The arrow's art points along its
// local down, the way the pointer turns it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "solo/TutorialWorld.h"

namespace engine
{
class GameObject;
class Rigidbody2D;
class ShapeRenderer;
} // namespace engine

namespace game
{
class MerchantController;
class MerchantGone;
class MerchantSpawn;
class PlayerController;

class MerchantTarget final : public engine::Component, public TutorialMerchantPointer
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;
    // Keeps the pointer on the ship.
    void OnFixedUpdate(float dt) override;

    // 1 once a merchant first came within hideDistance; the tutorial sets it to 2.
    int& inRange() override { return inRange_; }

    void DisplayPointer(engine::GameObject& target);

    engine::Handle<engine::GameObject> merchantPointer;
    engine::Handle<engine::Rigidbody2D> rb;
    engine::Handle<engine::GameObject> Pointer;
    engine::Handle<engine::ShapeRenderer> pointerRender;
    engine::Handle<engine::GameObject> merchantTarget; // the object tagged "PlayerTarget"
    float hideDistance = 20.0f;
    float BoatsDistance = 0.0f;
    float rotateSpeed = 200.0f;
    engine::Handle<MerchantSpawn> merchantSpawner;
    engine::Handle<MerchantGone> merchantGone;
    engine::Handle<MerchantController> merchantControl;
    engine::Handle<PlayerController> playerControl;

private:
    void SetAlpha(float alpha);
    int inRange_ = 0;
};

} // namespace game
