/*
 * Sends the top bar's server requests and turns their answers into changes to the save record, the
 * shared configuration lists and the screens. Each request has an entry in pending_; a coroutine
 * waits for the answer, stores the outcome in that entry and marks it treated. OnUpdate ages the
 * entries, takes out the treated ones and runs RunStatusRow for each, after copying the entry's
 * values into the inherited fields that the rows read. The opening downloads are chained through
 * those rows: profile, mails, friends, then owned ships, each step going on even if the one before
 * it failed.
 */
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
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
// Indexes 0 to 12 must be present, so a row of 13 fields passes; the reader also sizes its number
// array with this.
constexpr std::size_t PROFILE_FIELDS = 13; // field 13 may be missing
// The highest index the mail reader uses is 8.
constexpr std::size_t MAIL_FIELDS = 9;
// The highest index the fleet reader uses is 6.
constexpr std::size_t SHIP_FIELDS = 7;
constexpr std::size_t UPGRADE_KIND_CHARACTER = 6; // the seventh character names the statistic

// Kept as a service of the game instance, not as a member of the hub, so the static topMenuStatus
// can reach it with nothing but the instance.
struct HubState
{
    TopMenuController::TopMenuStatus status = TopMenuController::TopMenuStatus::StandBy;
};

// Lines without a '|' are skipped, which drops status tags and blank lines. The fields are views
// that own no characters, so the text passed in must outlive the returned rows.
std::vector<std::vector<std::string_view>> Rows(const std::string& text)
{
    std::vector<std::vector<std::string_view>> rows;
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(text))
        if (line.find('|') != std::string_view::npos)
            rows.push_back(DataBaseHttpCallController::SplitFields(line, '|'));
    return rows;
}

// The empty optional is what lets the readers tell an unreadable number from a real 0.
std::optional<int> Int(std::string_view field)
{
    return DataBaseHttpCallController::ParseWholeNumber(field);
}

// Only writes the log line: the reader has to return false itself. The row number starts at 0 and
// counts the rows that hold a '|', not the lines of the answer.
void Stop(const char* parser, std::size_t row, const char* why)
{
    engine::Log::Warning(LOG_TAG, std::string(parser) + " row " + std::to_string(row) + " stops the parse: " + why);
}

// Accepts a type by name or by number. The position in NAMES becomes the enum value, so its order
// must match PlayerMailType: "Gift" is at index 2 and gives the same type as "2". Names must match
// exactly; other text that is no number gives nullopt, which stops the mail reader.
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
    // The status belongs to the instance and can still hold what an earlier hub sent, so a new hub
    // resets it.
    topMenuStatus(Instance()) = TopMenuStatus::StandBy;
}

void TopMenuController::OnStart()
{
    GameSettings::Of(Instance()).GameMode = GameMode::NONE;
    // A guest has no account to download: the menu runs on the save record as it stands.
    if (GameConfigurationManager::Of(Instance()).appUserType == GameConfigurationManager::AppUserType::Guest)
        return;
    // Only the first link of the chain is sent here; the status rows send the others as each step
    // ends.
    TryLoadPlayerProfilSaveFromDatabase();
}

// Looked up again on each call and null when the object or its component is absent, so callers
// test the result.
OnlineStatusOnBDD* TopMenuController::Presence() const
{
    engine::GameObject* tester = GetScene().Find(OnlineStatusOnBDD::OBJECT_NAME);
    return tester ? tester->GetComponent<OnlineStatusOnBDD>() : nullptr;
}

void TopMenuController::SetRowLanguage()
{
    // A language that was never set is passed on as an empty name.
    const auto& language = GameConfigurationManager::Of(Instance()).data_Langage;
    (void)Instance().Service<engine::Localisation>().SetLanguage(
        LangageLoader::CodeOfLanguageName(language.value_or(std::string())));
}

// ---- downloads ----

namespace
{
// The account travels in the posted form, while the action and the answer format go in the URL.
DataBaseHttpCallController::Form AccountForm(engine::GameInstance& instance)
{
    return {{"AccountEmail", GameConfigurationManager::Of(instance).appUserLoginName}};
}
} // namespace

