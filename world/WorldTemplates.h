#pragma once
// The solo world's object templates, registered by resource path so that a scene or a map file
// can place them: the pirate bot, its loot, chest and effects, the bot rig round the player, the
// enemy spawner and the ambush pieces.
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class Scene;
} // namespace engine

namespace game
{

// Registers every template once per instance.
void RegisterWorldTemplates(engine::GameInstance& instance);

// Places a template under its scene name (the name others find it by); null when the template is
// missing (an error is logged by the scene).
engine::GameObject* PlaceWorldObject(engine::Scene& scene, const std::string& templatePath, const std::string& name,
                                     engine::Vec2 at, float rotation = 0.0f);

// What every solo scene with bots holds: the rig round the player and the enemy spawner, whose
// first launch waits `firstLaunch` scaled seconds. The minimap icons are kept off the sea view.
void PlaceBotWorld(engine::Scene& scene, float firstLaunch);

// "AmbushHandler" and the ambush zones: spring zones (raised 120 to 140 off) and trigger zones.
void PlaceAmbushes(engine::Scene& scene, const std::vector<engine::Vec2>& zones,
                   const std::vector<engine::Vec2>& topZones);

} // namespace game
