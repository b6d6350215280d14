/*
 * Turns the renderers under its object half transparent while the player's ship is near, and
 * opaque again when it leaves. The periodic update measures the distance, and transitionDone
 * remembers on which side of the limit the ship was last, so a ChangeAlpha routine starts only on
 * a crossing.
 */
#include "world/HiddenPath.h"

#include "core/SoundPlayerManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* PLAYER_TAG = "Player";
constexpr float PERIOD = 1.0f;
constexpr float OPAQUE = 1.0f;
constexpr float SEE_THROUGH = 0.5f;
} // namespace

void HiddenPath::OnCreate()
{
    for (engine::SpriteRenderer* r : GetObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        objectSprites.emplace_back(r);
    for (engine::ShapeRenderer* r : GetObject().GetComponentsInChildren<engine::ShapeRenderer>(true))
        objectShapes.emplace_back(r);
    mainPlayer = GetScene().FindWithTag(PLAYER_TAG);
    Period = PERIOD;
}

void HiddenPath::TimedUpdate(float /*globalDeltaTime*/)
{
    RefreshDistance();
}

void HiddenPath::RefreshDistance()
{
    // Tried again on each update until a ship is found. LocalShip's result is held as const here,
    // so the tagged objects are searched for the same one to get a pointer that mainPlayer can
    // hold.
    if (!mainPlayer)
        if (const engine::GameObject* local = SoundPlayerManager::LocalShip(GetScene()))
            for (engine::GameObject* p : GetScene().FindAllWithTag(PLAYER_TAG))
                if (p == local)
                    mainPlayer = p;
    const engine::GameObject* ship = mainPlayer.Get();
    if (!ship)
        return;
    // Measured from where the passage stands in the world, whatever its parent.
    distance = engine::Vec2::Distance(GetTransform().Position(), ship->GetTransform().Position());
    if (distance <= distanceMax && !transitionDone)
    {
        StartRoutine(ChangeAlpha(1.0f, 1));
        transitionDone = true;
    }
    else if (distance > distanceMax && transitionDone)
    {
        StartRoutine(ChangeAlpha(1.0f, 0));
        transitionDone = false;
    }
}

engine::Routine HiddenPath::ChangeAlpha(float duration, int state)
{
    co_await engine::NextFrame();
    if (state != 0 && state != 1)
        co_return;
    const float a0 = state == 1 ? OPAQUE : SEE_THROUGH;
    const float a1 = state == 1 ? SEE_THROUGH : OPAQUE;
    // duration acts as a fraction, not as seconds: 0.5 on the way to see-through gives 1 + (0.5 -
    // 1) * 0.5 = 0.75 for one frame, then 0.5. With the 1.0 passed by RefreshDistance, mid already
    // equals the end value.
    const float mid = a0 + (a1 - a0) * std::clamp(duration, 0.0f, 1.0f);
    for (const auto& handle : objectShapes)
    {
        if (engine::ShapeRenderer* r = handle.Get())
            r->color.a = mid;
        co_await engine::NextFrame();
        // Fetched again after the wait, since the renderer may be gone a frame later.
        if (engine::ShapeRenderer* r = handle.Get())
            r->color.a = a1;
    }
    for (const auto& handle : objectSprites)
    {
        if (engine::SpriteRenderer* r = handle.Get())
            r->color.a = mid;
        co_await engine::NextFrame();
        if (engine::SpriteRenderer* r = handle.Get())
            r->color.a = a1;
    }
}

} // namespace game
