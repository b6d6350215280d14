/*
 * Holds the key name table and the keyboard's per-frame state. Press and Release turn raw key
 * events into a lasting held flag plus pressed and released marks that last until BeginFrame
 * clears them. BeginFrame therefore has to run before a frame's events are fed in, or those events
 * are lost to readers. Slot 0, Key::None, is never set, because both event methods reject it.
 */
#include "engine/input/Keyboard.h"

#include <algorithm>
#include <cctype>

namespace engine
{
namespace
{

struct KeyInfo
{
    std::string_view name;
    std::string_view display;
};

// In the order of Key. Display names are those of the non-printing keys; printing keys show the
// character the current layout gives them.
constexpr KeyInfo KEYS[] = {
    {"", ""},
    {"a", "A"},
    {"b", "B"},
    {"c", "C"},
    {"d", "D"},
    {"e", "E"},
    {"f", "F"},
    {"g", "G"},
    {"h", "H"},
    {"i", "I"},
    {"j", "J"},
    {"k", "K"},
    {"l", "L"},
    {"m", "M"},
    {"n", "N"},
    {"o", "O"},
    {"p", "P"},
    {"q", "Q"},
    {"r", "R"},
    {"s", "S"},
    {"t", "T"},
    {"u", "U"},
    {"v", "V"},
    {"w", "W"},
    {"x", "X"},
    {"y", "Y"},
    {"z", "Z"},
    {"digit0", "0"},
    {"digit1", "1"},
    {"digit2", "2"},
    {"digit3", "3"},
    {"digit4", "4"},
    {"digit5", "5"},
    {"digit6", "6"},
    {"digit7", "7"},
    {"digit8", "8"},
    {"digit9", "9"},
    {"space", "Space"},
    {"enter", "Enter"},
    {"tab", "Tab"},
    {"escape", "Escape"},
    {"backspace", "Backspace"},
    {"backquote", "`"},
    {"minus", "-"},
    {"equals", "="},
    {"leftBracket", "["},
    {"rightBracket", "]"},
    {"backslash", "\\"},
    {"semicolon", ";"},
    {"quote", "'"},
    {"comma", ","},
    {"period", "."},
    {"slash", "/"},
    {"intlBackslash", "IntlBackslash"},
    {"leftShift", "LeftShift"},
    {"rightShift", "RightShift"},
    {"leftCtrl", "LeftCtrl"},
    {"rightCtrl", "RightCtrl"},
    {"leftAlt", "LeftAlt"},
    {"rightAlt", "RightAlt"},
    {"leftMeta", "LeftMeta"},
    {"rightMeta", "RightMeta"},
    {"contextMenu", "ContextMenu"},
    {"capsLock", "CapsLock"},
    {"upArrow", "UpArrow"},
    {"downArrow", "DownArrow"},
    {"leftArrow", "LeftArrow"},
    {"rightArrow", "RightArrow"},
    {"insert", "Insert"},
    {"delete", "Delete"},
    {"home", "Home"},
    {"end", "End"},
    {"pageUp", "PageUp"},
    {"pageDown", "PageDown"},
    {"printScreen", "PrintScreen"},
    {"scrollLock", "ScrollLock"},
    {"pause", "Pause"},
    {"numLock", "NumLock"},
    {"numpad0", "Numpad0"},
    {"numpad1", "Numpad1"},
    {"numpad2", "Numpad2"},
    {"numpad3", "Numpad3"},
    {"numpad4", "Numpad4"},
    {"numpad5", "Numpad5"},
    {"numpad6", "Numpad6"},
    {"numpad7", "Numpad7"},
    {"numpad8", "Numpad8"},
    {"numpad9", "Numpad9"},
    {"numpadEnter", "NumpadEnter"},
    {"numpadPlus", "NumpadPlus"},
    {"numpadMinus", "NumpadMinus"},
    {"numpadMultiply", "NumpadMultiply"},
    {"numpadDivide", "NumpadDivide"},
    {"numpadPeriod", "NumpadPeriod"},
    {"f1", "F1"},
    {"f2", "F2"},
    {"f3", "F3"},
    {"f4", "F4"},
    {"f5", "F5"},
    {"f6", "F6"},
    {"f7", "F7"},
    {"f8", "F8"},
    {"f9", "F9"},
    {"f10", "F10"},
    {"f11", "F11"},
    {"f12", "F12"},
};
// Catches a missing or surplus row only. Two swapped rows still compile and give both keys the
// wrong name, so a new key needs its row at the same position as in Key.
static_assert(std::size(KEYS) == KEY_COUNT, "one entry per key");

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // std::tolower is undefined for negative values,
                                                  // which a plain char can hold for bytes above 127.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

std::string_view KeyName(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    // Key::None yields the empty text of row 0. Key::Count and anything above it yield an empty
    // view instead of reading past the table.
    return i < KEY_COUNT ? KEYS[i].name : std::string_view{};
}

std::string_view KeyDisplayName(Key key)
{
    const auto i = static_cast<std::size_t>(key);
    return i < KEY_COUNT ? KEYS[i].display : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // Starts at 1 so that Key::None is never a result. The whole name has to match: "LEFTSHIFT"
    // gives Key::LeftShift, while "shift" gives nullopt.
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        if (EqualsNoCase(KEYS[i].name, name))
            return static_cast<Key>(i);
    return std::nullopt;
}

bool Keyboard::AnyKeyPressedThisFrame() const
{
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; });
}

bool Keyboard::AnyKeyHeld() const
{
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

std::vector<Key> Keyboard::KeysPressedThisFrame() const
{
    std::vector<Key> out;
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        if (pressed_[i])
            out.push_back(static_cast<Key>(i));
    return out;
}

std::vector<Key> Keyboard::KeysReleasedThisFrame() const
{
    std::vector<Key> out;
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        if (released_[i])
            out.push_back(static_cast<Key>(i));
    return out;
}

// held_ is left alone, so a key kept down over several frames stays held but counts as pressed
// only in its first one.
void Keyboard::BeginFrame()
{
    pressed_.fill(false);
    released_.fill(false);
    text_.clear();
}

// For Press, Press, Release within one frame, the second Press is ignored and the key ends up not
// held, yet marked both pressed and released.
void Keyboard::Press(Key key)
{
    if (!Valid(key) || held_[Index(key)])
        return; // repeats of a held key are not new presses
    held_[Index(key)] = true;
    pressed_[Index(key)] = true;
}

void Keyboard::Release(Key key)
{
    if (!Valid(key) || !held_[Index(key)])
        return;
    held_[Index(key)] = false;
    released_[Index(key)] = true;
}

// Goes through Release so that each held key also reports a release this frame. Keys that are up
// are skipped, and pressed marks made earlier in the frame remain.
void Keyboard::ReleaseAll()
{
    for (std::size_t i = 1; i < KEY_COUNT; ++i)
        Release(static_cast<Key>(i));
}

} // namespace engine
