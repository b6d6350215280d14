/*
 * Frames a target group with a camera. In the late update each rig finds out whether it owns its
 * camera, and the owner has TargetFraming compute the goal and Apply move the camera towards it.
 * SnapToTarget goes straight to Apply, skipping both the ownership check and the easing.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/TargetGroup.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

constexpr float DEFAULT_ASPECT = 16.0f / 9.0f;
constexpr float MIN_FRAMING = 0.01f;

// Share of the remaining distance covered in dt: with both at 0.5 it is 1 - 1/e, about 0.63.
float Ease(float dt, float tau)
{
    if (tau <= 0.0f)
        return 1.0f;
    return 1.0f - std::exp(-std::max(dt, 0.0f) / tau);
}

} // namespace

Camera* VirtualCamera::DrivenCamera() const
{
    if (Camera* c = camera.Get())
        return c;
    return GetObject().GetComponentInParent<Camera>();
}

float VirtualCamera::Aspect() const
{
    return viewport_.x > 0.0f && viewport_.y > 0.0f ? viewport_.x / viewport_.y : DEFAULT_ASPECT;
}

// The outputs are written only when it returns true.
bool VirtualCamera::TargetFraming(Vec2& position, float& orthographicSize) const
{
    const TargetGroup* group = follow.Get();
    if (!group)
        return false;
    const auto centre = group->Center();
    const auto box = group->BoundingBox();
    if (!centre || !box)
        return false;
    const float aspect = Aspect();
    // With the centre at the origin, a box reaching 16 sideways and 5 up and down needs max(5, 16
    // / (16/9)) = 9; framing 0.8 makes that 11.25.
    const float half = std::max({box->y + box->height - centre->y, centre->y - box->y,
                                 (box->x + box->width - centre->x) / aspect, (centre->x - box->x) / aspect});
    // NaN would pass through the clamp, so it is replaced first; the lower bound keeps the later
    // division away from zero.
    const float framing = std::clamp(std::isfinite(groupFramingSize) ? groupFramingSize : 1.0f, MIN_FRAMING, 1.0f);
    const float lo = minimumOrthoSize;
    // std::clamp requires its low bound not to exceed the high one.
    const float hi = std::max(maximumOrthoSize, lo);
    position = *centre;
    orthographicSize = std::clamp(half / framing, lo, hi);
    return true;
}

VirtualCamera* VirtualCamera::Active(GameInstance& instance)
{
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : instance.GetScene().FindObjectsOfType<VirtualCamera>())
        if (!best || v->priority > best->priority)
            best = v;
    return best;
}

void VirtualCamera::OnLateUpdate(float dt)
{
    Camera* driven = DrivenCamera();
    if (!driven)
        return;
    // Two rigs on one camera would fight; the one of higher priority keeps it, the first made on ties.
    VirtualCamera* owner = nullptr;
    // Every rig on the camera makes this same choice, so they agree without shared state.
    for (VirtualCamera* v : GetScene().FindObjectsOfType<VirtualCamera>())
        if (v->DrivenCamera() == driven && (!owner || v->priority > owner->priority))
            owner = v;
    if (owner == this)
        Apply(dt);
}

void VirtualCamera::SnapToTarget()
{
    // A negative step is Apply's signal to snap.
    Apply(-1.0f);
}

void VirtualCamera::Apply(float dt)
{
    Camera* driven = DrivenCamera();
    Vec2 position;
    float size = 0.0f;
    if (!driven || !TargetFraming(position, size))
        return;
    Transform& t = driven->GetTransform();
    const bool snap = dt < 0.0f;
    const float kp = snap ? 1.0f : Ease(dt, damping);
    const float ks = snap ? 1.0f : Ease(dt, depthDamping);
    t.SetPosition(Vec2::Lerp(t.Position(), position, kp));
    driven->orthographicSize = Lerp(driven->orthographicSize, size, ks);
}

} // namespace engine
