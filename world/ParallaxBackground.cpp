#include "world/ParallaxBackground.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace game
{
namespace
{
// A zero multiplier would divide by zero: that axis does not follow the camera at all.
float Follow(float delta, float multiplier)
{
    return multiplier == 0.0f ? 0.0f : delta / multiplier;
}
} // namespace

void ParallaxBackground::OnStart()
{
    if (engine::Camera* camera = engine::Camera::Main(Instance()))
    {
        cameraTransform = &camera->GetObject();
        lastCameraPosition = camera->GetTransform().Position();
    }
}

void ParallaxBackground::OnFixedUpdate(float /*dt*/)
{
    const engine::GameObject* camera = cameraTransform.Get();
    if (!camera)
        return;
    const engine::Vec2 now = camera->GetTransform().Position();
    const engine::Vec2 moved = now - lastCameraPosition;
    GetTransform().Translate(
        {Follow(moved.x, parallaxEffectMultiplier.x), Follow(moved.y, parallaxEffectMultiplier.y)});
    lastCameraPosition = now;
}

} // namespace game
