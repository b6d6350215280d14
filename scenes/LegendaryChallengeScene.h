#pragma once
// The "LegendaryChallenge" solo scene: the challenge run, a ring of islands and reefs where the
// challenge ship fights on with its drawn upgrades; the camera rig, the audio sources and the HUD.
#include "core/names/SceneNames.h"

#include <string_view>

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

inline constexpr std::string_view LEGENDARY_CHALLENGE_SCENE = named::scene::LEGENDARY_CHALLENGE;

void RegisterLegendaryChallengeScene(engine::GameInstance& instance, int buildIndex);
void BuildLegendaryChallengeScene(engine::Scene& scene);

} // namespace game
