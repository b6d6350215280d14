/*
 * Turns a text and its style into one draw command at the object's position; empty text adds none.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine
{

void TextRenderer::Draw(DrawList& list)
{
    if (text.empty() || fontSize <= 0.0f)
        return;
    const Transform& t = GetTransform();
    DrawCommand c;
    c.kind = DrawKind::Text;
    c.sortingLayer = sortingLayer;
    c.order = sortingOrder;
    c.color = color;
    c.center = t.Position();
    c.text = text;
    // Only the vertical scale counts, by magnitude: 1.5 at y scale -2 gives 3.
    c.fontSize = fontSize * std::fabs(t.LossyScale().y);
    c.align = align;
    c.outline = outline;
    c.outlineColor = outlineColor;
    list.Add(std::move(c));
}

} // namespace engine
