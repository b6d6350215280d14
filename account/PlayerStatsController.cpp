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
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/UiKit.h"

namespace game
{
namespace
{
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

void Replace(std::string& text, std::string_view key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}
} // namespace

void PlayerStatsController::OnCreate()
{
    mainPanel = engine::Handle<engine::GameObject>(GetObject().FindChild(MAIN_PANEL));
    ChangeIconPanel = engine::Handle<engine::GameObject>(GetObject().FindChild(CHANGE_ICON_PANEL));
}

void PlayerStatsController::OnStart()
{
    ShowStatistics();
}

TopMenuController* PlayerStatsController::TopMenu() const
{
    engine::GameObject* canvas = GetScene().Find(TopMenuController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<TopMenuController>() : nullptr;
}

void PlayerStatsController::HidePanels()
{
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(false);
    if (engine::GameObject* panel = ChangeIconPanel.Get())
        panel->SetActive(false);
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
        engine::Handle<PlayerStatsController> self(this);
        for (int i = 0; i < PlayerInfosController::AVATAR_COUNT; ++i)
        {
            engine::Button& icon =
                ui::Button(*grid, "PlayerIcon" + std::to_string(i), "", {0.5f, 1.0f}, {}, {120.0f, 56.0f});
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
    if (!grid->Children().empty())
        Select(Instance(), grid->Children().front());
}

void PlayerStatsController::OpenMainPanel()
{
    engine::GameInstance& instance = Instance();
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(mainPanel.Get());
    else if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(true);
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
    if (panel)
        Select(instance, panel->FindChild(PLAYER_SETTINGS_BUTTON));
}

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

void PlayerStatsController::ClosePlayerIcon()
{
    if (engine::GameObject* panel = ChangeIconPanel.Get())
        panel->SetActive(false);
    if (engine::GameObject* panel = mainPanel.Get())
        panel->SetActive(true);
}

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
    if (avatar < 0)
        return;
    if (auto* image = Child<engine::Image>(mainPanel.Get(), PIRATE_IMG))
        image->color = PlayerInfosController::AvatarColour(avatar);
}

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
