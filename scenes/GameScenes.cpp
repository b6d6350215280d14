/*
 * Hands each scene's registration function the game instance, so that scenes can later be loaded
 * by name or index.
 */
#include "scenes/GameScenes.h"

#include "scenes/FreeModeScene.h"
#include "scenes/GoldenRunScene.h"
#include "scenes/LegendaryChallengeScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/OnlineLobbyScene.h"
#include "scenes/OnlineMapScene.h"
#include "scenes/StartUpScenes.h"
#include "scenes/StoryModeScene.h"

namespace game
{

void RegisterGameScenes(engine::GameInstance& game)
{
    RegisterMainMenuScene(game, MAIN_MENU_BUILD_INDEX);
    RegisterGoldenRunScene(game, GOLDEN_RUN_BUILD_INDEX);
    RegisterLegendaryChallengeScene(game, LEGENDARY_CHALLENGE_BUILD_INDEX);
    RegisterFreeModeScene(game, FREE_MODE_BUILD_INDEX);
    RegisterStoryModeScene(game, STORY_MODE_BUILD_INDEX);
    RegisterOnlineLobbyScene(game, ONLINE_LOBBY_BUILD_INDEX);
    RegisterOnlineMapScene(game, ONLINE_MAP_BUILD_INDEX);
    // These four take no index here, unlike the scenes above. The indices passed above must stay
    // clear of theirs, which the header lists as 0, 1, 6 and 9.
    RegisterSplashScene(game);
    RegisterLoginScene(game);
    RegisterDisconnectedScene(game);
    RegisterVersionObsoleteScene(game);
}

} // namespace game
