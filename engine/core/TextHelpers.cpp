/*
 * Lowers, splits and replaces text byte by byte, without regard to locale. Split is built on
 * SplitViews and copies its pieces, so its result does not depend on the input staying alive.
 */
#include "engine/core/TextHelpers.h"

namespace engine::text
{

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string_view> SplitViews(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
        {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        // After a trailing separator start equals the text's size; substr allows that and yields
        // the last, empty piece.
        start = at + 1;
    }
}

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    for (std::string_view piece : SplitViews(text, separator))
        parts.emplace_back(piece);
    return parts;
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with)
{
    // An empty string is found at every position, so the loop below would not end.
    if (what.empty())
        return text;
    // The search resumes behind the inserted text: "a" to "aa" in "aba" gives "aaba", then
    // "aabaa", and stops.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

} // namespace engine::text
