/*
 * Builds the mail, friends, transaction and player screens in code, as trees of named UI objects
 * beneath the menu canvas. Each public screen builder takes its root object from the canvas,
 * attaches one controller to it, creates the parts and binds the buttons to that controller, then
 * calls OnCreate and finally HidePanels. That order matters: the buttons need the controller to
 * exist, and OnCreate needs the finished tree. Object names are the link between this code and the
 * controllers, so a renamed part has to be renamed where it is looked up as well. The last
 * function runs the four builders and then joins the result to the canvas's TopMenuController, if
 * it has one.
 */
#include "scenes/AccountScreens.h"

#include "account/FriendsController.h"
#include "account/FriendsScreenNames.h"
#include "account/MailsController.h"
#include "account/MailsScreenNames.h"
#include "account/PlayerStatsController.h"
#include "account/TopMenuController.h"
#include "account/TransactionController.h"
#include "core/PlayerMailInGame.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuNames.h"
#include "menu/UiKit.h"
#include "scenes/LoginKeyboard.h"
#include "scenes/OnlineUiKit.h"

#include <functional>

namespace game::account_ui
{
namespace
{
using engine::GameObject;
using engine::Vec2;
namespace n = mails_names;

// Rows repeat every 64 units, this height plus a gap of 8. The list body is 470 high, so seven
// rows take 7 * 64 - 8 = 440 and fit, while eight would need 504.
constexpr float ROW_HEIGHT = 56.0f;
constexpr float ROW_WIDTH = 840.0f;

// Returns the canvas's child of that name if there is one and makes a group otherwise, so a root
// that already exists keeps its place in the tree. Just the root is reused: the builders add their
// component and children without looking for earlier ones, so each should run once per canvas.
GameObject& GroupIn(GameObject& canvas, const char* name)
{
    if (GameObject* existing = canvas.FindChild(name))
        return *existing;
    return ui::Group(canvas, name);
}

// The text is looked up at the moment of the call and passed on as a plain string. Captions made
// with it therefore stay in the language that was current during the build until something sets
// them again.
std::string Tr(engine::Scene& scene, const char* key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

// Binds a button to a method of a controller. Callers write the controller type out, as in
// Click<MailsController>, because the compiler cannot deduce C from a lambda passed where a
// std::function<void(C&)> is expected.
template <class C> void Click(engine::Button& button, C& component, std::function<void(C&)> action)
{
    // The closure stores a handle and not the reference it was given, since the button's listener
    // may outlive the component. Get is tested at each click, and a click that finds no component
    // does nothing.
    engine::Handle<C> handle(&component);
    ui::OnClick(button,
                [handle, action]
                {
                    if (C* c = handle.Get())
                        action(*c);
                });
}

// One small square per mail type, named after the type; the screen enables the one that applies.
void TypeIcons(GameObject& parent, const char* name, Vec2 anchor, Vec2 offset, float side)
{
    // The squares lie on top of each other at the centre of one box, so no more than one should be
    // enabled at a time. The loop index is cast to PlayerMailType for the colour, which means
    // TYPE_NAMES has to stay in the order of that enum.
    GameObject& icons = ui::Box(parent, name, anchor, offset, {side, side});
    for (std::size_t i = 0; i < std::size(n::TYPE_NAMES); ++i)
    {
        engine::Image& icon =
            ui::Picture(icons, n::TYPE_NAMES[i], {0.5f, 0.5f}, {}, {side, side},
                        PlayerMailInGame::GetTypeColor(static_cast<PlayerMailInGame::PlayerMailType>(i)));
        icon.raycastTarget = false;
        // This switches off the image component, not its object, so the icon has to be shown again
        // through the component. Activating the object would not bring it back.
        icon.SetEnabled(false);
    }
}

// Builds one line of the mail list. The number counts from 1 and is used three ways: as the suffix
// of the object's name, as the row controller's mailItemNumber and as the argument of both button
// actions. The mail controller thus receives a row number, not the identity of a mail, and has to
// work out which mail the row shows.
void BuildRow(engine::Scene& scene, GameObject& rows, MailsController& mails, int number)
{
    // Rows hang from the top and go down in negative steps: row 1 is at 0, row 2 at -64 and row 3
    // at -128. A number of 0 would put the row above the list.
    const float top = -(ROW_HEIGHT + 8.0f) * static_cast<float>(number - 1);
    engine::Image& back = ui::Picture(rows, n::ROW_PREFIX + std::to_string(number), {0.5f, 1.0f}, {0.0f, top},
                                      {ROW_WIDTH, ROW_HEIGHT}, engine::Color::White());
    GameObject& row = back.GetObject();
    back.raycastTarget = false;
    // The number is set while the row is being built, so it is already there when the mail
    // controller's OnCreate runs.
    row.AddComponent<MailInfoController>().mailItemNumber = number;
    TypeIcons(row, n::ROW_TYPE, {0.0f, 0.5f}, {14.0f, 0.0f}, 36.0f);
    GameObject& state = ui::Box(row, n::ROW_STATE, {0.0f, 0.5f}, {60.0f, 0.0f}, {18.0f, 18.0f});
    ui::Picture(state, n::ROW_READ, {0.5f, 0.5f}, {}, {18.0f, 18.0f}, ui::theme::INK_DIM).raycastTarget = false;
    ui::Picture(state, n::ROW_UNREAD, {0.5f, 0.5f}, {}, {18.0f, 18.0f}, ui::theme::GOLD).raycastTarget = false;
    engine::Button& open = ui::Button(row, n::ROW_BUTTON, "", {0.0f, 0.5f}, {96.0f, 0.0f}, {600.0f, 48.0f});
    // The button is made with an empty caption, and its text may be missing, hence the test. Left
    // alignment makes the captions of successive rows start at the same x whatever their length.
    if (engine::Text* caption = ui::CaptionOf(open))
        caption->alignment = engine::TextAnchor::MiddleLeft;
    // The number is captured by value because this function has long returned when the click
    // comes.
    Click<MailsController>(open, mails, [number](MailsController& m) { m.OpenMessage(number); });
    engine::Button& erase = ui::Button(row, n::ROW_DELETE, Tr(scene, "Mails.Delete"), {1.0f, 0.5f}, {-10.0f, 0.0f},
                                       {120.0f, 48.0f}, ui::ButtonStyle::Danger);
    Click<MailsController>(erase, mails, [number](MailsController& m) { m.OpenDeletePanel(number); });
}

// The content object of one mail type: its description and what the type lets the player do.
void BuildContent(engine::Scene& scene, GameObject& types, MailsController& mails, std::size_t type)
{
    // Makes the part of an opened mail that depends on its type. The group is named after the
    // type, and the same index is cast to the enum in the switch below, so a name out of order
    // would put one type's buttons under another type's name.
    GameObject& content = ui::Group(types, n::TYPE_NAMES[type]);
    // The text key is derived from the type's name: a type called X reads the entry Mails.Type.X.
    // Adding or renaming a type therefore also calls for a matching text entry.
    const std::string key = std::string("Mails.Type.") + n::TYPE_NAMES[type];
    ui::Label(content, "Description", Tr(scene, key.c_str()), ui::theme::BODY_SIZE, {0.5f, 1.0f}, {0.0f, -10.0f},
              {820.0f, 60.0f});
    using T = PlayerMailInGame::PlayerMailType;
    // Capturing by reference is fine for this helper, as it is called only while BuildContent
    // runs. The actions handed to it are kept for later clicks, so they must not refer to locals;
    // the ones below capture nothing.
    auto button = [&](const char* name, const char* captionKey, float x, std::function<void(MailsController&)> action)
    {
        engine::Button& b = ui::Button(content, name, Tr(scene, captionKey), {0.5f, 0.0f}, {x, 20.0f},
                                       {300.0f, ui::theme::BUTTON_HEIGHT});
        Click<MailsController>(b, mails, std::move(action));
    };
    // A type without a case of its own falls to the default and shows its description with no
    // buttons.
    switch (static_cast<T>(type))
    {
    case T::FriendMessage:
        // The message text is created empty, under a fixed name, because its content depends on
        // the mail that gets opened.
        ui::Label(content, n::MAIL_TEXT, "", ui::theme::BODY_SIZE, {0.5f, 1.0f}, {0.0f, -80.0f}, {820.0f, 160.0f},
                  engine::TextAnchor::UpperLeft);
        button(n::ANSWER_FRIEND_BUTTON, "Mails.Answer", 0.0f, [](MailsController& m) { m.OpenAnswerPanel(); });
        break;
    case T::FriendRequest:
        button(n::ACCEPT_BUTTON, "Mails.Accept", -170.0f, [](MailsController& m) { m.AcceptFriendRequest(); });
        button(n::REJECT_BUTTON, "Mails.Reject", 170.0f, [](MailsController& m) { m.RejectFriendRequest(); });
        break;
    case T::LevelUp:
    case T::NewShipInLair:
    {
        // Both boat mails share this picture and name box. They differ in what follows: a level-up
        // adds an explaining line and a way to the ship shop, a new ship gets a button to the
        // lair.
        GameObject& boat = ui::Box(content, "Boat", {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 120.0f});
        ui::Picture(boat, "BoatImage", {0.5f, 1.0f}, {0.0f, 0.0f}, {80.0f, 80.0f}, ui::theme::FILL);
        ui::Label(boat, "BoatName", "", ui::theme::BODY_SIZE, {0.5f, 0.0f}, {0.0f, 0.0f}, {300.0f, 36.0f});
        if (static_cast<T>(type) == T::LevelUp)
        {
            ui::Label(content, n::BOAT_TEXT, Tr(scene, "Mails.BoatText"), ui::theme::SMALL_SIZE, {0.5f, 1.0f},
                      {0.0f, -70.0f}, {820.0f, 30.0f});
            // The shop button sits in a box of its own, one level deeper than the other types'
            // buttons. The button helper above puts its buttons straight into the content, so this
            // one is built by hand, and its path contains the extra "Ship" step.
            GameObject& ship = ui::Box(content, "Ship", {0.5f, 0.0f}, {0.0f, 20.0f}, {300.0f, 60.0f});
            engine::Button& b = ui::Button(ship, "ShipsShopButton", Tr(scene, "Mails.GoToShipShop"), {0.0f, 0.0f}, {},
                                           {300.0f, ui::theme::BUTTON_HEIGHT});
            Click<MailsController>(b, mails, [](MailsController& m) { m.GoToShipShop(); });
        }
        else
            button(n::LAIR_BUTTON, "Mails.GoToLair", 0.0f, [](MailsController& m) { m.GoToLair(); });
        break;
    }
    case T::Gift:
    case T::Results:
        button(n::ITEMS_SHOP_BUTTON, "Mails.GoToItemsShop", 0.0f, [](MailsController& m) { m.GoToItemsShop(); });
        break;
    case T::Event:
        button(n::LOBBY_BUTTON, "Mails.GoToLobby", 0.0f, [](MailsController& m) { m.GoToLobby(); });
        break;
    default:
        break;
    }
}

void BuildList(engine::Scene& scene, GameObject& panel, MailsController& mails)
{
    GameObject& list = ui::Panel(panel, n::MAILS_BACKGROUND, {920.0f, 640.0f});
    ui::Title(list, Tr(scene, "Mails.Title"));
    GameObject& header = ui::Box(list, "Header", {0.5f, 1.0f}, {0.0f, -70.0f}, {880.0f, 60.0f});
    GameObject& pages = ui::Box(header, "Pages", {0.0f, 0.5f}, {150.0f, 0.0f}, {380.0f, 50.0f});
    // Page numbers count from 1 in the name, the caption and the call. Buttons are 56 wide and 62
    // apart, so page 3 starts at 124. Six of them take 5 * 62 + 56 = 366 of the 380 wide box; a
    // seventh would need 428.
    for (int p = 1; p <= MailsController::PAGE_BUTTONS; ++p)
    {
        engine::Button& b = ui::Button(pages, n::PAGE_PREFIX + std::to_string(p), std::to_string(p), {0.0f, 0.0f},
                                       {static_cast<float>(p - 1) * 62.0f, 0.0f}, {56.0f, 50.0f}, ui::ButtonStyle::Tab);
        Click<MailsController>(b, mails, [p](MailsController& m) { m.SwitchToSpecificPage(p); });
    }
    auto headerButton = [&](const char* path, const std::string& caption, float x, float width,
                            std::function<void(MailsController&)> action)
    {
        // The constants are paths that start with "Header/", while the button is created directly
        // in the header and needs the last part alone. Seven characters are cut off, so "Header/X"
        // becomes "X". The prefix is not checked: another one would give a wrong name, and a path
        // shorter than seven characters makes substr throw std::out_of_range.
        const std::string name = std::string(path).substr(std::string("Header/").size());
        engine::Button& b = ui::Button(header, name, caption, {0.0f, 0.5f}, {x, 0.0f}, {width, 50.0f});
        Click<MailsController>(b, mails, std::move(action));
    };
    headerButton(n::PREVIOUS_PAGE, "<", 0.0f, 60.0f, [](MailsController& m) { m.SwitchToPreviousPage("Mails"); });
    headerButton(n::NEXT_PAGE, ">", 70.0f, 60.0f, [](MailsController& m) { m.SwitchToNextPage("Mails"); });
    headerButton(n::CLOSE_MAILS, Tr(scene, "Mails.Close"), 720.0f, 160.0f,
                 [](MailsController& m) { m.CloseMainPanel(); });
    GameObject& body = ui::Box(list, "Body", {0.5f, 1.0f}, {0.0f, -140.0f}, {880.0f, 470.0f});
    ui::Label(body, "EmptyMailsText", Tr(scene, "Mails.Empty"), ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {0.0f, 0.0f},
              {800.0f, 60.0f});
    // A fixed set of rows is made once, numbered from 1 to DEFAULT_PER_PAGE, so turning the page
    // has to refill these rows and not create new ones.
    GameObject& rows = ui::Group(body, "Rows");
    for (int i = 1; i <= MailsController::DEFAULT_PER_PAGE; ++i)
        BuildRow(scene, rows, mails, i);
}

void BuildMessage(engine::Scene& scene, GameObject& panel, MailsController& mails)
{
    GameObject& message = ui::Group(panel, n::MESSAGE_PANEL);
    GameObject& background = ui::Panel(message, "MailBackground", {920.0f, 600.0f});
    GameObject& header = ui::Box(background, "Header", {0.5f, 1.0f}, {0.0f, -70.0f}, {880.0f, 70.0f});
    TypeIcons(header, "IconMessage", {0.0f, 0.5f}, {10.0f, 0.0f}, 48.0f);
    ui::Label(header, "Sender", "", ui::theme::HEADING_SIZE, {0.0f, 0.5f}, {80.0f, 0.0f}, {560.0f, 60.0f},
              engine::TextAnchor::MiddleLeft);
    GameObject& body = ui::Box(background, "Body", {0.5f, 1.0f}, {0.0f, -150.0f}, {880.0f, 420.0f});
    // The contents of all mail types are built up front as groups within one parent, and none is
    // hidden here. They share the same area, so whoever opens a message has to show the one for
    // its type and hide the others.
    GameObject& types = ui::Group(body, "MessageType");
    for (std::size_t t = 0; t < std::size(n::TYPE_NAMES); ++t)
        BuildContent(scene, types, mails, t);
    engine::Button& close = ui::Button(background, "CloseButton", Tr(scene, "Mails.Close"), {1.0f, 1.0f},
                                       {-20.0f, -80.0f}, {160.0f, 50.0f});
    Click<MailsController>(close, mails, [](MailsController& m) { m.CloseMessage(0); });
}

void BuildAnswer(engine::Scene& scene, GameObject& panel, MailsController& mails)
{
    GameObject& answer = ui::Panel(panel, n::ANSWER_PANEL, {720.0f, 320.0f});
    ui::Title(answer, Tr(scene, "Mails.AnswerTitle"));
    // The field returned by the helper is used at once to cap the answer at 200 characters, the
    // same limit as for the friend chat further down.
    online_ui::Field(scene, n::ANSWER_INPUT, answer, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 56.0f},
                     Tr(scene, "Mails.AnswerPlaceholder"))
        .characterLimit = 200;
    engine::Button& send = ui::Button(answer, n::ANSWER_SEND, Tr(scene, "Mails.Send"), {0.5f, 0.0f}, {-160.0f, 24.0f},
                                      {300.0f, ui::theme::BUTTON_HEIGHT});
    Click<MailsController>(send, mails, [](MailsController& m) { m.SendAnswer(); });
    engine::Button& cancel = ui::Button(answer, n::ANSWER_CANCEL, Tr(scene, "Mails.Cancel"), {0.5f, 0.0f},
                                        {160.0f, 24.0f}, {300.0f, ui::theme::BUTTON_HEIGHT});
    Click<MailsController>(cancel, mails, [](MailsController& m) { m.CloseAnswerPanel(); });
}

void BuildDelete(engine::Scene& scene, GameObject& panel, MailsController& mails)
{
    // Deleting takes two clicks. The row's button passes its number to OpenDeletePanel, but Yes
    // and No below pass none, so the controller has to remember the chosen row from the first
    // click to the second.
    GameObject& erase = ui::Panel(panel, n::DELETE_PANEL, {560.0f, 280.0f});
    GameObject& background = ui::Group(erase, "Background");
    ui::Label(background, "Question", Tr(scene, "Mails.DeleteConfirm"), ui::theme::HEADING_SIZE, {0.5f, 1.0f},
              {0.0f, -50.0f}, {520.0f, 80.0f});
    engine::Button& yes = ui::Button(background, "Yes", Tr(scene, "Mails.Yes"), {0.5f, 0.0f}, {-130.0f, 24.0f},
                                     {230.0f, ui::theme::BUTTON_HEIGHT}, ui::ButtonStyle::Danger);
    Click<MailsController>(yes, mails, [](MailsController& m) { m.ConfirmDelete(); });
    engine::Button& no = ui::Button(background, "No", Tr(scene, "Mails.No"), {0.5f, 0.0f}, {130.0f, 24.0f},
                                    {230.0f, ui::theme::BUTTON_HEIGHT});
    Click<MailsController>(no, mails, [](MailsController& m) { m.CancelDelete(); });
}
} // namespace

void BuildMailsScreen(engine::Scene& scene, GameObject& menuCanvas)
{
    // The component is attached before the parts because the builders below bind their buttons to
    // it. OnCreate is called explicitly after the last of them; a part added after that call would
    // be missed by its lookups.
    GameObject& panel = GroupIn(menuCanvas, main_menu::MAILS_PANEL);
    // The screen's parts exist before the component looks them up.
    auto& mails = panel.AddComponent<MailsController>();
    BuildList(scene, panel, mails);
    BuildMessage(scene, panel, mails);
    BuildAnswer(scene, panel, mails);
    BuildDelete(scene, panel, mails);
    mails.OnCreate();
    // Hidden as the menu opens: the screens open on demand.
    mails.HidePanels();
}

namespace
{
namespace f = friends_names;
using FC = FriendsController;

// Makes a button with its caption and click action in one go. It takes a text key and translates
// it itself, unlike TButton below, which expects the finished caption. The button is returned so
// that a caller can hang more parts on it, as the join button does with its image.
engine::Button& FButton(engine::Scene& scene, GameObject& parent, const char* name, const char* key, Vec2 anchor,
                        Vec2 offset, Vec2 size, FC& screen, std::function<void(FC&)> action,
                        ui::ButtonStyle style = ui::ButtonStyle::Normal)
{
    engine::Button& b = ui::Button(parent, name, Tr(scene, key), anchor, offset, size, style);
    Click<FC>(b, screen, std::move(action));
    return b;
}

void BuildFriendsList(engine::Scene& scene, GameObject& screenObject, FC& screen)
{
    GameObject& list = ui::Panel(screenObject, f::LIST_PANEL, {920.0f, 640.0f});
    ui::Title(list, Tr(scene, "Friends.Title"));
    GameObject& header = ui::Box(list, "Header", {0.5f, 1.0f}, {0.0f, -70.0f}, {880.0f, 60.0f});
    GameObject& pages = ui::Box(header, "Pages", {0.0f, 0.5f}, {0.0f, 0.0f}, {600.0f, 50.0f});
    const char* tabKeys[] = {"Friends.All", "Friends.Online", "Friends.Search"};
    // The tab index starts at 0 but the controller's categories start at 1, so tabs 0, 1 and 2
    // call SwitchFriendsCategory with 1, 2 and 3. TAB_NAMES and tabKeys are read with the same
    // index and must keep the same order. Tabs are 190 wide and 200 apart, which fills 590 of the
    // 600 wide box.
    for (int t = 0; t < 3; ++t)
        FButton(
            scene, pages, f::TAB_NAMES[t], tabKeys[t], {0.0f, 0.0f}, {static_cast<float>(t) * 200.0f, 0.0f},
            {190.0f, 50.0f}, screen, [t](FC& c) { c.SwitchFriendsCategory(t + 1); }, ui::ButtonStyle::Tab);
    FButton(scene, header, "CloseButton", "Mails.Close", {1.0f, 0.5f}, {0.0f, 0.0f}, {160.0f, 50.0f}, screen,
            [](FC& c) { c.CloseMainPanel(); });
    GameObject& body = ui::Box(list, "Body", {0.5f, 1.0f}, {0.0f, -140.0f}, {880.0f, 470.0f});
    // The scrolling list is made without entries; friends have to be added to it at run time.
    ui::List(body, "Scroll View", {0.5f, 1.0f}, {0.0f, 0.0f}, {880.0f, 470.0f}, 6.0f);
    // This label lies over the list, so it is taken out of pointer hits to let clicks and drags
    // reach the list beneath.
    ui::Label(body, "EmptyText", Tr(scene, "Friends.Empty"), ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {}, {800.0f, 60.0f})
        .raycastTarget = false;

    // The search form and the search result further down hang at the same place in the body as the
    // friends list, and all of them are left active here. They overlap, so the category and the
    // state of the search have to decide which one is visible.
    GameObject& search = ui::Box(body, "SearchBody", {0.5f, 1.0f}, {0.0f, -20.0f}, {880.0f, 200.0f});
    ui::Label(search, "Hint", Tr(scene, "Friends.TypeName"), ui::theme::BODY_SIZE, {0.5f, 1.0f}, {}, {800.0f, 40.0f});
    online_ui::Field(scene, f::SEARCH_FIELD, search, {0.5f, 1.0f}, {0.0f, -50.0f}, {600.0f, 56.0f},
                     Tr(scene, "Friends.NamePlaceholder"))
        .characterLimit = 32;
    GameObject& line = ui::Box(search, "Line", {0.5f, 0.0f}, {0.0f, 0.0f}, {880.0f, 60.0f});
    FButton(scene, line, "GoToInputField", "Friends.TypeNameButton", {0.0f, 0.5f}, {20.0f, 0.0f}, {300.0f, 56.0f},
            screen, [](FC& c) { c.DisplayInputField(); });
    FButton(scene, line, "Search", "Friends.SearchButton", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 56.0f}, screen,
            [](FC& c) { c.SearchForFriend(); });
    FButton(scene, line, "Cancel", "Mails.Cancel", {1.0f, 0.5f}, {-20.0f, 0.0f}, {240.0f, 56.0f}, screen,
            [](FC& c) { c.CancelFriendSearch(); });

