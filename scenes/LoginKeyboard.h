#pragma once
// The on-screen keyboard of the login scene, for typing with a pad: English and French letter
// layouts (lower and upper case, French accents on a long press), symbols, and the keys that
// shift, switch layout, erase, move the caret and close.
namespace engine
{
class Resources;
}

namespace game
{

inline constexpr const char* LOGIN_KEYBOARD_TEMPLATE = "Login/VirtualKeyboard";

void RegisterLoginKeyboard(engine::Resources& resources);

} // namespace game
