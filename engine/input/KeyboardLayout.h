#pragma once
// Which character each physical key prints. Paths like "<Keyboard>/#(E)" follow the printed
// character; display strings show it. Tests swap between the US and AZERTY tables; the window
// runner installs the system's own.
#include "engine/input/Keyboard.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class KeyboardLayout
{
public:
    explicit KeyboardLayout(std::string name = "custom") : name_(std::move(name)) {}
    static KeyboardLayout Us();
    static KeyboardLayout Azerty();

    const std::string& Name() const { return name_; }
    // The unshifted character (UTF-8) the key prints; "" for none.
    void SetCharacter(Key key, std::string utf8);
    const std::string& CharacterOf(Key key) const;
    // The key that prints the character; letters match either case. Empty when no key prints it.
    std::optional<Key> KeyForCharacter(std::string_view utf8) const;

private:
    std::string name_;
    std::array<std::string, KEY_COUNT> printed_{};
};

} // namespace engine
