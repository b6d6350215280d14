#pragma once
// The win condition of an online match.

namespace game
{

enum class OnlineMode
{
    FFA = 0,
    GoldenRun = 1,
    TDM = 2
};

} // namespace game
