#pragma once
// The demonstration scene the game starts in until the menus exist: a coast, an island, a few
// generated sprites and a ship under sail crossing the water.
#include <string_view>

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

inline constexpr std::string_view DEMO_SCENE = "Demo";

// Registers the scene (and the sprites it draws) with the instance.
void RegisterDemoScene(engine::GameInstance& instance, int buildIndex);
void BuildDemoScene(engine::Scene& scene);

} // namespace game
