#pragma once
// The wake behind a ship or a cannon ball: a ribbon through the object's recent positions that
// thins and fades towards its tail.
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

#include <vector>

namespace engine
{

class TrailRenderer : public Renderable
{
public:
    struct Point
    {
        Vec2 position; // world units
        float age = 0.0f;
    };

    // Late, so the ribbon's head is where the object ended the frame.
    void OnLateUpdate(float dt) override; // scaled seconds
    void Draw(DrawList& list) override;

    void Clear() { points_.clear(); }
    const std::vector<Point>& Points() const { return points_; } // oldest first

    float time = 1.0f;       // seconds a point stays
    float startWidth = 0.5f; // world units at the head
    float endWidth = 0.0f;   // at the tail
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float minVertexDistance = 0.1f; // world units the object must move before a new point
    // While false no new points are added; the existing ones still age out.
    bool emitting = true;

private:
    std::vector<Point> points_;
};

} // namespace engine
