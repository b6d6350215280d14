#include "account/TopMenuController.h"

#include "account/FriendsController.h"
#include "account/LangageLoader.h"
#include "account/OnlineStatusOnBDD.h"
#include "account/PlayerStatsController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/PlayerMailInGame.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/http/HttpRequest.h"
#include "engine/services/Localisation.h"

#include <array>

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "topmenu";
constexpr const char* HEADER = "[SaveData  Header]  ";
constexpr const char* DOWNLOAD_HEADER = "[SaveData SpecificDownLoad Header]  ";
constexpr std::size_t PROFILE_FIELDS = 13; // field 13 may be missing
constexpr std::size_t MAIL_FIELDS = 9;
constexpr std::size_t SHIP_FIELDS = 7;
constexpr std::size_t UPGRADE_KIND_CHARACTER = 6; // the seventh character names the statistic

struct HubState
{
    TopMenuController::TopMenuStatus status = TopMenuController::TopMenuStatus::StandBy;
};

std::vector<std::vector<std::string_view>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(text))
        if (line.find('|') != std::string_view::npos)
            rows.push_back(DataBaseHttpCallController::SplitFields(line, '|'));
    return rows;
}

std::optional<int> Int(std::string_view field)
{
    return DataBaseHttpCallController::ParseWholeNumber(field);
}

void Stop(const char* parser, std::size_t row, const char* why)
{
    engine::Log::Warning(LOG_TAG, std::string(parser) + " row " + std::to_string(row) + " stops the parse: " + why);
}

std::optional<PlayerMailInGame::PlayerMailType> MailType(std::string_view text)
{
    static constexpr std::array<const char*, 10> NAMES = {"Welcome", "Results",      "Gift",          "LevelUp",
                                                          "Ticket",  "Event",        "NewShipInLair", "FriendRequest",
                                                          "System",  "FriendMessage"};
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (text == NAMES[i])
            return static_cast<PlayerMailInGame::PlayerMailType>(i);
    if (const auto n = Int(text))
        return static_cast<PlayerMailInGame::PlayerMailType>(*n);
    return std::nullopt;
}
} // namespace

TopMenuController::TopMenuStatus& TopMenuController::topMenuStatus(engine::GameInstance& instance)
{
    return instance.Service<HubState>().status;
}

void TopMenuController::OnCreate()
{
    // The downloads run in the background: the menu stays usable while they come.
    isRunningInbackground = true;
    LoadPanel();
    topMenuStatus(Instance()) = TopMenuStatus::StandBy;
}

void TopMenuController::OnStart()
{
    GameSettings::Of(Instance()).GameMode = GameMode::NONE;
    // A guest has no account to download: the menu runs on the save record as it stands.
    if (GameConfigurationManager::Of(Instance()).appUserType == GameConfigurationManager::AppUserType::Guest)
        return;
    TryLoadPlayerProfilSaveFromDatabase();
}

OnlineStatusOnBDD* TopMenuController::Presence() const
{
    engine::GameObject* tester = GetScene().Find(OnlineStatusOnBDD::OBJECT_NAME);
    return tester ? tester->GetComponent<OnlineStatusOnBDD>() : nullptr;
}

void TopMenuController::SetRowLanguage()
{
    const auto& language = GameConfigurationManager::Of(Instance()).data_Langage;
    (void)Instance().Service<engine::Localisation>().SetLanguage(
        LangageLoader::CodeOfLanguageName(language.value_or(std::string())));
}

// ---- downloads ----

namespace
{
DataBaseHttpCallController::Form AccountForm(engine::GameInstance& instance)
{
    return {{"AccountEmail", GameConfigurationManager::Of(instance).appUserLoginName}};
}
} // namespace

void TopMenuController::TryLoadPlayerProfilSaveFromDatabase()
{
    topMenuStatus(Instance()) = TopMenuStatus::WaitingForLoadPlayerProfilSaveResponse;
    StartRoutine(
        SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, "DisplayOnlineProfil", {{"Format", "Pipe"}}),
                         AccountForm(Instance()), Download::Profile));
}

void TopMenuController::TryLoadMailListFromDatabase()
{
    topMenuStatus(Instance()) = TopMenuStatus::WaitingForLoadMailsListResponse;
    StartRoutine(
        SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, "DisplayPlayerEmailList", {{"Format", "Pipe"}}),
                         AccountForm(Instance()), Download::Mails));
}

void TopMenuController::TryLoadFriendListFromDatabase()
{
    topMenuStatus(Instance()) = TopMenuStatus::WaitingForLoadPlayerFriendListResponse;
    StartRoutine(
        SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, "RetrieveFriendList", {{"Format", "Pipe"}}),
                         AccountForm(Instance()), Download::Friends));
}

