#pragma once
// The friends screen of the main menu's top bar: every friend or the ones online, a friend's card
// (statistics, what the friend is playing, chat, delete, join the friend's room) and the search of
// a captain by name to send a friend request. The list and the requests belong to the top bar hub.
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Button;
class GameObject;
class InputField;
} // namespace engine

namespace game
{
class TopMenuController;

class FriendsController final : public DataBaseHttpCallController
{
public:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void SwitchToNextPage(std::string_view menu);
    void SwitchToPreviousPage(std::string_view menu);
    void OpenOnlineFriendListPanel();
    void OpenOnlineFriendPanel(int friendId);
    void CloseOnlineFriendPanel();
    void OpenFriendChatPanel();
    void CloseFriendChatPanel();
    void SendFriendChatMessage();
    void OpenDeleteFriendPanel();
    void ConfirmDelete();
    void CancelDelete();
    void CloseMainPanel();
    void HidePanels();
    // number: 1 every friend, 2 the ones online, 3 the search.
    void SwitchFriendsCategory(int number);
    void SwitchToFriendListSpecificPage(bool onLineList);
    void SetFriendsButtonState(std::string_view activeButton);
    void ResetFriendList();
    void OpenJoinFriendPanel();
    void CloseJoinFriendPanel();
    void JoinOnLineFriend();
    void DisplayFriendSearchPanel(std::string_view state);
    void DisplayInputField();
    void SearchForFriend();
    void CancelFriendSearch();
    // The name typed on the on-screen keyboard is done: the field's placeholder goes.
    void CheckNameLength();
    // The input-field hooks of the search and the chat (the top bar's, see TopMenuController).
    using DataBaseHttpCallController::GetObject;
    void GetObject(engine::GameObject* selectableObject);
    void DeactivatePlaceholder(int state);
    void CancelSearchResult();
    void FriendRequestResult(bool success);
    void CancelInvite();
    void NewNameSearch();

    // Shown only while the name field holds this many characters.
    static constexpr std::size_t SEARCH_MIN = 3;
    static constexpr std::size_t CHAT_MIN = 2;

    engine::Handle<engine::GameObject> FriendsListPanel;
    engine::Handle<engine::GameObject> FriendsPanel;
    engine::Handle<engine::GameObject> FriendListView;
    engine::Handle<engine::GameObject> FriendPanel;
    engine::Handle<engine::GameObject> JoinFriendPanel;
    engine::Handle<engine::GameObject> FriendChatPanel;
    engine::Handle<engine::GameObject> FriendDeletePanel;
    engine::Handle<engine::GameObject> FriendSearchPanel;
    engine::Handle<engine::GameObject> FriendResultPanel;
    engine::Handle<engine::InputField> friendSearchField;
    engine::Handle<engine::GameObject> friendSearchNameButton;
    engine::Handle<engine::GameObject> searchFriendButton;
    engine::Handle<engine::GameObject> cancelSearchFriendButton;
    engine::Handle<engine::GameObject> friendCard;

    std::vector<engine::Handle<engine::Button>> friends;
    std::shared_ptr<GameConfigurationManager::Friend> currentFriend;
    bool FilterFriendByOnlineStatus = false;
    bool isSearchActive = false;
    int CurrentFriendListPageIndex = 1;
    int CurrentFriendListPageMaxIndex = 3;
    // The name the last friend request went to.
    std::string requestedName;

private:
    TopMenuController* TopMenu() const;
    void Show(engine::GameObject* panel);
    void DrawCard(const GameConfigurationManager::Friend& friendShown);
    void BackToCard();
};

} // namespace game