void TopMenuController::StartDownload(TopMenuStatus status, const char* action, Download download)
{
    // The entry must exist before the routine starts, because the routine finds it again by this
    // id when the answer comes.
    const std::uint64_t request = Track(status);
    StartRoutine(SpecificDownLoad(BuildRequestUrl(Instance(), ControllerSuffix, action, {{"Format", "Pipe"}}),
                                  AccountForm(Instance()), download, request));
}

// Also sent after an avatar change or an ingot conversion. Since its row goes on to the mails,
// each reload runs the whole chain again.
void TopMenuController::TryLoadPlayerProfilSaveFromDatabase()
{
    StartDownload(TopMenuStatus::WaitingForLoadPlayerProfilSaveResponse, "DisplayOnlineProfil", Download::Profile);
}

// Sent on its own after a friend request is accepted; the friends and the fleet then follow from
// its row.
void TopMenuController::TryLoadMailListFromDatabase()
{
    StartDownload(TopMenuStatus::WaitingForLoadMailsListResponse, "DisplayPlayerEmailList", Download::Mails);
}

// Uses the same server action as the refresh, but this list is parsed at once and its row
// continues the chain.
void TopMenuController::TryLoadFriendListFromDatabase()
{
    StartDownload(TopMenuStatus::WaitingForLoadPlayerFriendListResponse, "RetrieveFriendList", Download::Friends);
}

void TopMenuController::TryLoadDisplayOwnedShipDefinition()
{
    StartDownload(TopMenuStatus::WaitingForLoadOwnedShipDefinitionResponse, "DisplayOwnedShip", Download::OwnedShips);
}

void TopMenuController::TryRefreshFriendListFromDatabase()
{
    // A refresh landing while a search or a friend request waits would redraw the list under it.
    const TopMenuStatus last = topMenuStatus(Instance());
    // The two tests cover different cases. The last status still holds a refresh back once the
    // answer was handled, as long as nothing has changed it since; IsPending finds a search that
    // waits behind a request sent later.
    for (TopMenuStatus busy : {TopMenuStatus::WaitingForSearchingFriendInBDDResponse,
                               TopMenuStatus::WaitingForSendFriendRequestAnswerResponse})
        if (last == busy || IsPending(busy))
            return;
    StartDownload(TopMenuStatus::WaitingForRefreshPlayerFriendListResponse, "RetrieveFriendList",
                  Download::FriendsRefresh);
}

// ---- requests and their answers ----

std::uint64_t TopMenuController::Track(TopMenuStatus status)
{
    PendingRequest request;
    // Ids start at 1, which leaves 0 free to mean "no request" in refreshRequest_.
    request.id = ++lastRequest_;
    request.status = status;
    // Growing the vector can move its entries, so a pointer obtained from Pending must not be used
    // after a call to Track.
    pending_.push_back(std::move(request));
    topMenuStatus(Instance()) = status;
    requestReponseTreated = false;
    requestTime = 0.0f;
    return lastRequest_;
}

// Returns null once OnUpdate has taken the entry out. The pointer holds only until pending_ next
// grows or shrinks, so coroutines keep the id and ask again after waiting.
TopMenuController::PendingRequest* TopMenuController::Pending(std::uint64_t id)
{
    for (PendingRequest& request : pending_)
        if (request.id == id)
            return &request;
    return nullptr;
}

// An entry already treated no longer counts, even though it stays in the list until the next
// OnUpdate.
bool TopMenuController::IsPending(TopMenuStatus status) const
{
    for (const PendingRequest& request : pending_)
        if (request.status == status && !request.treated)
            return true;
    return false;
}

// Unlike IsPending, this includes entries that are treated but whose rows have not run yet.
std::vector<TopMenuController::TopMenuStatus> TopMenuController::PendingStatuses() const
{
    std::vector<TopMenuStatus> statuses;
    for (const PendingRequest& request : pending_)
        statuses.push_back(request.status);
    return statuses;
}

