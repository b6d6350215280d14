#pragma once
// A two-state mode label: "FFA" or "GoldDrop", switched by its button.
#include "engine/core/Component.h"

#include <string>

namespace game
{

class SwitchButton final : public engine::Component
{
public:
    enum class GamesMod
    {
        FFA = 0,
        GoldDrop = 1
    };

    void OnStart() override;
    void switchNext();

    std::string GamesModSelected = "FFA";

private:
    void ShowSelected();
};

} // namespace game
