#pragma once
// The camera rig ("CM vcam1"): moves and zooms a camera so the whole target group stays on screen,
// easing towards the framing instead of jumping.
//
// Framing rule, applied every late update:
//   1. C = the group's weighted centre, B = the bounding box of its members' radius squares
//      (TargetGroup). With no live weighted member the camera is left where it is.
//   2. The half height H that keeps B in view from C, for the viewport aspect A (width / height):
//        H = max(top(B) - C.y, C.y - bottom(B), (right(B) - C.x) / A, (C.x - left(B)) / A)
//      Measuring from C, not from the box centre, keeps a heavy member near the middle.
//   3. The orthographic size aimed at is S = H / groupFramingSize: at 0.8 the group fills 80 % of
//      the view's height or width, the rest is margin. groupFramingSize is taken in [0.01, 1].
//   4. S is clamped to [minimumOrthoSize, maximumOrthoSize] (a maximum below the minimum is taken as
//      the minimum). When clamped at the maximum, members far off the centre can fall outside:
//      the limits win over the framing.
//   5. Position eases towards C and size towards S by x += (target - x) * (1 - e^(-dt / tau)),
//      tau = damping (position) or depthDamping (size, the top-down camera's depth), in seconds of
//      scaled time; tau <= 0 snaps. The factor depends only on elapsed time, so the motion is the
//      same at any frame rate.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{

class Camera;
class TargetGroup;

class VirtualCamera : public Component
{
public:
    void OnLateUpdate(float dt) override;

    // The camera driven: this field, else a Camera on this object, else on an ancestor.
    Camera* DrivenCamera() const;
    // Moves the camera straight to the framing, with no easing (a scene start, a respawn).
    void SnapToTarget();
    // The framing the camera is easing towards; empty when the group has nothing to frame.
    bool TargetFraming(Vec2& position, float& orthographicSize) const;

    // In pixels; only its aspect matters. A zero or negative size is taken as 16:9.
    void SetViewportSize(Vec2 pixels) { viewport_ = pixels; }
    Vec2 ViewportSize() const { return viewport_; }

    // The enabled virtual camera of highest priority (the first on ties), or null.
    static VirtualCamera* Active(GameInstance& instance);

    Handle<Camera> camera;
    Handle<TargetGroup> follow;
    float minimumOrthoSize = 1.0f;
    float maximumOrthoSize = 5000.0f;
    float groupFramingSize = 0.8f;
    float damping = 0.5f;      // seconds, position
    float depthDamping = 0.5f; // seconds, orthographic size
    int priority = 10;         // among cameras driving the same camera, the highest wins

private:
    void Apply(float dt);
    float Aspect() const;

    Vec2 viewport_{1280.0f, 720.0f};
};

} // namespace engine
