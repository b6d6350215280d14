#pragma once
// The main menu's top bar hub on "MenuCanvas": downloads the player's profile, mails, friends and
// owned fleet in a fixed chain when the menu opens, then switches presence reporting on; runs the
// one status machine of the top bar's requests; refreshes the friend list on a worker thread after
// each presence report.
#include "core/DataBaseHttpCallController.h"
#include "core/HtmlResponseFormatController.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "menu/MenuHubServices.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class OnlineStatusOnBDD;
class MailsController;
class FriendsController;
class PlayerStatsController;

class TopMenuController final : public DataBaseHttpCallController, public MenuHubServices
{
public:
    enum class TopMenuStatus
    {
        StandBy = 0,
        WaitingSaveIconResponse = 1,
        WaitingForLoadMailsListResponse = 2,
        WaitingForSetMailReadResponse = 3,
        WaitingForLoadPlayerProfilSaveResponse = 4,
        WaitingForLoadPlayerFriendListResponse = 5,
        WaitingForRefreshPlayerFriendListResponse = 6,
        WaitingForLoadOwnedShipDefinitionResponse = 7,
        WaitingForSearchingFriendInBDDResponse = 8,
        WaitingForSendFriendRequestAnswerResponse = 9,
        WaitingForAcceptFriendRequestAnswerResponse = 10,
        WaitingForDeleteFriendResponse = 11,
        WaitingForDeleteMailResponse = 12,
        WaitingForBuyReachLvlResponse = 13,
        WaitingForCheckIngotRequiredForNextLvl = 14,
        WaitingForAddTransactionInBDD = 15,
        WaitingForAddIngotConversionTransactionInBDD = 16
    };
    // Which reader an answer goes to: chosen by the request sent, not by the status when it comes.
    enum class Download
    {
        Profile,
        Mails,
        Friends,
        FriendsRefresh,
        OwnedShips
    };

    static constexpr const char* OBJECT_NAME = "MenuCanvas";

    void OnCreate() override;
    void OnStart() override;
    // dt: scaled seconds; the request window counts real seconds.
    void OnUpdate(float dt) override;

    void TryLoadPlayerProfilSaveFromDatabase();
    void TryLoadMailListFromDatabase();
    void TryLoadFriendListFromDatabase();
    void TryLoadDisplayOwnedShipDefinition();
    void TryRefreshFriendListFromDatabase();
    // request: the download's own entry among the requests waiting for an answer.
    engine::Routine SpecificDownLoad(std::string url, Form form, Download download, std::uint64_t request);

    // Each returns false, leaving the rows read before the bad one, when a row does not read.
    bool FormatPlayerProfilSaveData(const std::string& textStream);
    bool FormatPlayerMailListData(const std::string& textStream);
    bool FormatPlayerFriendListData(const std::string& textStream);
    bool FormatDisplayOwnedShipDefinitionData(const std::string& textStream);

    // The offline presence report before a log-out or quit.
    void SendOfflineStatus() override;

    // The status of the request sent last. Each request's answer runs the row of its own status,
    // whatever was sent after it, so this only tells what went out last.
    static TopMenuStatus& topMenuStatus(engine::GameInstance& instance);
    // Requests sent and not yet handled (answered or timed out), oldest first.
    std::vector<TopMenuStatus> PendingStatuses() const;
    // Answers that came after their request had timed out, and were dropped.
    int lateAnswersDropped = 0;

    // ---- the top bar's screens ----
    // Shows panel and gives it the menu's focus.
    void RefreshPanel(engine::GameObject* panel);
    // The menu's main panels hidden while a top-bar screen covers them, and shown again.
    void HideMainPanels() override;
    void ShowMainPanels();
    // The player panel, the first of the top bar's screens.
    void OpenPlayerPanel();
    void OpenFriendsScreen();
    void OpenTransactionScreen();
    MailsController* mailsControl() const;
    PlayerStatsController* playerStatsControl() const;
    FriendsController* friendsControl() const;

