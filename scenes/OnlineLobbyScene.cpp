#include "scenes/OnlineLobbyScene.h"

#include "engine/Button.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Slider.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/VerticalLayoutGroup.h"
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

constexpr Vec2 CENTER{0.5f, 0.5f};
constexpr Vec2 BUTTON_SIZE{300, 54};
constexpr float ROW_HEIGHT = 64.0f;

// The regions a player may pick; the room server serves every code it is asked for.
const std::vector<std::pair<const char*, const char*>> REGIONS = {
    {"eu", "Lobby.RegionEurope"}, {"us/", "Lobby.RegionEastUSA"},  {"asia", "Lobby.RegionAsia"},
    {"jp", "Lobby.RegionJapan"},  {"au", "Lobby.RegionAustralia"}, {"sa", "Lobby.RegionSouthAmerica"},
};

// Calls the manager if it is still there when the button is clicked.
template <class F> std::function<void()> On(engine::Handle<OnlineMenuManager> menu, F action)
{
    return [menu, action]
    {
        if (OnlineMenuManager* m = menu.Get())
            action(*m);
    };
}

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
            engine::Text& hidden = ui::Label(scene, n::ROW_NAME, root, {0.0f, 0.0f}, {}, {1, 1}, "");
            hidden.GetObject().SetActive(false);
            root.AddComponent<RoomNameBtn>().RoomName = &hidden;
        });
}

GameObject& Screen(engine::Scene& scene, const char* name, GameObject& canvas)
{
    return ui::Group(scene, name, canvas);
}

void BuildConnectScreen(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu, RoomListing& listing)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& screen = Screen(scene, n::CONNECT_SCREEN, canvas);
    menu.connectScreen = &screen;
    GameObject& column = ui::Box(scene, "Choices", screen, {0.0f, 0.5f}, {60, 0}, {320, 420});
    float y = 170.0f;
    auto next = [&] { return Vec2{0.0f, (y -= 66.0f) + 66.0f}; };
    menu.btn_Connect =
        &ui::Button(scene, n::BTN_CONNECT, column, {0.0f, 0.5f}, next(), BUTTON_SIZE, ui::Tr(scene, "Lobby.PlayNow"),
                    On(h, [](OnlineMenuManager& m) { m.MatchMakingQueue(n::MODE_FFA); }))
             .GetObject();
    menu.createRoomBtn =
        &ui::Button(scene, n::CREATE_ROOM_BTN, column, {0.0f, 0.5f}, next(), BUTTON_SIZE,
                    ui::Tr(scene, "Lobby.CreateRoom"), On(h, [](OnlineMenuManager& m) { m.CreateRoomOptions(); }));
    menu.joinRoomBtn =
        &ui::Button(scene, n::JOIN_ROOM_BTN, column, {0.0f, 0.5f}, next(), BUTTON_SIZE,
                    ui::Tr(scene, "Lobby.FindMatch"), On(h, [](OnlineMenuManager& m) { m.SearchRoom(); }));
    ui::Button(scene, n::QUICK_ROOM_BTN, column, {0.0f, 0.5f}, next(), BUTTON_SIZE, ui::Tr(scene, "Lobby.QuickRoom"),
               On(h, [](OnlineMenuManager& m) { m.CreateQuickRoom(); }));
    ui::Button(scene, n::CHANGE_SERVER_BTN, column, {0.0f, 0.5f}, next(), BUTTON_SIZE,
               ui::Tr(scene, "Lobby.ChangeRegion"), On(h, [](OnlineMenuManager& m) { m.ChangeServer(); }));
    ui::Button(scene, n::BTN_DISCONNECT, column, {0.0f, 0.5f}, next(), BUTTON_SIZE, ui::Tr(scene, "Lobby.BackToMenu"),
               On(h, [](OnlineMenuManager& m) { m.Disconnect(); }));

    GameObject& list = ui::Panel(scene, "RoomList", screen, {1.0f, 0.5f}, {-60, -10}, {660, 520});
    ui::Label(scene, "RoomListTitle", list, {0.5f, 1.0f}, {0, -28}, {600, 40}, ui::Tr(scene, "Lobby.Rooms"), 26.0f)
        .color = ui::GOLD;
    GameObject& grid = ui::Box(scene, n::ROOM_GRID, list, {0.5f, 1.0f}, {0, -60}, {640, 440});
    auto& layout = grid.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 8.0f;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    listing.Grid = &grid;
    listing.RoomNamePrefab = n::ROOM_ROW_TEMPLATE;
}