void TopMenuController::TryLoadDisplayOwnedShipDefinition()
{
    topMenuStatus(Instance()) = TopMenuStatus::WaitingForLoadOwnedShipDefinitionResponse;
    StartRoutine(
        SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, "DisplayOwnedShip", {{"Format", "Pipe"}}),
                         AccountForm(Instance()), Download::OwnedShips));
}

void TopMenuController::TryRefreshFriendListFromDatabase()
{
    TopMenuStatus& status = topMenuStatus(Instance());
    if (status == TopMenuStatus::WaitingForSearchingFriendInBDDResponse ||
        status == TopMenuStatus::WaitingForSendFriendRequestAnswerResponse)
        return;
    status = TopMenuStatus::WaitingForRefreshPlayerFriendListResponse;
    StartRoutine(
        SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, "RetrieveFriendList", {{"Format", "Pipe"}}),
                         AccountForm(Instance()), Download::FriendsRefresh));
}

engine::Routine TopMenuController::SpecificDownLoad(std::string url, Form form, Download download)
{
    requestReponseTreated = false;
    requestTime = 0.0f;
    statusRequest = false;
    if (download != Download::Profile)
        engine::Log::Info(LOG_TAG, DOWNLOAD_HEADER + MaskRequestForLog(url, form));
    engine::GameInstance& instance = Instance();
    std::shared_ptr<engine::HttpRequest> request = SendForm(instance, std::move(url), std::move(form));
    co_await engine::WaitForRequest(request);
    if (request->NoAnswer())
    {
        // Offline, the menu still works on the save record: the step ends by its time-out.
        engine::Log::Warning(LOG_TAG, HEADER + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, std::string(HEADER) + std::to_string(request->StatusCode()) + "  " +
                                   MaskAnswerForLog(request->Body()));
    const std::string& text = request->Body();
    // A refusal (an expired session, say) is no empty list: what the lists hold stays.
    if (text.find("<Status>") != std::string::npos && text.find("<Status>Success</Status>") == std::string::npos &&
        Rows(text).empty())
    {
        (void)FormatResquestResponse(text);
        statusRequest = false;
        requestReponseTreated = true;
        co_return;
    }
    switch (download)
    {
    case Download::Profile:
        (void)FormatPlayerProfilSaveData(text);
        break;
    case Download::Mails:
        (void)FormatPlayerMailListData(text);
        break;
    case Download::Friends:
        (void)FormatPlayerFriendListData(text);
        break;
    case Download::OwnedShips:
        (void)FormatDisplayOwnedShipDefinitionData(text);
        break;
    case Download::FriendsRefresh:
        // Parsed off the main thread into a list of its own; a newer refresh replaces an older one.
        refresh_.reset();
        refresh_.emplace(text);
        break;
    }
}

// ---- status machine ----

void TopMenuController::OnUpdate(float)
{
    engine::GameInstance& instance = Instance();
    TopMenuStatus& status = topMenuStatus(instance);

    // Friend list hand-over: the refresh's row runs when its list is in, not 5 s later.
    if (refresh_ && refresh_->IsDone())
    {
        if (refresh_->InstallInto(GameConfigurationManager::Of(instance)))
        {
            ++friendRefreshesInstalled;
            RedrawFriendsScreen();
            if (status == TopMenuStatus::WaitingForRefreshPlayerFriendListResponse)
            {
                statusRequest = true;
                requestReponseTreated = true;
            }
        }
        refresh_.reset();
    }

    if (status != TopMenuStatus::StandBy && !requestReponseTreated)
    {
        if (requestTime >= 0.0f && requestTime < REQUEST_TIME_OUT_SECONDS)
            requestTime += instance.GetTime().unscaledDeltaTime;
        if (requestTime >= REQUEST_TIME_OUT_SECONDS)
        {
            statusRequest = false;
            informationRequest = TIME_OUT;
            requestReponseTreated = true;
            requestTime = -1.0f;
        }
    }
    if (!requestReponseTreated)
        return;
    if (informationRequest.find("Login.System.") != std::string::npos ||
        informationRequest.find("Friends.") != std::string::npos)
        informationRequest = instance.Service<engine::Localisation>().Text(informationRequest);
    requestReponseTreated = false;
    requestTime = -1.0f;
    RunStatusRow(status);
}

void TopMenuController::RunStatusRow(TopMenuStatus status)
{
    switch (status)
    {
    case TopMenuStatus::WaitingForLoadPlayerProfilSaveResponse:
        TryLoadMailListFromDatabase();
        break;
    case TopMenuStatus::WaitingForLoadMailsListResponse:
        TryLoadFriendListFromDatabase();
        break;
    case TopMenuStatus::WaitingForLoadPlayerFriendListResponse:
        RedrawFriendsScreen();
        TryLoadDisplayOwnedShipDefinition();
        break;
    case TopMenuStatus::WaitingForSearchingFriendInBDDResponse:
        FriendSearchResult(StringValue, 0, statusRequest);
        engine::Log::Warning(LOG_TAG, "informationRequest  : " + informationRequest);
        break;
    case TopMenuStatus::WaitingForSendFriendRequestAnswerResponse:
        if (FriendsController* screen = friendsControl())
            screen->FriendRequestResult(statusRequest);
        break;
    case TopMenuStatus::WaitingForDeleteFriendResponse:
        if (FriendsController* screen = friendsControl())
        {
            if (engine::GameObject* panel = screen->FriendDeletePanel.Get())
                panel->SetActive(false);
            RefreshPanel(screen->FriendPanel.Get());
            if (statusRequest)
            {
                screen->CloseOnlineFriendPanel();
                topMenuStatus(Instance()) = TopMenuStatus::StandBy;
                TryRefreshFriendListFromDatabase();
            }
        }
        break;
    case TopMenuStatus::WaitingForLoadOwnedShipDefinitionResponse:
        if (OnlineStatusOnBDD* presence = Presence())
        {
            presence->isPlayerConnected = true;
            engine::Handle<TopMenuController> self(this);
            presence->refreshFriendList = [self]
            {
                if (TopMenuController* hub = self.Get())
                    hub->TryRefreshFriendListFromDatabase();
            };
        }
        break;
    case TopMenuStatus::WaitingSaveIconResponse:
        if (!statusRequest)
            break;
        if (PlayerStatsController* player = playerStatsControl())
            player->ShowAvatar(IntegerValue);
        TryLoadPlayerProfilSaveFromDatabase();
        break;
    case TopMenuStatus::WaitingForSetMailReadResponse:
        break;
    case TopMenuStatus::WaitingForAcceptFriendRequestAnswerResponse:
        TryLoadMailListFromDatabase();
        break;
    case TopMenuStatus::WaitingForDeleteMailResponse:
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
        break;
    case TopMenuStatus::WaitingForAddTransactionInBDD:
        if (statusRequest)
        {
            SaveDataManager& saves = SaveDataManager::Of(Instance());
            SaveData& record = saves.LoadDatas();
            record.data_GoldBarInLair += IntegerValue;
            (void)saves.SaveData(record);
        }
        IntegerValue = 0;
        if (onTransactionAnswer)
            onTransactionAnswer(statusRequest);
        break;
    case TopMenuStatus::WaitingForAddIngotConversionTransactionInBDD:
        if (onTransactionAnswer)
            onTransactionAnswer(statusRequest);
        TryLoadPlayerProfilSaveFromDatabase();
        break;
    case TopMenuStatus::WaitingForBuyReachLvlResponse:
    case TopMenuStatus::WaitingForCheckIngotRequiredForNextLvl:
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
        topMenuStatus(Instance()) = TopMenuStatus::StandBy;
        break;
    default:
        // The rows of the top bar's own screens come with those screens.
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
        break;
    }
}

void TopMenuController::SendOfflineStatus()
{
    if (OnlineStatusOnBDD* presence = Presence())
        presence->TrySendOnlineStatus(false);
}

// ---- readers ----

bool TopMenuController::FormatPlayerProfilSaveData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    const auto rows = Rows(textStream);
    if (!rows.empty())
    {
        SetRowLanguage();
        const auto& f = rows.front();
        if (f.size() < PROFILE_FIELDS)
        {
            Stop("profile", 0, "too few fields");
            return false;
        }
        std::array<int, PROFILE_FIELDS> n{};
        for (std::size_t i : {2, 3, 4, 5, 6, 7, 8, 10, 11, 12})
        {
            const auto v = Int(f[i]);
            if (!v)
            {
                Stop("profile", 0, "a number does not read");
                return false;
            }
            n[i] = *v;
        }
        record.data_PlayerAvatarNumber = n[2];
        record.data_CurrentFrellID = n[3];
        record.data_GlobalExperience = n[5];
        GameConfigurationManager::GetPlayerLevelByGlobalExperience(
            record, GameConfigurationManager::Of(instance).MaxLevelForPlayer);
        record.data_GoldBarInLair = n[7];
        record.data_GoldInLair = n[8];
        record.data_MoneySpent = std::string(f[9]);
        record.data_GameNumber = n[10];
        record.data_OnlineGameNumber = n[11];
        record.data_SoloGameNumber = n[12];
        record.data_GoldSpent = f.size() > 13 ? Int(f[13]).value_or(0) : 0;
    }
    (void)saves.SaveData(record);
    statusRequest = true;
    requestReponseTreated = true;
    return true;
}

