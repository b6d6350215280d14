/*
 * Shows the player's mails page by page from the list held by GameConfigurationManager, and opens,
 * answers or erases one at a time. SwitchToSpecificPage fills listToDisplay with one page;
 * OpenMessage and OpenDeletePanel take a row number into it, so a page must have been filled
 * first. The mail they pick stays in currentPlayerMailInGame, which the answer, erase and ship
 * shop steps read until CloseMessage or CancelDelete resets it. Reading and erasing are reported
 * through TopMenuController, while an answer to a friend is sent from here.
 */
#include "account/MailsController.h"

#include "account/MailsScreenNames.h"
#include "account/TopMenuController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/ShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "input/CrossPlatformDisplayManager.h"
#include "menu/MenuManager.h"
#include "menu/ShipShopController.h"
#include "menu/SwitchShopController.h"

namespace game
{
namespace
{
namespace n = mails_names;
constexpr const char* LOG_TAG = "mails";
// Shortest answer that is sent, as measured by size(): 1 is refused, 2 goes out.
constexpr std::size_t ANSWER_MIN = 2;

// Does nothing when there is no current event system, so callers need not check for one.
void Select(engine::GameInstance& instance, engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(instance))
        events->SetSelectedGameObject(object);
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* o = object.Get())
        o->SetActive(active);
}

// Asks for the state in the hierarchy, so a row that is switched on inside a hidden list counts as
// not shown. The selection code relies on this to avoid selecting something the player cannot see.
bool IsShown(const engine::Handle<engine::GameObject>& object)
{
    const engine::GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

// Of the children of holder, only the image named after the type stays enabled.
void ShowOnlyNamed(engine::GameObject* holder, std::string_view name)
{
    if (!holder)
        return;
    for (engine::GameObject* child : holder->Children())
        if (auto* image = child->GetComponent<engine::Image>())
            image->SetEnabled(child->Name() == name);
}

// The enum value is used as an index into TYPE_NAMES, so index 3 gives "LevelUp". A value past the
// table gives an empty name, which OpenMessage treats as a type without content.
std::string_view TypeName(PlayerMailInGame::PlayerMailType type)
{
    const auto i = static_cast<std::size_t>(type);
    return i < std::size(n::TYPE_NAMES) ? n::TYPE_NAMES[i] : std::string_view();
}

// A part of a mail's content switched on or off as a whole (its button, image and text).
void Switch(engine::GameObject* object, bool on)
{
    if (object)
        object->SetActive(on);
}
} // namespace

// Finds the parts of the screen by name and keeps handles to them. A part that is not found leaves
// an empty handle, which the later methods test before use. Rows and message contents are taken in
// child order, so the first child of the rows holder is mail row 1.
void MailsController::OnCreate()
{
    isRunningInbackground = true;
    LoadPanel();
    // Runs again once the screen's parts exist (a builder adds the component before them).
    Mails.clear();
    // Cleared along with the rows, since the loops below append and a second run would otherwise
    // list each part twice.
    MailsTemplate.clear();
    engine::GameObject& self = GetObject();
    mailsPanel = engine::Handle<engine::GameObject>(&self);
    mailsBackground = engine::Handle<engine::GameObject>(self.FindChild(n::MAILS_BACKGROUND));
    if (engine::GameObject* list = mailsBackground.Get())
    {
        mailEmpty = engine::Handle<engine::GameObject>(list->FindChild(n::EMPTY_TEXT));
        if (engine::GameObject* rows = list->FindChild(n::ROWS))
            for (engine::GameObject* row : rows->Children())
                Mails.emplace_back(row);
    }
    messagePanel = engine::Handle<engine::GameObject>(self.FindChild(n::MESSAGE_PANEL));
    answerPanel = engine::Handle<engine::GameObject>(self.FindChild(n::ANSWER_PANEL));
    deletePanel = engine::Handle<engine::GameObject>(self.FindChild(n::DELETE_PANEL));
    if (engine::GameObject* message = messagePanel.Get())
        if (engine::GameObject* types = message->FindChild(n::MESSAGE_TYPES))
            for (engine::GameObject* content : types->Children())
                MailsTemplate.emplace_back(content);
}

void MailsController::OnStart()
{
    GameSettings::Of(Instance()).GameMode = GameMode::NONE;
}

// The result is above zero whatever the configuration holds, which the page count depends on
// because it divides by it.
int MailsController::PerPage() const
{
    const int perPage = GameConfigurationManager::Of(Instance()).MailNumberPerPage;
    return perPage > 0 ? perPage : DEFAULT_PER_PAGE;
}

