#pragma once
// The engine's demonstration scenes, opened with --scene.
namespace engine
{
class GameInstance;
}

namespace game
{

constexpr int DEMO_BUILD_INDEX = 20;
constexpr int UI_DEMO_BUILD_INDEX = 21;

void RegisterSampleScenes(engine::GameInstance& game);

} // namespace game
