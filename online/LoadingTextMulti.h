#pragma once
// A tip line of the lobby's banner: one piece of the "|"-separated tips text, changed every few seconds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>

namespace engine
{
class Text;
}

namespace game
{

class LoadingTextMulti final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

    std::string tipsText;
    float changeTimer = 0.0f;
    float timer = 1.5f; // seconds between tips
    int RandomText = 0;
    engine::Handle<engine::Text> tipText;

private:
    void PickTip();
};

} // namespace game
