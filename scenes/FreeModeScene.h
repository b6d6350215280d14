#pragma once
// The "FreeMode" solo scene: a stretch of coast with rocks, the player's ship with its cannons,
// the camera rig that follows it, the audio sources and the ship's HUD.
#include "core/names/SceneNames.h"

#include <string_view>

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

inline constexpr std::string_view FREE_MODE_SCENE = named::scene::FREE_MODE;

void RegisterFreeModeScene(engine::GameInstance& instance, int buildIndex);
void BuildFreeModeScene(engine::Scene& scene);

} // namespace game
