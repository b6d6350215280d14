#pragma once
// Templates of the living shore and the open sea, registered by resource path so scenes and map
// files can place them: the people and animals with their effects, the people generator, and the
// megalodon's zone, shadow, death scene and warning.
#include <string>

namespace engine
{
class GameInstance;
} // namespace engine

namespace game
{

namespace population_templates
{
constexpr const char* NATIVE = "World/People/Native";
constexpr const char* CIVILIAN = "World/People/Civilian";
constexpr const char* ANIMAL = "World/People/Animal";
constexpr const char* PENGUIN = "World/People/Penguin";
constexpr const char* BIRD = "World/People/Bird";
constexpr const char* OBLITERATE = "World/Effects/Obliterate";
constexpr const char* SKELETON = "World/Effects/Skeleton";
constexpr const char* BURNING_PEOPLE = "World/Effects/BurningPeople";
constexpr const char* PENGUIN_DIVE = "World/Effects/PenguinDive";
// Map parameters: "points" (spawn points, [x, y] each), "natives", "civilians", "animals" (bools),
// "maxNumber" (per point), "distance" (scatter radius). A fence on the people's obstacle layer
// rings each point, so nobody wanders into the sea.
constexpr const char* PEOPLE_GENERATOR = "World/PeopleGenerator";
// Map parameters: "safeZoneRay", "exits" (the shadow's exit points).
constexpr const char* MEGALODON = "World/MegalodonTrigger";
constexpr const char* MEGALODON_SHADOW = "World/MegalodonShadow";
constexpr const char* MEGALODON_DEATH = "World/MegalodonDeath";
constexpr const char* MEGALODON_WARNING = "World/MegalodonWarning";
constexpr const char* WARNING_KEY = "World.MegalodonWarning";
} // namespace population_templates

// Once per instance; later calls do nothing.
void RegisterPopulationTemplates(engine::GameInstance& instance);

} // namespace game
