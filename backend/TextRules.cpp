/*
 * Turns player text into something fit to store and send back, either by repairing it or by
 * refusing it. Clean repairs free text and gives a result for any input, while the name and e-mail
 * checks only answer yes or no and leave the text as it is. Clean and the e-mail check share one
 * test for forbidden characters, and all three share one list of tag words. No state is kept
 * between calls, and case changes touch ASCII letters only.
 */
#include "backend/TextRules.h"

#include <array>
#include <charconv>

namespace backend
{

namespace
{
constexpr std::size_t NAME_MIN = 3;
constexpr std::size_t NAME_MAX = 20;
constexpr std::size_t EMAIL_MAX = 254;

// The client finds answer elements by their bare names anywhere in the body, so these words must not
// appear in stored text that is answered inside a tag.
constexpr std::array<std::string_view, 6> TAG_WORDS = {"Status",     "Information", "IntegerValue",
                                                       "FloatValue", "StringValue", "ActionRequired"};

// The parameter is unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as
// below 0x20.
bool IsForbidden(unsigned char c)
{
    return c == '|' || c == '<' || c == '>' || c < 0x20 || c == 0x7f;
}

// Matches inside longer words and by exact case: "StatusQuo" is caught, "status" is not.
bool ContainsTagWord(std::string_view text)
{
    for (auto word : TAG_WORDS)
        if (text.find(word) != std::string_view::npos)
            return true;
    return false;
}
} // namespace

std::string TextRules::Clean(std::string_view text, std::size_t maxBytes)
{
    std::string cleaned;
    cleaned.reserve(text.size());
    for (unsigned char c : text)
        cleaned += IsForbidden(c) ? ' ' : static_cast<char>(c);
    // Lower-casing the first letter is enough to break the client's exact, case-sensitive search.
    for (auto word : TAG_WORDS)
        for (auto at = cleaned.find(word); at != std::string::npos; at = cleaned.find(word, at))
            cleaned[at] = static_cast<char>(cleaned[at] - 'A' + 'a');
    if (cleaned.size() > maxBytes)
    {
        // With maxBytes 4, "abc" plus a two-byte letter has its second byte at index 4, so the cut
        // steps back to 3 and leaves "abc".
        std::size_t cut = maxBytes;
        // Step back off UTF-8 continuation bytes so no character is split.
        while (cut > 0 && (static_cast<unsigned char>(cleaned[cut]) & 0xC0) == 0x80)
            --cut;
        cleaned.resize(cut);
    }
    return cleaned;
}

bool TextRules::IsValidPlayerName(std::string_view name)
{
    // The length test comes first, so front and back are never called on an empty name.
    if (name.size() < NAME_MIN || name.size() > NAME_MAX || name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok)
            return false;
    }
    return !ContainsTagWord(name);
}

bool TextRules::IsValidEmail(std::string_view email)
{
    if (email.empty() || email.size() > EMAIL_MAX)
        return false;
    const auto at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const auto domain = email.substr(at + 1);
    // The shortest domain that passes has the form "b.c": three bytes with the dot inside.
    if (domain.size() < 3 || domain.find('.') == std::string_view::npos || domain.front() == '.' ||
        domain.back() == '.')
        return false;
    for (unsigned char c : email)
        if (IsForbidden(c) || c == ' ' || c == '&' || c >= 0x80)
            return false;
    return !ContainsTagWord(email);
}

std::string TextRules::NormalEmail(std::string_view email)
{
    while (!email.empty() && email.front() == ' ')
        email.remove_prefix(1);
    while (!email.empty() && email.back() == ' ')
        email.remove_suffix(1);
    return Lower(email);
}

std::optional<std::int64_t> TextRules::ParseInteger(std::string_view text, std::int64_t minimum, std::int64_t maximum)
{
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing text such as "12x"; a number too big for 64 bits
    // fails through ec, before the range test matters.
    if (text.empty() || ec != std::errc() || ptr != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

std::string TextRules::Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace backend
