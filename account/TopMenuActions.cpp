// The top bar hub's actions: what the player panel, the mails, the friends and the transactions
// screens ask of the backend, and the hub's panel switching for those screens.
#include "account/FriendsController.h"
#include "account/FriendsScreenNames.h"
#include "account/MailsController.h"
#include "account/PlayerInfosController.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "account/TransactionController.h"
#include "core/GameConfigurationManager.h"
#include "core/PlayerMailInGame.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/CrossPlatformDisplayManager.h"
#include "input/KeyboardScript.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "topmenu";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
// A separate copy of PlayerStatsController::EXPERIENCE_PER_INGOT. A new rate has to go into both,
// or the player panel and the amount sent here drift apart.
constexpr int EXPERIENCE_PER_INGOT = 10000;

// The store a pack bought on this platform is reported with.
constexpr const char* STORE_NAME = "Desktop";

// Null covers both a missing object and an object without the component, so callers need one
// check.
template <class T> T* ComponentOn(const engine::Scene& scene, const char* objectName)
{
    engine::GameObject* o = scene.Find(objectName);
    return o ? o->GetComponent<T>() : nullptr;
}

// The menu manager is looked up on the hub's own object; callers pass GetObject() and handle null.
MenuManager* MenuOn(const engine::GameObject& canvas)
{
    return canvas.GetComponent<MenuManager>();
}
} // namespace

// The hub's own child is preferred, and the scene-wide search runs when no such child exists. A
// child that lacks the component gives null without a second search.
MailsController* TopMenuController::mailsControl() const
{
    engine::GameObject* panel = GetObject().FindChild(main_menu::MAILS_PANEL);
    return panel ? panel->GetComponent<MailsController>()
                 : ComponentOn<MailsController>(GetScene(), main_menu::MAILS_PANEL);
}

// Same lookup order as mailsControl: child first, then the scene.
PlayerStatsController* TopMenuController::playerStatsControl() const
{
    engine::GameObject* panel = GetObject().FindChild(main_menu::PLAYER_PANEL);
    return panel ? panel->GetComponent<PlayerStatsController>()
                 : ComponentOn<PlayerStatsController>(GetScene(), main_menu::PLAYER_PANEL);
}

// Shows the panel and records it as the menu's active one. A null panel changes nothing; without a
// menu manager the panel is still shown, but nothing is recorded.
void TopMenuController::RefreshPanel(engine::GameObject* panel)
{
    if (!panel)
        return;
    panel->SetActive(true);
    if (MenuManager* menu = MenuOn(GetObject()))
        menu->currentActivePanel = engine::Handle<engine::GameObject>(panel);
}

void TopMenuController::HideMainPanels()
{
    MenuManager* menu = MenuOn(GetObject());
    if (!menu)
        return;
    // Handles that are unset or no longer resolve are skipped, so a menu built without a shop or
    // lair still hides the rest.
    for (auto* panel : {&menu->mainPanel, &menu->optionsPanel, &menu->shopPanel, &menu->lairPanel})
        if (engine::GameObject* o = panel->Get())
            o->SetActive(false);
}

void TopMenuController::ShowMainPanels()
{
    MenuManager* menu = MenuOn(GetObject());
    if (!menu)
        return;
    // The main panel comes back; the other main panels are opened by their own buttons.
    if (engine::GameObject* o = menu->mainPanel.Get())
        o->SetActive(true);
}

// The main panels are hidden after the player panel is found; if it is missing, the menu stays as
// it was instead of going blank.
void TopMenuController::OpenPlayerPanel()
{
    if (PlayerStatsController* player = playerStatsControl())
    {
        HideMainPanels();
        // The controller's object is activated before its main panel is opened, because a child
        // cannot be visible under an inactive parent.
        player->GetObject().SetActive(true);
        player->OpenMainPanel();
    }
}

FriendsController* TopMenuController::friendsControl() const
{
    engine::GameObject* panel = GetObject().FindChild(main_menu::FRIENDS_PANEL);
    return panel ? panel->GetComponent<FriendsController>()
                 : ComponentOn<FriendsController>(GetScene(), main_menu::FRIENDS_PANEL);
}

