#pragma once
// Active touches, each with its id, phase, and current and start positions (screen pixels,
// origin bottom-left). Touches that ended or were cancelled stay listed for one frame.
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 startPosition;
    bool beganThisFrame = false;

    bool IsActive() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

class Touchscreen
{
public:
    // True once a real touch arrived or touch simulation is on.
    bool IsPresent() const { return present_; }
    const std::vector<Touch>& Touches() const { return touches_; }
    const Touch* Find(int id) const;
    // The oldest listed touch, or null.
    const Touch* Primary() const { return touches_.empty() ? nullptr : &touches_.front(); }
    bool PrimaryReleasedThisFrame() const { return primaryReleased_; }
    // The touch list is always kept; this exists for callers that turn it on before reading.
    void Enable() { enabled_ = true; }
    bool Enabled() const { return enabled_; }

private:
    friend class InputDevices;
    void BeginFrame();
    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position, bool canceled);
    void CancelAll();
    Touch* FindMutable(int id);

    std::vector<Touch> touches_;
    bool present_ = false;
    bool primaryReleased_ = false;
    bool enabled_ = false;
};

} // namespace engine
