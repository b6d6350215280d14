#pragma once
// Solo scene, online match, or neither (the menus).

namespace game
{

enum class GameMode
{
    SoloMode = 0,
    OnlineMode = 1,
    NONE = 2
};

} // namespace game
