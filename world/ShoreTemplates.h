#pragma once
// The shore's object templates, registered by resource path so scenes and map files can place
// them: buildings (map parameters "id", and "maxHits" to change their hit points), caverns, forts
// (hostile and allied) and strongholds, the fort spawner, the debug aids, and their effects.
#include "engine/core/Math.h"
#include "world/ShoreArt.h"

#include <string>

namespace engine
{
class GameInstance;
class GameObject;
class Scene;
} // namespace engine

namespace game
{

namespace shore_templates
{
constexpr const char* HOUSE = "World/Buildings/House";
constexpr const char* WAREHOUSE = "World/Buildings/Warehouse";
constexpr const char* HUT = "World/Buildings/Hut";
constexpr const char* CAVERN = "World/Cavern";
constexpr const char* FORT = "World/Fort";
constexpr const char* ALLIED_FORT = "World/AlliedFort";
constexpr const char* STRONGHOLD = "World/Stronghold";
constexpr const char* SMOKE = "World/Effects/Smoke";
constexpr const char* BURN = "World/Effects/FireBuilding"; // its instances are "FireBuilding(Clone)"
constexpr const char* FLAMES = "World/Effects/Flames";
constexpr const char* ASHES = "World/Effects/Ashes";
constexpr const char* WRENCH = "World/Effects/Wrench";
constexpr const char* FORT_SPAWN = "World/Effects/FortSpawn";
// Map parameters "t1" to "t4" and "strongholds": lists of [x, y] positions, in order of use.
constexpr const char* FORTRESS_SPAWNER = "World/FortressSpawner";
// The capture key and the frame-time label, for a maker's map: kept out of the game's own maps,
// since the pad's right trigger that captures also fires the right broadside.
constexpr const char* DEBUG_AIDS = "World/DebugAids";
// Decor. Palm: map parameters "fade" (bool) and "distanceMax"; canopy (a hidden passage):
// "distanceMax"; clouds (a parallax layer): "multiplier".
constexpr const char* PALM = "World/Decor/Palm";
constexpr const char* CANOPY = "World/Decor/Canopy";
constexpr const char* CLOUDS = "World/Decor/Clouds";
constexpr const char* PORT_SPEAKERS = "World/PortSpeakers"; // map parameter "radius" of the zone
} // namespace shore_templates

// Once per instance; later calls do nothing.
void RegisterShoreTemplates(engine::GameInstance& instance);

struct BuildingDef
{
    std::string name; // unique on the map
    std::string id;   // unique on the map, the same on every client
    BuildingArt kind = BuildingArt::House;
    engine::Vec2 at;
    float rotation = 0.0f;
    int maxHits = 0; // 0: the template's own
};

// Places one building under the parent (the map root, so the culling finds it).
engine::GameObject* PlaceBuilding(engine::Scene& scene, const BuildingDef& def, engine::GameObject* parent);
engine::GameObject* PlaceCavern(engine::Scene& scene, const std::string& name, engine::Vec2 at, float rotation,
                                engine::GameObject* parent);
// A fort faces the sea along its local down: its cannons fire that way.
engine::GameObject* PlaceFort(engine::Scene& scene, const std::string& templatePath, const std::string& name,
                              engine::Vec2 at, float rotation, engine::GameObject* parent);

} // namespace game
