#pragma once
// The mouse: position in screen pixels (origin at the bottom-left corner, y up, as the UI and the
// camera use), movement and scroll of this frame, buttons, and the cursor the game asks for.
#include "engine/core/Math.h"

#include <array>
#include <string>

namespace engine
{

enum class MouseButton
{
    Left,
    Right,
    Middle,
    Back,
    Forward,
    Count
};

class Mouse
{
public:
    Vec2 Position() const { return position_; }
    // Sum of this frame's movements, in pixels.
    Vec2 Delta() const { return delta_; }
    // Sum of this frame's wheel steps (y up is away from the player).
    Vec2 Scroll() const { return scroll_; }
    bool IsHeld(MouseButton b) const { return Valid(b) && held_[Index(b)]; }
    bool WasPressedThisFrame(MouseButton b) const { return Valid(b) && pressed_[Index(b)]; }
    bool WasReleasedThisFrame(MouseButton b) const { return Valid(b) && released_[Index(b)]; }
    bool AnyButtonPressedThisFrame() const;

    // Named cursor image ("" is the system arrow); the window runner shows it.
    void SetCursor(std::string imageName) { cursor_ = std::move(imageName); }
    const std::string& Cursor() const { return cursor_; }
    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool CursorVisible() const { return cursorVisible_; }

private:
    friend class InputDevices;
    static std::size_t Index(MouseButton b) { return static_cast<std::size_t>(b); }
    static bool Valid(MouseButton b) { return b < MouseButton::Count; }
    void BeginFrame();
    void MoveTo(Vec2 position);
    void SetButton(MouseButton b, bool down);
    void ReleaseAll();

    Vec2 position_;
    Vec2 delta_;
    Vec2 scroll_;
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> held_{};
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> pressed_{};
    std::array<bool, static_cast<std::size_t>(MouseButton::Count)> released_{};
    std::string cursor_;
    bool cursorVisible_ = true;
};

} // namespace engine
