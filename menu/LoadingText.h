#pragma once
// The tips of the loading screen: one picked at random, another every few seconds.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class Text;
}

namespace game
{

class LoadingText final : public engine::Component
{
public:
    static constexpr const char* TIPS_KEY = "Tip.Solo";

    void OnStart() override;
    void OnUpdate(float dt) override; // dt: scaled seconds

    // The tips of a text with '|' between them; empty parts are tips too.
    static std::vector<std::string> SplitTips(const std::string& text);

    std::string tipsText;
    float changeTimer = 0.0f;
    float timer = 5.0f; // seconds between tips
    int RandomText = 0;
    engine::Handle<engine::Text> tipText;

private:
    void ShowRandomTip();
};

} // namespace game