// Redraws when the friends screen is visible, passing on the online filter it already has so that
// a refresh does not change the player's choice.
void TopMenuController::RedrawFriendsScreen()
{
    FriendsController* screen = friendsControl();
    if (screen && screen->GetObject().ActiveInHierarchy())
        screen->SwitchToFriendListSpecificPage(screen->FilterFriendByOnlineStatus);
}

// Falls back to the player panel when there is no friends screen, so the button still leads
// somewhere.
void TopMenuController::OpenFriendsScreen()
{
    if (FriendsController* screen = friendsControl())
        screen->OpenOnlineFriendListPanel();
    else
        OpenPlayerPanel();
}

void TopMenuController::OpenTransactionScreen()
{
    // This lookup stays within the hub's children. A missing panel and a panel without its
    // controller both end in the player panel.
    engine::GameObject* panel = GetObject().FindChild(main_menu::TRANSACTION_PANEL);
    if (auto* screen = panel ? panel->GetComponent<TransactionController>() : nullptr)
        screen->OpenMainPanel();
    else
        OpenPlayerPanel();
}

// ---- actions ----

std::uint64_t TopMenuController::Send(TopMenuStatus status, const char* suffix, const char* action, Form form,
                                      bool logIt)
{
    // The request is tracked before its routine starts, so the exchange has an entry to report to.
    // The returned number lets the caller attach data to that entry through Pending.
    const std::uint64_t request = Track(status);
    std::string url = BuildRequestUrl(Instance(), suffix, action);
    // Logged before the moves below, which leave url and form unusable. The text goes through
    // MaskRequestForLog first instead of being written as it is.
    if (logIt)
        engine::Log::Info(LOG_TAG, UPLOAD_HEADER + MaskRequestForLog(url, form));
    StartRoutine(Exchange(request, std::move(url), std::move(form)));
    return request;
}

namespace
{
// Puts the login name of the current user in front of the given fields. The extra fields are taken
// by value and moved across, so their order is kept.
DataBaseHttpCallController::Form WithAccount(engine::GameInstance& instance, DataBaseHttpCallController::Form more)
{
    DataBaseHttpCallController::Form form = {{"AccountEmail", GameConfigurationManager::Of(instance).appUserLoginName}};
    for (auto& field : more)
        form.push_back(std::move(field));
    return form;
}
} // namespace

// Closes the avatar picker without waiting for the answer, then sends the number with logging
// turned off.
void TopMenuController::TrySaveIconOnDataBase(int iconNumber)
{
    if (PlayerStatsController* player = playerStatsControl())
        player->ClosePlayerIcon();
    const std::uint64_t request = Send(TopMenuStatus::WaitingSaveIconResponse, ControllerSuffix, "ChangePlayerIcon",
                                       WithAccount(Instance(), {{"AvatarID", std::to_string(iconNumber)}}), false);
    // The answer shows the avatar it was sent for.
    if (PendingRequest* pending = Pending(request))
        pending->IntegerValue = iconNumber;
    // The hub's copy holds the latest choice, the request's copy its own. Asking for 3 and then 5
    // leaves 5 here, while the first request still carries 3.
    IntegerValue = iconNumber;
}

// mailNumber counts from 1 within the list on display. With four mails shown, 1 to 4 are accepted
// and 4 reads index 3; 0 or 5 sends nothing.
void TopMenuController::TrySendMessageReadOnDatabase(int mailNumber)
{
    MailsController* mails = mailsControl();
    if (!mails || mailNumber < 1 || mailNumber > static_cast<int>(mails->listToDisplay.size()))
        return;
    const auto& mail = mails->listToDisplay[static_cast<std::size_t>(mailNumber - 1)];
    Send(TopMenuStatus::WaitingForSetMailReadResponse, ControllerSuffix, "UpdateMailStatusIsRead",
         {{"MessageID", std::to_string(mail->MessageID())}});
}

