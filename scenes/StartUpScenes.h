#pragma once
// The scenes of the start-up and account road: splash (0), login (1), "Disconnected" (6) and
// version obsolete (9).
namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

void RegisterSplashScene(engine::GameInstance& instance);
void RegisterLoginScene(engine::GameInstance& instance);
void RegisterDisconnectedScene(engine::GameInstance& instance);
void RegisterVersionObsoleteScene(engine::GameInstance& instance);

void BuildSplashScene(engine::Scene& scene);
void BuildLoginScene(engine::Scene& scene);
void BuildDisconnectedScene(engine::Scene& scene);
void BuildVersionObsoleteScene(engine::Scene& scene);

} // namespace game
