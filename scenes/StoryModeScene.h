#pragma once
// The "StoryMode" solo scene: a bay with a smugglers' cove and a story of two missions, played
// step by step with the arrow at the ship's bow pointing the way.
#include <string_view>

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

inline constexpr std::string_view STORY_MODE_SCENE = "StoryMode";

void RegisterStoryModeScene(engine::GameInstance& instance, int buildIndex);
void BuildStoryModeScene(engine::Scene& scene);

} // namespace game
