#pragma once
// What to draw this frame, gathered from every renderable component and then handed to a
// backend (the SDL window, the software target for PNG frames, or nothing when headless).
// World commands are in world units and go through the camera; screen commands are in pixels
// from the top left of the window.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

#include <string>
#include <vector>

namespace engine
{

enum class DrawSpace
{
    World,
    Screen
};

enum class DrawKind
{
    Polygon,  // filled convex or concave outline (triangulated by the backend)
    Polyline, // open or closed line strip
    Circle,
    Sprite,
    Text
};

enum class TextAlign
{
    Left,
    Center,
    Right
};

struct DrawCommand
{
    DrawKind kind = DrawKind::Polygon;
    DrawSpace space = DrawSpace::World;
    int sortingLayer = 0; // drawn in order of (space, sortingLayer, order, submission)
    int order = 0;
    int layer = 0; // object layer, for the camera's culling mask
    Color color;
    std::vector<Vec2> points; // Polygon, Polyline
    bool closed = false;      // Polyline
    float thickness = 1.0f;   // Polyline, in pixels
    Vec2 center;              // Circle, Sprite, Text anchor
    float radius = 0.0f;      // Circle
    bool filled = true;       // Circle
    SpritePtr sprite;         // Sprite
    Vec2 size;                // Sprite: drawn size; Text: box size (0: unbounded)
    float rotation = 0.0f;    // Sprite: degrees counter-clockwise
    bool flipX = false;
    bool flipY = false;
    std::string text;       // Text
    float fontSize = 16.0f; // Text: pixels for Screen, world units for World
    TextAlign align = TextAlign::Left;
    bool outline = false; // Text: dark outline
    Color outlineColor = Color::Black();
    bool clipped = false; // Screen only: nothing is drawn outside clip
    Rect clip;
};

class DrawList
{
public:
    void Add(DrawCommand command) { commands_.push_back(std::move(command)); }
    const std::vector<DrawCommand>& Commands() const { return commands_; }
    std::vector<DrawCommand>& Commands() { return commands_; }
    void Clear() { commands_.clear(); }
    std::size_t Size() const { return commands_.size(); }

private:
    std::vector<DrawCommand> commands_;
};

} // namespace engine
