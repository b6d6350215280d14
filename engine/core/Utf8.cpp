/*
 * Converts between UTF-8 bytes and code points, with Decode as the one place that judges whether
 * bytes are well formed. The validating, counting and offset functions step through the text with
 * it. Their loops end because Decode moves pos by at least one byte whenever pos is inside the
 * text.
 */
#include "engine/core/Utf8.h"

namespace engine::utf8
{

std::optional<char32_t> Decode(std::string_view text, std::size_t& pos)
{
    if (pos >= text.size())
        return std::nullopt;
    // char may be signed, so bytes are made unsigned before the mask and range tests.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    int extra = 0;
    char32_t cp = 0;
    // Smallest value that needs this sequence length; anything lower is an overlong form, such as
    // C0 80 for 0.
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        ++pos;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        cp = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        cp = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        cp = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        ++pos;
        return std::nullopt;
    }
    // pos + extra is the index of the sequence's last byte, so it must lie inside the text.
    if (pos + static_cast<std::size_t>(extra) >= text.size()) // truncated sequence
    {
        ++pos;
        return std::nullopt;
    }
    for (int i = 1; i <= extra; ++i)
    {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80)
        {
            ++pos;
            return std::nullopt;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        ++pos;
        return std::nullopt;
    }
    pos += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void Append(std::string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD; // not encodable: the replacement character keeps the text valid
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else if (cp < 0x800)
    {
        // For U+00E9 the top bits give C3 and the low six give A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool IsValid(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size())
        if (!Decode(text, pos))
            return false;
    return true;
}

std::string Sanitize(std::string_view text, std::size_t* dropped)
{
    std::string out;
    out.reserve(text.size());
    std::size_t bad = 0;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        const std::size_t start = pos;
        // Tests whether a value came back, not the value itself, so a zero byte is kept. In E2 82
        // 41 the first two bytes are dropped one at a time and the 41 survives.
        if (Decode(text, pos))
            out.append(text.substr(start, pos - start));
        else
            ++bad;
    }
    if (dropped)
        *dropped = bad;
    return out;
}

std::size_t Length(std::string_view text)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        (void)Decode(text, pos);
        ++count;
    }
    return count;
}

// Each step passes one code point: in "aéb" index 2 gives byte 3, because é takes two bytes.
std::size_t ByteOffset(std::string_view text, std::size_t index)
{
    std::size_t pos = 0;
    for (std::size_t i = 0; i < index && pos < text.size(); ++i)
        (void)Decode(text, pos);
    return pos;
}

std::string_view Prefix(std::string_view text, std::size_t count)
{
    return text.substr(0, ByteOffset(text, count));
}

} // namespace engine::utf8
