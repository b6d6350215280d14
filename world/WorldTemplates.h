#pragma once
// The solo world's object templates, registered by resource path so that a scene or a map file
// can place them: the pirate bot, its loot, chest and effects, the bot rig round the player, the
// enemy spawner and the ambush pieces.
#include "engine/core/Math.h"

#include <string>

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

// For a sea built in code: the rig round the player and the enemy spawner, whose first launch
// waits `firstLaunch` scaled seconds. The game's maps place these themselves.
void PlaceBotWorld(engine::Scene& scene, float firstLaunch);

} // namespace game
