#pragma once
// Localised texts by key for game code.
#include <string>
#include <string_view>

namespace game
{

class StringExtensions
{
public:
    // The text of the key in the running instance's language; empty for an unknown key, and
    // empty outside a game instance.
    static std::string Localize(std::string_view key);
};

} // namespace game
