/*
 * Maps points between world units and viewport pixels. Both directions share one pixels-per-unit
 * factor, so a round trip returns the starting point, and pointer input is flipped to a top-left
 * origin before it joins the same path.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Display.h"

namespace engine
{

void Camera::OnEnable() {}
void Camera::OnDisable() {}

float Camera::PixelsPerUnit(Vec2 viewport) const
{
    // A 720-pixel-high viewport with a half-height of 10 gives 720 / 20 = 36 pixels per unit.
    return orthographicSize > 0.0f ? viewport.y / (2.0f * orthographicSize) : 1.0f;
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 viewport) const
{
    const float ppu = PixelsPerUnit(viewport);
    // Turning the offset by minus the camera's rotation puts it in view axes; ScreenToWorld undoes
    // these steps in reverse.
    const Vec2 local = Vec2::Rotate(world - GetTransform().Position(), -GetTransform().Rotation());
    return {viewport.x * 0.5f + local.x * ppu, viewport.y * 0.5f - local.y * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 screen, Vec2 viewport) const
{
    const float ppu = PixelsPerUnit(viewport);
    const Vec2 local{(screen.x - viewport.x * 0.5f) / ppu, (viewport.y * 0.5f - screen.y) / ppu};
    return GetTransform().Position() + Vec2::Rotate(local, GetTransform().Rotation());
}

Vec2 Camera::PointerToWorld(Vec2 pointer) const
{
    const Display& display = Instance().Service<Display>();
    const Vec2 viewport{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    // Screen conversions count from the top.
    return ScreenToWorld({pointer.x, viewport.y - pointer.y}, viewport);
}

Camera* Camera::Main(GameInstance& instance)
{
    Camera* best = nullptr;
    for (Camera* c : instance.GetScene().FindObjectsOfType<Camera>())
        if (!best || c->depth < best->depth)
            best = c;
    return best;
}

} // namespace engine
