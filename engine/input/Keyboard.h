#pragma once
// The keyboard by physical key: which keys are held, and which went down or up this frame.
// Key names are one fixed vocabulary (US positions: "a", "digit1", "leftShift", "upArrow"...)
// shared by control paths ("<Keyboard>/space"), captures and display strings.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class Key : uint8_t
{
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Space,
    Enter,
    Tab,
    Escape,
    Backspace,
    Backquote,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Backslash,
    Semicolon,
    Quote,
    Comma,
    Period,
    Slash,
    IntlBackslash,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    LeftMeta,
    RightMeta,
    ContextMenu,
    CapsLock,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Insert,
    Delete,
    Home,
    End,
    PageUp,
    PageDown,
    PrintScreen,
    ScrollLock,
    Pause,
    NumLock,
    Numpad0,
    Numpad1,
    Numpad2,
    Numpad3,
    Numpad4,
    Numpad5,
    Numpad6,
    Numpad7,
    Numpad8,
    Numpad9,
    NumpadEnter,
    NumpadPlus,
    NumpadMinus,
    NumpadMultiply,
    NumpadDivide,
    NumpadPeriod,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(Key::Count);

// Control name of a key ("leftShift"); "" for Key::None.
std::string_view KeyName(Key key);
// Name of a non-printing key as players read it ("Escape", "LeftArrow", "Numpad0").
std::string_view KeyDisplayName(Key key);
// Key by control name, ignoring case ("LeftArrow" and "leftArrow" both work).
std::optional<Key> KeyFromName(std::string_view name);

class Keyboard
{
public:
    bool IsHeld(Key key) const { return Valid(key) && held_[Index(key)]; }
    // Pressed and released this frame both count a press and release that came within one frame.
    bool WasPressedThisFrame(Key key) const { return Valid(key) && pressed_[Index(key)]; }
    bool WasReleasedThisFrame(Key key) const { return Valid(key) && released_[Index(key)]; }
    bool AnyKeyPressedThisFrame() const;
    bool AnyKeyHeld() const;
    // In the fixed order of Key.
    std::vector<Key> KeysPressedThisFrame() const;
    std::vector<Key> KeysReleasedThisFrame() const;
    // UTF-8 text typed this frame (what the layout and modifiers produced).
    const std::string& TextThisFrame() const { return text_; }

private:
    friend class InputDevices;
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static bool Valid(Key key) { return key != Key::None && key < Key::Count; }
    void BeginFrame();
    void Press(Key key);
    void Release(Key key);
    void ReleaseAll();

    std::array<bool, KEY_COUNT> held_{};
    std::array<bool, KEY_COUNT> pressed_{};
    std::array<bool, KEY_COUNT> released_{};
    std::string text_;
};

} // namespace engine
