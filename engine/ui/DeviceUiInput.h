#pragma once
// Turns the input devices of an instance into the frame of input the UI event system reads:
// mouse and touches in top-left screen pixels, arrow keys, d-pad and stick as navigation steps,
// Enter or the pad's south button as submit, Escape or the pad's east button as cancel.
#include "engine/ui/UiInput.h"

namespace engine
{

class GameInstance;

class DeviceUiInput
{
public:
    explicit DeviceUiInput(GameInstance& instance) : instance_(&instance) {}

    // Reads this frame's devices; call once per frame (the stick's steps are edges).
    UiInput Read();

private:
    GameInstance* instance_;
    MoveDirection stickHeld_ = MoveDirection::None;
};

} // namespace engine