    GameObject& result = ui::Box(body, "SearchResult", {0.5f, 1.0f}, {0.0f, -20.0f}, {880.0f, 260.0f});
    GameObject& image = ui::Box(result, "Image", {0.5f, 0.5f}, {}, {880.0f, 260.0f});
    ui::Label(image, "ResultText", "", ui::theme::HEADING_SIZE, {0.5f, 1.0f}, {}, {860.0f, 100.0f});
    // An empty box that starts inactive and takes up no more than a name inside the result. The
    // card with a friend's details is the separate panel made by BuildFriendCard.
    ui::Box(image, "FriendCard", {0.5f, 0.5f}, {}, {10.0f, 10.0f}).SetActive(false);
    GameObject& resultLine = ui::Box(image, "Line", {0.5f, 0.0f}, {0.0f, 60.0f}, {880.0f, 60.0f});
    FButton(scene, resultLine, "SendInvite", "Friends.SendInvite", {0.0f, 0.5f}, {20.0f, 0.0f}, {260.0f, 56.0f}, screen,
            [](FC&) {});
    FButton(scene, resultLine, "NewSearch", "Friends.NewSearch", {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 56.0f}, screen,
            [](FC& c) { c.NewNameSearch(); });
    FButton(scene, resultLine, "CancelInvite", "Friends.Back", {1.0f, 0.5f}, {-20.0f, 0.0f}, {260.0f, 56.0f}, screen,
            [](FC& c) { c.CancelInvite(); });
}

// Builds the details of one friend. Names, level, experience and both text columns start empty,
// and none of the button actions says which friend is meant, so the controller must know the
// chosen friend before the card is shown or its buttons are used.
void BuildFriendCard(engine::Scene& scene, GameObject& screenObject, FC& screen)
{
    GameObject& card = ui::Panel(screenObject, f::CARD, {860.0f, 620.0f});
    GameObject& top = ui::Box(card, "Top", {0.5f, 1.0f}, {0.0f, -20.0f}, {820.0f, 200.0f});
    ui::Picture(top, "PirateImg", {0.0f, 1.0f}, {0.0f, 0.0f}, {90.0f, 90.0f}, ui::theme::GOLD).raycastTarget = false;
    ui::Label(top, "PirateName", "", ui::theme::HEADING_SIZE, {0.0f, 1.0f}, {110.0f, 0.0f}, {460.0f, 44.0f},
              engine::TextAnchor::MiddleLeft);
    GameObject& level = ui::Box(top, "LevelUp", {1.0f, 1.0f}, {0.0f, 0.0f}, {110.0f, 60.0f});
    ui::Label(level, "Text", "", ui::theme::TITLE_SIZE, {0.5f, 0.5f}, {}, {110.0f, 60.0f});
    engine::Slider& xp = ui::Slider(top, "XPSlider", {0.0f, 1.0f}, {110.0f, -60.0f}, {460.0f, 26.0f}, false);
    // The label is a child of the slider's own object, so it moves and hides with the bar, and its
    // path runs through "XPSlider".
    ui::Label(xp.GetObject(), "Experience", "", ui::theme::SMALL_SIZE, {0.5f, 0.5f}, {}, {460.0f, 26.0f});
    engine::Button& join = FButton(scene, top, "FriendJoin", "Friends.Join", {0.0f, 0.0f}, {0.0f, 0.0f},
                                   {190.0f, 56.0f}, screen, [](FC& c) { c.OpenJoinFriendPanel(); });
    ui::Picture(join.GetObject(), "Image", {0.0f, 0.5f}, {8.0f, 0.0f}, {16.0f, 16.0f}, engine::Color::White())
        .raycastTarget = false;
    // The four buttons of this row start at 0, 205, 410 and 615. At 190 wide they leave gaps of 15
    // and end at 805, inside the 820 wide box, so there is no room for a fifth.
    FButton(scene, top, "FriendMessage", "Friends.Message", {0.0f, 0.0f}, {205.0f, 0.0f}, {190.0f, 56.0f}, screen,
            [](FC& c) { c.OpenFriendChatPanel(); });
    FButton(
        scene, top, "FriendDelete", "Friends.Delete", {0.0f, 0.0f}, {410.0f, 0.0f}, {190.0f, 56.0f}, screen,
        [](FC& c) { c.OpenDeleteFriendPanel(); }, ui::ButtonStyle::Danger);
    FButton(scene, top, "Back", "Friends.Back", {0.0f, 0.0f}, {615.0f, 0.0f}, {190.0f, 56.0f}, screen,
            [](FC& c) { c.CloseOnlineFriendPanel(); });
    GameObject& bottom = ui::Box(card, "Bottom", {0.5f, 0.0f}, {0.0f, 20.0f}, {820.0f, 360.0f});
    ui::Label(bottom, "Column1", "", ui::theme::BODY_SIZE, {0.0f, 1.0f}, {}, {820.0f, 200.0f},
              engine::TextAnchor::UpperLeft);
    ui::Label(bottom, "Column2", "", ui::theme::BODY_SIZE, {0.0f, 0.0f}, {}, {820.0f, 140.0f},
              engine::TextAnchor::UpperLeft);
}

// A small panel with a text and two buttons.
void BuildQuestion(engine::Scene& scene, GameObject& screenObject, const char* name, const char* textKey,
                   const char* yesKey, std::function<void(FC&)> yes, std::function<void(FC&)> no, FC& screen)
{
    // The name is that of the outer panel, while the parts inside are called the same in each
    // question. Lookups must therefore go through the panel's name to reach the right "Text",
    // "Yes" or "No".
    GameObject& panel = ui::Panel(screenObject, name, {640.0f, 300.0f});
    GameObject& background = ui::Group(panel, "Background");
    // The text key may be null, as it is for the join question. The label is then still created,
    // but empty, so that a text can be put in later.
    ui::Label(background, "Text", textKey ? Tr(scene, textKey) : "", ui::theme::BODY_SIZE, {0.5f, 1.0f}, {0.0f, -30.0f},
              {600.0f, 140.0f});
    FButton(scene, background, "Yes", yesKey, {0.5f, 0.0f}, {-150.0f, 24.0f}, {270.0f, ui::theme::BUTTON_HEIGHT},
            screen, std::move(yes));
    FButton(scene, background, "No", "Mails.Cancel", {0.5f, 0.0f}, {150.0f, 24.0f}, {270.0f, ui::theme::BUTTON_HEIGHT},
            screen, std::move(no));
}

void BuildFriendChat(engine::Scene& scene, GameObject& screenObject, FC& screen)
{
    GameObject& chat = ui::Panel(screenObject, f::CHAT_PANEL, {720.0f, 320.0f});
    ui::Title(chat, Tr(scene, "Friends.ChatTitle"));
    // Neither Send nor Cancel passes the text or the friend on. The message has to be read from
    // this field by its name, and the receiver has to be known to the controller already.
    online_ui::Field(scene, f::CHAT_FIELD, chat, {0.5f, 0.5f}, {}, {640.0f, 56.0f},
                     Tr(scene, "Mails.AnswerPlaceholder"))
        .characterLimit = 200;
    FButton(scene, chat, "Send", "Mails.Send", {0.5f, 0.0f}, {-160.0f, 24.0f}, {300.0f, ui::theme::BUTTON_HEIGHT},
            screen, [](FC& c) { c.SendFriendChatMessage(); });
    FButton(scene, chat, "Cancel", "Mails.Cancel", {0.5f, 0.0f}, {160.0f, 24.0f}, {300.0f, ui::theme::BUTTON_HEIGHT},
            screen, [](FC& c) { c.CloseFriendChatPanel(); });
}
} // namespace