// Looked up in the scene at each call, so no pointer to the hub is kept here. Callers must expect
// null.
TopMenuController* MailsController::TopMenu() const
{
    engine::GameObject* canvas = GetScene().Find(TopMenuController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<TopMenuController>() : nullptr;
}

MenuManager* MailsController::Menu() const
{
    engine::GameObject* canvas = GetScene().FindWithTag("Canvas");
    return canvas ? canvas->GetComponent<MenuManager>() : nullptr;
}

// The mails panel is the object this component sits on, so this also hides the list inside it.
// Whoever reopens the screen has to switch the panel on again.
void MailsController::HidePanels()
{
    SetActive(mailsPanel, false);
    SetActive(messagePanel, false);
    SetActive(answerPanel, false);
    SetActive(deletePanel, false);
}

// Recomputes what depends on the whole list: the unread count, the menu's new mail mark, the
// number of pages and the page buttons. It also hides the rows, so it must run before a page is
// filled and not after.
void MailsController::resetMailList()
{
    const auto& list = GameConfigurationManager::Of(Instance()).playerMailInGameList;
    const int total = static_cast<int>(list.size());
    int read = 0;
    // A null entry is not counted as read, so it adds to the unread count.
    for (const auto& mail : list)
        read += mail && mail->IsRead() ? 1 : 0;
    UnreadMailsCount = total - read;
    if (MenuManager* menu = Menu())
        menu->hasNewMails = total != read;
    const int perPage = PerPage();
    // Rounds up: with 7 mails per page, 14 mails make 2 pages, 15 make 3, and an empty list makes
    // 0.
    CurrentMailPageMaxIndex = total / perPage + (total % perPage >= 1 ? 1 : 0);
    if (engine::GameObject* list = mailsBackground.Get())
        if (engine::GameObject* pages = list->FindChild(n::PAGES))
        {
            int i = 0;
            // With 3 pages, the first three buttons are shown and the others hidden.
            for (engine::GameObject* page : pages->Children())
                page->SetActive(i++ < CurrentMailPageMaxIndex);
        }
    for (int i = 0; i < perPage && i < static_cast<int>(Mails.size()); ++i)
        SetActive(Mails[static_cast<std::size_t>(i)], false);
}

// Fills the screen in a fixed order: page count and hidden rows first, then the slice of mails,
// then the rows, then the selection. It is also the way to refresh the current page after a
// change, by passing CurrentMailPageIndex.
void MailsController::SwitchToSpecificPage(int pageNumber)
{
    engine::GameInstance& instance = Instance();
    CurrentMailPageIndex = pageNumber;
    if (IsShown(mailsPanel))
        if (engine::GameObject* list = mailsBackground.Get())
            Select(instance,
                   list->FindChild(std::string(n::PAGES) + "/" + n::PAGE_PREFIX + std::to_string(pageNumber)));
    // Has to come before the index is clamped, because it sets CurrentMailPageMaxIndex. It also
    // hides the rows of the previous page, so a shorter page leaves no old mails below its own.
    resetMailList();
    const auto& list = GameConfigurationManager::Of(instance).playerMailInGameList;
    const int total = static_cast<int>(list.size());
    const int perPage = PerPage();
    // Emptied before the early return, so with no mails OpenMessage and OpenDeletePanel refuse
    // every row number.
    listToDisplay.clear();
    if (total == 0)
    {
        SetActive(mailEmpty, true);
        return;
    }
    SetActive(mailEmpty, false);
    // A page index left from a longer list shows the last page.
    if (CurrentMailPageIndex < 1 || CurrentMailPageIndex > CurrentMailPageMaxIndex)
        CurrentMailPageIndex = CurrentMailPageIndex < 1 ? 1 : CurrentMailPageMaxIndex;
    // With 15 mails and 7 per page, page 2 starts at index 7 and takes 7 mails; page 3 starts at
    // 14 and takes 15 - 14 = 1. Only the last page is cut to what is left, which keeps the index
    // below inside the list.
    const int first = perPage * (CurrentMailPageIndex - 1);
    const int count = CurrentMailPageIndex == CurrentMailPageMaxIndex ? total - first : perPage;
    for (int i = 0; i < count; ++i)
        listToDisplay.push_back(list[static_cast<std::size_t>(first + i)]);

    // Stops at the shorter of the page and the rows in the scene, so a configured page larger than
    // the screen does not run past Mails.
    for (std::size_t i = 0; i < listToDisplay.size() && i < Mails.size(); ++i)
    {
        engine::GameObject* row = Mails[i].Get();
        const auto& mail = listToDisplay[i];
        // A null mail leaves its row hidden but keeps its place, so row numbers still match the
        // positions in listToDisplay.
        if (!row || !mail)
            continue;
        row->SetActive(true);
        ShowOnlyNamed(row->FindChild(n::ROW_TYPE), TypeName(mail->Type()));
        ShowOnlyNamed(row->FindChild(n::ROW_STATE), mail->IsRead() ? n::ROW_READ : n::ROW_UNREAD);
        // The component is added the first time a row is filled and reused afterwards, so changing
        // pages does not pile up copies on the row.
        auto* info = row->GetComponent<MailInfoController>();
        if (!info)
            info = &row->AddComponent<MailInfoController>();
        info->playerMailInGame = mail;
        if (engine::GameObject* button = row->FindChild(n::ROW_BUTTON))
            if (engine::GameObject* caption = button->FindChild("Text"))
                if (auto* text = caption->GetComponent<engine::Text>())
                    text->text = mail->Subject();
        if (auto* image = row->GetComponent<engine::Image>())
            image->color = PlayerMailInGame::GetTypeColor(mail->Type());
    }
    // Done last, once the first row is active. When it is shown, its button takes over the
    // selection given to the page button at the top.
    if (!Mails.empty() && IsShown(Mails.front()) && IsShown(mailsPanel))
        Select(instance, Mails.front().Get()->FindChild(n::ROW_BUTTON));
}

// Wraps around: with 3 pages, the one after page 3 is page 1. Other menus' names are ignored.
void MailsController::SwitchToNextPage(std::string_view menu)
{
    if (menu != "Mails")
        return;
    SwitchToSpecificPage(CurrentMailPageIndex >= CurrentMailPageMaxIndex ? 1 : CurrentMailPageIndex + 1);
}

// Wraps the other way, from page 1 to the last page.
void MailsController::SwitchToPreviousPage(std::string_view menu)
{
    if (menu != "Mails")
        return;
    SwitchToSpecificPage(CurrentMailPageIndex <= 1 ? CurrentMailPageMaxIndex : CurrentMailPageIndex - 1);
}

// Starts from all panels hidden, so a message, answer or erase panel left open does not show over
// the list. The page last viewed is shown again, with its index clamped if the list has shrunk.
void MailsController::OpenMailsPanel()
{
    HidePanels();
    // A phone has no keys nor pad to hint at.
    CrossPlatformDisplayManager::DisplayButtonInformationController();
    SetActive(mailsPanel, true);
    SetActive(mailsBackground, true);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(mailsBackground.Get());
    SwitchToSpecificPage(CurrentMailPageIndex);
}

void MailsController::CloseMainPanel()
{
    HidePanels();
    if (TopMenuController* hub = TopMenu())
        hub->OpenPlayerPanel();
}

// Picks the mail, shows the content of its type, fills it, then marks the mail as read and
// refreshes the list behind it. A row number outside the current page is ignored: with one mail on
// the last page, only 1 is accepted.
void MailsController::OpenMessage(int mailNumber)
{
    if (mailNumber < 1 || mailNumber > static_cast<int>(listToDisplay.size()))
        return;
    engine::GameInstance& instance = Instance();
    TopMenuController* hub = TopMenu();
    SetActive(mailsBackground, false);
    if (hub)
        hub->RefreshPanel(messagePanel.Get());
    // Row 1 is index 0. The shared pointer keeps the mail alive when the refresh at the end
    // empties listToDisplay, and the answer and shop buttons use it later.
    currentPlayerMailInGame = listToDisplay[static_cast<std::size_t>(mailNumber - 1)];
    const PlayerMailInGame& mail = *currentPlayerMailInGame;
    const std::string_view typeName = TypeName(mail.Type());
    engine::GameObject* content = nullptr;
    // Goes through all the contents even after a match, so the one left from the previous mail is
    // switched off. With no match, content stays null and the type-specific part is skipped.
    for (const auto& handle : MailsTemplate)
        if (engine::GameObject* o = handle.Get())
        {
            const bool match = !typeName.empty() && o->Name() == typeName;
            o->SetActive(match);
            if (match)
                content = o;
        }
    if (content)
        switch (mail.Type())
        {
        case PlayerMailInGame::PlayerMailType::LevelUp:
            ShowShipOf(*content, true);
            break;
        case PlayerMailInGame::PlayerMailType::NewShipInLair:
            ShowShipOf(*content, false);
            break;
        case PlayerMailInGame::PlayerMailType::FriendMessage:
            if (engine::GameObject* body = content->FindChild(n::MAIL_TEXT))
                if (auto* text = body->GetComponent<engine::Text>())
                    text->text = mail.Message();
            Select(instance, content->FindChild(n::ANSWER_FRIEND_BUTTON));
            SetActive(answerPanel, false);
            break;
        default:
            break;
        }
    if (engine::GameObject* message = messagePanel.Get())
    {
        ShowOnlyNamed(message->FindChild(n::MESSAGE_ICON), typeName);
        if (engine::GameObject* sender = message->FindChild(n::MESSAGE_SENDER))
            if (auto* text = sender->GetComponent<engine::Text>())
                text->text = mail.Subject();
    }
    if (hub)
        hub->TrySendMessageReadOnDatabase(mailNumber);
    // Set locally before the refresh, so the row's state and the unread count change at once
    // without the list being loaded again.
    currentPlayerMailInGame->SetIsRead(true);
    SwitchToSpecificPage(CurrentMailPageIndex);
}

// Reads currentPlayerMailInGame without a check, so it must be set first, as OpenMessage does. An
// id of 0 or less is not looked up and counts as an unknown ship. Only a level-up mail has the
// extra text and shop button that are switched along with the ship.
void MailsController::ShowShipOf(engine::GameObject& content, bool levelUp)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const int entity = currentPlayerMailInGame->EntityID();
    const auto ship = entity > 0 ? config.GetBddShipDefinitionById(entity) : nullptr;
    engine::GameObject* name = content.FindChild(n::BOAT_NAME);
    auto* nameText = name ? name->GetComponent<engine::Text>() : nullptr;
    engine::GameObject* image = content.FindChild(n::BOAT_IMAGE);
    // A ship the catalogue does not know is shown as no ship at all.
    const bool known = ship != nullptr;
    if (nameText)
        nameText->text = known ? ship->EntityName() : std::string();
    if (image)
        if (auto* picture = image->GetComponent<engine::Image>())
            picture->SetEnabled(known);
    if (levelUp)
    {
        Switch(content.FindChild(n::BOAT_TEXT), known);
        Switch(content.FindChild(n::SHIPS_SHOP_BUTTON), known);
    }
}

