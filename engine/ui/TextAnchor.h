#pragma once
// Nine-way alignment of a text in its box, or of children in a layout group.
#include "engine/core/Math.h"

namespace engine
{

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Fractions from the top left: (0, 0) upper left, (1, 1) lower right.
inline Vec2 AnchorFraction(TextAnchor a)
{
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

} // namespace engine