void BuildFriendsScreen(engine::Scene& scene, GameObject& menuCanvas)
{
    GameObject& screenObject = GroupIn(menuCanvas, main_menu::FRIENDS_PANEL);
    auto& screen = screenObject.AddComponent<FriendsController>();
    BuildFriendsList(scene, screenObject, screen);
    BuildFriendCard(scene, screenObject, screen);
    // The join question passes no text key, so its wording must be set before the panel is shown.
    // The delete question below has a fixed text.
    BuildQuestion(
        scene, screenObject, f::JOIN_PANEL, nullptr, "Friends.Join", [](FC& c) { c.JoinOnLineFriend(); },
        [](FC& c) { c.CloseJoinFriendPanel(); }, screen);
    BuildFriendChat(scene, screenObject, screen);
    BuildQuestion(
        scene, screenObject, f::DELETE_PANEL, "Friends.DeleteConfirm", "Friends.Delete",
        [](FC& c) { c.ConfirmDelete(); }, [](FC& c) { c.CancelDelete(); }, screen);
    screen.OnCreate();
    // Hidden as the menu opens: the screens open on demand.
    screen.HidePanels();
}

namespace
{
using TC = TransactionController;

// Takes a finished caption and not a text key, because some captions here are signs such as "+"
// and "-" and others have a number put into them first. Callers that need a translation call Tr
// themselves.
engine::Button& TButton(engine::Scene& scene, GameObject& parent, const char* name, const std::string& caption,
                        Vec2 anchor, Vec2 offset, Vec2 size, TC& panel, std::function<void(TC&)> action)
{
    engine::Button& b = ui::Button(parent, name, caption, anchor, offset, size);
    Click<TC>(b, panel, std::move(action));
    (void)scene;
    return b;
}

// Builds the confirmation for either kind of transaction. The flag picks the question and decides
// whether the two amounts exist; the buttons are the same for both, with the actions supplied by
// the caller.
void TransactionConfirm(engine::Scene& scene, GameObject& root, const char* name, TC& panel,
                        std::function<void(TC&)> yes, std::function<void(TC&)> no, bool conversion)
{
    GameObject& confirm = ui::Panel(root, name, {560.0f, 300.0f});
    GameObject& background = ui::Group(confirm, "Background");
    ui::Label(background, "Text", Tr(scene, conversion ? "Ingots.ConfirmConvert" : "Ingots.ConfirmPack"),
              ui::theme::BODY_SIZE, {0.5f, 1.0f}, {0.0f, -20.0f}, {520.0f, 80.0f});
    // The ingot and gold amounts exist in the conversion panel alone. Code that fills them in must
    // not expect to find them in the panel for buying a pack.
    if (conversion)
    {
        ui::Label(background, "IngotText", "0", ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {-120.0f, 10.0f},
                  {200.0f, 50.0f});
        ui::Label(background, "GoldText", "0", ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {120.0f, 10.0f}, {200.0f, 50.0f})
            .color = ui::theme::GOLD;
    }
    TButton(scene, background, "Buy", Tr(scene, "Ingots.Confirm"), {0.5f, 0.0f}, {-130.0f, 24.0f},
            {240.0f, ui::theme::BUTTON_HEIGHT}, panel, std::move(yes));
    TButton(scene, background, "No", Tr(scene, "Mails.Cancel"), {0.5f, 0.0f}, {130.0f, 24.0f},
            {240.0f, ui::theme::BUTTON_HEIGHT}, panel, std::move(no));
}
} // namespace

