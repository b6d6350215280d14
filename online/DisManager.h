#pragma once
// The match's connection watchdog: after 3 s without internet (counted while it is missing, and
// counted afresh once it is back) it drops the room connection and sends the game to
// "Disconnected". One per scene: the online scenes each hold their own.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{

class DisManager final : public engine::Component
{
public:
    static constexpr float GRACE_SECONDS = 3.0f;

    void OnCreate() override;
    void OnUpdate(float dt) override;

    engine::Handle<engine::GameObject> DisUi;
    engine::Handle<engine::Text> StatusText;
    float timerDeco = GRACE_SECONDS;

private:
    bool fired_ = false;
};

} // namespace game