bool TopMenuController::ReadAnswer(PendingRequest& request, const std::string& text)
{
    // The base reads a tag answer into the hub's own fields; they are lent for the read, so what
    // they hold for a row running now or later is left alone.
    const bool keptStatus = statusRequest;
    std::string keptInformation = std::move(informationRequest);
    const int keptInteger = IntegerValue;
    std::string keptString = std::move(StringValue);
    // Starting from false means an answer that sets no status counts as a failure.
    statusRequest = false;
    informationRequest.clear();
    // The sender's values are put in first, so whatever the base leaves untouched comes back to
    // the request unchanged.
    IntegerValue = request.IntegerValue;
    StringValue = request.StringValue;
    const bool read = FormatResquestResponse(text);
    request.statusRequest = statusRequest;
    request.informationRequest = std::move(informationRequest);
    request.IntegerValue = IntegerValue;
    request.StringValue = std::move(StringValue);
    // No return may be added between the moves above and this restore, or the hub would be left
    // with another request's values.
    statusRequest = keptStatus;
    informationRequest = std::move(keptInformation);
    IntegerValue = keptInteger;
    StringValue = std::move(keptString);
    return read;
}

// Handles the answer to an action. The parameters are taken by value because the coroutine
// outlives the call that started it. A cancelled, missing or unreadable answer leaves the entry
// untreated, so OnUpdate ends it by time-out.
engine::Routine TopMenuController::Exchange(std::uint64_t id, std::string url, Form form)
{
    engine::GameInstance& instance = Instance();
    std::shared_ptr<engine::HttpRequest> request = SendForm(instance, std::move(url), std::move(form));
    co_await engine::WaitForRequest(request);
    if (request->Result() == engine::HttpResult::Cancelled)
        co_return;
    // Looked up only now because the list may have changed during the wait.
    PendingRequest* pending = Pending(id);
    if (!pending || pending->treated)
    {
        // Its request was already handled as timed out; this answer belongs to nothing now.
        ++lateAnswersDropped;
        engine::Log::Warning(LOG_TAG, std::string(UPLOAD_HEADER) + "late answer dropped");
        co_return;
    }
    if (request->NoAnswer())
    {
        // Offline, the request ends by its time-out.
        engine::Log::Warning(LOG_TAG, UPLOAD_HEADER + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, UPLOAD_HEADER + MaskAnswerForLog(request->Body()));
    if (!ReadAnswer(*pending, request->Body()))
    {
        engine::Log::Warning(LOG_TAG, std::string(UPLOAD_HEADER) + "unreadable answer");
        co_return;
    }
    // An error page may carry tags, but it is never a success.
    if (request->Result() != engine::HttpResult::Success)
        pending->statusRequest = false;
    // Marking is all that happens here; the row runs from the next OnUpdate that finds the entry.
    pending->treated = true;
}

// Handles the answer to a download. Unlike Exchange, it does not give up when the entry has timed
// out: the data is still read, and only the step's outcome is dropped.
engine::Routine TopMenuController::SpecificDownLoad(std::string url, Form form, Download download, std::uint64_t id)
{
    if (download != Download::Profile)
        engine::Log::Info(LOG_TAG, DOWNLOAD_HEADER + MaskRequestForLog(url, form));
    engine::GameInstance& instance = Instance();
    std::shared_ptr<engine::HttpRequest> request = SendForm(instance, std::move(url), std::move(form));
    co_await engine::WaitForRequest(request);
    if (request->Result() == engine::HttpResult::Cancelled)
        co_return;
    if (request->NoAnswer())
    {
        // Offline, the menu still works on the save record: the step ends by its time-out.
        engine::Log::Warning(LOG_TAG, HEADER + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, std::string(HEADER) + std::to_string(request->StatusCode()) + "  " +
                                   MaskAnswerForLog(request->Body()));
    // A reference into the request, which the coroutine's own shared pointer keeps alive until the
    // routine ends.
    const std::string& text = request->Body();
    // Null when the step has already timed out. The refusal test below needs a status tag other
    // than Success and no data row: an error tag alone is a refusal, the same tag with a '|' row
    // is read as a list, and an answer with neither tag nor rows is a real empty list.
    PendingRequest* pending = Pending(id);
    // A refusal (an expired session, say) is no empty list: what the lists hold stays.
    if (text.find("<Status>") != std::string::npos && text.find("<Status>Success</Status>") == std::string::npos &&
        Rows(text).empty())
    {
        if (pending && !pending->treated)
        {
            (void)ReadAnswer(*pending, text);
            pending->statusRequest = false;
            // Treating a refusal at once lets the chain go on at the next update instead of
            // waiting for the time-out.
            pending->treated = true;
        }
        co_return;
    }
    // The lists are read whatever came meanwhile: a late list is still the newest one.
    bool read = false;
    switch (download)
    {
    case Download::Profile:
        read = FormatPlayerProfilSaveData(text);
        break;
    case Download::Mails:
        read = FormatPlayerMailListData(text);
        break;
    case Download::Friends:
        read = FormatPlayerFriendListData(text);
        break;
    case Download::OwnedShips:
        read = FormatDisplayOwnedShipDefinitionData(text);
        break;
    case Download::FriendsRefresh:
        // Parsed off the main thread into a list of its own; a newer refresh replaces an older one,
        // whose own row then has nothing to show.
        refresh_.reset();
        // If request 7 is still being parsed when the answer to 9 arrives, entry 7 is erased
        // without running its row. This also makes the local pending pointer unusable, so the case
        // returns without touching it.
        if (refreshRequest_ != 0 && refreshRequest_ != id)
            std::erase_if(pending_, [old = refreshRequest_](const PendingRequest& p) { return p.id == old; });
        refresh_.emplace(text);
        // Ties the worker to its entry, which OnUpdate marks once the list is in. If that entry
        // has timed out by then, the list is installed all the same.
        refreshRequest_ = id;
        co_return;
    }
    pending = Pending(id);
    if (!pending || pending->treated)
    {
        // Counts the lost outcome only; the data read above stays in place.
        ++lateAnswersDropped;
        co_return;
    }
    // A row that does not read leaves the step to its time-out.
    if (read)
    {
        pending->statusRequest = true;
        pending->treated = true;
    }
}

// ---- status machine ----

void TopMenuController::OnUpdate(float)
{
    engine::GameInstance& instance = Instance();
    FollowDevices();

    // Friend list hand-over: the refresh's row runs when its list is in, not 5 s later.
    if (refresh_ && refresh_->IsDone())
    {
        // Done before the windows are aged, so a list that is ready in this frame is accepted
        // before its request can time out.
        if (refresh_->InstallInto(GameConfigurationManager::Of(instance)))
        {
            ++friendRefreshesInstalled;
            RedrawFriendsScreen();
            if (PendingRequest* pending = Pending(refreshRequest_); pending && !pending->treated)
            {
                pending->statusRequest = true;
                pending->treated = true;
            }
        }
        // Dropped whether or not the install worked. After a failed install the entry stays
        // untreated and ends by its time-out.
        refresh_.reset();
        refreshRequest_ = 0;
    }

    // Each request has its own 5 s window.
    const float dt = instance.GetTime().unscaledDeltaTime;
    for (PendingRequest& request : pending_)
    {
        // An answer marked before this point wins over a time-out falling in the same frame.
        if (request.treated)
            continue;
        // With 4.9 s waited, a frame of 0.2 s brings the entry to 5.1 s and the test below closes
        // it in this same frame.
        if (request.requestTime >= 0.0f && request.requestTime < REQUEST_TIME_OUT_SECONDS)
            request.requestTime += dt;
        if (request.requestTime >= REQUEST_TIME_OUT_SECONDS)
        {
            request.statusRequest = false;
            request.informationRequest = TIME_OUT;
            request.treated = true;
            // A negative time marks the window as closed; time is added only from 0 upwards.
            request.requestTime = -1.0f;
        }
    }

    // The handled ones leave the list before their rows run, since a row may send new requests.
    std::vector<PendingRequest> ready;
    // Entries are appended when sent and removed in order, so the rows run oldest request first.
    for (auto it = pending_.begin(); it != pending_.end();)
        if (it->treated)
        {
            ready.push_back(std::move(*it));
            it = pending_.erase(it);
        }
        else
            ++it;
    for (PendingRequest& request : ready)
    {
        // The rows take no answer as a parameter: they read these inherited fields, which are
        // refilled for each request in turn.
        statusRequest = request.statusRequest;
        informationRequest = std::move(request.informationRequest);
        IntegerValue = request.IntegerValue;
        StringValue = std::move(request.StringValue);
        // Text with one of these prefixes is a localisation key, replaced by its translation
        // before the row shows or logs it.
        if (informationRequest.find("Login.System.") != std::string::npos ||
            informationRequest.find("Friends.") != std::string::npos)
            informationRequest = instance.Service<engine::Localisation>().Text(informationRequest);
        requestReponseTreated = false;
        RunStatusRow(request.status);
    }
    // The shared window shows the last request's: closed (-1) once it has been handled.
    requestReponseTreated = false;
    requestTime = -1.0f;
    // New entries go to the back, so only the back can be the last one sent. If request 4 was
    // handled while 3 still waits, the back is 3 and the window stays at -1.
    if (!pending_.empty() && pending_.back().id == lastRequest_)
        requestTime = pending_.back().requestTime;
}

// Runs on success, failure and time-out alike, so a row that needs success must test
// statusRequest. The profile, mail and friend rows do not, which keeps the chain going: with no
// server, four windows of 5 s pass before the fleet row runs, about 20 s after the start.
void TopMenuController::RunStatusRow(TopMenuStatus status)
{
    switch (status)
    {
    case TopMenuStatus::WaitingForLoadPlayerProfilSaveResponse:
        // A purchase or an avatar change reloads the profile while the panel shows it.
        if (PlayerStatsController* player = playerStatsControl())
            if (engine::GameObject* panel = player->mainPanel.Get(); panel && panel->ActiveInHierarchy())
                player->ShowCaptain();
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
        // Called for failures and time-outs too, with the last argument false.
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
            // The confirmation panel closes and the friend panel gets the focus back even when the
            // deletion failed; only success closes the friend's own panel and asks for a new list.
            if (engine::GameObject* panel = screen->FriendDeletePanel.Get())
                panel->SetActive(false);
            RefreshPanel(screen->FriendPanel.Get());
            if (statusRequest)
            {
                screen->CloseOnlineFriendPanel();
                // Clears a search or friend request status that may have been set since, because
                // the refresh refuses to start while one is the last status.
                topMenuStatus(Instance()) = TopMenuStatus::StandBy;
                TryRefreshFriendListFromDatabase();
            }
        }
        break;
    case TopMenuStatus::WaitingForLoadOwnedShipDefinitionResponse:
        // The outcome is not tested, so presence reporting is switched on even if the fleet did
        // not load.
        if (OnlineStatusOnBDD* presence = Presence())
        {
            presence->isPlayerConnected = true;
            // The callback is stored in another object and may run after this hub is gone; the
            // handle then gives null, where a captured this would dangle.
            engine::Handle<TopMenuController> self(this);
            presence->refreshFriendList = [self]
            {
                if (TopMenuController* hub = self.Get())
                    hub->TryRefreshFriendListFromDatabase();
            };
        }
        break;
    case TopMenuStatus::WaitingSaveIconResponse:
        // On failure the avatar shown stays as it was and nothing is reloaded.
        if (!statusRequest)
            break;
        // Shown straight away, without waiting for the profile requested below.
        if (PlayerStatsController* player = playerStatsControl())
            player->ShowAvatar(IntegerValue);
        TryLoadPlayerProfilSaveFromDatabase();
        break;
    case TopMenuStatus::WaitingForSetMailReadResponse:
        break;
    case TopMenuStatus::WaitingForAcceptFriendRequestAnswerResponse:
        // Restarts the chain at the mails, so the friend list is downloaded again as well and can
        // show the new friend.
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
            // This row does not reload the profile, so the purchase is added to the local record:
            // 12 bars and an IntegerValue of 5 give 17.
            record.data_GoldBarInLair += IntegerValue;
            (void)saves.SaveData(record);
        }
        // Keeps the amount from staying in the shared field once it has been added.
        IntegerValue = 0;
        if (onTransactionAnswer)
            onTransactionAnswer(statusRequest);
        break;
    case TopMenuStatus::WaitingForAddIngotConversionTransactionInBDD:
        if (onTransactionAnswer)
            onTransactionAnswer(statusRequest);
        // Here the new balances come from the server, so nothing is added locally. The reload is
        // sent after a failure too.
        TryLoadPlayerProfilSaveFromDatabase();
        break;
    case TopMenuStatus::WaitingForBuyReachLvlResponse:
    case TopMenuStatus::WaitingForCheckIngotRequiredForNextLvl:
        engine::Log::Info(LOG_TAG, "informationRequest  : " + informationRequest);
        topMenuStatus(Instance()) = TopMenuStatus::StandBy;
        break;
    // A friend refresh also ends here: OnUpdate has already installed and redrawn its list, so its
    // row has nothing left to do.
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
    // Reads the first row only. An answer with no row leaves the record's values alone and still
    // counts as read.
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
        // All the numbers are read into this array before the record is touched, so a bad row
        // changes none of the player's values.
        std::array<int, PROFILE_FIELDS> n{};
        // Index 9 is left out because it is kept as text. Indexes 4 and 6 must be readable
        // numbers, though their values are not stored.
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
        // Must be set before the level call below, which works from the record.
        record.data_GlobalExperience = n[5];
        GameConfigurationManager::GetPlayerLevelByGlobalExperience(
            record, GameConfigurationManager::Of(instance).MaxLevelForPlayer);
        record.data_GoldBarInLair = n[7];
        record.data_GoldInLair = n[8];
        record.data_MoneySpent = std::string(f[9]);
        record.data_GameNumber = n[10];
        record.data_OnlineGameNumber = n[11];
        record.data_SoloGameNumber = n[12];
        // A missing or unreadable last field gives 0 and does not stop the parse.
        record.data_GoldSpent = f.size() > 13 ? Int(f[13]).value_or(0) : 0;
    }
    (void)saves.SaveData(record);
    // These are the hub's shared fields. For a download, the entry marked by SpecificDownLoad
    // decides the outcome, and OnUpdate overwrites these before any row runs.
    statusRequest = true;
    requestReponseTreated = true;
    return true;
}

