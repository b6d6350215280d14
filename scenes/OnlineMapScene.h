#pragma once
// The online match's scene "OnlineMap".

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

void RegisterOnlineMapScene(engine::GameInstance& instance, int buildIndex);
void BuildOnlineMapScene(engine::Scene& scene);

} // namespace game
