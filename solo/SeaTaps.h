#pragma once
// Where the player tapped (mobile) or left-clicked (desktop) on the sea this frame, in screen
// points, leaving out taps and clicks that land on the HUD. The ship's course and the mortar's
// aim both steer by them.
#include "engine/core/Math.h"

#include <vector>

namespace engine
{
class GameInstance;
}

namespace game
{

struct SeaTapsDef
{
    // A touch that lands on the HUD ends the frame's taps (the mortar's aim), else it is skipped.
    bool stopAtHudTouch = false;
    // Where each touch began rather than where it is now.
    bool touchStart = false;
};

class SeaTaps
{
public:
    // Mobile devices report touches that began this frame; others a left click released this
    // frame. Empty while nothing was pointed.
    static std::vector<engine::Vec2> ThisFrame(engine::GameInstance& instance, const SeaTapsDef& def = {});
};

} // namespace game