void BuildSearchScreen(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& screen = Screen(scene, n::SEARCH_SCREEN, canvas);
    menu.searchScreen = &screen;
    GameObject& panel = ui::Panel(scene, "SearchPanel", screen, CENTER, {}, {520, 420});
    ui::Label(scene, "Title", panel, {0.5f, 1.0f}, {0, -36}, {480, 44}, ui::Tr(scene, "Lobby.FindMatch"), 28.0f).color =
        ui::GOLD;
    ui::Toggle(scene, std::string(n::TOGGLE_PREFIX) + n::MODE_FFA, panel, CENTER, {0, 90}, ui::Tr(scene, n::KEY_FFA),
               true);
    ui::Toggle(scene, std::string(n::TOGGLE_PREFIX) + n::MODE_GOLDEN_RUN, panel, CENTER, {0, 36},
               ui::Tr(scene, n::KEY_GNR), false);
    ui::Toggle(scene, std::string(n::TOGGLE_PREFIX) + n::MODE_TDM, panel, CENTER, {0, -18}, ui::Tr(scene, n::KEY_TDM),
               false);
    menu.btn_Choice =
        &ui::Button(scene, n::BTN_CHOICE, panel, CENTER, {0, -90}, BUTTON_SIZE, ui::Tr(scene, "Lobby.Search"),
                    On(h, [](OnlineMenuManager& m) { m.MatchMakingQueue(); }))
             .GetObject();
    ui::Button(scene, "BackSearch", panel, CENTER, {0, -156}, BUTTON_SIZE, ui::Tr(scene, "Lobby.Back"),
               On(h, [](OnlineMenuManager& m) { m.Back(2); }));
}

// One option row: the switch (selectable for the pad) with its arrows and value text.
engine::Text& SwitchRow(engine::Scene& scene, GameObject& parent, const char* switchName, const std::string& caption,
                        float y, engine::Handle<OnlineMenuManager> h,
                        void (OnlineMenuManager::*change)(const std::string&), const char* valueName)
{
    GameObject& row = ui::Box(scene, std::string(switchName) + "Row", parent, CENTER, {0, y}, {560, 50});
    ui::Label(scene, "Caption", row, {0.0f, 0.5f}, {0, 0}, {200, 44}, caption, 22.0f, engine::TextAnchor::MiddleLeft);
    ui::Button(scene, switchName, row, {1.0f, 0.5f}, {-60, 0}, {240, 46}, "");
    GameObject& sw = *row.FindChild(switchName);
    ui::Button(scene, "Left", sw, {0.0f, 0.5f}, {0, 0}, {46, 46}, "<",
               [h, change]
               {
                   if (OnlineMenuManager* m = h.Get())
                       (m->*change)("left");
               });
    ui::Button(scene, "Right", sw, {1.0f, 0.5f}, {0, 0}, {46, 46}, ">",
               [h, change]
               {
                   if (OnlineMenuManager* m = h.Get())
                       (m->*change)("right");
               });
    return ui::Label(scene, valueName, sw, CENTER, {}, {150, 44}, "", 22.0f);
}