// Takes the same 1-based number as the read request. It sends the deletion, drops the mail from
// the stored list, then redraws the page and the counter from what is left.
void TopMenuController::TryDeleteMessageOnDatabase(int mailNumber)
{
    MailsController* mails = mailsControl();
    if (!mails || mailNumber < 1 || mailNumber > static_cast<int>(mails->listToDisplay.size()))
        return;
    // Held as a copy, not a reference into listToDisplay, because the comparison below must not
    // depend on a list that is about to be redrawn.
    const auto mail = mails->listToDisplay[static_cast<std::size_t>(mailNumber - 1)];
    Send(TopMenuStatus::WaitingForDeleteMailResponse, ControllerSuffix, "UpdateMailStatusIsErased",
         {{"MessageID", std::to_string(mail->MessageID())}});
    // The mail leaves the list at once, whatever the answer.
    auto& list = GameConfigurationManager::Of(Instance()).playerMailInGameList;
    GameConfigurationManager::MailList remaining;
    // Entries are compared with the mail itself, not by position, since its number on the
    // displayed page need not be its index in the full list.
    for (const auto& entry : list)
        if (entry != mail)
            remaining.push_back(entry);
    list = std::move(remaining);
    // The deleted mail was the last one on its page, so step back: a single mail on page 3 leads
    // to page 2. Page 1 stays, even when it becomes empty.
    if (mails->listToDisplay.size() == 1 && mails->CurrentMailPageIndex > 1)
        --mails->CurrentMailPageIndex;
    mails->SwitchToSpecificPage(mails->CurrentMailPageIndex);
    // The counter is refreshed after the stored list has been replaced, otherwise it would still
    // count the deleted mail.
    if (PlayerStatsController* player = playerStatsControl())
        player->ShowMailCount();
}

// Translates a message id into the 1-based number the deletion expects. An id that is not on
// display does nothing.
void TopMenuController::TryDeleteMessageOnDatabaseByMessageID(int MessageID)
{
    MailsController* mails = mailsControl();
    if (!mails)
        return;
    for (std::size_t i = 0; i < mails->listToDisplay.size(); ++i)
        if (mails->listToDisplay[i] && mails->listToDisplay[i]->MessageID() == MessageID)
        {
            TryDeleteMessageOnDatabase(static_cast<int>(i) + 1);
            // Leaving at once matters: the deletion redraws the page, so going on with this index
            // could meet different mails.
            return;
        }
}

// Closes the message, deletes its mail and then accepts its sender. Deletion and acceptance are
// two separate requests, and neither waits for the other's answer.
void TopMenuController::AcceptFriendRequest()
{
    MailsController* mails = mailsControl();
    if (!mails || !mails->currentPlayerMailInGame)
        return;
    // Both ids are read before the message is closed, so the later steps do not rely on
    // currentPlayerMailInGame still being set.
    const int from = mails->currentPlayerMailInGame->FromPlayerID();
    const int id = mails->currentPlayerMailInGame->MessageID();
    mails->CloseMessage(id);
    TryDeleteMessageOnDatabaseByMessageID(id);
    TryAcceptFriendRequestOnDatabase(from);
}

// Rejecting sends no answer about the friendship itself; it closes the message and deletes the
// mail that carried the request.
void TopMenuController::RejectFriendRequest()
{
    MailsController* mails = mailsControl();
    if (!mails || !mails->currentPlayerMailInGame)
        return;
    const int id = mails->currentPlayerMailInGame->MessageID();
    mails->CloseMessage(id);
    TryDeleteMessageOnDatabaseByMessageID(id);
}

void TopMenuController::TryAcceptFriendRequestOnDatabase(int FromPlayerID)
{
    Send(TopMenuStatus::WaitingForAcceptFriendRequestAnswerResponse, ControllerSuffix, "AcceptFriendRequest",
         WithAccount(Instance(), {{"FuturFriendID", std::to_string(FromPlayerID)}}));
}