// The message id is not used: the open mail is the one in currentPlayerMailInGame.
void MailsController::CloseMessage(int)
{
    currentPlayerMailInGame.reset();
    SetActive(messagePanel, false);
    SetActive(mailsBackground, true);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(mailsBackground.Get());
    SwitchToSpecificPage(CurrentMailPageIndex);
}

// Remembers the mail for ConfirmDelete and puts the selection on the Yes button. Nothing is erased
// yet.
void MailsController::OpenDeletePanel(int mailNumber)
{
    if (mailNumber < 1 || mailNumber > static_cast<int>(listToDisplay.size()))
        return;
    currentPlayerMailInGame = listToDisplay[static_cast<std::size_t>(mailNumber - 1)];
    SetActive(mailsBackground, false);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(deletePanel.Get());
    else
        SetActive(deletePanel, true);
    if (engine::GameObject* panel = deletePanel.Get())
        Select(Instance(), panel->FindChild(n::DELETE_YES));
}

// The id must be read before CancelDelete, which resets the current mail. Closing goes through
// CancelDelete in both cases, and the local list is not changed here.
void MailsController::ConfirmDelete()
{
    if (currentPlayerMailInGame)
        if (TopMenuController* hub = TopMenu())
            hub->TryDeleteMessageOnDatabaseByMessageID(currentPlayerMailInGame->MessageID());
    CancelDelete();
}