void BuildTransactionsPanel(engine::Scene& scene, GameObject& menuCanvas)
{
    GameObject& root = GroupIn(menuCanvas, main_menu::TRANSACTION_PANEL);
    auto& panel = root.AddComponent<TC>();
    GameObject& categories = ui::Box(root, "Categories", {0.5f, 1.0f}, {0.0f, -80.0f}, {820.0f, 56.0f});
    // The categories are plain numbers: 1 stands for converting ingots to gold and 2 for the
    // packs. They must agree with what SwitchTransactionCategory expects.
    TButton(scene, categories, "Convert", Tr(scene, "Ingots.ToGold"), {0.0f, 0.5f}, {0.0f, 0.0f}, {260.0f, 52.0f},
            panel, [](TC& t) { t.SwitchTransactionCategory(1); });
    TButton(scene, categories, "Buy", Tr(scene, "Ingots.Packs"), {0.0f, 0.5f}, {270.0f, 0.0f}, {260.0f, 52.0f}, panel,
            [](TC& t) { t.SwitchTransactionCategory(2); });
    TButton(scene, categories, "CloseButton", Tr(scene, "Mails.Close"), {1.0f, 0.5f}, {0.0f, 0.0f}, {180.0f, 52.0f},
            panel, [](TC& t) { t.CloseMainPanel(); });

    // This panel and "IngotCategory" below have the same size and position, so they cover each
    // other and only one should be visible at a time.
    GameObject& gold = ui::Panel(root, "GoldCategory", {820.0f, 460.0f}, {0.5f, 0.5f}, {0.0f, -50.0f});
    GameObject& transfer = ui::Group(gold, "Transfer");
    GameObject& personal = ui::Box(transfer, "PersonalGold", {0.5f, 1.0f}, {0.0f, -20.0f}, {760.0f, 50.0f});
    ui::Label(personal, "Caption", Tr(scene, "Ingots.GoldInLair"), ui::theme::BODY_SIZE, {0.0f, 0.5f}, {},
              {400.0f, 50.0f}, engine::TextAnchor::MiddleLeft);
    ui::Label(personal, "GoldAmount", "0", ui::theme::HEADING_SIZE, {1.0f, 0.5f}, {}, {300.0f, 50.0f},
              engine::TextAnchor::MiddleRight)
        .color = ui::theme::GOLD;
    engine::Slider& slider = ui::Slider(transfer, "ConvertSlider", {0.5f, 0.5f}, {0.0f, 60.0f}, {560.0f, 30.0f}, true);
    // Ingots are converted in whole units, so the slider must not stop between two numbers. This
    // is set before the listener is added, so a value rounded here does not trigger ChangeIngots.
    slider.SetWholeNumbers(true);
    engine::Handle<TC> handle(&panel);
    // The new value is ignored and ChangeIngots is called without it, so the controller has to
    // read the slider itself. The listener is already attached when OnCreate runs, which means
    // that a change made to the slider during that set-up can reach ChangeIngots.
    slider.onValueChanged.AddListener(
        [handle](float)
        {
            if (TC* t = handle.Get())
                t->ChangeIngots();
        });
    TButton(scene, transfer, "RemoveButton", "-", {0.5f, 0.5f}, {-330.0f, 60.0f}, {56.0f, 50.0f}, panel,
            [](TC& t) { t.RemoveIngots(); });
    TButton(scene, transfer, "AddButton", "+", {0.5f, 0.5f}, {330.0f, 60.0f}, {56.0f, 50.0f}, panel,
            [](TC& t) { t.AddIngots(); });
    GameObject& numbers = ui::Box(transfer, "Numbers", {0.5f, 0.5f}, {0.0f, -30.0f}, {760.0f, 60.0f});
    GameObject& ingots = ui::Box(numbers, "Ingots", {0.0f, 0.5f}, {60.0f, 0.0f}, {300.0f, 60.0f});
    ui::Label(ingots, "Text", "0", ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {}, {300.0f, 60.0f});
    ui::Label(numbers, "Arrow", Tr(scene, "Ingots.IngotsFor"), ui::theme::BODY_SIZE, {0.5f, 0.5f}, {}, {160.0f, 60.0f});
    GameObject& goldNumber = ui::Box(numbers, "Gold", {1.0f, 0.5f}, {-60.0f, 0.0f}, {300.0f, 60.0f});
    ui::Label(goldNumber, "Text", "0", ui::theme::HEADING_SIZE, {0.5f, 0.5f}, {}, {300.0f, 60.0f}).color =
        ui::theme::GOLD;
    TButton(scene, transfer, "ConvertButton", Tr(scene, "Ingots.ConvertButton"), {0.5f, 0.0f}, {0.0f, 24.0f},
            {300.0f, ui::theme::BUTTON_HEIGHT}, panel, [](TC& t) { t.Convert(); });
    // Converting is a two-step action, Convert first and ConfirmConvert from this panel. Neither
    // call carries an amount, so it has to come from the controller's own state or its slider.
    TransactionConfirm(
        scene, root, "ConfirmTransactionPanel", panel, [](TC& t) { t.ConfirmConvert(); },
        [](TC& t) { t.CancelConvert(); }, true);

    GameObject& ingot = ui::Panel(root, "IngotCategory", {820.0f, 460.0f}, {0.5f, 0.5f}, {0.0f, -50.0f});
    GameObject& held = ui::Box(ingot, "PremiumGold", {0.5f, 1.0f}, {0.0f, -20.0f}, {760.0f, 50.0f});
    ui::Label(held, "Caption", Tr(scene, "Ingots.Held"), ui::theme::BODY_SIZE, {0.0f, 0.5f}, {}, {400.0f, 50.0f},
              engine::TextAnchor::MiddleLeft);
    ui::Label(held, "PremiumGoldAmount", "0", ui::theme::HEADING_SIZE, {1.0f, 0.5f}, {}, {300.0f, 50.0f},
              engine::TextAnchor::MiddleRight);
    GameObject& premium = ui::Box(ingot, "Premium", {0.5f, 1.0f}, {0.0f, -75.0f}, {760.0f, 40.0f});
    ui::Label(premium, "Text", "", ui::theme::SMALL_SIZE, {0.5f, 0.5f}, {}, {760.0f, 40.0f});
    ui::Label(ingot, "NoStore", Tr(scene, "Ingots.NoStore"), ui::theme::SMALL_SIZE, {0.5f, 1.0f}, {0.0f, -120.0f},
              {760.0f, 60.0f})
        .color = ui::theme::INK_DIM;
    // Read with the same index as TC::PACK_IDS, whose length drives the loop. A fifth id needs a
    // fifth number here, or the loop reads past the end. These numbers reach nothing but the
    // captions: BuyIngot receives the id, so what a pack really grants is not changed by editing
    // them.
    const int ingotsPerPack[] = {10, 55, 120, 300};
    for (std::size_t i = 0; i < std::size(TC::PACK_IDS); ++i)
    {
        const int id = TC::PACK_IDS[i];
        std::string caption = Tr(scene, "Ingots.PackButton");
        // The translated caption carries the marker #ingots#, eight characters long, and its first
        // occurrence is replaced by the pack's number. With the second pack, "Buy #ingots#" would
        // become "Buy 55". A text without the marker is used as it is, so the button then shows no
        // number.
        const auto at = caption.find("#ingots#");
        if (at != std::string::npos)
            caption.replace(at, 8, std::to_string(ingotsPerPack[i]));
        // Places the packs in two columns and two rows: indices 0 and 1 go left and right at
        // height 110, indices 2 and 3 left and right at height 30. Columns are 380 apart with
        // buttons 360 wide. A fifth pack would land exactly on the third, so more packs need a new
        // layout.
        TButton(scene, ingot, ("Pack" + std::to_string(id)).c_str(), caption, {0.5f, 0.0f},
                {i % 2 == 0 ? -190.0f : 190.0f, i < 2 ? 110.0f : 30.0f}, {360.0f, ui::theme::BUTTON_HEIGHT}, panel,
                [id](TC& t) { t.BuyIngot(id); });
    }
    // BuyIngot gets the id of the pack, but ConfirmBuyIngot gets nothing, so the controller must
    // keep the id while this question is open.
    TransactionConfirm(
        scene, root, "ConfirmBuyPanel", panel, [](TC& t) { t.ConfirmBuyIngot(); }, [](TC& t) { t.CancelBuyIngot(); },
        false);
    panel.OnCreate();
    // Hidden as the menu opens: the screens open on demand.
    panel.HidePanels();
}