// Looks among the known friends first and answers from there; the backend is asked when the name
// is not found locally.
void TopMenuController::SearchForFriend()
{
    FriendsController* screen = friendsControl();
    if (!screen)
        return;
    // Cleared as soon as the search is submitted, so IsFriendSearchActive stops reporting it while
    // the answer is pending.
    screen->isSearchActive = false;
    const engine::InputField* field = screen->friendSearchField.Get();
    const std::string name = field ? field->GetText() : std::string();
    if (GameConfigurationManager::Of(Instance()).RetrieveFriendByPlayerName(name))
    {
        // Has to be set before the call below, because the failure branch of FriendSearchResult
        // takes its text from informationRequest.
        informationRequest = Instance().Service<engine::Localisation>().Text("Friends.AlreadyIsFriend");
        FriendSearchResult(name, 0, false);
        return;
    }
    Send(TopMenuStatus::WaitingForSearchingFriendInBDDResponse, ControllerSuffix, "SearchingFriendRequest",
         WithAccount(Instance(), {{"NickName", name}}));
    engine::Log::Warning(LOG_TAG, UPLOAD_HEADER + MaskRequestForLog(BuildRequestUrl(Instance(), ControllerSuffix,
                                                                                    "SearchingFriendRequest"),
                                                                    WithAccount(Instance(), {{"NickName", name}})));
    // Kept for the answer: when the backend finds nobody and returns an empty name, the result
    // panel shows this one.
    searchedName_ = name;
}

// Swaps the search panel for the result panel, offering an invitation on success and an
// explanation on failure. SearchForFriend also calls it directly for someone who is already a
// friend.
void TopMenuController::FriendSearchResult(const std::string& nickName, int, bool success)
{
    FriendsController* screen = friendsControl();
    // Reset before the screen is checked, so the status goes back to StandBy even when there is no
    // friends screen to draw on.
    topMenuStatus(Instance()) = TopMenuStatus::StandBy;
    if (!screen)
        return;
    if (engine::GameObject* search = screen->FriendSearchPanel.Get())
        search->SetActive(false);
    engine::GameObject* result = screen->FriendResultPanel.Get();
    if (!result)
        return;
    result->SetActive(true);
    engine::GameObject* send = result->FindChild(friends_names::SEND_INVITE);
    engine::GameObject* cancel = result->FindChild(friends_names::CANCEL_INVITE);
    auto* text = result->FindChild(friends_names::RESULT_TEXT)
                     ? result->FindChild(friends_names::RESULT_TEXT)->GetComponent<engine::Text>()
                     : nullptr;
    // The name the backend found, or the one typed when it found nobody.
    const std::string shown = nickName.empty() ? searchedName_ : nickName;
    auto replaced = [&](std::string line)
    {
        for (std::size_t at = line.find("#friendName#"); at != std::string::npos; at = line.find("#friendName#"))
            line.replace(at, std::string_view("#friendName#").size(), shown);
        return line;
    };
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    if (success)
    {
        if (text)
            text->text = replaced(Instance().Service<engine::Localisation>().Text("Friends.PlayerFound"));
        if (send)
        {
            send->SetActive(true);
            if (auto* button = send->GetComponent<engine::Button>())
            {
                // The same button serves every search. Without this, a second search would add a
                // second listener, and one click would invite both names.
                button->onClick.RemoveAllListeners();
                // The listener can outlive the hub, so it holds a handle and does nothing once
                // that no longer resolves. The name is captured by value for the same reason.
                engine::Handle<TopMenuController> self(this);
                button->onClick.AddListener(
                    [self, nickName]
                    {
                        if (TopMenuController* hub = self.Get())
                            hub->SendFriendRequest(nickName);
                    });
            }
            if (events)
                events->SetSelectedGameObject(send);
        }
        if (engine::GameObject* card = screen->friendCard.Get())
            card->SetActive(false);
    }
    else
    {
        // On failure, text without the #friendName# marker is not shown and the line is emptied,
        // so an unrelated message left in informationRequest does not appear here.
        if (text)
            text->text = informationRequest.find("#friendName#") != std::string::npos ? replaced(informationRequest)
                                                                                      : std::string();
        if (send)
            send->SetActive(false);
        if (engine::GameObject* card = screen->friendCard.Get())
            card->SetActive(false);
        // The invite button has just been hidden, so the selection moves to cancel and pad or
        // keyboard navigation keeps a visible target.
        if (events && cancel)
            events->SetSelectedGameObject(cancel);
    }
}

