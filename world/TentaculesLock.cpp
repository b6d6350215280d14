/*
 * Steers a body toward the player's ship. Offline the target is found at the start; online the
 * updates keep looking until the local ship exists. The fixed update then sets the turn rate and
 * velocity directly, and does nothing without a body or a target.
 */
#include "world/TentaculesLock.h"

#include "core/GameSettings.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"

namespace game
{
namespace
{
constexpr float TINY = 1e-5f;
} // namespace

void TentaculesLock::OnStart()
{
    rb = GetComponent<engine::Rigidbody2D>();
    if (GameSettings::Of(Instance()).GameMode != GameMode::OnlineMode)
        target = GetScene().FindWithTag("Player");
}

void TentaculesLock::OnUpdate(float /*dt*/)
{
    const GameSettings& settings = GameSettings::Of(Instance());
    if (target || settings.GameMode != GameMode::OnlineMode || settings.GameStatus != GameStatus::InGame)
        return;
    if (const engine::GameObject* local = SoundPlayerManager::LocalShip(GetScene()))
        for (engine::GameObject* p : GetScene().FindAllWithTag("Player"))
            if (p == local)
                target = p;
}

void TentaculesLock::OnFixedUpdate(float /*dt*/)
{
    engine::Rigidbody2D* body = rb.Get();
    const engine::GameObject* goal = target.Get();
    if (!body || !goal)
        return;
    engine::Vec2 u = goal->GetTransform().Position() - GetTransform().Position();
    const float length = u.Length();
    // On top of the target there is no direction to normalise: a zero vector avoids the division
    // and gives no turn.
    u = length < TINY ? engine::Vec2{} : u * (1.0f / length);
    const engine::Vec2 up = GetTransform().Up();
    // The cross product is the sine of the angle between bow and target. With up (0, 1) and the
    // target at right angles, u (1, 0), it is 1 and the rate is -200; at 30 degrees off it is 0.5,
    // so -100.
    body->SetAngularVelocity(-(u.x * up.y - u.y * up.x) * rotateSpeed);
    body->SetVelocity(up * speed);
}

} // namespace game
