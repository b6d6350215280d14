#pragma once
// The solo world's shore in the solo scenes: the gold run's town, caverns, fort spawner and
// decor, and the practice buildings and fort of free sailing. Call inside the scene's batch,
// after the map root and the ship exist.
namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{

void BuildGoldenRunShore(engine::Scene& scene, engine::GameObject& ship);
void BuildFreeModeShore(engine::Scene& scene, engine::GameObject& ship);

} // namespace game
