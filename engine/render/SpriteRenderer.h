#pragma once
// Draws one sprite at its object, turned and scaled with it: ships' decks, buoys, gulls.
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

#include <string_view>

namespace engine
{

class SpriteRenderer : public Renderable
{
public:
    void Draw(DrawList& list) override;

    // Looks the sprite up in the instance's resources. A missing one logs an error and leaves the
    // renderer with no sprite, so it draws nothing.
    void SetSprite(std::string_view path);
    void SetSprite(SpritePtr picture) { sprite = std::move(picture); }

    SpritePtr sprite;
    Color color = Color::White(); // multiplies the sprite's pixels
    bool flipX = false;
    bool flipY = false;
    // World size to draw at before the object's scale; zero uses the sprite's own size.
    Vec2 size;
};

} // namespace engine