void BuildPlayerPanel(engine::Scene& scene, GameObject& menuCanvas)
{
    GameObject& panel = GroupIn(menuCanvas, main_menu::PLAYER_PANEL);
    auto& player = panel.AddComponent<PlayerStatsController>();
    GameObject& main = ui::Panel(panel, PlayerStatsController::MAIN_PANEL, {760.0f, 600.0f});
    GameObject& top = ui::Box(main, "Top", {0.5f, 1.0f}, {0.0f, -20.0f}, {720.0f, 120.0f});
    engine::Button& avatar = ui::Button(top, "PlayerSettingsButton", "", {0.0f, 0.5f}, {0.0f, 0.0f}, {100.0f, 100.0f});
    Click<PlayerStatsController>(avatar, player, [](PlayerStatsController& p) { p.OpenPanelAndLoadPlayerIcons(); });
    // The portrait lies on top of the avatar button and is kept out of pointer hits, so that a
    // click on it counts as a click on the button.
    ui::Picture(avatar.GetObject(), "PirateImg", {0.5f, 0.5f}, {0.0f, 0.0f}, {80.0f, 80.0f}, ui::theme::GOLD)
        .raycastTarget = false;
    ui::Label(top, "PirateName", "", ui::theme::HEADING_SIZE, {0.0f, 1.0f}, {120.0f, -10.0f}, {460.0f, 44.0f},
              engine::TextAnchor::MiddleLeft);
    GameObject& level = ui::Box(top, "LevelUp", {1.0f, 1.0f}, {0.0f, 0.0f}, {110.0f, 60.0f});
    ui::Label(level, "Text", "", ui::theme::TITLE_SIZE, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 60.0f});
    engine::Slider& xp = ui::Slider(top, "XPSlider", {0.0f, 0.0f}, {120.0f, 10.0f}, {460.0f, 26.0f}, false);
    ui::Label(xp.GetObject(), "Experience", "", ui::theme::SMALL_SIZE, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 26.0f});
    GameObject& middle = ui::Box(main, "Middle", {0.5f, 1.0f}, {0.0f, -160.0f}, {720.0f, 80.0f});
    engine::Button& mailsButton =
        ui::Button(middle, "MailsButton", "", {0.0f, 0.5f}, {0.0f, 0.0f}, {230.0f, ui::theme::BUTTON_HEIGHT});
    // The caption starts empty and its object is renamed to "MailsText", which lets the text be
    // found under that name when it has to be filled in.
    if (engine::Text* caption = ui::CaptionOf(mailsButton))
        caption->GetObject().SetName("MailsText");
    Click<PlayerStatsController>(mailsButton, player, [](PlayerStatsController& p) { p.OpenMails(); });
    engine::Button& friends = ui::Button(middle, "FriendsButton", Tr(scene, "PlayerPanel.Friends"), {0.0f, 0.5f},
                                         {245.0f, 0.0f}, {230.0f, ui::theme::BUTTON_HEIGHT});
    Click<PlayerStatsController>(friends, player, [](PlayerStatsController& p) { p.OpenFriends(); });
    engine::Button& transactions = ui::Button(middle, "TransactionButton", Tr(scene, "PlayerPanel.Transactions"),
                                              {0.0f, 0.5f}, {490.0f, 0.0f}, {230.0f, ui::theme::BUTTON_HEIGHT});
    Click<PlayerStatsController>(transactions, player, [](PlayerStatsController& p) { p.OpenTransaction(); });
    GameObject& bottom = ui::Box(main, "Bottom", {0.5f, 1.0f}, {0.0f, -260.0f}, {720.0f, 250.0f});
    ui::Label(bottom, "Column1", "", ui::theme::BODY_SIZE, {0.0f, 0.0f}, {}, {720.0f, 250.0f},
              engine::TextAnchor::UpperLeft);
    engine::Button& statistics = ui::Button(bottom, "StatsButton", Tr(scene, "PlayerPanel.Statistics"), {1.0f, 0.0f},
                                            {0.0f, 0.0f}, {260.0f, ui::theme::BUTTON_HEIGHT});
    Click<PlayerStatsController>(statistics, player, [](PlayerStatsController& p) { p.OpenPlayerStatsPanel(); });
    engine::Button& buyXp = ui::Button(top, "BuyXPButton", Tr(scene, "PlayerPanel.BuyXP.Open"), {1.0f, 0.0f},
                                       {0.0f, 2.0f}, {110.0f, 44.0f});
    Click<PlayerStatsController>(buyXp, player, [](PlayerStatsController& p) { p.OpenEndXPPanel(); });
    engine::Button& close = ui::Button(main, PlayerStatsController::CLOSE_BUTTON, Tr(scene, "Mails.Close"),
                                       {0.5f, 0.0f}, {0.0f, 20.0f}, {260.0f, ui::theme::BUTTON_HEIGHT});
    Click<PlayerStatsController>(close, player, [](PlayerStatsController& p) { p.CloseMainPanel(); });
    // The avatar choice is a second panel next to the main one and not inside it, so hiding the
    // main panel does not hide this one. Its list is created empty.
    GameObject& icons = ui::Panel(panel, PlayerStatsController::CHANGE_ICON_PANEL, {600.0f, 420.0f});
    ui::Title(icons, Tr(scene, "PlayerPanel.ChooseAvatar"));
    ui::List(icons, "Scroll View", {0.5f, 1.0f}, {0.0f, -80.0f}, {300.0f, 250.0f}, 4.0f);
    engine::Button& back = ui::Button(icons, "Back", Tr(scene, "Friends.Back"), {0.5f, 0.0f}, {0.0f, 16.0f},
                                      {240.0f, ui::theme::BUTTON_HEIGHT});
    Click<PlayerStatsController>(back, player, [](PlayerStatsController& p) { p.ClosePlayerIcon(); });
    // These two calls receive the same root and controller and come before OnCreate, so that
    // whatever they add is in place when the controller is set up.
    BuildStatisticsScreen(scene, panel, player);
    BuildExperiencePurchase(scene, panel, player);
    player.OnCreate();
    // Hidden as the menu opens: the screens open on demand.
    player.HidePanels();
}

