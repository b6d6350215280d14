#pragma once
// Draws a procedural shape in the object's local space: coastlines, hulls, sails, wakes.
#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

#include <vector>

namespace engine
{

enum class ShapeKind
{
    Polygon,  // filled outline, convex or not
    Polyline, // line strip
    Circle
};

class ShapeRenderer : public Renderable
{
public:
    void Draw(DrawList& list) override;

    ShapeKind kind = ShapeKind::Polygon;
    std::vector<Vec2> points; // local units: polygon outline or line strip
    Color color = Color::White();
    float radius = 0.5f;    // Circle, local units (scaled by the object's largest scale axis)
    bool filled = true;     // Circle
    bool closed = false;    // Polyline
    float lineWidth = 2.0f; // Polyline and unfilled Circle, pixels
    // A line drawn round a polygon or circle; zero width draws none.
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f; // pixels
};

} // namespace engine
