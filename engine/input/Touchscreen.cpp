/*
 * Keeps the touch list in order of arrival and moves each touch through its phases. Down adds a
 * touch, Move and Up change active ones only, and a finished touch stays listed until the next
 * BeginFrame removes it.
 */
#include "engine/input/Touchscreen.h"

#include <algorithm>

namespace engine
{

const Touch* Touchscreen::Find(int id) const
{
    for (const Touch& t : touches_)
        if (t.id == id)
            return &t;
    return nullptr;
}

Touch* Touchscreen::FindMutable(int id)
{
    for (Touch& t : touches_)
        if (t.id == id)
            return &t;
    return nullptr;
}

void Touchscreen::BeginFrame()
{
    // Finished touches go first, so the loop below sees only active ones.
    std::erase_if(touches_, [](const Touch& t) { return !t.IsActive(); });
    for (Touch& t : touches_)
    {
        t.beganThisFrame = false;
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved)
            t.phase = TouchPhase::Stationary;
    }
    primaryReleased_ = false;
}

void Touchscreen::Down(int id, Vec2 position)
{
    present_ = true;
    if (Touch* t = FindMutable(id); t && t->IsActive())
    {
        t->position = position; // a second down for a live id is only a move
        return;
    }
    // A finished touch with this id may still be listed; removing it keeps ids unique, so Find
    // returns the new touch.
    std::erase_if(touches_, [id](const Touch& t) { return t.id == id; });
    touches_.push_back({id, TouchPhase::Began, position, position, true});
}

void Touchscreen::Move(int id, Vec2 position)
{
    Touch* t = FindMutable(id);
    if (!t || !t->IsActive())
        return;
    t->position = position;
    if (t->phase != TouchPhase::Began) // a touch that began this frame reads as began
        t->phase = TouchPhase::Moved;
}

void Touchscreen::Up(int id, Vec2 position, bool canceled)
{
    Touch* t = FindMutable(id);
    if (!t || !t->IsActive())
        return;
    if (t == &touches_.front())
        primaryReleased_ = true;
    t->position = position;
    t->phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
}

void Touchscreen::CancelAll()
{
    // Up changes the phase without erasing, so the iteration stays valid.
    for (Touch& t : touches_)
        if (t.IsActive())
            Up(t.id, t.position, true);
}

} // namespace engine
