#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backend
{

// Rules for text that players send: what may be stored and how it is made safe to answer with.
class TextRules
{
public:
    // Free text (mails, presence): "|", line breaks, "<", ">" and other control characters become
    // spaces, the answer tag words are defused, and the result is cut to `maxBytes` on a character edge.
    static std::string Clean(std::string_view text, std::size_t maxBytes);
    // A player name: 3 to 20 letters, digits, "_", "-", "." or inner spaces, and no answer tag word.
    static bool IsValidPlayerName(std::string_view name);
    // A plausible e-mail of at most 254 bytes with no character that could forge a row or a tag.
    static bool IsValidEmail(std::string_view email);
    // The e-mail as stored and compared: trimmed ASCII lower case.
    static std::string NormalEmail(std::string_view email);
    // A whole decimal integer in [minimum, maximum], optional leading "-"; nothing otherwise.
    static std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t minimum, std::int64_t maximum);
    // ASCII lower case of any text.
    static std::string Lower(std::string_view text);
};

} // namespace backend