bool TopMenuController::FormatPlayerMailListData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    config.playerMailInGameList.clear();
    const auto rows = Rows(textStream);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        SetRowLanguage();
        const auto& f = rows[r];
        if (f.size() < MAIL_FIELDS)
        {
            Stop("mail", r, "too few fields");
            return false;
        }
        const auto id = Int(f[0]);
        const auto parent = Int(f[3]);
        const auto from = Int(f[4]);
        const auto to = Int(f[5]);
        const auto type = MailType(f[6]);
        const auto entity = f[7].empty() ? std::optional<int>(0) : Int(f[7]);
        if (!id || !parent || !from || !to || !type || !entity)
        {
            Stop("mail", r, "a field does not read");
            return false;
        }
        config.playerMailInGameList.push_back(std::make_shared<PlayerMailInGame>(
            *id, std::string(f[1]), std::string(f[2]), *parent, *from, *to, *type, *entity, f[8] == "1"));
    }
    (void)saves.SaveData(saves.LoadDatas());
    statusRequest = true;
    requestReponseTreated = true;
    return true;
}

bool TopMenuController::FormatPlayerFriendListData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    SetRowLanguage();
    GameConfigurationManager::Of(instance).friendList =
        HtmlResponseFormatController(textStream).FormatPlayerFriendListData();
    SaveDataManager& saves = SaveDataManager::Of(instance);
    (void)saves.SaveData(saves.LoadDatas());
    statusRequest = true;
    requestReponseTreated = true;
    return true;
}

