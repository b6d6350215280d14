#pragma once
// The player panel of the main menu's top bar: the captain's name, avatar, level and experience,
// the mail counter and the ways to the mails, friends and transactions screens, the statistics
// screen with the gold-run top list, and experience bought with ingots.
#include "core/Highscores.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class Slider;
class Text;
} // namespace engine

namespace game
{
class TopMenuController;

class PlayerStatsController final : public engine::Component, public HighscoresDisplay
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
    static constexpr const char* STATS_BUTTON = "Bottom/StatsButton";
    static constexpr const char* BUY_XP_BUTTON = "Top/BuyXPButton";
    // The statistics screen and its tabs.
    static constexpr const char* STATS_PANEL = "PlayerSettingsPanel";
    static constexpr const char* PERSONAL_PANEL = "Panels/PersonalPanel";
    static constexpr const char* GOLDEN_RUN_PANEL = "Panels/LeaderboardPanel";
    static constexpr const char* FFA_PANEL = "Panels/FFAPanel";
    static constexpr const char* ONLINE_GNR_PANEL = "Panels/OnlineGNRPanel";
    static constexpr const char* TDM_PANEL = "Panels/TDMPanel";
    static constexpr const char* TAB_BUTTONS = "Panels/Buttons";
    static constexpr const char* PERSONAL_TAB = "Panels/Buttons/Personal";
    static constexpr const char* TOP5_BUTTON = "Buttons/Top5";
    static constexpr const char* PERSONAL_SCROLLBAR = "Scrollbar Vertical";
    static constexpr int TOP_ROWS = 5;
    // The experience purchase and its confirmation.
    static constexpr const char* XP_PANEL = "BuyXPPanel";
    static constexpr const char* XP_BACKGROUND = "BuyXPBackground";
    static constexpr const char* XP_CONFIRM_PANEL = "ConfirmBuyXP";
    static constexpr const char* XP_CURRENT_SLIDER = "BuyXPBackground/Slider/CurrentXPSlider";
    static constexpr const char* XP_UPDATE_SLIDER = "BuyXPBackground/Slider/UpdateXPSlider";
    static constexpr const char* XP_LEVEL_TEXT = "Experience";
    static constexpr const char* XP_INGOT_TEXT = "BuyXPBackground/Convert/IngotText";
    static constexpr const char* XP_XP_TEXT = "BuyXPBackground/Convert/XPText";
    static constexpr const char* XP_BUY_BUTTON = "BuyXPBackground/BuyXP";
    static constexpr const char* XP_REMOVE_BUTTON = "BuyXPBackground/Buttons/RemoveXP";
    static constexpr const char* XP_ADD_BUTTON = "BuyXPBackground/Buttons/AddXP";
    static constexpr const char* XP_LEVEL_UP_BUTTON = "BuyXPBackground/Buttons/LevelUp";
    static constexpr const char* CONFIRM_INGOT_TEXT = "Background/IngotText";
    static constexpr const char* CONFIRM_BUY_BUTTON = "Background/Buy";
    static constexpr int EXPERIENCE_PER_INGOT = 10000;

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
    // The main panel's figures from the save record: name, avatar, level, experience, mails.
    void ShowCaptain();

    // ---- the statistics screen ----
    void OpenPlayerStatsPanel();
    void ClosePlayerStatsPanel();
    void SwitchToModesStats();
    // panel: "Personal", "GoldenRun", "FFA", "OnlineGNR" or "TDM"; any other name shows none.
    void SwitchToStatsPanel(std::string_view panel);
    void SwitchToGoldenRunTop5();
    void OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList) override;
    // A run's length as "hh:mm:ss" (each part at least two digits), "--:--" for 0.
    static std::string FormatRunTime(int seconds);

    // ---- experience bought with ingots ----
    void OpenEndXPPanel();
    void CloseEndXPPanel();
    void BuyXP();
    void RemoveIngots();
    void AddIngots();
    void IngotsForLevelUp();
    void ConfirmBuyXP();
    void CancelBuyXP();

    engine::Handle<engine::GameObject> mainPanel;
    engine::Handle<engine::GameObject> PlayerStatsPanel;
    engine::Handle<engine::GameObject> XPLevelPanel;
    engine::Handle<engine::GameObject> XPLevelPanelBackground;
    engine::Handle<engine::GameObject> ConfirmXPLevelPanel;
    engine::Handle<engine::Slider> XPCurrentLevelSlider;
    engine::Handle<engine::Slider> XPUpdateLevelSlider;
    engine::Handle<engine::Text> XPLevelText;
    engine::Handle<engine::Text> XPIngotText;
    engine::Handle<engine::Text> XPText;
    engine::Handle<engine::Text> confirmIngotText;
    engine::Handle<engine::Button> convertIngotToXP;
    int ingotNbr = 0;
    int experienceNbr = 0;
    engine::Handle<engine::GameObject> ChangeIconPanel;
    engine::Handle<engine::GameObject> personalPanel;
    engine::Handle<engine::GameObject> goldenRunPanel;
    engine::Handle<engine::GameObject> FFAPanel;
    engine::Handle<engine::GameObject> OnlineGNRPanel;
    engine::Handle<engine::GameObject> TDMPanel;
    engine::Handle<engine::GameObject> btn_Main;
    engine::Handle<engine::GameObject> btn_StatsModes;
    engine::Handle<engine::GameObject> btn_GoldenRunStats;
    // The top list's rows, set when the screen is built.
    std::vector<engine::Handle<engine::Text>> highscoreFieldName;
    std::vector<engine::Handle<engine::Text>> highscoreFieldScore;
    std::vector<engine::Handle<engine::Text>> highscoreFieldTime;
    engine::Handle<Highscores> highscoresManager;
    // When set, the purchase controls are hidden.
    bool contentLocked = false;

private:
    TopMenuController* TopMenu() const;
    void ShowPanel(const char* name);
    void Show(engine::GameObject* panel);
    void ShowWaitingRows();
    // The preview of the ingots chosen: their experience and where the bar would stand.
    void ShowPurchasePreview();
    void SetBuyButton(bool usable);
};

} // namespace game