    // ---- the top bar's actions (answers handled by the status rows) ----
    void TrySaveIconOnDataBase(int iconNumber);
    // mailNumber: 1-based row of the mails screen's page on screen.
    void TrySendMessageReadOnDatabase(int mailNumber);
    void TryDeleteMessageOnDatabase(int mailNumber);
    void TryDeleteMessageOnDatabaseByMessageID(int MessageID);
    // Answer the friend request mail open in the mails screen.
    void AcceptFriendRequest();
    void RejectFriendRequest();
    void TryAcceptFriendRequestOnDatabase(int FromPlayerID);
    void SearchForFriend();
    // avataID is not used: the result shows the name only.
    void FriendSearchResult(const std::string& nickName, int avataID, bool success);
    void SendFriendRequest(const std::string& NickName);
    void TryDeleteFriendOnDatabase(int PlayerAccountID);
    void TryBuyLvlOnDataBase(int IngotNumber);
    void TryConvertOnDatabase(int ingotNbr, int goldNbr);
    void TryBuyPremiumGoldOnDatabase(int EntityID);

    bool isTopMenuOpen = false;
    // The transactions panel's reset once a purchase or conversion is answered (true on success).
    std::function<void(bool)> onTransactionAnswer;
    // Refreshes installed so far (each one a complete new list).
    int friendRefreshesInstalled = 0;

    // ---- what the main menu asks of the top bar ----
    void OpenPlayerInfos() override;
    void OpenGoldTransactionPanel() override;
    void OpenIngotTransactionPanel() override;
    void SwitchPage(std::string_view list, bool next) override;
    KeyboardScript* Keyboard() override;
    bool IsVirtualKeyboardOn() const override { return isVirtualKeyboardOn; }
    void SetVirtualKeyboardOn(bool on) override { isVirtualKeyboardOn = on; }
    bool IsFriendSearchActive() const override;
    std::size_t FriendSearchLength() const override;
    void CancelFriendSearch() override;
    void CheckNameLength() override;
    bool CloseOpenSubPanel() override;
    bool IsIngotMarkerShown(int index) const override;

    // The pad's typing in the top bar's fields: the on-screen keyboard opened on field (nothing
    // when one is open already), and closed again.
    void OpenKeyboard(engine::GameObject& field);
    void CloseKeyboard();
    // The input-field hook of the top bar's screens (bound to the controls that lead to a field):
    // with the keys, selectableObject gets the focus; with a pad, the on-screen keyboard opens on
    // it. One press is handled once (the menu's back debounce).
    void FocusInputField(engine::GameObject* selectableObject);
    // 0 hides the selected field's placeholder; 1 shows it again on an empty field.
    void DeactivatePlaceholder(int state);
    // True when a pad is in hand and the keys are not what the player uses now.
    bool PadTyping() const;

    // The on-screen keyboard's template, and the one shown for pad typing, if any.
    std::string virtualKeyboard;
    engine::Handle<engine::GameObject> keyboard;
    bool isVirtualKeyboardOn = false;

private:
    // One request of the top bar until its answer is handled: the answer's values stay with it, so
    // an answer runs under the request it answers even when others were sent meanwhile.
    struct PendingRequest
    {
        std::uint64_t id = 0;
        TopMenuStatus status = TopMenuStatus::StandBy;
        float requestTime = 0.0f; // real seconds waited
        bool treated = false;
        bool statusRequest = false;
        std::string informationRequest;
        int IntegerValue = 0;
        std::string StringValue;
    };

    // Makes the entry of a new request of that status (and makes it the last sent).
    std::uint64_t Track(TopMenuStatus status);
    PendingRequest* Pending(std::uint64_t id);
    bool IsPending(TopMenuStatus status) const;
    // Reads a tag answer into the request's own values; false when it does not read.
    bool ReadAnswer(PendingRequest& request, const std::string& text);
    void StartDownload(TopMenuStatus status, const char* action, Download download);
    engine::Routine Exchange(std::uint64_t request, std::string url, Form form);
    void RunStatusRow(TopMenuStatus status);
    // Sends an action of the top bar under its status; the answer runs that status's row.
    std::uint64_t Send(TopMenuStatus status, const char* suffix, const char* action, Form form, bool logIt = true);
    OnlineStatusOnBDD* Presence() const;
    void SetRowLanguage();
    // Device hints, and the pad's south button opening the keyboard on a selected field.
    void FollowDevices();
    // Redraws the friends screen's list when it is shown, after a new friend list came in.
    void RedrawFriendsScreen();

    std::optional<HtmlResponseFormatController::Worker> refresh_;
    std::uint64_t refreshRequest_ = 0; // the request whose list refresh_ parses
    std::vector<PendingRequest> pending_;
    std::uint64_t lastRequest_ = 0;
    std::string searchedName_;
};

} // namespace game
