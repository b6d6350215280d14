/*
 * Runs the friends screen: a paged list, a card for one friend, and the join, chat, delete and
 * search panels around them. OnCreate finds the panels and keeps handles to them. A tab rebuilds
 * the rows from the configuration's friend list, a row's click opens the card by account id, and
 * DrawCard stores the shown friend in currentFriend, which joining, chatting and deleting then act
 * on. While isSearchActive is set, tabs and page changes are ignored. The top menu's controller
 * switches panels, types on the keyboard and sends searches and deletions.
 */
#include "account/FriendsController.h"

#include "account/FriendsScreenNames.h"
#include "account/PlayerInfosController.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "core/GameSettings.h"
#include "core/ShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/UiKit.h"
#include "online/OnlineMenuManager.h"

namespace game
{
namespace
{
namespace n = friends_names;
constexpr const char* LOG_TAG = "friends";
// Distance from one row's top to the next. The box itself is 6 less, 48, which leaves the gap
// between rows.
constexpr float FRIEND_ROW_HEIGHT = 54.0f;

using Handle = engine::Handle<engine::GameObject>;

// Without a current event system the focus simply stays where it is.
void Select(engine::GameInstance& instance, engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(instance))
        events->SetSelectedGameObject(object);
}

// A handle that resolves to nothing is skipped, so callers need not test whether a panel was
// found.
void SetActive(const Handle& object, bool active)
{
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

// A null root, an unknown path and a missing component give the same null, so callers have one
// pointer to test.
template <class T> T* Child(engine::GameObject* root, std::string_view path)
{
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again without end. With key "#a#" and value "x", "#a#-#a#" becomes "x-#a#", the next search
// starts at 1 and the result is "x-x". The key must not be empty.
void Replace(std::string& text, std::string_view key, const std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
}

// Both an empty name and the literal "None" mean that the friend is in no room.
bool HasRoom(const GameConfigurationManager::Friend& f)
{
    return !f.roomName.empty() && f.roomName != "None";
}
} // namespace

void FriendsController::OnCreate()
{
    isRunningInbackground = true;
    LoadPanel();
    engine::GameObject& self = GetObject();
    // The root panel is this component's own object, so hiding FriendsListPanel switches off the
    // object the controller sits on.
    FriendsListPanel = Handle(&self);
    FriendsPanel = Handle(self.FindChild(n::LIST_PANEL));
    FriendListView = Handle(self.FindChild(n::LIST_VIEW));
    FriendPanel = Handle(self.FindChild(n::CARD));
    JoinFriendPanel = Handle(self.FindChild(n::JOIN_PANEL));
    FriendChatPanel = Handle(self.FindChild(n::CHAT_PANEL));
    FriendDeletePanel = Handle(self.FindChild(n::DELETE_PANEL));
    // The lookups go from parent to child: the search and result panels hang under the list panel,
    // and the fields below hang under those two. A missing parent leaves its children's handles
    // empty, which later code tests for.
    if (engine::GameObject* list = FriendsPanel.Get())
    {
        FriendSearchPanel = Handle(list->FindChild(n::SEARCH_PANEL));
        FriendResultPanel = Handle(list->FindChild(n::RESULT_PANEL));
    }
    if (engine::GameObject* search = FriendSearchPanel.Get())
    {
        friendSearchField = engine::Handle<engine::InputField>(Child<engine::InputField>(search, n::SEARCH_FIELD));
        friendSearchNameButton = Handle(search->FindChild(n::SEARCH_NAME_BUTTON));
        searchFriendButton = Handle(search->FindChild(n::SEARCH_BUTTON));
        cancelSearchFriendButton = Handle(search->FindChild(n::SEARCH_CANCEL));
    }
    if (engine::GameObject* result = FriendResultPanel.Get())
        friendCard = Handle(result->FindChild(n::FRIEND_CARD));
}

void FriendsController::OnStart()
{
    // Whatever game mode was set before this screen started is overwritten.
    GameSettings::Of(Instance()).GameMode = GameMode::NONE;
}

void FriendsController::OnUpdate(float)
{
    const engine::InputField* field = friendSearchField.Get();
    // The length is polled here instead of on a text event. A missing field counts as too short,
    // which keeps the search button hidden.
    const bool longEnough = field && field->GetText().size() >= SEARCH_MIN;
    // SetActive is called just when the state must change, not on each frame. Other methods that
    // switch this button are overruled here at the next update.
    if (engine::GameObject* button = searchFriendButton.Get(); button && button->ActiveSelf() != longEnough)
        button->SetActive(longEnough);
}

// Looked up anew at each call, so no pointer is kept to a canvas that may go away. Callers must
// test for null.
TopMenuController* FriendsController::TopMenu() const
{
    engine::GameObject* canvas = GetScene().Find(TopMenuController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<TopMenuController>() : nullptr;
}

// The hub gets the first say in showing a panel; without one the panel is switched on directly and
// nothing else is hidden.
void FriendsController::Show(engine::GameObject* panel)
{
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(panel);
    else if (panel)
        panel->SetActive(true);
}

// FriendsPanel is not in this list. It is switched by hand: off when a card opens, on when the
// list returns.
void FriendsController::HidePanels()
{
    for (const Handle* panel : {&FriendSearchPanel, &FriendResultPanel, &FriendsListPanel, &FriendPanel,
                                &JoinFriendPanel, &FriendChatPanel, &FriendDeletePanel})
        SetActive(*panel, false);
}

void FriendsController::OpenOnlineFriendListPanel()
{
    CurrentFriendListPageIndex = 1;
    FilterFriendByOnlineStatus = false;
    // Must be cleared before SwitchFriendsCategory below, which returns early during a search and
    // would leave the list unbuilt.
    isSearchActive = false;
    if (TopMenuController* hub = TopMenu())
        if (PlayerStatsController* player = hub->playerStatsControl())
            player->HidePanels();
    // Hiding comes first because it also switches off the root panel, which Show then brings back.
    HidePanels();
    Show(FriendsListPanel.Get());
    SetActive(FriendsPanel, true);
    SwitchFriendsCategory(1);
    // The focus is set after the rebuild, since the rows selected earlier have been destroyed by
    // then.
    if (!friends.empty() && friends.front().Get())
        Select(Instance(), &friends.front().Get()->GetObject());
}

void FriendsController::SwitchFriendsCategory(int number)
{
    CurrentFriendListPageIndex = number;
    // An open name field blocks the tabs, so the text being typed is not wiped and the panel does
    // not close under it.
    if (isSearchActive)
        return;
    switch (number)
    {
    // Page 3 is the search, 1 the whole list and 2 the friends who are online. Other numbers leave
    // the panels as they are.
    case 3:
        if (engine::InputField* field = friendSearchField.Get())
            field->SetText("");
        DisplayFriendSearchPanel("Display");
        SetFriendsButtonState("Search");
        break;
    case 1:
    case 2:
        DisplayFriendSearchPanel("Hide");
        SwitchToFriendListSpecificPage(number == 2);
        SetFriendsButtonState(number == 2 ? "Online" : "All");
        break;
    default:
        break;
    }
}

void FriendsController::SwitchToNextPage(std::string_view menu)
{
    if (menu != "Friends" || isSearchActive)
        return;
    // Wraps at the end: with a maximum of 3, page 2 leads to 3 and page 3 to 1. Calls meant for
    // another menu were turned away above.
    SwitchFriendsCategory(CurrentFriendListPageIndex >= CurrentFriendListPageMaxIndex ? 1
                                                                                      : CurrentFriendListPageIndex + 1);
}

void FriendsController::SwitchToPreviousPage(std::string_view menu)
{
    if (menu != "Friends" || isSearchActive)
        return;
    // The mirror of the next page: from page 1 it wraps to the maximum.
    SwitchFriendsCategory(CurrentFriendListPageIndex <= 1 ? CurrentFriendListPageMaxIndex
                                                          : CurrentFriendListPageIndex - 1);
}

void FriendsController::SetFriendsButtonState(std::string_view activeButton)
{
    engine::GameObject* list = FriendsPanel.Get();
    for (const char* name : n::TAB_NAMES)
        if (auto* image = Child<engine::Image>(list, std::string(n::TABS) + "/" + name))
            image->color = name == activeButton ? ui::theme::FRAME_FOCUS : ui::theme::BUTTON;
}

void FriendsController::ResetFriendList()
{
    // The button handles go together with the rows they point to. The children are copied into a
    // vector first, so destroying them cannot disturb the loop.
    friends.clear();
    if (engine::GameObject* view = FriendListView.Get())
        for (engine::GameObject* child : std::vector<engine::GameObject*>(view->Children()))
            GetScene().Destroy(*child);
}

void FriendsController::SwitchToFriendListSpecificPage(bool onLineList)
{
    FilterFriendByOnlineStatus = onLineList;
    ResetFriendList();
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    // The chosen list is held by value, so the loop below works on its own list of friends.
    const GameConfigurationManager::FriendList source =
        onLineList ? config.RetrieveOnlineFriendBy() : config.friendList;
    engine::GameObject* view = FriendListView.Get();
    if (engine::GameObject* list = FriendsPanel.Get())
        if (engine::GameObject* empty = list->FindChild(n::EMPTY_TEXT_IN_LIST))
            empty->SetActive(source.empty());
    // The old rows are already gone and the "no friend" line is already set, so an empty list can
    // stop here.
    if (!view || source.empty())
        return;
    // A click can come after this controller is gone. The callback therefore holds a handle,
    // tested when it runs, instead of the bare pointer.
    engine::Handle<FriendsController> self(this);
    float y = 0.0f;
    for (const auto& f : source)
    {
        // A null entry leaves no gap, because y moves only for rows that are drawn: 0, then -54,
        // then -108.
        if (!f)
            continue;
        engine::GameObject& row = ui::Box(*view, n::FRIEND_PREFIX + f->playerName, {0.5f, 1.0f}, {0.0f, y},
                                          {760.0f, FRIEND_ROW_HEIGHT - 6.0f});
        y -= FRIEND_ROW_HEIGHT;
        engine::Button& button =
            ui::Button(row, n::FRIEND_BUTTON, f->playerName, {0.0f, 0.5f}, {0.0f, 0.0f}, {700.0f, 48.0f});
        // The picture lies on the button; as a raycast target it could catch the click meant for
        // the button.
        ui::Picture(button.GetObject(), "Avatar", {0.0f, 0.5f}, {6.0f, 0.0f}, {38.0f, 38.0f},
                    PlayerInfosController::AvatarColour(f->avatarID))
            .raycastTarget = false;
        engine::Image& status =
            ui::Picture(row, n::FRIEND_STATUS, {1.0f, 0.5f}, {-10.0f, 0.0f}, {30.0f, 30.0f}, ui::theme::FILL);
        status.raycastTarget = false;
        // The picture is created for offline friends too, but drawn just for those online.
        status.SetEnabled(f->onlineStatus);
        // The callback keeps the id rather than the friend, so a click looks up the record as it
        // is at that moment.
        const int id = f->playerAccountID;
        ui::OnClick(button,
                    [self, id]
                    {
                        if (FriendsController* c = self.Get())
                            c->OpenOnlineFriendPanel(id);
                    });
        friends.emplace_back(&button);
    }
    // The open card shows the refreshed values; the list takes the focus when it is what shows.
    engine::GameObject* card = FriendPanel.Get();
    if (card && card->ActiveSelf() && currentFriend)
    {
        // currentFriend is a copy from the last drawing, so its id is used to fetch the new
        // values. If the friend is no longer found, the card keeps the old ones.
        if (auto refreshed = config.RetrieveFriendByPlayerId(currentFriend->playerAccountID))
            DrawCard(*refreshed);
    }
    else if (FriendsPanel.Get() && FriendsPanel.Get()->ActiveInHierarchy() && !friends.empty())
        Select(Instance(), &friends.front().Get()->GetObject());
}

void FriendsController::OpenOnlineFriendPanel(int friendId)
{
    // A friend dropped from the list since the button was drawn has no card.
    const auto f = GameConfigurationManager::Of(Instance()).RetrieveFriendByPlayerId(friendId);
    if (!f)
        return;
    SetActive(FriendsPanel, false);
    // The card is shown before it is drawn, and DrawCard also sets currentFriend, so the buttons
    // on the card act on this friend from here on.
    Show(FriendPanel.Get());
    DrawCard(*f);
    if (engine::GameObject* card = FriendPanel.Get())
        Select(Instance(), card->FindChild(n::CARD_MESSAGE));
}

void FriendsController::DrawCard(const GameConfigurationManager::Friend& f)
{
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const engine::Localisation& localisation = instance.Service<engine::Localisation>();
    engine::GameObject* card = FriendPanel.Get();
    std::string stats = localisation.Text("PlayerStats");
    // The lookup needs a non-const configuration, hence the cast. A ship that is not found shows
    // as dashes in both places.
    const auto ship = const_cast<GameConfigurationManager&>(config).GetBddShipDefinitionById(f.currentFrellID);
    Replace(stats, "#FavoriteShip#", ship ? ship->EntityName() : "--------------");
    Replace(stats, "#TierNumber#", ship ? std::to_string(ship->tierNumber) : "--------------");
    Replace(stats, "#bestGoldInOneRun#", std::to_string(f.goldInLair));
    Replace(stats, "#gameNumber#", std::to_string(f.gameNumber));
    Replace(stats, "#onlineGameNumber#", std::to_string(f.onlineGameNumber));
    Replace(stats, "#soloGameNumber#", std::to_string(f.soloGameNumber));
    Replace(stats, "#goldSpent#", std::to_string(f.goldSpent));
    if (auto* column = Child<engine::Text>(card, n::CARD_COLUMN1))
        column->text = stats;
    std::string playing;
    // One "None", in the map or in the state, is enough to show the friend as not playing.
    if (f.gameMap == "None" || f.gameState == "None")
        playing = localisation.Text("Menu.Friend.NotInGame");
    else
    {
        playing = localisation.Text("FriendStats");
        Replace(playing, "#friendMode#", f.gameMode);
        Replace(playing, "#friendMap#", f.gameMap);
        Replace(playing, "#friendState#", f.gameState);
    }
    if (auto* column = Child<engine::Text>(card, n::CARD_COLUMN2))
        column->text = playing;
    // The bar is measured against the next level: for a friend of level 4 the maximum is asked for
    // level 5, and the value is derived from the total experience.
    const int maximum = GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(f.currentLevel + 1);
    const int value = GameConfigurationManager::GetLevelCurrentExperience(f.globalExperience, config.MaxLevelForPlayer);
    if (auto* slider = Child<engine::Slider>(card, n::CARD_XP))
    {
        // The range is set before the value, so the value is not held to the range of the friend
        // shown before. Setting it without notice keeps change handlers from firing.
        slider->SetMaxValue(static_cast<float>(maximum));
        slider->SetValueWithoutNotify(static_cast<float>(value));
    }
    if (auto* text = Child<engine::Text>(card, n::CARD_XP_TEXT))
        text->text = std::to_string(value) + "/" + std::to_string(maximum);
    if (auto* name = Child<engine::Text>(card, n::CARD_NAME))
        name->text = f.playerName;
    if (auto* avatar = Child<engine::Image>(card, n::CARD_AVATAR))
        avatar->color = PlayerInfosController::AvatarColour(f.avatarID);
    if (auto* level = Child<engine::Text>(card, n::CARD_LEVEL))
        level->text = std::to_string(f.currentLevel);
    // A copy, so the panels opened from the card keep working on the friend shown even if the
    // configuration's list is replaced. It goes stale until the next drawing.
    currentFriend = std::make_shared<GameConfigurationManager::Friend>(f);
    // The same test guards OpenJoinFriendPanel, so the button's state and the method agree. A
    // friend without a room gets a disabled button and a red image.
    const bool joinable = HasRoom(f);
    if (auto* join = Child<engine::Button>(card, n::CARD_JOIN))
        join->SetInteractable(joinable);
    if (auto* image = Child<engine::Image>(card, n::CARD_JOIN_IMAGE))
        image->color = joinable ? engine::Color::White() : engine::Color{1.0f, 0.0f, 0.0f, 1.0f};
}

// The common way back from the join, chat and delete panels. The card is not redrawn; it shows the
// values of its last drawing.
void FriendsController::BackToCard()
{
    Show(FriendPanel.Get());
    if (engine::GameObject* card = FriendPanel.Get())
        Select(Instance(), card->FindChild(n::CARD_MESSAGE));
}

void FriendsController::CloseOnlineFriendPanel()
{
    SetActive(FriendPanel, false);
    SetActive(FriendsPanel, true);
    Show(FriendsListPanel.Get());
    // The rows were not rebuilt while the card was open, so the first handle is tested before it
    // takes the focus.
    if (!friends.empty() && friends.front().Get())
        Select(Instance(), &friends.front().Get()->GetObject());
}

void FriendsController::OpenJoinFriendPanel()
{
    // Tested again here, since the method can be called by a path other than the disabled button.
    if (!currentFriend || !HasRoom(*currentFriend))
        return;
    SetActive(FriendPanel, false);
    Show(JoinFriendPanel.Get());
    if (auto* text = Child<engine::Text>(JoinFriendPanel.Get(), n::PANEL_TEXT))
        text->text = "Join " + currentFriend->playerName + " in " + currentFriend->gameMode + " game \n on " +
                     currentFriend->gameMap + "\n Region : " + currentFriend->regionName;
    if (engine::GameObject* panel = JoinFriendPanel.Get())
        Select(Instance(), panel->FindChild(n::PANEL_YES));
}

void FriendsController::CloseJoinFriendPanel()
{
    SetActive(JoinFriendPanel, false);
    BackToCard();
}

void FriendsController::JoinOnLineFriend()
{
    if (!currentFriend)
        return;
    SetActive(FriendPanel, false);
    SetActive(JoinFriendPanel, false);
    // The panels are already closed at this point; a refusal is logged and nothing is shown to the
    // player.
    if (!OnlineMenuManager::JoinFriendRoom(Instance(), currentFriend->roomName, currentFriend->regionName))
        engine::Log::Warning(LOG_TAG, "the online lobby cannot follow this friend");
}

void FriendsController::OpenFriendChatPanel()
{
    SetActive(FriendPanel, false);
    Show(FriendChatPanel.Get());
    if (engine::GameObject* panel = FriendChatPanel.Get())
        Select(Instance(), panel->FindChild(n::CHAT_FIELD));
}

void FriendsController::CloseFriendChatPanel()
{
    SetActive(FriendChatPanel, false);
    BackToCard();
}

void FriendsController::SendFriendChatMessage()
{
    auto* field = Child<engine::InputField>(FriendChatPanel.Get(), n::CHAT_FIELD);
    // A message that is too short, or one without a friend, leaves the panel open and the text in
    // place.
    if (!field || !currentFriend || field->GetText().size() < CHAT_MIN)
        return;
    const std::string url = BuildRequestUrl(Instance(), ControllerSuffix, "SendMessageToFriend");
    // The form takes the text now, before the field is emptied below. The receiver is the friend
    // on the card last drawn.
    const Form form = {{"AccountEmail", GameConfigurationManager::Of(Instance()).appUserLoginName},
                       {"FKReceptorPlayerID", std::to_string(currentFriend->playerAccountID)},
                       {"Message", field->GetText()}};
    engine::Log::Info(LOG_TAG, "[SaveData Upload Header]  " + MaskRequestForLog(url, form));
    // The upload runs as a routine of its own; the panel closes without waiting for the answer.
    StartRoutine(Upload(url, form));
    field->SetText("");
    CloseFriendChatPanel();
}

void FriendsController::OpenDeleteFriendPanel()
{
    SetActive(FriendPanel, false);
    Show(FriendDeletePanel.Get());
    if (engine::GameObject* panel = FriendDeletePanel.Get())
        Select(Instance(), panel->FindChild(n::PANEL_YES));
}

void FriendsController::ConfirmDelete()
{
    SetActive(FriendDeletePanel, false);
    // The hub sends the deletion. Without a friend or a hub, the panel closes and nothing is sent.
    if (currentFriend)
        if (TopMenuController* hub = TopMenu())
            hub->TryDeleteFriendOnDatabase(currentFriend->playerAccountID);
}

void FriendsController::CancelDelete()
{
    SetActive(FriendDeletePanel, false);
    BackToCard();
}

void FriendsController::CloseMainPanel()
{
    // This also switches off the root panel; the hub then opens the player panel in its place.
    HidePanels();
    if (TopMenuController* hub = TopMenu())
        hub->OpenPlayerPanel();
}

void FriendsController::DisplayFriendSearchPanel(std::string_view state)
{
    engine::GameObject* list = FriendListView.Get();
    engine::GameObject* scroll = FriendsPanel.Get() ? FriendsPanel.Get()->FindChild("Body/Scroll View") : nullptr;
    engine::InputField* field = friendSearchField.Get();
    // The two states are exact words, and other text does nothing. "Display" swaps the list for
    // the search panel with the name field still hidden; "Hide" brings the list back and ends a
    // search.
    if (state == "Display")
    {
        if (scroll)
            scroll->SetActive(false);
        // The list's "no friend" line belongs to the list, not to the search.
        if (engine::GameObject* empty =
                FriendsPanel.Get() ? FriendsPanel.Get()->FindChild(n::EMPTY_TEXT_IN_LIST) : nullptr)
            empty->SetActive(false);
        SetActive(FriendSearchPanel, true);
        SetActive(FriendResultPanel, false);
        SetActive(friendSearchNameButton, true);
        Select(Instance(), friendSearchNameButton.Get());
        SetActive(cancelSearchFriendButton, false);
        if (field)
            field->GetObject().SetActive(false);
    }
    else if (state == "Hide")
    {
        isSearchActive = false;
        if (scroll)
            scroll->SetActive(true);
        SetActive(FriendSearchPanel, false);
        SetActive(FriendResultPanel, false);
        SetActive(friendSearchNameButton, true);
        SetActive(cancelSearchFriendButton, true);
        if (field)
        {
            // Editing ends before the field's object is switched off.
            field->DeactivateInputField();
            field->GetObject().SetActive(false);
        }
        // The on-screen keyboard belongs to the hub, so hiding the search panel does not close it.
        if (TopMenuController* hub = TopMenu(); hub && hub->IsVirtualKeyboardOn())
            hub->CloseKeyboard();
    }
    (void)list;
}

void FriendsController::DisplayInputField()
{
    // From here tabs and page changes are locked until the search is cancelled or the list is
    // opened anew.
    isSearchActive = true;
    SetActive(friendSearchNameButton, false);
    if (engine::InputField* field = friendSearchField.Get())
    {
        // The field was hidden with the search panel, so its object is switched on before it takes
        // the focus.
        field->GetObject().SetActive(true);
        // With a pad the name is typed on the on-screen keyboard.
        if (TopMenuController* hub = TopMenu(); hub && hub->PadTyping())
            GetObject(&field->GetObject());
        else
        {
            Select(Instance(), &field->GetObject());
            field->ActivateInputField();
        }
    }
    SetActive(cancelSearchFriendButton, true);
}

void FriendsController::SearchForFriend()
{
    if (TopMenuController* hub = TopMenu())
        hub->SearchForFriend();
}

void FriendsController::CheckNameLength()
{
    // No length is tested here; that rule is applied in OnUpdate. The call just passes state 0 on
    // to the hub.
    DeactivatePlaceholder(0);
}

void FriendsController::DeactivatePlaceholder(int state)
{
    if (TopMenuController* hub = TopMenu())
        hub->DeactivatePlaceholder(state);
}

// An overload beside the GetObject() without arguments that yields the component's own object.
// This one returns nothing and hands the given field to the hub for typing.
void FriendsController::GetObject(engine::GameObject* selectableObject)
{
    if (TopMenuController* hub = TopMenu())
        hub->FocusInputField(selectableObject);
}

void FriendsController::CancelFriendSearch()
{
    // Unlocks the tabs and page changes that DisplayInputField had blocked.
    isSearchActive = false;
    if (TopMenuController* hub = TopMenu(); hub && hub->IsVirtualKeyboardOn())
        hub->CloseKeyboard();
    if (engine::InputField* field = friendSearchField.Get())
    {
        field->SetText("");
        field->DeactivateInputField();
        field->GetObject().SetActive(false);
    }
    SetActive(cancelSearchFriendButton, false);
    SetActive(friendSearchNameButton, true);
    Select(Instance(), friendSearchNameButton.Get());
}

void FriendsController::CancelSearchResult()
{
    // The search panel returns first, so the name button that CancelFriendSearch selects is inside
    // a visible panel.
    SetActive(FriendResultPanel, false);
    SetActive(FriendSearchPanel, true);
    CancelFriendSearch();
}

void FriendsController::FriendRequestResult(bool success)
{
    SetActive(FriendResultPanel, true);
    // A refused request says why instead of claiming it went out.
    std::string line = Instance().Service<engine::Localisation>().Text("Friends.Request.Success");
    if (!success)
    {
        const TopMenuController* hub = TopMenu();
        // The hub's own reason is preferred. If it is empty or equals TIME_OUT, it tells the
        // player nothing useful and the localised failure text is used.
        line = hub && !hub->informationRequest.empty() && hub->informationRequest != TIME_OUT
                   ? hub->informationRequest
                   : Instance().Service<engine::Localisation>().Text("Friends.Request.Failed");
        // Runs on either wording of a failure; a text without the placeholder stays as it is.
        Replace(line, "#friendName#", requestedName);
    }
    if (auto* text = Child<engine::Text>(FriendResultPanel.Get(), n::RESULT_TEXT))
        text->text = line;
    if (engine::GameObject* result = FriendResultPanel.Get())
        if (engine::GameObject* send = result->FindChild(n::SEND_INVITE))
            send->SetActive(false);
}

void FriendsController::CancelInvite()
{
    SetActive(FriendResultPanel, false);
    SetActive(FriendSearchPanel, false);
    // Reopening the list resets the page to 1 and clears the search state, so the tabs work again.
    OpenOnlineFriendListPanel();
}

void FriendsController::NewNameSearch()
{
    if (engine::GameObject* result = FriendResultPanel.Get())
        if (engine::GameObject* send = result->FindChild(n::SEND_INVITE))
            send->SetActive(true);
    SetActive(FriendResultPanel, false);
    SetActive(FriendSearchPanel, true);
    Select(Instance(), friendSearchNameButton.Get());
    SetActive(searchFriendButton, false);
    if (engine::InputField* field = friendSearchField.Get())
        field->SetText("");
}

} // namespace game
