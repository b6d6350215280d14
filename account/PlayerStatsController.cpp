/*
 * Runs the captain's screen of the main menu: the profile panel, the avatar picker, the statistics
 * tabs with the top list, and the purchase of experience with ingots. OnCreate resolves the panels
 * and widgets into handles, and the open, close and switch methods then hide one panel and show
 * another, mostly through the top menu controller, or directly when there is none. Displayed
 * values come from the save record, while avatar choices and purchases are passed to the top menu
 * controller. The purchase steps share ingotNbr and experienceNbr, which OpenEndXPPanel resets
 * before the player starts choosing.
 */
#include "account/PlayerStatsController.h"

#include "account/MailsController.h"
#include "account/PlayerInfosController.h"
#include "account/TopMenuController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/ShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "input/CrossPlatformDisplayManager.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/Statistics.h"
#include "menu/UiKit.h"

#include <algorithm>

namespace game
{
namespace
{
// A null root is accepted, so a panel that was not found can be passed straight in; its widgets
// then come back null and are skipped.
template <class T> T* Child(engine::GameObject* root, const char* path)
{
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void Select(engine::GameInstance& instance, engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(instance))
        events->SetSelectedGameObject(object);
}

// Replaces every occurrence of key. The search resumes after the inserted value, so a value that
// contains the key is not expanded again. The key must not be empty: it would match at each
// position and the loop would not end.
void Replace(std::string& text, std::string_view key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}
} // namespace

// Looks everything up by path under this object, parents before children: the level text is sought
// under the current-level slider, and the tabs under the statistics panel. What is absent becomes
// an empty handle, which is why the other methods test each handle before using it.
void PlayerStatsController::OnCreate()
{
    engine::GameObject& self = GetObject();
    mainPanel = engine::Handle<engine::GameObject>(self.FindChild(MAIN_PANEL));
    ChangeIconPanel = engine::Handle<engine::GameObject>(self.FindChild(CHANGE_ICON_PANEL));
    PlayerStatsPanel = engine::Handle<engine::GameObject>(self.FindChild(STATS_PANEL));
    XPLevelPanel = engine::Handle<engine::GameObject>(self.FindChild(XP_PANEL));
    ConfirmXPLevelPanel = engine::Handle<engine::GameObject>(self.FindChild(XP_CONFIRM_PANEL));
    engine::GameObject* xp = XPLevelPanel.Get();
    XPLevelPanelBackground = engine::Handle<engine::GameObject>(xp ? xp->FindChild(XP_BACKGROUND) : nullptr);
    XPCurrentLevelSlider = Child<engine::Slider>(xp, XP_CURRENT_SLIDER);
    XPUpdateLevelSlider = Child<engine::Slider>(xp, XP_UPDATE_SLIDER);
    // This text hangs under the current-level slider, not directly under the panel, so the slider
    // has to be resolved first.
    XPLevelText =
        XPCurrentLevelSlider ? Child<engine::Text>(&XPCurrentLevelSlider.Get()->GetObject(), XP_LEVEL_TEXT) : nullptr;
    XPIngotText = Child<engine::Text>(xp, XP_INGOT_TEXT);
    XPText = Child<engine::Text>(xp, XP_XP_TEXT);
    convertIngotToXP = Child<engine::Button>(xp, XP_BUY_BUTTON);
    confirmIngotText = Child<engine::Text>(ConfirmXPLevelPanel.Get(), CONFIRM_INGOT_TEXT);
    engine::GameObject* stats = PlayerStatsPanel.Get();
    auto find = [stats](const char* path)
    { return engine::Handle<engine::GameObject>(stats ? stats->FindChild(path) : nullptr); };
    personalPanel = find(PERSONAL_PANEL);
    goldenRunPanel = find(GOLDEN_RUN_PANEL);
    FFAPanel = find(FFA_PANEL);
    OnlineGNRPanel = find(ONLINE_GNR_PANEL);
    TDMPanel = find(TDM_PANEL);
    btn_StatsModes = find(PERSONAL_TAB);
    btn_GoldenRunStats =
        engine::Handle<engine::GameObject>(goldenRunPanel ? goldenRunPanel.Get()->FindChild(TOP5_BUTTON) : nullptr);
    btn_Main =
        engine::Handle<engine::GameObject>(mainPanel ? mainPanel.Get()->FindChild(PLAYER_SETTINGS_BUTTON) : nullptr);
}

void PlayerStatsController::OnStart()
{
    ShowStatistics();
    ShowWaitingRows();
    if (engine::GameObject* manager = GetScene().Find(Highscores::LEADERBOARD_MANAGER))
        highscoresManager = manager->GetComponent<Highscores>();
    // The manager looks for the panel by path as it is made, which a hidden panel does not answer:
    // the panel makes itself known instead.
    if (Highscores* manager = highscoresManager.Get(); manager && !manager->scoreDisplay)
        manager->scoreDisplay = engine::Handle<HighscoresDisplay>(this);
}

// Searched for on each call instead of being kept, so the result follows the scene as it stands.
// Callers must expect null when the canvas or its controller is absent.
TopMenuController* PlayerStatsController::TopMenu() const
{
    engine::GameObject* canvas = GetScene().Find(TopMenuController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<TopMenuController>() : nullptr;
}

// Switches off the five top-level panels but not this object itself; CloseMainPanel and ShowPanel
// do that separately. The statistics tabs keep their own active state and are handled by
// SwitchToStatsPanel.
void PlayerStatsController::HidePanels()
{
    for (auto* panel : {&mainPanel, &PlayerStatsPanel, &ChangeIconPanel, &XPLevelPanel, &ConfirmXPLevelPanel})
        if (engine::GameObject* o = panel->Get())
            o->SetActive(false);
}

// With a top menu the panel is handed to RefreshPanel as it is, null included; the direct
// activation serves a scene without that controller.
void PlayerStatsController::Show(engine::GameObject* panel)
{
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(panel);
    else if (panel)
        panel->SetActive(true);
}

void PlayerStatsController::OpenPanelAndLoadPlayerIcons()
{
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(false);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(ChangeIconPanel.Get());
    else if (engine::GameObject* panel = ChangeIconPanel.Get())
        panel->SetActive(true);
    engine::GameObject* grid = GetObject().FindChild(ICON_GRID);
    if (!grid)
        return;
    // The grid is made once, the first time the picker opens.
    if (grid->Children().empty())
    {
        // The click handlers hold a handle rather than a bare pointer, so a click that comes after
        // this component is gone finds null and does nothing.
        engine::Handle<PlayerStatsController> self(this);
        for (int i = 0; i < PlayerInfosController::AVATAR_COUNT; ++i)
        {
            // Buttons are numbered from 0 and avatars from 1, hence the i + 1 in both the colour
            // and the saved number: PlayerIcon0 shows and saves avatar 1, PlayerIcon7 avatar 8.
            engine::Button& icon =
                ui::Button(*grid, "PlayerIcon" + std::to_string(i), "", {0.5f, 1.0f}, {}, {120.0f, 56.0f});
            // The picture lies on top of its button, so it is taken out of pointer hits to let the
            // click reach the button.
            ui::Picture(icon.GetObject(), "Icon", {0.5f, 0.5f}, {}, {44.0f, 44.0f},
                        PlayerInfosController::AvatarColour(i + 1))
                .raycastTarget = false;
            ui::OnClick(icon,
                        [self, i]
                        {
                            if (PlayerStatsController* p = self.Get())
                                if (TopMenuController* hub = p->TopMenu())
                                    hub->TrySaveIconOnDataBase(i + 1);
                        });
        }
    }
    // Checked again because the grid may have been filled just above; the first icon gets the
    // focus so that a pad or keyboard has a place to start.
    if (!grid->Children().empty())
        Select(Instance(), grid->Children().front());
}

void PlayerStatsController::OpenMainPanel()
{
    // A phone has no keys nor pad to hint at.
    CrossPlatformDisplayManager::DisplayButtonInformationController();
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(mainPanel.Get());
    else if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(true);
    // The panel is filled on each opening, so changes to the record made while it was closed show
    // up now.
    ShowCaptain();
    if (engine::GameObject* panel = mainPanel.Get())
        Select(Instance(), panel->FindChild(PLAYER_SETTINGS_BUTTON));
}

// Refreshes the whole profile panel from the save record, including the mail counter and the
// statistics column. Experience is shown as progress within the level: with 350 gained and 1000
// needed for the next one, the text reads "350/1000" and the slider stands at 350 of 1000.
void PlayerStatsController::ShowCaptain()
{
    engine::GameInstance& instance = Instance();
    const SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    engine::GameObject* panel = mainPanel.Get();
    if (auto* name = Child<engine::Text>(panel, PIRATE_NAME))
        name->text = record.data_CaptName.value_or(std::string());
    ShowAvatar(record.data_PlayerAvatarNumber);
    const int maximum = GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(record.data_PlayerLvl + 1);
    if (auto* slider = Child<engine::Slider>(panel, XP_SLIDER))
    {
        slider->SetMaxValue(static_cast<float>(maximum));
        slider->SetValueWithoutNotify(static_cast<float>(record.data_ExperienceOnCurrentLevel));
    }
    if (auto* xp = Child<engine::Text>(panel, XP_TEXT))
        xp->text = std::to_string(record.data_ExperienceOnCurrentLevel) + "/" + std::to_string(maximum);
    if (auto* level = Child<engine::Text>(panel, LEVEL_TEXT))
        level->text = std::to_string(record.data_PlayerLvl);
    ShowMailCount();
    ShowStatistics();
}

// Hides the captain's screen, this object included, then hands the display back to the top menu.
// The menu manager is taken from the same object as the top menu controller, and its main button
// receives the focus. Without a top menu the method ends after hiding.
void PlayerStatsController::CloseMainPanel()
{
    HidePanels();
    GetObject().SetActive(false);
    TopMenuController* hub = TopMenu();
    if (!hub)
        return;
    hub->ShowMainPanels();
    if (auto* menu = hub->GetObject().GetComponent<MenuManager>())
    {
        hub->RefreshPanel(menu->mainPanel.Get());
        Select(Instance(), menu->btn_Main.Get());
    }
}

// Leaves the captain's screen for a panel that belongs to the top menu's object, where name is
// looked up. Everything here is hidden before the lookup, so an unknown name leaves none of this
// screen's panels showing.
void PlayerStatsController::ShowPanel(const char* name)
{
    HidePanels();
    GetObject().SetActive(false);
    TopMenuController* hub = TopMenu();
    if (!hub)
        return;
    if (engine::GameObject* panel = hub->GetObject().FindChild(name))
        panel->SetActive(true);
}

void PlayerStatsController::OpenMails()
{
    // The panel is activated before its controller is asked to open it; OpenFriends and
    // OpenTransaction keep the same order.
    ShowPanel(main_menu::MAILS_PANEL);
    if (TopMenuController* hub = TopMenu())
        if (MailsController* mails = hub->mailsControl())
            mails->OpenMailsPanel();
}

void PlayerStatsController::OpenFriends()
{
    ShowPanel(main_menu::FRIENDS_PANEL);
    if (TopMenuController* hub = TopMenu())
        hub->OpenFriendsScreen();
}

void PlayerStatsController::OpenTransaction()
{
    ShowPanel(main_menu::TRANSACTION_PANEL);
    if (TopMenuController* hub = TopMenu())
        hub->OpenTransactionScreen();
}

// Swaps the two panels directly, without going through the top menu as the opening method does,
// and leaves the icons in place for the next opening.
void PlayerStatsController::ClosePlayerIcon()
{
    if (engine::GameObject* panel = ChangeIconPanel.Get())
        panel->SetActive(false);
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(true);
}

// Puts the total and the unread number into the localised line. A null entry counts towards the
// total but not as unread: five entries, one null and two read, give a count of 5 and 2 unread.
void PlayerStatsController::ShowMailCount()
{
    const auto& mails = GameConfigurationManager::Of(Instance()).playerMailInGameList;
    int unread = 0;
    for (const auto& mail : mails)
        unread += mail && !mail->IsRead() ? 1 : 0;
    if (auto* text = Child<engine::Text>(mainPanel.Get(), MAIL_TEXT))
    {
        std::string line = Instance().Service<engine::Localisation>().Text("Mails.Counter");
        Replace(line, "#count#", std::to_string(mails.size()));
        Replace(line, "#unread#", std::to_string(unread));
        text->text = line;
    }
}

void PlayerStatsController::ShowAvatar(int avatar)
{
    // A negative number keeps the current picture colour; zero passes and gets the first colour.
    if (avatar < 0)
        return;
    if (auto* image = Child<engine::Image>(mainPanel.Get(), PIRATE_IMG))
        image->color = PlayerInfosController::AvatarColour(avatar);
}

// ---- the statistics screen ----

void PlayerStatsController::OpenPlayerStatsPanel()
{
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(false);
    // The outer panel is shown before its tab, and the personal tab is chosen each time, whichever
    // one was open at the last visit.
    Show(PlayerStatsPanel.Get());
    SwitchToStatsPanel("Personal");
    // The top list as it stands now, ready when its tab is chosen.
    if (Highscores* manager = highscoresManager.Get())
        manager->DownloadHighscores();
}

void PlayerStatsController::ClosePlayerStatsPanel()
{
    if (engine::GameObject* panel = PlayerStatsPanel.Get())
        panel->SetActive(false);
    Show(mainPanel.Get());
    Select(Instance(), btn_Main.Get());
}

void PlayerStatsController::SwitchToModesStats()
{
    Select(Instance(), btn_StatsModes.Get());
    SwitchToStatsPanel("Personal");
}

// Asks for a fresh top list without changing the visible tab; the rows are rewritten when
// OnHighscoresDownloaded receives the entries.
void PlayerStatsController::SwitchToGoldenRunTop5()
{
    if (Highscores* manager = highscoresManager.Get())
        manager->DownloadHighscores();
}

// Accepts "Personal", "GoldenRun", "FFA", "OnlineGNR" and "TDM", matched exactly. The five tabs
// are hidden first so that two are not left showing together, which also means an unknown name
// leaves them all hidden. The personal tab recomputes its statistics when shown, and it and the
// golden run tab also move the focus.
void PlayerStatsController::SwitchToStatsPanel(std::string_view panel)
{
    for (auto* tab : {&personalPanel, &goldenRunPanel, &FFAPanel, &OnlineGNRPanel, &TDMPanel})
        if (engine::GameObject* o = tab->Get())
            o->SetActive(false);
    if (panel == "Personal")
    {
        engine::GameObject* personal = personalPanel.Get();
        Show(personal);
        if (personal)
        {
            if (auto* statistics = personal->GetComponentInChildren<Statistics>(true))
                statistics->RefreshStatistics();
            Select(Instance(), personal->FindChild(PERSONAL_SCROLLBAR));
        }
    }
    else if (panel == "GoldenRun")
    {
        Show(goldenRunPanel.Get());
        Select(Instance(), btn_GoldenRunStats.Get());
    }
    else if (panel == "FFA")
        Show(FFAPanel.Get());
    else if (panel == "OnlineGNR")
        Show(OnlineGNRPanel.Get());
    else if (panel == "TDM")
        Show(TDMPanel.Get());
}

// Fills the top list with a waiting text until entries arrive. The row number and the localised
// text are joined with nothing between them, so any punctuation or space has to come from the text
// itself.
void PlayerStatsController::ShowWaitingRows()
{
    const std::string fetching = Instance().Service<engine::Localisation>().Text("Menu.Fetching");
    for (std::size_t i = 0; i < highscoreFieldName.size(); ++i)
        if (engine::Text* name = highscoreFieldName[i].Get())
            name->text = std::to_string(i + 1) + fetching;
    for (auto* rows : {&highscoreFieldScore, &highscoreFieldTime})
        for (auto& row : *rows)
            if (engine::Text* text = row.Get())
                text->text = fetching;
}

// Writes the received entries into the rows, in the order given. The three columns may differ in
// length, so the loop runs to the longest and each column checks its own size. With three entries
// and five rows, rows four and five show "4. " and "5. " with empty score and time, which clears
// the waiting text; entries beyond the last row are not shown. An entry without a user name gets
// dashes in place of the prefix and name.
void PlayerStatsController::OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList)
{
    const std::string prefix = Instance().Service<engine::Localisation>().Text("LeaderCapPrefix");
    const std::size_t rows =
        std::max({highscoreFieldName.size(), highscoreFieldScore.size(), highscoreFieldTime.size()});
    for (std::size_t i = 0; i < rows; ++i)
    {
        const bool listed = i < highscoreList.size();
        if (i < highscoreFieldName.size())
            if (engine::Text* name = highscoreFieldName[i].Get())
            {
                name->text = std::to_string(i + 1) + ". ";
                if (listed)
                    name->text += highscoreList[i].username.empty() ? std::string("----------------")
                                                                    : prefix + " " + highscoreList[i].username;
            }
        if (i < highscoreFieldScore.size())
            if (engine::Text* score = highscoreFieldScore[i].Get())
                score->text = listed ? std::to_string(highscoreList[i].score) : std::string();
        if (i < highscoreFieldTime.size())
            if (engine::Text* time = highscoreFieldTime[i].Get())
                time->text = listed ? FormatRunTime(highscoreList[i].timeRun) : std::string();
    }
}

// Gives hours, minutes and seconds with at least two digits each: 3725 becomes 3725 / 3600 = 1,
// 3725 / 60 % 60 = 2 and 3725 % 60 = 5, so "01:02:05". Zero stands for no time and gives dashes.
// Hours are not wrapped, so 360000 gives "100:00:00".
std::string PlayerStatsController::FormatRunTime(int seconds)
{
    if (seconds == 0)
        return "--:--";
    auto twoDigits = [](int n)
    {
        std::string text = std::to_string(n);
        return text.size() < 2 ? "0" + text : text;
    };
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// ---- experience bought with ingots ----

namespace
{
void SetUsable(engine::GameObject* root, const char* path, bool usable)
{
    if (auto* button = Child<engine::Button>(root, path))
        button->SetInteractable(usable);
}
} // namespace

// Prepares a new purchase: shows the panel, brings the level up to date, sets the sliders to the
// current level's range and puts the chosen amount back to nothing. The step buttons are usable
// just when the record holds ingots, and the buy button stays off until an amount is chosen.
void PlayerStatsController::OpenEndXPPanel()
{
    engine::GameInstance& instance = Instance();
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(false);
    Show(XPLevelPanel.Get());
    if (engine::GameObject* background = XPLevelPanelBackground.Get())
        background->SetActive(!contentLocked);
    if (engine::GameObject* confirm = ConfirmXPLevelPanel.Get())
        confirm->SetActive(false);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    // Runs on the stored record itself and is followed by a save, ahead of the reads below, so the
    // range and progress shown are those of the level as it stands after this call.
    GameConfigurationManager::GetPlayerLevelByGlobalExperience(
        record, GameConfigurationManager::Of(instance).MaxLevelForPlayer);
    saves.SetVhSaveData(saves.VhSaveData());
    const float maximum = static_cast<float>(
        GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(record.data_PlayerLvl + 1));
    if (engine::Slider* current = XPCurrentLevelSlider.Get())
    {
        current->SetMaxValue(maximum);
        current->SetValueWithoutNotify(static_cast<float>(record.data_ExperienceOnCurrentLevel));
    }
    if (engine::Slider* update = XPUpdateLevelSlider.Get())
        update->SetMaxValue(maximum);
    if (engine::Text* text = XPLevelText.Get())
        text->text =
            std::to_string(record.data_ExperienceOnCurrentLevel) + "/" + std::to_string(static_cast<int>(maximum));
    SetBuyButton(false);
    // Both counters go back to zero together, since AddIngots tests the experience of the previous
    // preview before it raises the ingot count.
    ingotNbr = 0;
    experienceNbr = 0;
    for (auto* text : {&XPIngotText, &XPText})
        if (engine::Text* t = text->Get())
            t->text = "0";
    engine::GameObject* panel = XPLevelPanel.Get();
    const bool holdsIngots = record.data_GoldBarInLair > 0;
    for (const char* path : {XP_REMOVE_BUTTON, XP_ADD_BUTTON, XP_LEVEL_UP_BUTTON})
        SetUsable(panel, path, holdsIngots);
    if (holdsIngots && panel)
        Select(instance, panel->FindChild(XP_REMOVE_BUTTON));
}

void PlayerStatsController::CloseEndXPPanel()
{
    Show(mainPanel.Get());
    if (engine::GameObject* panel = XPLevelPanel.Get())
        panel->SetActive(false);
}

// Sets the button's usability and its caption colour together, white when usable and red when not,
// so callers should go through here rather than touch the button.
void PlayerStatsController::SetBuyButton(bool usable)
{
    engine::Button* buy = convertIngotToXP.Get();
    if (!buy)
        return;
    buy->SetInteractable(usable);
    if (engine::Text* caption = buy->GetObject().GetComponentInChildren<engine::Text>(true))
        caption->color = usable ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f} : engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

void PlayerStatsController::AddIngots()
{
    const engine::Slider* current = XPCurrentLevelSlider.Get();
    // Stops once the preview has passed the level's maximum, not when it reaches it. If an ingot
    // gave 100, a player at 250 of 400 could go to 350 and then 450, and the next press would be
    // ignored.
    if (current && current->Value() + static_cast<float>(experienceNbr) > current->MaxValue())
        return;
    const int held = SaveDataManager::Of(Instance()).LoadDatas().data_GoldBarInLair;
    // The count is capped at the ingots held, so further presses leave it there.
    ingotNbr = std::min(ingotNbr + 1, held);
    SetBuyButton(true);
    ShowPurchasePreview();
}

// Lowers the count by one and keeps it from going below zero; a press at zero also turns the buy
// button off. The preview is redrawn in both cases.
void PlayerStatsController::RemoveIngots()
{
    if (ingotNbr <= 0)
    {
        ingotNbr = 0;
        SetBuyButton(false);
    }
    else
        --ingotNbr;
    ShowPurchasePreview();
}

void PlayerStatsController::IngotsForLevelUp()
{
    const SaveData& record = SaveDataManager::Of(Instance()).LoadDatas();
    const int missing = GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(record.data_PlayerLvl + 1) -
                        record.data_ExperienceOnCurrentLevel;
    ingotNbr = missing / EXPERIENCE_PER_INGOT;
    if (ingotNbr == 0)
        ingotNbr = 1;
    // The cap comes after the minimum of one, so the number of ingots held has the last word.
    ingotNbr = std::min(ingotNbr, record.data_GoldBarInLair);
    SetBuyButton(true);
    ShowPurchasePreview();
}

// Derives the experience from ingotNbr and redraws both amounts, the second slider and the
// progress text. Callers set ingotNbr first, and this is where experienceNbr follows it. The text
// is not limited to the maximum: 250 held plus 200 bought, in a level of 400, reads "450/400".
void PlayerStatsController::ShowPurchasePreview()
{
    experienceNbr = ingotNbr * EXPERIENCE_PER_INGOT;
    if (engine::Text* text = XPIngotText.Get())
        text->text = std::to_string(ingotNbr);
    if (engine::Text* text = XPText.Get())
        text->text = std::to_string(experienceNbr);
    const engine::Slider* current = XPCurrentLevelSlider.Get();
    const float after = (current ? current->Value() : 0.0f) + static_cast<float>(experienceNbr);
    if (engine::Slider* update = XPUpdateLevelSlider.Get())
        update->SetValueWithoutNotify(after);
    if (engine::Text* text = XPLevelText.Get())
        text->text = std::to_string(static_cast<int>(after)) + "/" +
                     std::to_string(static_cast<int>(current ? current->MaxValue() : 0.0f));
}

// Opens the confirmation with the chosen number of ingots; nothing is sent yet. The count stays in
// ingotNbr, which ConfirmBuyXP reads.
void PlayerStatsController::BuyXP()
{
    if (engine::GameObject* panel = XPLevelPanel.Get())
        panel->SetActive(false);
    engine::GameObject* confirm = ConfirmXPLevelPanel.Get();
    Show(confirm);
    if (engine::Text* text = confirmIngotText.Get())
        text->text = std::to_string(ingotNbr);
    if (confirm)
        Select(Instance(), confirm->FindChild(CONFIRM_BUY_BUTTON));
}

void PlayerStatsController::ConfirmBuyXP()
{
    // A count of zero sends no request and leaves the confirmation open.
    if (ingotNbr <= 0)
        return;
    // The backend takes the ingots and gives the experience; the profile download its answer
    // starts brings the new values back.
    if (TopMenuController* hub = TopMenu())
        hub->TryBuyLvlOnDataBase(ingotNbr);
    // Cancelling first closes the confirmation and brings the purchase panel back; closing that
    // panel next leaves the player on the main panel. The reverse order would end with the
    // purchase panel open.
    CancelBuyXP();
    CloseEndXPPanel();
}

// Goes back to the purchase panel without resetting the count, so the player finds the amount
// chosen before.
void PlayerStatsController::CancelBuyXP()
{
    if (engine::GameObject* confirm = ConfirmXPLevelPanel.Get())
        confirm->SetActive(false);
    engine::GameObject* panel = XPLevelPanel.Get();
    Show(panel);
    if (panel)
        Select(Instance(), panel->FindChild(XP_REMOVE_BUTTON));
}

// Takes a new copy of the localised template on each call, because filling it in removes the
// placeholders. The ship is looked up by the id in the record; when no definition is found, its
// name and tier are shown as dashes. The result goes into a column of the main panel, so the
// method does nothing visible if that text is absent.
void PlayerStatsController::ShowStatistics()
{
    engine::GameInstance& instance = Instance();
    const SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    std::string text = instance.Service<engine::Localisation>().Text("PlayerStats");
    const auto ship = GameConfigurationManager::Of(instance).GetBddShipDefinitionById(record.data_CurrentFrellID);
    Replace(text, "#FavoriteShip#", ship ? ship->EntityName() : "--------------");
    Replace(text, "#TierNumber#", ship ? std::to_string(ship->tierNumber) : "--------------");
    Replace(text, "#bestGoldInOneRun#", std::to_string(record.data_BestGoldInOneRun));
    Replace(text, "#gameNumber#", std::to_string(record.data_GameNumber));
    Replace(text, "#onlineGameNumber#", std::to_string(record.data_OnlineGameNumber));
    Replace(text, "#soloGameNumber#", std::to_string(record.data_SoloGameNumber));
    Replace(text, "#goldSpent#", std::to_string(record.data_GoldSpent));
    if (auto* column = Child<engine::Text>(mainPanel.Get(), COLUMN1))
        column->text = text;
}

} // namespace game
