/*
 * Gives an object a dark copy of itself, drawn one sorting order behind. The start step creates
 * the shadow as a child and copies the caster's look, from its sprite renderer or else from its
 * shape. After that each late update moves the shadow, and repeats the sprite's look when no
 * picture of its own is set.
 */
#include "world/SpriteShadow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game
{
namespace
{
constexpr engine::Color SHOWN{0.0f, 0.0f, 0.0f, 0.7f};
constexpr engine::Color HIDDEN{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace

void SpriteShadow::OnStart()
{
    engine::GameObject& caster = GetObject();
    transCaster = &caster;
    engine::GameObject& shadow = GetScene().CreateObject(SHADOW_PREFIX + caster.Name(), &caster);
    shadow.GetTransform().SetLocalRotation(0.0f);
    shadow.SetLayer(caster.Layer());
    transShadow = &shadow;

    engine::SpriteRenderer* casterRenderer = caster.GetComponent<engine::SpriteRenderer>();
    sprRndCaster = casterRenderer;
    auto& renderer = shadow.AddComponent<engine::SpriteRenderer>();
    renderer.color = shadowColor;
    if (casterRenderer)
    {
        renderer.sortingLayer = casterRenderer->sortingLayer;
        // One order lower in the same layer: a caster at 5 has its shadow at 4.
        renderer.sortingOrder = casterRenderer->sortingOrder - 1;
        renderer.size = casterRenderer->size;
        renderer.sprite = shadowMaterial ? shadowMaterial : casterRenderer->sprite;
    }
    sprRndShadow = &renderer;
    // Ships are drawn as shapes, not sprites: their shadow takes the hull's outline instead.
    if (!casterRenderer)
        if (const auto* hull = caster.GetComponent<engine::ShapeRenderer>())
        {
            auto& outline = shadow.AddComponent<engine::ShapeRenderer>();
            outline.kind = hull->kind;
            // The outline is copied once, here; a later change to the hull's points doesn't reach
            // the shadow.
            outline.points = hull->points;
            outline.radius = hull->radius;
            outline.filled = hull->filled;
            outline.color = shadowColor;
            outline.sortingLayer = hull->sortingLayer;
            outline.sortingOrder = hull->sortingOrder - 1;
            shapeShadow_ = &outline;
        }
    // Places the shadow at once, so it doesn't wait at the caster's centre for the first late
    // update.
    OnLateUpdate(0.0f);
}

void SpriteShadow::OnLateUpdate(float /*dt*/)
{
    engine::GameObject* shadow = transShadow.Get();
    if (!shadow)
        return;
    const engine::Vec2 at = GetTransform().Position();
    // Set in world space, so the offset keeps its direction when the caster turns, though the
    // shadow is its child.
    shadow->GetTransform().SetPosition({at.x + offset.x, at.y + offset.y});
    if (engine::SpriteRenderer* caster = sprRndCaster.Get())
        if (engine::SpriteRenderer* renderer = sprRndShadow.Get(); renderer && !shadowMaterial)
        {
            renderer->sprite = caster->sprite;
            renderer->size = caster->size;
            renderer->flipX = caster->flipX;
            renderer->flipY = caster->flipY;
        }
}

// Recolours whichever renderers exist. It writes the fixed colours, not shadowColor, which counts
// only until the first call.
void SpriteShadow::ShadowState(bool state)
{
    if (engine::SpriteRenderer* renderer = sprRndShadow.Get())
        renderer->color = state ? SHOWN : HIDDEN;
    if (engine::ShapeRenderer* outline = shapeShadow_.Get())
        outline->color = state ? SHOWN : HIDDEN;
}

} // namespace game
