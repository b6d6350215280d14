#pragma once
// A picture in memory: RGBA pixels, pivot and scale to world units. Sprites are generated or
// loaded once and shared.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct Sprite
{
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBBAA, row by row from the top
    Vec2 pivot{0.5f, 0.5f};       // fraction of the size, from the bottom left
    float pixelsPerUnit = 100.0f;

    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine
