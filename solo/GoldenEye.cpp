/*
 * Turns this object at a speed that depends on how far its up axis is from the line between the
 * lair and the arrow, in each physics step while the gold run's tutorial is unfinished.
 */
#include "solo/GoldenEye.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "solo/GoldRunUi.h"

namespace game
{
namespace
{
constexpr float MIN_DISTANCE = 1e-5f;
}

bool GoldenEye::Active() const
{
    return GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun &&
           !GameConfigurationManager::Of(Instance()).data_TutoComplete;
}

void GoldenEye::OnStart()
{
    if (GameSettings::Of(Instance()).SoloMode != SoloMode::GoldenRun)
        if (engine::GameObject* arrow = goldPointer.Get())
            arrow->SetActive(false);
    if (!Active())
        return;
    goldDrop = goldrun::FindAny(GetScene(), "PlayerLairTutorial");
    rb = GetObject().GetComponent<engine::Rigidbody2D>();
}

void GoldenEye::OnFixedUpdate(float dt)
{
    engine::Rigidbody2D* body = rb.Get();
    engine::GameObject* lair = goldDrop.Get();
    engine::GameObject* arrow = goldPointer.Get();
    if (!lair || !arrow || !Active())
        return;
    const engine::Vec2 between = arrow->GetTransform().Position() - lair->GetTransform().Position();
    // Nearly equal positions give no direction to normalise; the zero vector makes the turning
    // speed 0.
    const engine::Vec2 d = between.Length() < MIN_DISTANCE ? engine::Vec2{} : between.Normalized();
    const engine::Vec2 u = GetTransform().Up();
    // The cross product is the sine of the angle between d and up, so the turn slows as they line
    // up. With d = (-1, 0) and up = (0, 1) it is -1, which gives 200 at the default rotateSpeed.
    const float angularVelocity = -(d.x * u.y - d.y * u.x) * rotateSpeed;
    if (body)
        body->SetAngularVelocity(angularVelocity);
    else // an arrow riding on the ship has no body of its own: turn it directly
        GetTransform().SetRotation(GetTransform().Rotation() + angularVelocity * dt);
}

} // namespace game