void MailsController::CancelDelete()
{
    SetActive(deletePanel, false);
    SetActive(mailsBackground, true);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(mailsPanel.Get());
    if (!Mails.empty() && IsShown(Mails.front()))
        Select(Instance(), Mails.front().Get()->FindChild(n::ROW_BUTTON));
    currentPlayerMailInGame.reset();
}

// The current mail is kept while the answer is written, because its sender and id go into the
// request.
void MailsController::OpenAnswerPanel()
{
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(answerPanel.Get());
    else
        SetActive(answerPanel, true);
    SetActive(messagePanel, false);
    if (engine::GameObject* panel = answerPanel.Get())
        Select(Instance(), panel->FindChild(n::ANSWER_INPUT));
}

// An overload next to the inherited GetObject() without arguments, which OnCreate uses. This one
// only passes the field to the hub for focus.
void MailsController::GetObject(engine::GameObject* selectableObject)
{
    if (TopMenuController* hub = TopMenu())
        hub->FocusInputField(selectableObject);
}

void MailsController::DeactivatePlaceholder(int state)
{
    if (TopMenuController* hub = TopMenu())
        hub->DeactivatePlaceholder(state);
}

// Goes back to the message being answered, which is still the current mail, and selects the answer
// button in its FriendMessage content.
void MailsController::CloseAnswerPanel()
{
    SetActive(answerPanel, false);
    if (TopMenuController* hub = TopMenu())
        hub->RefreshPanel(messagePanel.Get());
    else
        SetActive(messagePanel, true);
    if (engine::GameObject* message = messagePanel.Get())
        Select(Instance(),
               message->FindChild(std::string(n::MESSAGE_TYPES) + "/FriendMessage/" + n::ANSWER_FRIEND_BUTTON));
}

