/*
 * Builds the lobby by loading a JSON layout under a canvas and then tying its widgets, found by
 * path, to one OnlineMenuManager and one RoomListing on a shared object. Wire does the tying in
 * both directions: it stores widgets in the managers' fields and adds listeners that call the
 * manager. The listeners hold handles, so a late click on a destroyed manager is ignored. The room
 * row template is registered first, because the listing refers to it by name, and the layout must
 * be loaded before Wire looks anything up.
 */
#include "scenes/OnlineLobbyScene.h"

#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLoader.h"
#include "online/LoadingTextMulti.h"
#include "online/OnlineMenuManager.h"
#include "online/OnlineNames.h"
#include "online/RoomListing.h"
#include "online/RoomNameBtn.h"
#include "scenes/OnlineUiKit.h"

#include <string>
#include <vector>

namespace game
{
namespace
{

using engine::GameObject;
using engine::Vec2;
namespace ui = online_ui;
namespace n = online;

constexpr float ROW_HEIGHT = 64.0f;

constexpr const char* LOBBY_UI = "ui/online_lobby.json";
// The region buttons ("Region_" + the code without "/"): the codes the room server serves.
constexpr const char* REGIONS[] = {"eu", "us/", "asia", "jp", "au", "sa"};

// Calls the manager if it is still there when the button is clicked.
template <class F> std::function<void()> On(engine::Handle<OnlineMenuManager> menu, F action)
{
    return [menu, action]
    {
        if (OnlineMenuManager* m = menu.Get())
            action(*m);
    };
}

// Registers the template for one line of the room list. It runs each time the lobby is built, and
// returns early once the game instance already has the template, so coming back to the lobby does
// not register it twice.
void RegisterRoomRow(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(n::ROOM_ROW_TEMPLATE))
        return;
    resources.RegisterTemplate(
        n::ROOM_ROW_TEMPLATE,
        [](GameObject& root)
        {
            engine::Scene& scene = root.GetScene();
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {620, ROW_HEIGHT});
            engine::Image& image = root.AddComponent<engine::Image>();
            image.color = ui::BUTTON;
            root.AddComponent<engine::Button>().targetGraphic = &image;
            // The title is the row's first text: the list finds rows by it.
            ui::Label(scene, n::ROW_TITLE, root, {0.0f, 0.5f}, {14, 12}, {300, 30}, "", 22.0f,
                      engine::TextAnchor::MiddleLeft);
            ui::Label(scene, n::ROW_MODE, root, {0.0f, 0.5f}, {14, -16}, {300, 26}, "", 17.0f,
                      engine::TextAnchor::MiddleLeft);
            ui::Label(scene, n::ROW_MAP, root, {1.0f, 0.5f}, {-110, 12}, {200, 30}, "", 19.0f,
                      engine::TextAnchor::MiddleRight);
            ui::Label(scene, n::ROW_PLAYERS, root, {1.0f, 0.5f}, {-14, -16}, {90, 26}, "", 19.0f,
                      engine::TextAnchor::MiddleRight)
                .color = ui::GOLD;
            // This text is switched off and serves as storage: RoomNameBtn gets a pointer to it as
            // RoomName, apart from the visible title. The label has to exist before that component
            // can be pointed at it.
            engine::Text& hidden = ui::Label(scene, n::ROW_NAME, root, {0.0f, 0.0f}, {}, {1, 1}, "");
            hidden.GetObject().SetActive(false);
            root.AddComponent<RoomNameBtn>().RoomName = &hidden;
        });
}

// The widget at a path under the canvas, inactive ones included; logs when the file lacks it.
GameObject* At(GameObject& canvas, const std::string& path)
{
    GameObject* o = canvas.FindChild(path);
    if (!o)
        engine::Log::Error("online", "ui/online_lobby.json has no " + path);
    return o;
}

// Null means either that the path is missing, which At logs, or that the object is there without a
// component of type T, which is not logged.
template <class T> T* Widget(GameObject& canvas, const std::string& path)
{
    GameObject* o = At(canvas, path);
    return o ? o->GetComponent<T>() : nullptr;
}

