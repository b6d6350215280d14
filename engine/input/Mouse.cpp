/*
 * Turns pointer events into mouse state: BeginFrame clears movement, scroll and button changes,
 * while position and held buttons carry over.
 */
#include "engine/input/Mouse.h"

#include <algorithm>

namespace engine
{

bool Mouse::AnyButtonPressedThisFrame() const
{
    return std::any_of(pressed_.begin(), pressed_.end(), [](bool b) { return b; });
}

void Mouse::BeginFrame()
{
    delta_ = {};
    scroll_ = {};
    pressed_.fill(false);
    released_.fill(false);
}

void Mouse::MoveTo(Vec2 position)
{
    // Must come before position_ is overwritten. Horizontal moves of 3 and -1 pixels add up to 2.
    delta_ += position - position_;
    position_ = position;
}

void Mouse::SetButton(MouseButton b, bool down)
{
    if (!Valid(b) || held_[Index(b)] == down)
        return;
    held_[Index(b)] = down;
    (down ? pressed_ : released_)[Index(b)] = true;
}

void Mouse::ReleaseAll()
{
    for (std::size_t i = 0; i < held_.size(); ++i)
        SetButton(static_cast<MouseButton>(i), false);
}

} // namespace engine
