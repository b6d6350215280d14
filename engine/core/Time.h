#pragma once
// Frame clock of one game instance. Scaled values stop when timeScale is 0; unscaled ones go on.
#include <cstdint>

namespace engine
{

constexpr float FIXED_STEP = 1.0f / 60.0f;

struct Time
{
    float deltaTime = 0.0f;         // scaled seconds of this frame
    float unscaledDeltaTime = 0.0f; // real seconds of this frame
    float fixedDeltaTime = FIXED_STEP;
    double time = 0.0;                 // scaled seconds since the instance started
    double unscaledTime = 0.0;         // unscaled seconds since the instance started
    double realtimeSinceStartup = 0.0; // read from the instance's real-time clock
    uint64_t frameCount = 0;

    float TimeScale() const { return timeScale_; }
    // Negative scales are taken as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

private:
    float timeScale_ = 1.0f;
};

} // namespace engine
