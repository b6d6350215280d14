/*
 * Holds one decor element's colour and fades its alpha: OnCreate copies the colour from the
 * renderer, ChangeAlpha alters the copy and Apply writes it back.
 */
#include "world/BufferedElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game
{

void BufferedElements::OnCreate()
{
    transitionDone = true;
    if (Type == SHAPE)
    {
        if (auto* shape = GetComponent<engine::ShapeRenderer>())
            objectColor = shape->color;
    }
    else if (Type == SPRITE)
    {
        if (auto* sprite = GetComponent<engine::SpriteRenderer>())
            objectColor = sprite->color;
    }
}

void BufferedElements::Apply()
{
    if (Type == SHAPE)
    {
        if (auto* shape = GetComponent<engine::ShapeRenderer>())
            shape->color = objectColor;
    }
    else if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->color = objectColor;
}

// The state is taken by value because the routine outlives the call that starts it.
engine::Routine BufferedElements::ChangeAlpha(float duration, std::string state)
{
    co_await engine::NextFrame();
    if ((Type != SHAPE && Type != SPRITE) || (state != OPAQUE && state != TRANSPARENT))
        co_return;
    const bool opaque = state == OPAQUE;
    float t = 0.0f;
    while (t < duration)
    {
        const float n = std::clamp(t / duration, 0.0f, 1.0f);
        objectColor.a = opaque ? n : 1.0f - n;
        Apply();
        co_await engine::NextFrame();
        // The end value survives only on the last step; before that the next turn of the loop
        // overwrites it in the same frame. Fading in over 2 s at 0.5 s frames shows 0, 0.25, 0.5,
        // 0.75, then 1.
        objectColor.a = opaque ? 1.0f : 0.0f;
        Apply();
        if (!opaque)
            transitionDone = false;
        t += GetTime().deltaTime;
    }
}

} // namespace game
