/*
 * Turns short JSON arrays and hex text into engine points and colours, answering with an empty
 * optional for input of the wrong shape instead of a partial or default value. Points runs Point
 * on one element after another and gives up at the first bad one. Both colour readers fill four
 * integer channels, with alpha preset to 255, and pass them to Color::Rgba8.
 */
#include "engine/core/JsonFields.h"

#include <cctype>

namespace engine
{

std::optional<Vec2> JsonFields::Point(const Json& value)
{
    if (!value.IsArray() || value.Size() != 2)
        return std::nullopt;
    auto x = value.At(0).Number();
    auto y = value.At(1).Number();
    if (!x || !y)
        return std::nullopt;
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

std::optional<std::vector<Vec2>> JsonFields::Points(const Json& value)
{
    if (!value.IsArray())
        return std::nullopt;
    std::vector<Vec2> out;
    out.reserve(value.Size());
    for (const Json& e : value.Elements())
    {
        auto p = Point(e);
        if (!p)
            return std::nullopt;
        out.push_back(*p);
    }
    return out;
}

std::optional<Color> JsonFields::ColorFromArray(const Json& value)
{
    if (!value.IsArray() || (value.Size() != 3 && value.Size() != 4))
        return std::nullopt;
    int c[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < value.Size(); ++i)
    {
        auto n = value.At(i).Int();
        if (!n || *n < 0 || *n > 255)
            return std::nullopt;
        c[i] = static_cast<int>(*n);
    }
    return Color::Rgba8(c[0], c[1], c[2], c[3]);
}

std::optional<Color> JsonFields::HexColor(std::string_view text)
{
    // Checked before text[0] is read, so empty text is refused here, and the digits that follow
    // the first character form whole pairs.
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    int c[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < text.size(); i += 2)
    {
        int byte = 0;
        for (std::size_t k = i; k < i + 2; ++k)
        {
            // tolower is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char.
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            int digit = 0;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else
                return std::nullopt;
            byte = byte * 16 + digit;
        }
        // i runs 1, 3, 5, 7, giving slots 0 to 3: "#ff8000" stores 255, 128, 0 and leaves alpha at
        // 255.
        c[(i - 1) / 2] = byte;
    }
    return Color::Rgba8(c[0], c[1], c[2], c[3]);
}

} // namespace engine
