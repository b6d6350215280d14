/*
 * Maps physical keys to the characters they print and back again. Us builds a complete table
 * through SetCharacter, and Azerty copies that table and overwrites the keys that differ. Lookups
 * by key index the array directly, while lookups by character scan it in Key order.
 */
#include "engine/input/KeyboardLayout.h"

#include "engine/core/TextHelpers.h"

#include <cctype>

namespace engine
{
namespace
{

using text::Lower;

} // namespace

// An invalid key is ignored. Slot 0 has to stay empty, because CharacterOf hands it out for keys
// out of range. Setting an empty string makes a key impossible to find by character.
void KeyboardLayout::SetCharacter(Key key, std::string utf8)
{
    const auto i = static_cast<std::size_t>(key);
    if (key != Key::None && i < KEY_COUNT)
        printed_[i] = std::move(utf8);
}

// Returns a reference into the layout, so it must not outlive the layout, and a later SetCharacter
// for that key changes the text it refers to.
const std::string& KeyboardLayout::CharacterOf(Key key) const
{
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_COUNT ? printed_[i] : printed_[0];
}

std::optional<Key> KeyboardLayout::KeyForCharacter(std::string_view utf8) const
{
    if (utf8.empty())
        return std::nullopt;
    const std::string wanted = Lower(utf8);
    // The lowest key wins when several print the same character: in the US table both Backslash
    // and IntlBackslash print "\", and the search returns Key::Backslash.
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        if (!printed_[i].empty() && Lower(printed_[i]) == wanted)
            return static_cast<Key>(i);
    return std::nullopt;
}

KeyboardLayout KeyboardLayout::Us()
{
    KeyboardLayout l("US");
    // Relies on A to Z being consecutive in Key: k = 4 gives Key::E and "e". The digit loop needs
    // the same of Digit0 to Digit9, with Digit0 first.
    for (int k = 0; k < 26; ++k)
        l.SetCharacter(static_cast<Key>(static_cast<int>(Key::A) + k), std::string(1, static_cast<char>('a' + k)));
    for (int d = 0; d < 10; ++d)
        l.SetCharacter(static_cast<Key>(static_cast<int>(Key::Digit0) + d), std::string(1, static_cast<char>('0' + d)));
    const std::pair<Key, const char*> punctuation[] = {
        {Key::Space, " "},         {Key::Backquote, "`"},    {Key::Minus, "-"},      {Key::Equals, "="},
        {Key::LeftBracket, "["},   {Key::RightBracket, "]"}, {Key::Backslash, "\\"}, {Key::Semicolon, ";"},
        {Key::Quote, "'"},         {Key::Comma, ","},        {Key::Period, "."},     {Key::Slash, "/"},
        {Key::IntlBackslash, "\\"}};
    for (const auto& [key, text] : punctuation)
        l.SetCharacter(key, text);
    return l;
}

KeyboardLayout KeyboardLayout::Azerty()
{
    // Keys missing from the list below, such as E and Space, keep their US character. The digit
    // row is replaced entirely, so KeyForCharacter("1") finds nothing here, while "a" finds
    // Key::Q.
    KeyboardLayout l = Us();
    l.name_ = "AZERTY";
    const std::pair<Key, const char*> changes[] = {{Key::Q, "a"},
                                                   {Key::A, "q"},
                                                   {Key::W, "z"},
                                                   {Key::Z, "w"},
                                                   {Key::Semicolon, "m"},
                                                   {Key::M, ","},
                                                   {Key::Comma, ";"},
                                                   {Key::Period, ":"},
                                                   {Key::Slash, "!"},
                                                   {Key::Quote, "ù"},
                                                   {Key::Backslash, "*"},
                                                   {Key::Backquote, "²"},
                                                   {Key::LeftBracket, "^"},
                                                   {Key::RightBracket, "$"},
                                                   {Key::Minus, ")"},
                                                   {Key::Equals, "="},
                                                   {Key::IntlBackslash, "<"},
                                                   {Key::Digit1, "&"},
                                                   {Key::Digit2, "é"},
                                                   {Key::Digit3, "\""},
                                                   {Key::Digit4, "'"},
                                                   {Key::Digit5, "("},
                                                   {Key::Digit6, "-"},
                                                   {Key::Digit7, "è"},
                                                   {Key::Digit8, "_"},
                                                   {Key::Digit9, "ç"},
                                                   {Key::Digit0, "à"}};
    for (const auto& [key, text] : changes)
        l.SetCharacter(key, text);
    return l;
}

} // namespace engine
