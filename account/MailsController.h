#pragma once
// The mails screen of the main menu's top bar: the player's mails in pages, one mail opened with
// the content of its type, the answer to a friend's message, the erase confirmation, and the ways
// from a mail to the shops, the lair and the lobby. Reading and erasing go through the top bar hub.
#include "core/DataBaseHttpCallController.h"
#include "core/PlayerMailInGame.h"
#include "engine/core/Handle.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{
class TopMenuController;
class MenuManager;

// The mail a row of the list shows.
class MailInfoController final : public engine::Component
{
public:
    int mailItemNumber = 0;
    std::shared_ptr<PlayerMailInGame> playerMailInGame;
};

class MailsController final : public DataBaseHttpCallController
{
public:
    void OnCreate() override;
    void OnStart() override;

    void OpenMailsPanel();
    void CloseMainPanel();
    void SwitchToSpecificPage(int pageNumber);
    // Act only for the "Mails" list (the menu's shoulder buttons name the list they page).
    void SwitchToNextPage(std::string_view menu);
    void SwitchToPreviousPage(std::string_view menu);
    // mailNumber: 1-based row of the page on screen.
    void OpenMessage(int mailNumber);
    void CloseMessage(int messageId);
    void OpenDeletePanel(int mailNumber);
    void ConfirmDelete();
    void CancelDelete();
    void OpenAnswerPanel();
    void CloseAnswerPanel();
    void SendAnswer();
    // The input-field hooks of the answer panel (the top bar's, see TopMenuController).
    using DataBaseHttpCallController::GetObject;
    void GetObject(engine::GameObject* selectableObject);
    void DeactivatePlaceholder(int state);
    void AnswerFriendChatMessage();
    void AcceptFriendRequest();
    void RejectFriendRequest();
    void GoToItemsShop();
    void GoToShipShop();
    void GoToLair();
    void GoToLobby();

    void HidePanels();
    void resetMailList();

    // Mails per page when the configuration has none.
    static constexpr int DEFAULT_PER_PAGE = 7;
    static constexpr int PAGE_BUTTONS = 6;

    engine::Handle<engine::GameObject> mailsPanel;
    engine::Handle<engine::GameObject> mailsBackground;
    engine::Handle<engine::GameObject> mailEmpty;
    engine::Handle<engine::GameObject> messagePanel;
    engine::Handle<engine::GameObject> answerPanel;
    engine::Handle<engine::GameObject> deletePanel;
    std::vector<engine::Handle<engine::GameObject>> Mails;
    std::vector<engine::Handle<engine::GameObject>> MailsTemplate;

    std::shared_ptr<PlayerMailInGame> currentPlayerMailInGame;
    std::vector<std::shared_ptr<PlayerMailInGame>> listToDisplay;
    int UnreadMailsCount = 0;
    int CurrentMailPageIndex = 1;
    int CurrentMailPageMaxIndex = 0;

private:
    int PerPage() const;
    TopMenuController* TopMenu() const;
    MenuManager* Menu() const;
    void LeaveThroughMail();
    void ShowShipOf(engine::GameObject& content, bool levelUp);
};

} // namespace game
