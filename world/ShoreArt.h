#pragma once
// Placeholder pictures of the shore drawn in code: houses, warehouses and huts in their damage
// states, fort walls and towers with their repair site, and caverns. Registered once per instance
// under "World/Sprites/...".
#include <string>

namespace engine
{
class GameInstance;
} // namespace engine

namespace game
{

// Kinds of building art; each has intact, first and second damage states and ruins.
enum class BuildingArt
{
    House,
    Warehouse,
    Hut,
    Wall,
    Tower
};

void RegisterShoreArt(engine::GameInstance& instance);
// "World/Sprites/<kind><state>": state 0 intact, 1 and 2 the damage states, 3 ruins, 4 repair site.
std::string ShoreArtPath(BuildingArt kind, int state);
constexpr const char* CAVERN_OPEN_SPRITE = "World/Sprites/CavernOpen";
constexpr const char* CAVERN_CLOSED_SPRITE = "World/Sprites/CavernClosed";

} // namespace game