void BuildTopBarScreens(engine::Scene& scene, GameObject& menuCanvas)
{
    // The player panel comes first, so its OnCreate runs before the calls below attach the mail,
    // friends and transaction controllers. It cannot count on finding them at that point; its
    // buttons look for them later, when they are clicked.
    BuildPlayerPanel(scene, menuCanvas);
    BuildMailsScreen(scene, menuCanvas);
    BuildFriendsScreen(scene, menuCanvas);
    BuildTransactionsPanel(scene, menuCanvas);
    // The canvas may have no TopMenuController. The four screens are built regardless, and only
    // the keyboard name and the name button's click are left out.
    auto* hub = menuCanvas.GetComponent<TopMenuController>();
    // The pad types in the top bar's fields on the same on-screen keyboard as the login's.
    engine::Resources& resources = scene.Instance().GetResources();
    // The keyboard template is shared with the login, which may have registered it already. The
    // test keeps it from being registered twice.
    if (!resources.HasTemplate(LOGIN_KEYBOARD_TEMPLATE))
        RegisterLoginKeyboard(resources);
    if (hub)
        hub->virtualKeyboard = LOGIN_KEYBOARD_TEMPLATE;
    // The button is found by a path of three names joined with slashes, starting from the canvas.
    // If one of them is missing, or the object carries no Button, the result is null and the click
    // is simply not bound.
    GameObject* name = menuCanvas.FindChild(std::string(main_menu::MAIN_PANEL) + "/" + main_menu::CENTRAL_MENU + "/" +
                                            main_menu::NAME_BUTTON);
    auto* button = name ? name->GetComponent<engine::Button>() : nullptr;
    if (hub && button)
    {
        // Holds the hub through a handle for the same reason as Click does: the button may still
        // be clicked after the hub is gone.
        engine::Handle<TopMenuController> handle(hub);
        ui::OnClick(*button,
                    [handle]
                    {
                        if (TopMenuController* h = handle.Get())
                            h->OpenPlayerPanel();
                    });
    }
}

} // namespace game::account_ui
