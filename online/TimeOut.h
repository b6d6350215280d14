#pragma once
// The match's idle watchdog: after a long first grace, 10 s without any key, button, touch or stick
// bring a 5 s warning; a touch cancels it, else the player leaves the room for the splash.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <functional>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{

class TimeOut final : public engine::Component
{
public:
    static constexpr float FIRST_GRACE = 10000.0f;
    static constexpr float IDLE_SECONDS = 10.0f;
    static constexpr float WARNING_SECONDS = 5.0f;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    // Whether the player touches anything this frame; reads the devices unless replaced.
    std::function<bool()> activity;

    float idleTime = FIRST_GRACE;
    float timer = WARNING_SECONDS;
    engine::Handle<engine::GameObject> TimeOutUI;
    engine::Handle<engine::Text> TimeOutUI_Text;
    bool TimeOver = false;

private:
    bool DevicesActive() const;
    bool left_ = false;
};

} // namespace game