void BuildOptionsScreen(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& screen = Screen(scene, n::OPTIONS_SCREEN, canvas);
    menu.optionsScreen = &screen;
    GameObject& panel = ui::Panel(scene, "OptionsPanel", screen, CENTER, {}, {640, 600});
    ui::Label(scene, "Title", panel, {0.5f, 1.0f}, {0, -34}, {600, 44}, ui::Tr(scene, "Lobby.CreateRoom"), 28.0f)
        .color = ui::GOLD;
    menu.btn_Option =
        &ui::Button(scene, n::BTN_OPTION, panel, CENTER, {0, 200}, {420, 50}, ui::Tr(scene, "Lobby.RoomName"),
                    On(h, [](OnlineMenuManager& m) { m.NameButtonClicked(); }))
             .GetObject();
    engine::InputField& field =
        ui::Field(scene, n::CREATE_ROOM_INPUT, panel, CENTER, {0, 200}, {420, 50}, ui::Tr(scene, "Lobby.RoomName"));
    field.onEndEdit.AddListener(
        [h](const std::string&)
        {
            if (OnlineMenuManager* m = h.Get())
                m->OnRoomField_Changed();
        });
    menu.createRoomInput = &field;
    menu.modeValue = &SwitchRow(scene, panel, n::SWITCH_MODE, ui::Tr(scene, "Lobby.Mode"), 130, h,
                                &OnlineMenuManager::ChangeMode, n::MODE_VALUE);
    menu.mapValue = &SwitchRow(scene, panel, n::SWITCH_MAP, ui::Tr(scene, "Lobby.Map"), 70, h,
                               &OnlineMenuManager::ChangeMap, n::MAP_VALUE);
    GameObject& kills = ui::Group(scene, n::FFA_KILLS, panel);
    menu.FFAKills = &kills;
    GameObject& ticket = ui::Group(scene, n::TICKET_BUTTON, kills);
    menu.ticketButton = &ticket;
    menu.TicketKillsValueText = &SwitchRow(scene, ticket, n::SWITCH_KILLS, ui::Tr(scene, "Lobby.Limit"), 10, h,
                                           &OnlineMenuManager::ChangeLimit, n::TICKET_KILLS_TEXT);
    GameObject& time = ui::Group(scene, n::GOLD_DROP_TIME, panel);
    menu.GoldDropTimeForWin = &time;
    GameObject& timer = ui::Group(scene, n::TIMER_BUTTON, time);
    menu.timerButton = &timer;
    menu.TimerValueText = &SwitchRow(scene, timer, n::SWITCH_TIME, ui::Tr(scene, "Lobby.Minutes"), 10, h,
                                     &OnlineMenuManager::ChangeLimit, n::TIMER_TEXT);
    GameObject& players = ui::Box(scene, "PlayersRow", panel, CENTER, {0, -54}, {560, 50});
    ui::Label(scene, "Caption", players, {0.0f, 0.5f}, {}, {200, 44}, ui::Tr(scene, "Lobby.Players"), 22.0f,
              engine::TextAnchor::MiddleLeft);
    engine::Slider& slider = ui::Slider(scene, n::MAX_PLAYER_SLIDER, players, {1.0f, 0.5f}, {-110, 0}, {190, 20});
    slider.SetWholeNumbers(false);
    slider.SetMinValue(2.0f);
    slider.SetMaxValue(8.0f);
    slider.SetValueWithoutNotify(8.0f);
    slider.onValueChanged.AddListener(
        [h](float v)
        {
            if (OnlineMenuManager* m = h.Get())
                m->ChangeMaxPlayers(v);
        });
    menu.maxPlayerSlider = &slider;
    menu.maxPlayersValue = &ui::Label(scene, n::MAX_PLAYERS_VALUE, players, {1.0f, 0.5f}, {0, 0}, {80, 44}, "8");
    ui::Button(scene, "CreateRoom", panel, CENTER, {-150, -150}, {260, 54}, ui::Tr(scene, "Lobby.Create"),
               On(h, [](OnlineMenuManager& m) { m.CreateRoom(); }));
    ui::Button(scene, "BackOptions", panel, CENTER, {150, -150}, {260, 54}, ui::Tr(scene, "Lobby.Back"),
               On(h, [](OnlineMenuManager& m) { m.Back(1); }));
}

void BuildRegionScreen(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu, const char* name,
                       bool withBack)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& screen = Screen(scene, name, canvas);
    GameObject& panel = ui::Panel(scene, "RegionPanel", screen, CENTER, {}, {560, 520});
    ui::Label(scene, "Title", panel, {0.5f, 1.0f}, {0, -34}, {520, 44}, ui::Tr(scene, "Lobby.ChooseRegion"), 28.0f)
        .color = ui::GOLD;
    float y = 150.0f;
    GameObject* first = nullptr;
    for (const auto& [code, key] : REGIONS)
    {
        const std::string region = code;
        engine::Button& b =
            ui::Button(scene, std::string("Region_") + code, panel, CENTER, {0, y}, BUTTON_SIZE, ui::Tr(scene, key),
                       On(h, [region](OnlineMenuManager& m) { m.SetRegion(region); }));
        if (!first)
            first = &b.GetObject();
        y -= 58.0f;
    }
    if (withBack)
        ui::Button(scene, "BackRegion", panel, CENTER, {0, y - 10}, BUTTON_SIZE, ui::Tr(scene, "Lobby.Back"),
                   On(h, [](OnlineMenuManager& m) { m.Back(3); }));
    if (withBack)
    {
        menu.regionScreen = &screen;
        menu.btn_Server = first;
    }
    else
    {
        menu.chooseRegionScreen = &screen;
        menu.btn_ChooseRegion = first;
    }
}

