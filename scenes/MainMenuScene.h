#pragma once
// The "MainMenu" scene: the hub between runs and matches, with its game modes, options, lair and
// shops, the loading bar, the menu music, and the empty places the account screens fill.
namespace engine
{
class GameInstance;
class GameObject;
class Scene;
} // namespace engine

namespace game
{

void RegisterMainMenuScene(engine::GameInstance& instance, int buildIndex);
void BuildMainMenuScene(engine::Scene& scene);

} // namespace game
