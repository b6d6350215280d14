#pragma once
// The solo world's shore in the solo scenes, once their map file has placed its buildings,
// caverns, forts and fort spawner: the shore joins the map's root for the culling, and the ship
// casts its shadow. Call inside the scene's batch, after the map root and the ship exist.
namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{

void BuildGoldenRunShore(engine::Scene& scene, engine::GameObject& ship);
void BuildFreeModeShore(engine::Scene& scene, engine::GameObject& ship);
void BuildStoryShore(engine::Scene& scene, engine::GameObject& ship);

} // namespace game
