#pragma once
// One frame of input as the UI sees it. The device layer (or a test) fills it; the event system
// reads it once per frame through its provider. Positions are screen pixels from the top left.
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{

// Pointer id of the mouse; touches use their own non-negative ids.
constexpr int MOUSE_POINTER_ID = -1;

enum class MoveDirection
{
    None,
    Left,
    Right,
    Up,
    Down
};

enum class UiTouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

enum class UiEditKey
{
    Backspace,
    Delete,
    Left,
    Right,
    Home,
    End,
    Enter,
    Escape
};

struct UiTouch
{
    int id = 0;
    UiTouchPhase phase = UiTouchPhase::Began;
    Vec2 position;
};

struct UiMouse
{
    bool present = false;
    Vec2 position;
    bool leftHeld = false;
    bool leftPressed = false;  // went down this frame
    bool leftReleased = false; // went up this frame
    Vec2 scrollDelta;          // wheel notches, y positive away from the user
};

struct UiInput
{
    Vec2 screenSize; // window pixels; zero keeps the canvases' current size
    UiMouse mouse;
    // A touch that ended this frame is still listed, with phase Ended or Canceled.
    std::vector<UiTouch> touches;
    MoveDirection navigation = MoveDirection::None; // one step per frame it is set
    bool submit = false;                            // Enter or the pad's south button: never Space
    bool cancel = false;
    std::string typedText; // UTF-8 typed this frame, for the focused text field
    std::vector<UiEditKey> editKeys;
};

} // namespace engine