// Remembers the name on the friends screen and hides the result panel before sending, which takes
// the invite button out of reach while the request runs.
void TopMenuController::SendFriendRequest(const std::string& NickName)
{
    if (FriendsController* screen = friendsControl())
    {
        screen->requestedName = NickName;
        if (engine::GameObject* result = screen->FriendResultPanel.Get())
            result->SetActive(false);
    }
    Send(TopMenuStatus::WaitingForSendFriendRequestAnswerResponse, ControllerSuffix, "FriendRequest",
         WithAccount(Instance(), {{"NickName", NickName}}));
}

// Hides the result panel, if there is one, and sends the deletion. The local friend list is not
// touched here.
void TopMenuController::TryDeleteFriendOnDatabase(int PlayerAccountID)
{
    if (FriendsController* screen = friendsControl())
        if (engine::GameObject* result = screen->FriendResultPanel.Get())
            result->SetActive(false);
    Send(TopMenuStatus::WaitingForDeleteFriendResponse, ControllerSuffix, "DeleteFriend",
         WithAccount(Instance(), {{"PlayerAccountID", std::to_string(PlayerAccountID)}}));
}

// Spends ingots on experience; gold is sent as zero. Three ingots give an ExperienceGained of
// 30000.
void TopMenuController::TryBuyLvlOnDataBase(int IngotNumber)
{
    Send(TopMenuStatus::WaitingForAddIngotConversionTransactionInBDD, ShopTransactionSuffix, "AddIngotUsedTransaction",
         WithAccount(Instance(), {{"IngotUsed", std::to_string(IngotNumber)},
                                  {"ExperienceGained", std::to_string(IngotNumber * EXPERIENCE_PER_INGOT)},
                                  {"GoldGained", "0"}}));
}

// The counterpart of TryBuyLvlOnDataBase: same action and status, with the gold filled in and the
// experience zero. The gold amount comes from the caller and is not computed from the ingots here.
void TopMenuController::TryConvertOnDatabase(int ingotNbr, int goldNbr)
{
    Send(TopMenuStatus::WaitingForAddIngotConversionTransactionInBDD, ShopTransactionSuffix, "AddIngotUsedTransaction",
         WithAccount(Instance(), {{"IngotUsed", std::to_string(ingotNbr)},
                                  {"ExperienceGained", "0"},
                                  {"GoldGained", std::to_string(goldNbr)}}));
}

void TopMenuController::TryBuyPremiumGoldOnDatabase(int EntityID)
{
    const std::string id = std::to_string(EntityID);
    Send(TopMenuStatus::WaitingForAddTransactionInBDD, ShopTransactionSuffix, "AddIngotBuyTransaction",
         WithAccount(Instance(),
                     {{"EntityID", id}, {"TransactionID", id}, {"Store", STORE_NAME}, {"Payload", "Payload"}}));
}

} // namespace game

// ---- what the main menu asks of the top bar ----