// The panel closes even when AnswerFriendChatMessage refuses to send, for instance when the text
// is too short. In that case the text stays in the field.
void MailsController::SendAnswer()
{
    AnswerFriendChatMessage();
    CloseAnswerPanel();
}

// Sends nothing unless the field exists, a mail is open and the text reaches ANSWER_MIN. The
// answer goes to the sender of the open mail and carries that mail's id as its parent.
void MailsController::AnswerFriendChatMessage()
{
    engine::GameObject* panel = answerPanel.Get();
    engine::GameObject* input = panel ? panel->FindChild(n::ANSWER_INPUT) : nullptr;
    auto* field = input ? input->GetComponent<engine::InputField>() : nullptr;
    if (!field || !currentPlayerMailInGame || field->GetText().size() < ANSWER_MIN)
        return;
    const std::string url = BuildRequestUrl(Instance(), ControllerSuffix, "AnswerMessageToFriend");
    const Form form = {{"AccountEmail", GameConfigurationManager::Of(Instance()).appUserLoginName},
                       {"FKReceptorPlayerID", std::to_string(currentPlayerMailInGame->FromPlayerID())},
                       {"Message", field->GetText()},
                       {"ParentId", std::to_string(currentPlayerMailInGame->MessageID())}};
    // The request is passed through MaskRequestForLog before it is logged, as the form holds the
    // account's email and the message.
    engine::Log::Info(LOG_TAG, "[SaveData Upload Header]  " + MaskRequestForLog(url, form));
    StartRoutine(Upload(url, form));
    // Cleared only after the form has been built from it, and only when an answer was sent.
    field->SetText("");
    CloseAnswerPanel();
}

void MailsController::AcceptFriendRequest()
{
    if (TopMenuController* hub = TopMenu())
        hub->AcceptFriendRequest();
}

void MailsController::RejectFriendRequest()
{
    if (TopMenuController* hub = TopMenu())
        hub->RejectFriendRequest();
}

// Common first step of the four ways out of a mail: it hides this screen and brings back the hub's
// main panels before the menu changes screen. The list background, which opening a message had
// switched off, is switched on again for the next visit.
void MailsController::LeaveThroughMail()
{
    HidePanels();
    if (TopMenuController* hub = TopMenu())
        hub->ShowMainPanels();
    SetActive(mailsBackground, true);
}

void MailsController::GoToItemsShop()
{
    LeaveThroughMail();
    if (MenuManager* menu = Menu())
    {
        menu->Shop();
        if (menu->switchShop.Get())
            menu->switchShop.Get()->SwitchToItemsShopScreen();
    }
}

void MailsController::GoToShipShop()
{
    // Without an open mail the id is 0, and the shop then opens without loading a particular ship.
    const int entity = currentPlayerMailInGame ? currentPlayerMailInGame->EntityID() : 0;
    LeaveThroughMail();
    if (MenuManager* menu = Menu())
    {
        // The shop is opened before a ship is loaded into it, and GoToItemsShop keeps the same
        // order for its own screen.
        menu->Shop();
        if (ShipShopController* shop = menu->shipShop.Get(); shop && entity > 0)
            shop->LoadShipById(entity);
    }
}

void MailsController::GoToLair()
{
    LeaveThroughMail();
    if (MenuManager* menu = Menu())
        menu->Lair();
}

void MailsController::GoToLobby()
{
    LeaveThroughMail();
    if (MenuManager* menu = Menu())
        menu->PlayMode("OnlineLobby");
}

} // namespace game
