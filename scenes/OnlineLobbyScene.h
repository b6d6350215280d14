#pragma once
// The online lobby's scene: the connect screen with the room list, matchmaking search, room
// options, the region screens, the loading banner and the panel shown when the room server is lost.

namespace engine
{
class GameInstance;
class Scene;
} // namespace engine

namespace game
{

void RegisterOnlineLobbyScene(engine::GameInstance& instance, int buildIndex);
void BuildOnlineLobbyScene(engine::Scene& scene);

} // namespace game
