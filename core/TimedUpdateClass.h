#pragma once
// Base of components that step slower than every frame (culling, buildings, population, loot,
// device hints...). The beat is Period x Period seconds of scaled time, and the first frame
// always fires: other tunings rely on exactly this.
#include "engine/core/Component.h"

namespace game
{

class TimedUpdateClass : public engine::Component
{
public:
    // dt: scaled seconds. Counts down by dt / Period; at 0 or less calls TimedUpdate with the
    // time gathered since the last call. Period 0 fires every frame; a negative one never.
    void OnUpdate(float dt) override;

    // globalDeltaTime: scaled seconds since the previous call (or since the start).
    virtual void TimedUpdate(float globalDeltaTime) = 0;
    void SetPeriod(float period) { Period = period; }

    float Period = 0.0f;
    float currentDelay = 0.0f;
    float globalDeltaTime = 0.0f;
};

} // namespace game
