#pragma once
// The banker on the lair's money panel: a matching set of welcome and answer lines, and the run's
// multiplier in gold (or red while it is back at 1).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <array>
#include <string>

namespace engine
{
class Text;
}

namespace game
{

class MoneyDialogue final : public engine::Component
{
public:
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Draws one of the three line sets; the welcome and both answers always belong together.
    void PickLines();

    engine::Handle<engine::Text> charaText;
    engine::Handle<engine::Text> depositText;
    engine::Handle<engine::Text> noDepositText;
    engine::Handle<engine::Text> goldMultiplier;
    std::array<std::string, 3> BankerTexts;
    std::array<std::string, 3> DepositTexts;
    std::array<std::string, 3> NoDepositTexts;
};

} // namespace game