bool TopMenuController::FormatDisplayOwnedShipDefinitionData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    config.ownedShipDefinitionList.clear();
    const auto rows = Rows(textStream);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        SetRowLanguage();
        const auto& f = rows[r];
        if (f.size() < SHIP_FIELDS)
        {
            Stop("fleet", r, "too few fields");
            return false;
        }
        const auto id = Int(f[1]);
        const auto level = Int(f[2]);
        const auto experience = Int(f[5]);
        const auto condition = Int(f[6]);
        if (!id || !level || !experience || !condition)
        {
            Stop("fleet", r, "a number does not read");
            return false;
        }
        std::array<int, 8> upgrades{};
        // An empty list holds no entry (not one empty entry that would stop the parse).
        for (std::string_view upgrade : SplitFields(f[3], ','))
        {
            if (upgrade.empty())
                continue;
            const auto value = Int(upgrade);
            if (upgrade.size() <= UPGRADE_KIND_CHARACTER || !value)
            {
                Stop("fleet", r, "an upgrade id does not read");
                return false;
            }
            const char kind = upgrade[UPGRADE_KIND_CHARACTER];
            if (kind >= '1' && kind <= '8')
                upgrades[static_cast<std::size_t>(kind - '1')] = *value;
        }
        auto ship = std::make_shared<UpgradableShipDefinition>(*id, *level, *experience, *condition, upgrades[0],
                                                               upgrades[1], upgrades[2], upgrades[3], upgrades[4],
                                                               upgrades[5], upgrades[6], upgrades[7]);
        for (std::string_view entry : SplitFields(f[4], ','))
        {
            if (entry.empty())
                continue;
            const auto colon = entry.find(':');
            const auto item = colon == std::string_view::npos ? std::nullopt : Int(entry.substr(0, colon));
            const auto count = colon == std::string_view::npos ? std::nullopt : Int(entry.substr(colon + 1));
            if (!item || !count)
            {
                Stop("fleet", r, "a storage entry does not read");
                return false;
            }
            for (int i = 0; i < *count; ++i)
                (void)ship->AddItemsInStorage(*item);
        }
        if (auto catalogue = config.GetBddShipDefinitionById(*id))
            catalogue->lockedInSaveData = false;
        if (*id == record.data_CurrentFrellID)
        {
            config.CurrentShip = ship;
            config.CurrentShipInGame = ship;
        }
        if (config.CurrentShip && config.CurrentShip->ConditionOfUse() <= 0)
            for (const auto& owned : config.ownedShipDefinitionList)
                if (owned->ConditionOfUse() > 0)
                {
                    config.CurrentShip = owned;
                    config.CurrentShipInGame = owned;
                    break;
                }
        config.ownedShipDefinitionList.push_back(ship);
    }
    (void)saves.SaveData(record);
    statusRequest = true;
    requestReponseTreated = true;
    return true;
}

} // namespace game
