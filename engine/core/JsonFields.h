#pragma once
// Reading engine values (points, colours) out of JSON, shared by the UI and map loaders.
#include "engine/core/Json.h"
#include "engine/core/Math.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine
{

struct JsonFields
{
    // [x, y]
    static std::optional<Vec2> Point(const Json& value);
    // [[x, y], ...]; empty optional when any element is not a point.
    static std::optional<std::vector<Vec2>> Points(const Json& value);
    // [r, g, b] or [r, g, b, a], each from 0 to 255.
    static std::optional<Color> ColorFromArray(const Json& value);
    // "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> HexColor(std::string_view text);
};

} // namespace engine
