#pragma once
// The gold run's scene: the coast, the lair and its banker, the merchant's shop zone, wind zones,
// gold and speed pick-ups and treasure chests, the HUD canvas of the economy and its tutorial.
// The solo world (spawners, merchants, forts) plugs into it later.
#include "core/names/SceneNames.h"

#include <string_view>

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

inline constexpr std::string_view GOLDEN_RUN_SCENE = named::scene::GOLDEN_RUN;

// Registers the scene and the templates it uses with the instance.
void RegisterGoldenRunScene(engine::GameInstance& instance, int buildIndex);
void BuildGoldenRunScene(engine::Scene& scene);

} // namespace game
