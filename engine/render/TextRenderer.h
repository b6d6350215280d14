#pragma once
// A text placed in the world, in DejaVu Sans: place names, floating labels over ships.
#include "engine/render/DrawList.h"
#include "engine/render/Renderable.h"

#include <string>

namespace engine
{

class TextRenderer : public Renderable
{
public:
    void Draw(DrawList& list) override;

    std::string text;      // UTF-8
    float fontSize = 1.0f; // world units of line height, before the object's scale
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool outline = false;
    Color outlineColor = Color::Black();
};

} // namespace engine
