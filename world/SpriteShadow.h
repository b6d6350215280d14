#pragma once
// The drop shadow of a sprite: a child object "Shadow" + the caster's name that draws the caster's
// current sprite, darkened, at an offset, one sorting order behind. Buildings, forts, ships and
// people cast one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine
{
class GameObject;
class ShapeRenderer;
class SpriteRenderer;
} // namespace engine

namespace game
{

class SpriteShadow final : public engine::Component
{
public:
    static constexpr const char* SHADOW_PREFIX = "Shadow";

    // Makes the shadow object; the caster's sprite renderer must be on the same object.
    void OnStart() override;
    // After every frame step, so the shadow follows the caster's final place and sprite.
    void OnLateUpdate(float dt) override;

    // Shown (black at 70 %) or hidden (fully transparent). Nothing before the shadow exists.
    void ShadowState(bool state);
    // This caster's own shadow object: owners reach it here rather than by its name, since forts
    // raised from one template have segments of the same name.
    engine::GameObject* ShadowObject() const { return transShadow.Get(); }
    engine::SpriteRenderer* ShadowRenderer() const { return sprRndShadow.Get(); }

    engine::Vec2 offset{-3.0f, -3.0f}; // world units from the caster; owners rewrite it per state
    engine::Handle<engine::SpriteRenderer> sprRndCaster;
    engine::Handle<engine::SpriteRenderer> sprRndShadow;
    engine::Handle<engine::GameObject> transCaster;
    engine::Handle<engine::GameObject> transShadow;
    engine::SpritePtr shadowMaterial; // optional picture drawn instead of the caster's sprite
    engine::Color shadowColor{0.0f, 0.0f, 0.0f, 0.7f};

private:
    engine::Handle<engine::ShapeRenderer> shapeShadow_; // for a caster drawn as a shape
};

} // namespace game