void BuildBanner(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& bar =
        ui::Panel(scene, n::LOADING_BAR, canvas, CENTER, {}, {700, 260}, engine::Color::Rgba8(6, 10, 20, 235));
    menu.loadingScreen = &bar;
    ui::Label(scene, n::LOADING_STATUS, bar, CENTER, {0, 60}, {660, 50}, "", 26.0f).color = ui::GOLD;
    engine::Text& tip = ui::Label(scene, n::TIP_TEXT, bar, CENTER, {0, 0}, {660, 60}, "", 18.0f);
    bar.AddComponent<LoadingTextMulti>().tipText = &tip;
    menu.AbortBtn = &ui::Button(scene, n::ABORT_BTN, bar, CENTER, {0, -80}, BUTTON_SIZE, ui::Tr(scene, "Lobby.Abort"),
                                On(h, [](OnlineMenuManager& m) { m.Abort(); }));
    bar.SetActive(false); // the manager shows it, with or without its abort button
}

void BuildConnectionLost(engine::Scene& scene, GameObject& canvas, OnlineMenuManager& menu)
{
    engine::Handle<OnlineMenuManager> h(&menu);
    GameObject& panel =
        ui::Panel(scene, n::LOST_PANEL, canvas, CENTER, {}, {720, 300}, engine::Color::Rgba8(40, 10, 12, 240));
    menu.connectionLostPanel = &panel;
    menu.connectionLostText = &ui::Label(scene, n::LOST_TEXT, panel, CENTER, {0, 60}, {680, 120}, "", 24.0f);
    ui::Button(scene, n::BTN_RETRY, panel, CENTER, {-160, -80}, BUTTON_SIZE, ui::Tr(scene, "Lobby.Retry"),
               On(h, [](OnlineMenuManager& m) { m.Abort(); }));
    ui::Button(scene, n::BTN_DISCONNECT, panel, CENTER, {160, -80}, BUTTON_SIZE, ui::Tr(scene, "Lobby.BackToMenu"),
               On(h, [](OnlineMenuManager& m) { m.Disconnect(); }));
    panel.SetActive(false);
}

} // namespace

void BuildOnlineLobbyScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    RegisterRoomRow(instance);
    scene.BeginBatch();
    GameObject& canvas = ui::Canvas(scene, "LobbyCanvas");
    ui::Group(scene, "Background", canvas).AddComponent<engine::Image>().color = engine::Color::Rgba8(14, 40, 66);
    ui::Label(scene, "Title", canvas, {0.5f, 1.0f}, {0, -40}, {800, 60}, ui::Tr(scene, "Lobby.Title"), 40.0f).color =
        ui::GOLD;
    GameObject& managerObject = scene.CreateObject(n::MENU_MANAGER);
    OnlineMenuManager& menu = managerObject.AddComponent<OnlineMenuManager>();
    RoomListing& listing = managerObject.AddComponent<RoomListing>();
    menu.regionText = &ui::Label(scene, n::REGION_TEXT, canvas, {0.0f, 1.0f}, {40, -40}, {420, 40}, "", 20.0f,
                                 engine::TextAnchor::MiddleLeft);
    BuildConnectScreen(scene, canvas, menu, listing);
    BuildSearchScreen(scene, canvas, menu);
    BuildOptionsScreen(scene, canvas, menu);
    GameObject& choice = ui::Group(scene, n::CHOICE_SCREEN, canvas);
    menu.choiceScreen = &choice;
    choice.SetActive(false);
    BuildRegionScreen(scene, canvas, menu, n::CHOOSE_REGION_SCREEN, false);
    BuildRegionScreen(scene, canvas, menu, n::REGION_SCREEN, true);
    BuildBanner(scene, canvas, menu);
    BuildConnectionLost(scene, canvas, menu);
    scene.EndBatch();
}

void RegisterOnlineLobbyScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(n::LOBBY_SCENE, buildIndex, BuildOnlineLobbyScene);
}

} // namespace game