// When there is no such button the action is dropped and wiring goes on, so one missing widget
// does not stop the rest of the screen from working.
void OnClick(GameObject& canvas, const std::string& path, std::function<void()> action)
{
    if (auto* b = Widget<engine::Button>(canvas, path))
        b->onClick.AddListener(std::move(action));
}

// Wires a switch's two arrows, the children "Left" and "Right" of path, to one manager method.
// Clicking "Left" calls it with "left", and clicking "Right" calls it with "right".
void WireSwitch(GameObject& canvas, const std::string& path, engine::Handle<OnlineMenuManager> h,
                void (OnlineMenuManager::*change)(const std::string&))
{
    for (const char* side : {"Left", "Right"})
    {
        // One side is made a std::string so that the text is compared. Comparing two char pointers
        // would compare addresses.
        const std::string direction = side == std::string("Left") ? "left" : "right";
        OnClick(canvas, path + "/" + side,
                [h, change, direction]
                {
                    if (OnlineMenuManager* m = h.Get())
                        (m->*change)(direction);
                });
    }
}

// Goes through the layout screen by screen. A path that is not found leaves a null in its field
// and a line in the log, and the remaining widgets are still wired.
void Wire(GameObject& canvas, OnlineMenuManager& menu, RoomListing& listing)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    const std::string connect = std::string(n::CONNECT_SCREEN) + "/Choices/";
    menu.connectScreen = At(canvas, n::CONNECT_SCREEN);
    menu.btn_Connect = At(canvas, connect + n::BTN_CONNECT);
    // This button passes a mode to the queue, while the one on the search screen calls
    // MatchMakingQueue with its default arguments.
    OnClick(canvas, connect + n::BTN_CONNECT, On(h, [](OnlineMenuManager& m) { m.MatchMakingQueue(n::MODE_FFA); }));
    menu.createRoomBtn = Widget<engine::Button>(canvas, connect + n::CREATE_ROOM_BTN);
    OnClick(canvas, connect + n::CREATE_ROOM_BTN, On(h, [](OnlineMenuManager& m) { m.CreateRoomOptions(); }));
    menu.joinRoomBtn = Widget<engine::Button>(canvas, connect + n::JOIN_ROOM_BTN);
    OnClick(canvas, connect + n::JOIN_ROOM_BTN, On(h, [](OnlineMenuManager& m) { m.SearchRoom(); }));
    OnClick(canvas, connect + n::QUICK_ROOM_BTN, On(h, [](OnlineMenuManager& m) { m.CreateQuickRoom(); }));
    OnClick(canvas, connect + n::CHANGE_SERVER_BTN, On(h, [](OnlineMenuManager& m) { m.ChangeServer(); }));
    OnClick(canvas, connect + n::BTN_DISCONNECT, On(h, [](OnlineMenuManager& m) { m.Disconnect(); }));
    listing.Grid = At(canvas, std::string(n::CONNECT_SCREEN) + "/RoomList/" + n::ROOM_GRID);
    // The listing gets a template name, not an object, so it must match the name under which
    // RegisterRoomRow registered the row.
    listing.RoomNamePrefab = n::ROOM_ROW_TEMPLATE;

    const std::string search = std::string(n::SEARCH_SCREEN) + "/SearchPanel/";
    menu.searchScreen = At(canvas, n::SEARCH_SCREEN);
    menu.btn_Choice = At(canvas, search + n::BTN_CHOICE);
    OnClick(canvas, search + n::BTN_CHOICE, On(h, [](OnlineMenuManager& m) { m.MatchMakingQueue(); }));
    // The number given to Back tells the manager which screen is being left: 2 here, 1 from the
    // room options and 3 from the region change. Keep the numbers in step with the manager's
    // handling of them.
    OnClick(canvas, search + "BackSearch", On(h, [](OnlineMenuManager& m) { m.Back(2); }));

    const std::string options = std::string(n::OPTIONS_SCREEN) + "/OptionsPanel/";
    menu.optionsScreen = At(canvas, n::OPTIONS_SCREEN);
    menu.btn_Option = At(canvas, options + n::BTN_OPTION);
    OnClick(canvas, options + n::BTN_OPTION, On(h, [](OnlineMenuManager& m) { m.NameButtonClicked(); }));
    // The listener ignores the text it is handed and calls the manager without it. The field
    // itself is stored in createRoomInput, where the manager can read the current text.
    if (auto* field = Widget<engine::InputField>(canvas, options + n::CREATE_ROOM_INPUT))
    {
        field->onEndEdit.AddListener(
            [h](const std::string&)
            {
                if (OnlineMenuManager* m = h.Get())
                    m->OnRoomField_Changed();
            });
        menu.createRoomInput = field;
    }
    // A switch sits in a row named after it, so its name appears twice in the path: first with
    // "Row" added, then alone. The map, kills and time switches follow the same pattern.
    const std::string mode = options + n::SWITCH_MODE + "Row/" + n::SWITCH_MODE;
    menu.modeValue = Widget<engine::Text>(canvas, mode + "/" + n::MODE_VALUE);
    WireSwitch(canvas, mode, h, &OnlineMenuManager::ChangeMode);
    const std::string map = options + n::SWITCH_MAP + "Row/" + n::SWITCH_MAP;
    menu.mapValue = Widget<engine::Text>(canvas, map + "/" + n::MAP_VALUE);
    WireSwitch(canvas, map, h, &OnlineMenuManager::ChangeMap);
    menu.FFAKills = At(canvas, options + n::FFA_KILLS);
    menu.ticketButton = At(canvas, options + n::FFA_KILLS + "/" + n::TICKET_BUTTON);
    // The kills switch lies deeper than the mode and map switches, inside the ticket button, which
    // is itself inside the kills group. Moving any of these in the layout breaks this path.
    const std::string kills =
        options + n::FFA_KILLS + "/" + n::TICKET_BUTTON + "/" + n::SWITCH_KILLS + "Row/" + n::SWITCH_KILLS;
    menu.TicketKillsValueText = Widget<engine::Text>(canvas, kills + "/" + n::TICKET_KILLS_TEXT);
    WireSwitch(canvas, kills, h, &OnlineMenuManager::ChangeLimit);
    menu.GoldDropTimeForWin = At(canvas, options + n::GOLD_DROP_TIME);
    menu.timerButton = At(canvas, options + n::GOLD_DROP_TIME + "/" + n::TIMER_BUTTON);
    const std::string time =
        options + n::GOLD_DROP_TIME + "/" + n::TIMER_BUTTON + "/" + n::SWITCH_TIME + "Row/" + n::SWITCH_TIME;
    menu.TimerValueText = Widget<engine::Text>(canvas, time + "/" + n::TIMER_TEXT);
    // The kills and time switches both call ChangeLimit with just a direction. The call does not
    // say which arrow pair was used, so the manager has to know from its own state which limit is
    // meant.
    WireSwitch(canvas, time, h, &OnlineMenuManager::ChangeLimit);
    if (auto* slider = Widget<engine::Slider>(canvas, options + "PlayersRow/" + n::MAX_PLAYER_SLIDER))
    {
        slider->onValueChanged.AddListener(
            [h](float v)
            {
                if (OnlineMenuManager* m = h.Get())
                    m->ChangeMaxPlayers(v);
            });
        menu.maxPlayerSlider = slider;
    }
    menu.maxPlayersValue = Widget<engine::Text>(canvas, options + "PlayersRow/" + n::MAX_PLAYERS_VALUE);
    OnClick(canvas, options + "CreateRoom", On(h, [](OnlineMenuManager& m) { m.CreateRoom(); }));
    OnClick(canvas, options + "BackOptions", On(h, [](OnlineMenuManager& m) { m.Back(1); }));

    menu.choiceScreen = At(canvas, n::CHOICE_SCREEN);
    // Two screens with the same region buttons are wired by one loop. The first pass, with change
    // false, fills the fields of the choose-region screen, and the second fills those of the
    // region screen.
    for (const bool change : {false, true})
    {
        const std::string screen = change ? n::REGION_SCREEN : n::CHOOSE_REGION_SCREEN;
        (change ? menu.regionScreen : menu.chooseRegionScreen) = At(canvas, screen);
        bool first = true;
        for (const char* code : REGIONS)
        {
            std::string name = code;
            // A slash would be read as a step in the widget path, so it is removed for the lookup.
            // For "us/" the button is "Region_us", while SetRegion below still receives "us/".
            std::erase(name, '/');
            const std::string path = screen + "/RegionPanel/Region_" + name;
            // The manager keeps one button per region screen, the first in REGIONS. With the
            // present order that is "Region_eu", so reordering the array changes which button is
            // stored.
            if (first)
                (change ? menu.btn_Server : menu.btn_ChooseRegion) = At(canvas, path);
            first = false;
            // The lambda captures this string by value, so each button keeps its own code after
            // the loop has moved on.
            const std::string region = code;
            OnClick(canvas, path, On(h, [region](OnlineMenuManager& m) { m.SetRegion(region); }));
        }
        // The back button is wired for the region change screen alone. On the choose-region screen
        // the wired buttons are the region buttons themselves.
        if (change)
            OnClick(canvas, screen + "/RegionPanel/BackRegion", On(h, [](OnlineMenuManager& m) { m.Back(3); }));
    }

    menu.regionText = Widget<engine::Text>(canvas, n::REGION_TEXT);
    menu.loadingScreen = At(canvas, n::LOADING_BAR);
    menu.AbortBtn = Widget<engine::Button>(canvas, std::string(n::LOADING_BAR) + "/" + n::ABORT_BTN);
    OnClick(canvas, std::string(n::LOADING_BAR) + "/" + n::ABORT_BTN, On(h, [](OnlineMenuManager& m) { m.Abort(); }));
    // The component that shows tips is added here and not by the layout file. Without a loading
    // bar it is skipped, and tipText may be null if the text is missing.
    if (GameObject* bar = menu.loadingScreen.Get())
        bar->AddComponent<LoadingTextMulti>().tipText =
            Widget<engine::Text>(canvas, std::string(n::LOADING_BAR) + "/" + n::TIP_TEXT);
    menu.connectionLostPanel = At(canvas, n::LOST_PANEL);
    menu.connectionLostText = Widget<engine::Text>(canvas, std::string(n::LOST_PANEL) + "/" + n::LOST_TEXT);
    // Retry calls the same Abort as the loading bar's button, so a change to that method affects
    // both places.
    OnClick(canvas, std::string(n::LOST_PANEL) + "/" + n::BTN_RETRY, On(h, [](OnlineMenuManager& m) { m.Abort(); }));
    OnClick(canvas, std::string(n::LOST_PANEL) + "/" + n::BTN_DISCONNECT,
            On(h, [](OnlineMenuManager& m) { m.Disconnect(); }));
}

} // namespace

// Creates the canvas, its widgets and the managers inside one batch, so that the managers have
// their fields and listeners before EndBatch is reached.
void BuildOnlineLobbyScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    RegisterRoomRow(instance);
    scene.BeginBatch();
    GameObject& canvas = ui::Canvas(scene, "LobbyCanvas");
    // The result of the load is ignored. If the layout cannot be loaded the scene is still built,
    // and each failed lookup in Wire leaves a log line and a null field.
    engine::UiLoader loader(instance);
    (void)loader.Load(scene, LOBBY_UI, &canvas);
    GameObject& managerObject = scene.CreateObject(n::MENU_MANAGER);
    OnlineMenuManager& menu = managerObject.AddComponent<OnlineMenuManager>();
    RoomListing& listing = managerObject.AddComponent<RoomListing>();
    Wire(canvas, menu, listing);
    scene.EndBatch();
}

void RegisterOnlineLobbyScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(n::LOBBY_SCENE, buildIndex, BuildOnlineLobbyScene);
}

} // namespace game