namespace game
{
namespace
{
// Searches below the given canvas, with no scene-wide fallback, unlike the lookups for mails and
// friends.
TransactionController* TransactionScreen(const engine::GameObject& canvas)
{
    engine::GameObject* panel = canvas.FindChild(main_menu::TRANSACTION_PANEL);
    return panel ? panel->GetComponent<TransactionController>() : nullptr;
}
} // namespace

void TopMenuController::OpenPlayerInfos()
{
    OpenPlayerPanel();
}

void TopMenuController::OpenGoldTransactionPanel()
{
    if (TransactionController* screen = TransactionScreen(GetObject()))
    {
        screen->GetObject().SetActive(true);
        // Set before the category is switched, so the screen already knows it was opened from the
        // main menu and not from the player panel.
        screen->openedFromPlayerPanel = false;
        screen->SwitchTransactionCategory(1);
    }
}

void TopMenuController::OpenIngotTransactionPanel()
{
    if (TransactionController* screen = TransactionScreen(GetObject()))
    {
        screen->GetObject().SetActive(true);
        screen->openedFromPlayerPanel = false;
        screen->SwitchTransactionCategory(2);
    }
}

// Routes a page turn to the screen named by list. Any other name, or a screen that is missing, is
// ignored.
void TopMenuController::SwitchPage(std::string_view list, bool next)
{
    if (list == "Mails")
    {
        if (MailsController* mails = mailsControl())
            next ? mails->SwitchToNextPage(list) : mails->SwitchToPreviousPage(list);
    }
    else if (list == "Friends")
    {
        if (FriendsController* friends = friendsControl())
            next ? friends->SwitchToNextPage(list) : friends->SwitchToPreviousPage(list);
    }
    else if (list == "Transactions")
    {
        if (TransactionController* screen = TransactionScreen(GetObject()))
            next ? screen->SwitchToNextPage() : screen->SwitchToPreviousPage();
    }
}

// Null when no keyboard is open or the one that was open no longer resolves.
KeyboardScript* TopMenuController::Keyboard()
{
    engine::GameObject* shown = keyboard.Get();
    return shown ? shown->GetComponent<KeyboardScript>() : nullptr;
}

bool TopMenuController::IsFriendSearchActive() const
{
    const FriendsController* friends = friendsControl();
    return friends && friends->isSearchActive;
}

// The length is std::string's size, in bytes rather than letters, and 0 when the screen or its
// field is missing.
std::size_t TopMenuController::FriendSearchLength() const
{
    const FriendsController* friends = friendsControl();
    const engine::InputField* field = friends ? friends->friendSearchField.Get() : nullptr;
    return field ? field->GetText().size() : 0;
}

void TopMenuController::CancelFriendSearch()
{
    if (FriendsController* friends = friendsControl())
        friends->CancelFriendSearch();
}

void TopMenuController::CheckNameLength()
{
    if (FriendsController* friends = friendsControl())
        friends->CheckNameLength();
}

// Closes at most one panel per call, the friend chat before the mail answer. True tells the caller
// that this press was used up; with both open, a second call is needed for the mail answer.
bool TopMenuController::CloseOpenSubPanel()
{
    if (FriendsController* friends = friendsControl())
        if (engine::GameObject* chat = friends->FriendChatPanel.Get(); chat && chat->ActiveInHierarchy())
        {
            friends->CloseFriendChatPanel();
            return true;
        }
    if (MailsController* mails = mailsControl())
        if (engine::GameObject* answer = mails->answerPanel.Get(); answer && answer->ActiveInHierarchy())
        {
            mails->CloseAnswerPanel();
            return true;
        }
    return false;
}

bool TopMenuController::IsIngotMarkerShown(int index) const
{
    const auto* infos = GetObject().GetComponent<PlayerInfosController>();
    // The negative test comes before the cast, since -1 as std::size_t would be a huge index.
    // Out-of-range numbers count as not shown.
    if (!infos || index < 0 || static_cast<std::size_t>(index) >= infos->ingotInfos.size())
        return false;
    const engine::GameObject* marker = infos->ingotInfos[static_cast<std::size_t>(index)].Get();
    return marker && marker->ActiveInHierarchy();
}

// ---- typing with a pad ----

bool TopMenuController::PadTyping() const
{
    engine::GameInstance& instance = Instance();
    if (!CheckControllerType::IsGamepadPresent(instance))
        return false;
    const auto* tracker = GetObject().GetComponent<CheckControllerType>();
    return !(tracker && tracker->IsCurrentDeviceKeyboard());
}

// Opens at most one keyboard at a time, and for input fields alone. The new object becomes a child
// of the hub.
void TopMenuController::OpenKeyboard(engine::GameObject& field)
{
    if (keyboard || virtualKeyboard.empty() || !field.GetComponent<engine::InputField>())
        return;
    engine::GameObject* made = GetScene().Instantiate(virtualKeyboard, {}, 0.0f, &GetObject());
    auto* script = made ? made->GetComponent<KeyboardScript>() : nullptr;
    if (!script)
        return;
    // The handle and the flag are set together, after the script is found, so an instance without
    // a KeyboardScript is not taken for an open keyboard.
    keyboard = made;
    isVirtualKeyboardOn = true;
    script->DisplayOnScreenKeyboard("Activate", &field);
}

void TopMenuController::CloseKeyboard()
{
    // The script is told to deactivate while the handle still leads to it; clearing the handle
    // first would make Keyboard() return null.
    if (KeyboardScript* script = Keyboard())
        script->DisplayOnScreenKeyboard("Deactivate", nullptr);
    keyboard = nullptr;
    isVirtualKeyboardOn = false;
}

// Works on the selected input field: state 0 hides its placeholder, any other state shows it again
// if the field is empty. Text already typed keeps the placeholder as it is.
void TopMenuController::DeactivatePlaceholder(int state)
{
    engine::GameInstance& instance = Instance();
    engine::EventSystem* events = engine::EventSystem::Current(instance);
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    engine::InputField* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
    if (!field)
        return;
    if (engine::Graphic* placeholder = field->placeholder.Get())
    {
        if (state == 0)
            placeholder->GetObject().SetActive(false);
        else if (field->GetText().empty())
            placeholder->GetObject().SetActive(true);
    }
    // When a pad is in use, the field being left is remembered, so the menu knows the last object
    // selected.
    if (state == 1 && PadTyping())
        if (MenuManager* menu = MenuOn(GetObject()))
            menu->lastObjectSelected = engine::Handle<engine::GameObject>(selected);
}

// Works as a toggle: with an input field selected it ends typing and moves on to selectableObject,
// otherwise it starts typing in selectableObject.
void TopMenuController::FocusInputField(engine::GameObject* selectableObject)
{
    engine::GameInstance& instance = Instance();
    MenuManager* menu = MenuOn(GetObject());
    if (menu)
    {
        // The routine is started even on calls that stop at the next test. backCompleted blocks
        // repeats: it is set at the end of this method, and while it stays set further calls do
        // nothing more.
        menu->StartRoutine(menu->RefreshBack());
        if (menu->backCompleted)
            return;
    }
    engine::EventSystem* events = engine::EventSystem::Current(instance);
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    const bool pad = PadTyping();
    if (selected && selected->GetComponent<engine::InputField>())
    {
        DeactivatePlaceholder(1);
        // Keyboard users leave the field by releasing Enter. With a pad the selection moves
        // without that; otherwise the field stays selected.
        const bool enter =
            instance.Service<engine::InputDevices>().GetKeyboard().WasReleasedThisFrame(engine::Key::Enter);
        if (events && selectableObject && (pad || enter))
            events->SetSelectedGameObject(selectableObject);
    }
    else
    {
        DeactivatePlaceholder(0);
        if (!selectableObject || !selectableObject->GetComponent<engine::InputField>())
            return;
        // A pad opens the on-screen keyboard and leaves the selection alone, while a physical
        // keyboard needs the field selected so that it receives the typing.
        if (pad)
        {
            if (!isVirtualKeyboardOn)
                OpenKeyboard(*selectableObject);
        }
        else if (events)
            events->SetSelectedGameObject(selectableObject);
    }
    if (menu)
        menu->backCompleted = true;
}

// Keeps the button hints and the on-screen keyboard in step with the devices. The pad is checked
// after the keyboard, so if both are used in one frame the gamepad hints win.
void TopMenuController::FollowDevices()
{
    engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    // The hints shown are the ones of the device the player just used.
    if (devices.GetKeyboard().AnyKeyPressedThisFrame())
        CrossPlatformDisplayManager::HideGamepadButtons();
    const engine::Gamepad* pad = devices.CurrentGamepad();
    if (pad && pad->AnyButtonPressedThisFrame())
        CrossPlatformDisplayManager::DisplayGamepadButtons();
    // The keyboard closes itself with its own key.
    if (engine::GameObject* open = keyboard.Get(); !open || open->IsDestroyed())
    {
        keyboard = nullptr;
        isVirtualKeyboardOn = false;
    }
    if (!pad || keyboard || !PadTyping() || !pad->WasPressedThisFrame(engine::GamepadButton::ButtonSouth))
        return;
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    // The selected field must belong to this hub. A field under another parent is left alone, even
    // though the same button was pressed.
    if (selected && selected->GetComponent<engine::InputField>() &&
        selected->GetComponentInParent<TopMenuController>() == this)
        OpenKeyboard(*selected);
}

} // namespace game
