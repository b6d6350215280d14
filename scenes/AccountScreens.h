#pragma once
// The top bar's screens on the main menu's canvas: the player panel, the mails screen and the friends screen, built
// with the menu kit into the canvas's "PlayerPanel", "MailsPanel" and "FriendsListPanel" groups, with their components.
namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace game
{
class PlayerStatsController;
}

namespace game::account_ui
{

// The player panel's statistics screen with its tabs, and the experience purchase with its
// confirmation, under the player panel.
void BuildStatisticsScreen(engine::Scene& scene, engine::GameObject& playerPanel, PlayerStatsController& player);
void BuildExperiencePurchase(engine::Scene& scene, engine::GameObject& playerPanel, PlayerStatsController& player);

void BuildPlayerPanel(engine::Scene& scene, engine::GameObject& menuCanvas);
void BuildMailsScreen(engine::Scene& scene, engine::GameObject& menuCanvas);
void BuildFriendsScreen(engine::Scene& scene, engine::GameObject& menuCanvas);
void BuildTransactionsPanel(engine::Scene& scene, engine::GameObject& menuCanvas);
// Both, and the name button of the main panel opening the player panel.
void BuildTopBarScreens(engine::Scene& scene, engine::GameObject& menuCanvas);

} // namespace game::account_ui
