#pragma once
// The solo mode chosen by the main menu's play buttons.

namespace game
{

enum class SoloMode
{
    GoldenRun = 0,
    Challenge = 1,
    TryShip = 2,
    FreeMode = 3
};

} // namespace game