bool TopMenuController::FormatPlayerMailListData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    // Cleared before reading, so an answer without rows empties the mailbox, and a bad row leaves
    // just the mails before it.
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
        // An empty field is accepted as 0, while other text that is no number stops the parse.
        const auto entity = f[7].empty() ? std::optional<int>(0) : Int(f[7]);
        // Tests whether each value was read, not what it is, so an id of 0 passes.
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
    // Replaces the whole list with one parsed on the spot. This reader has no failing path, so its
    // step succeeds whenever it is reached.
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
    // The current ship is held by its own shared pointer, so it survives this and stays in use
    // until a row replaces it.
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
        // A kind that is not listed keeps 0; if one is listed twice, the later id wins.
        std::array<int, 8> upgrades{};
        // An empty list holds no entry (not one empty entry that would stop the parse).
        for (std::string_view upgrade : SplitFields(f[3], ','))
        {
            if (upgrade.empty())
                continue;
            const auto value = Int(upgrade);
            // The length test makes sure the character read below exists: an id needs at least
            // seven.
            if (upgrade.size() <= UPGRADE_KIND_CHARACTER || !value)
            {
                Stop("fleet", r, "an upgrade id does not read");
                return false;
            }
            // For the id 1000304 the character at index 6 is '4', so the whole number goes into
            // slot 3. A kind outside 1 to 8 is ignored without stopping the parse.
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
            // An entry is an item and a count: "12:3" adds item 12 three times. Without a colon
            // both values stay empty and the parse stops; a count of 0 or less adds nothing.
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
        // Owning a ship unlocks its catalogue entry; an id the catalogue does not know is skipped.
        // Entries are not locked again here, even if a later row stops the parse.
        if (auto catalogue = config.GetBddShipDefinitionById(*id))
            catalogue->lockedInSaveData = false;
        // The id compared here comes from the profile, which is why the chain downloads the
        // profile before the fleet. Both pointers and the list share one object, so a change made
        // through one shows in the others.
        if (*id == record.data_CurrentFrellID)
        {
            config.CurrentShip = ship;
            config.CurrentShipInGame = ship;
        }
        // When the current ship has no condition left, the first usable one among the rows already
        // read takes its place. CurrentShip can be null if no row has matched yet.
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
