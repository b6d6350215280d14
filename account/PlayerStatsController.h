#pragma once
// The player panel of the main menu's top bar: the captain's name, avatar, level and experience,
// the mail counter and the ways to the mails, friends and transactions screens.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine
{
class GameObject;
}

namespace game
{
class TopMenuController;

class PlayerStatsController final : public engine::Component
{
public:
    static constexpr const char* MAIN_PANEL = "MainPanel";
    static constexpr const char* PIRATE_NAME = "Top/PirateName";
    static constexpr const char* PIRATE_IMG = "Top/PlayerSettingsButton/PirateImg";
    static constexpr const char* PLAYER_SETTINGS_BUTTON = "Top/PlayerSettingsButton";
    static constexpr const char* LEVEL_TEXT = "Top/LevelUp/Text";
    static constexpr const char* XP_SLIDER = "Top/XPSlider";
    static constexpr const char* XP_TEXT = "Top/XPSlider/Experience";
    static constexpr const char* MAILS_BUTTON = "Middle/MailsButton";
    static constexpr const char* MAIL_TEXT = "Middle/MailsButton/MailsText";
    static constexpr const char* FRIENDS_BUTTON = "Middle/FriendsButton";
    static constexpr const char* TRANSACTION_BUTTON = "Middle/TransactionButton";
    static constexpr const char* CLOSE_BUTTON = "CloseButton";
    static constexpr const char* COLUMN1 = "Bottom/Column1";
    static constexpr const char* CHANGE_ICON_PANEL = "ChangeIconPanel";
    static constexpr const char* ICON_GRID = "ChangeIconPanel/Scroll View/Viewport/Content";

    void OnCreate() override;
    void OnStart() override;

    void OpenMainPanel();
    void CloseMainPanel();
    void OpenMails();
    void OpenFriends();
    void OpenTransaction();
    // The avatar picker: one button per avatar, each saving its number through the top bar.
    void OpenPanelAndLoadPlayerIcons();
    void ClosePlayerIcon();
    void HidePanels();

    // The mail counter: how many mails the list holds.
    void ShowMailCount();
    // avatar: 1-based avatar number; 0 shows the first.
    void ShowAvatar(int avatar);
    void ShowStatistics();

    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> ChangeIconPanel;

private:
    TopMenuController* TopMenu() const;
    void ShowPanel(const char* name);
};

} // namespace game
