/*
 * Adds up unscaled frame times and, once they reach the threshold, shows frames over seconds: 31
 * frames in 0.5 s read 62 FPS.
 */
#include "solo/FrameCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace game
{
namespace
{
constexpr float AVERAGE_SECONDS = 0.5f;
}

void FrameCounter::OnUpdate(float)
{
    seconds_ += GetTime().unscaledDeltaTime;
    ++frames_;
    if (seconds_ < AVERAGE_SECONDS)
        return;
    if (auto* text = GetObject().GetComponentInChildren<engine::Text>(true))
        text->text = std::to_string(static_cast<int>(std::lround(frames_ / seconds_))) + " FPS";
    // The window restarts even when no text was found.
    seconds_ = 0.0f;
    frames_ = 0;
}

} // namespace game
