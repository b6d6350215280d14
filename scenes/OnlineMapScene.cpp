#include "scenes/OnlineMapScene.h"

#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Layers.h"
#include "engine/MapLoader.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ShapeRenderer.h"
#include "engine/Slider.h"
#include "engine/TargetGroup.h"
#include "engine/TemplateParams.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "engine/VerticalLayoutGroup.h"
#include "engine/VirtualCamera.h"
#include "net/NetworkView.h"
#include "online/ButtonRequestManager.h"
#include "online/ChatManager.h"
#include "online/ConnectedPlayer.h"
#include "online/DisManager.h"
#include "online/DisplayStats.h"
#include "online/GameManager.h"
#include "online/MapOnlineConfig.h"
#include "online/OnlineNames.h"
#include "online/ScoreManager.h"
#include "online/TimeOut.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "scenes/OnlineUiKit.h"
#include "scenes/SoloSceneKit.h"

#include <cmath>
#include <string>
#include <vector>

namespace game
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = online_ui;

constexpr Vec2 CENTER{0.5f, 0.5f};
constexpr const char* SCORE_ROW = "Online/ScoreRow";
constexpr const char* FEED_TEXT = "Online/FeedText";
constexpr const char* POP_FX = "Online/ShipPopFx";
constexpr const char* PLAYER_ROW = "Online/PlayerRow";
constexpr float PI = 3.14159265f;

// ---- the six seas: map files of coasts, rocks and the match's points, placed under the map object

// A ring on the sea where a ship may start.
engine::ShapeRenderer& Ring(GameObject& o, float radius, Color color, int sortingLayer)
{
    auto& ring = o.AddComponent<engine::ShapeRenderer>();
    ring.kind = engine::ShapeKind::Circle;
    ring.radius = radius;
    ring.filled = false;
    ring.color = color;
    ring.sortingLayer = sortingLayer;
    return ring;
}

// The group under the map that holds the placed things of a kind, made on first use.
GameObject& GroupUnder(GameObject& root, const char* name)
{
    if (GameObject* g = root.FindChild(name))
        return *g;
    return root.GetScene().CreateObject(name, &root);
}

void BuildMap(GameObject& root, int number)
{
    engine::Scene& scene = root.GetScene();
    root.AddComponent<net::NetworkView>();
    auto& config = root.AddComponent<MapOnlineConfig>();
    const std::string file = "maps/OnlineMap_0" + std::to_string(number) + ".json";
    std::string error;
    const auto map = engine::MapLoader(scene.Instance()).Load(scene, file, &error);
    if (!map)
        return; // the loader has named the file and the place
    GameObject& center = scene.CreateObject("MapCenter", &root);
    center.GetTransform().SetPosition(map->Point("MapCenter"));
    // Spawn points, team points and banks go in the groups the match looks them up by.
    for (GameObject* o : map->placed)
    {
        const std::string& name = o->Name();
        const char* group = name.starts_with("Respawn")                            ? "Spawns"
                            : name.starts_with("Black") || name.starts_with("Red") ? "TeamSpawners"
                            : name.starts_with("GoldBank")                         ? "GoldBanks"
                            : o->CompareTag("Land") || o->CompareTag("Rock")       ? "Shore"
                                                                                   : nullptr;
        o->SetParent(group ? &GroupUnder(root, group) : &root);
        config.megalodonOn = config.megalodonOn || name == "MegalodonTrigger";
    }
}

void RegisterMatchTemplates(engine::GameInstance& instance)
{
    engine::Resources& r = instance.GetResources();
    RegisterOnlineShipTemplate(instance);
    RegisterSoloTemplates(instance); // the coasts and rocks of the map files
    if (r.HasTemplate("Maps/OnlineMap_01"))
        return;
    r.RegisterTemplate("Online/SpawnPoint",
                       [](GameObject& root)
                       {
                           root.SetTag("Respawn");
                           Ring(root, 1.0f, Color::Rgba8(255, 255, 255, 60), 1);
                       });
    r.RegisterTemplate("Online/TeamSpawn",
                       [](GameObject& root)
                       {
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           const bool red = params.String("team", "Black") == "Red";
                           Ring(root, 1.0f, red ? Color::Rgba8(200, 30, 30, 120) : Color::Rgba8(20, 20, 20, 120), 1);
                       });
    r.RegisterTemplate("Online/GoldBank",
                       [](GameObject& root)
                       {
                           root.SetTag("GoldBank");
                           auto& chest = Ring(root, 1.6f, Color::Rgba8(235, 190, 60, 200), 6);
                           chest.filled = true;
                       });
    r.RegisterTemplate("Online/MegalodonZone",
                       [](GameObject& root)
                       {
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           Ring(root, params.Float("radius", 12.0f), Color::Rgba8(120, 0, 0, 90), -8);
                       });
    r.RegisterTemplate("Online/Sea",
                       [](GameObject& root)
                       {
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           const float w = params.Float("width", 128.0f) / 2.0f;
                           const float h = params.Float("height", 88.0f) / 2.0f;
                           auto& water = root.AddComponent<engine::ShapeRenderer>();
                           water.points = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
                           water.color =
                               Color::Rgba8(params.Int("red", 28), params.Int("green", 98), params.Int("blue", 150));
                           water.sortingLayer = -10;
                           GameObject& edge = root.GetScene().CreateObject("Edge", &root);
                           auto& line = edge.AddComponent<engine::ShapeRenderer>();
                           line.kind = engine::ShapeKind::Polyline;
                           line.points = water.points;
                           line.closed = true;
                           line.color = Color::Rgba8(255, 255, 255, 90);
                           line.lineWidth = 3.0f;
                           line.sortingLayer = -9;
                       });
    for (int n = 1; n <= 6; ++n)
        r.RegisterTemplate(GameManager::MAP_TEMPLATE_PREFIX + std::to_string(n),
                           [n](GameObject& root) { BuildMap(root, n); });
    for (const char* goal : {"Goals/FFALimits", "Goals/GNRLimits", "Goals/TDMLimits"})
        r.RegisterTemplate(
            goal,
            [](GameObject& root)
            {
                root.AddComponent<engine::RectTransform>().Stretch();
                ui::Label(root.GetScene(), "Text", root, CENTER, {}, {260, 60}, "", 30.0f).color = ui::GOLD;
            });
    r.RegisterTemplate("Bonus/GoldBoost",
                       [](GameObject& root)
                       {
                           root.AddComponent<net::NetworkView>();
                           root.AddComponent<DisplayStats>();
                           auto& coin = root.AddComponent<engine::ShapeRenderer>();
                           coin.kind = engine::ShapeKind::Circle;
                           coin.radius = 1.0f;
                           coin.color = Color::Rgba8(250, 205, 60);
                           coin.sortingLayer = 15;
                       });
    auto feedEntry = [](bool withKiller)
    {
        return [withKiller](GameObject& root)
        {
            engine::Scene& scene = root.GetScene();
            root.AddComponent<engine::RectTransform>().SetFixed(CENTER, {}, {380, 30});
            root.AddComponent<engine::Image>().color = Color::Rgba8(0, 0, 0, 120);
            if (withKiller)
                ui::Label(scene, "KillerName", root, {0.0f, 0.5f}, {6, 0}, {170, 28}, "", 17.0f,
                          engine::TextAnchor::MiddleLeft)
                    .color = ui::GOLD;
            ui::Label(scene, "KilledName", root, {1.0f, 0.5f}, {-6, 0}, {170, 28}, "", 17.0f,
                      engine::TextAnchor::MiddleRight);
        };
    };
    r.RegisterTemplate("Kills/Killed", feedEntry(true));
    r.RegisterTemplate("Kills/Monster", feedEntry(false));
    r.RegisterTemplate("Kills/Suicide", feedEntry(false));
    r.RegisterTemplate(
        SCORE_ROW,
        [](GameObject& root)
        {
            engine::Scene& scene = root.GetScene();
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {640, 34});
            root.AddComponent<engine::Image>().color = Color::Rgba8(255, 255, 255, 20);
            root.AddComponent<DisplayStats>();
            ui::Label(scene, "PlayerName", root, {0.0f, 0.5f}, {10, 0}, {250, 30}, "", 19.0f,
                      engine::TextAnchor::MiddleLeft);
            ui::Label(scene, "PlayerKills", root, {0.0f, 0.5f}, {290, 0}, {80, 30}, "0", 19.0f);
            ui::Label(scene, "PlayerDeaths", root, {0.0f, 0.5f}, {380, 0}, {80, 30}, "0", 19.0f);
            ui::Label(scene, "PlayerGold", root, {0.0f, 0.5f}, {470, 0}, {90, 30}, "0", 19.0f);
            ui::Label(scene, "PlayerPing", root, {1.0f, 0.5f}, {-10, 0}, {70, 30}, "0", 17.0f,
                      engine::TextAnchor::MiddleRight);
            engine::Button& add = ui::Button(scene, "AddFriend", root, {1.0f, 0.5f}, {72, 0}, {30, 30}, "+", {}, 16.0f);
            auto& stats = *root.GetComponent<DisplayStats>();
            stats.friendButton = &add;
            stats.ImageForDisplay = add.GetObject().GetComponent<engine::Image>();
            engine::Button& kick = ui::Button(scene, "KickBtn", root, {1.0f, 0.5f}, {36, 0}, {30, 30}, "x", {}, 16.0f);
            kick.GetObject().AddComponent<ButtonRequestManager>();
            kick.GetObject().SetActive(false);
        });
    r.RegisterTemplate(
        PLAYER_ROW,
        [](GameObject& root)
        {
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {240, 26});
            ui::Label(root.GetScene(), "Text", root, CENTER, {}, {240, 26}, "", 16.0f, engine::TextAnchor::MiddleLeft);
        });
    r.RegisterTemplate(FEED_TEXT,
                       [](GameObject& root)
                       {
                           root.AddComponent<engine::RectTransform>().SetFixed(CENTER, {}, {420, 30});
                           ui::Label(root.GetScene(), "Text", root, CENTER, {}, {420, 30}, "", 18.0f);
                       });
    r.RegisterTemplate(POP_FX,
                       [](GameObject& root)
                       {
                           auto& ring = root.AddComponent<engine::ShapeRenderer>();
                           ring.kind = engine::ShapeKind::Circle;
                           ring.radius = 3.0f;
                           ring.filled = false;
                           ring.color = Color::Rgba8(255, 255, 255, 160);
                           ring.lineWidth = 3.0f;
                           ring.sortingLayer = 30;
                       });
}

// ---- the HUD

template <class F> std::function<void()> On(engine::Handle<GameManager> gm, F action)
{
    return [gm, action]
    {
        if (GameManager* g = gm.Get())
            action(*g);
    };
}

GameObject& Hidden(GameObject& o)
{
    o.SetActive(false);
    return o;
}

void BuildChatAndPlayers(engine::Scene& scene, GameObject& canvas, OnlineUIController& hud, ChatManager& chat,
                         ConnectedPlayer& players)
{
    GameObject& panel = ui::Box(scene, "chatPanel", canvas, {0.0f, 0.0f}, {20, 60}, {460, 170});
    hud.chatPanel = &panel;
    GameObject& bubble =
        ui::Panel(scene, "bubbleSpeech", panel, {0.0f, 1.0f}, {}, {460, 100}, Color::Rgba8(0, 0, 0, 90));
    ui::Label(scene, "Text", bubble, CENTER, {}, {440, 96}, "", 16.0f, engine::TextAnchor::LowerLeft);
    chat.bubbleSpeech = &bubble;
    chat.ChatText = &ui::Label(scene, "ChatText", canvas, {0.5f, 0.0f}, {0, 150}, {700, 90}, "", 18.0f);
    engine::InputField& field =
        ui::Field(scene, "ChatInput", panel, {0.0f, 0.0f}, {0, 20}, {360, 40}, ui::Tr(scene, "Multi.ChatHint"));
    field.characterLimit = static_cast<int>(ChatManager::MAX_MESSAGE);
    chat.ChatInput = &field;
    chat.chatBackground = field.GetObject().GetComponent<engine::Image>();
    engine::Handle<ChatManager> h(&chat);
    ui::Button(
        scene, "chatBtn", panel, {1.0f, 0.0f}, {0, 20}, {90, 40}, ui::Tr(scene, "Multi.Chat"),
        [h]
        {
            if (ChatManager* c = h.Get())
                c->OpenChatInput();
        },
        16.0f);
    field.GetObject().SetActive(false);

    GameObject& list = ui::Box(scene, "PlayerList", canvas, {1.0f, 0.5f}, {-20, 60}, {240, 260});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 2.0f;
    layout.childAlignment = engine::TextAnchor::UpperRight;
    players.CurrentPlayers_GRID = &list;
    GameObject& roomGrid = ui::Box(scene, "RoomPlayerList", *hud.pausePanel.Get(), CENTER, {}, {800, 400});
    roomGrid.AddComponent<engine::VerticalLayoutGroup>().spacing = 4.0f;
    players.CurrentPlayers_RoomGrid = &roomGrid;
    players.CurrentPlayer_PREFAB = PLAYER_ROW;
}

void BuildWatchdogs(engine::Scene& scene, GameObject& canvas)
{
    GameObject& lost = ui::Panel(scene, "DisUi", canvas, CENTER, {0, 200}, {600, 70}, Color::Rgba8(60, 10, 10, 220));
    GameObject& idle =
        ui::Panel(scene, "TimeOutUI", canvas, CENTER, {0, 120}, {600, 70}, Color::Rgba8(60, 40, 10, 220));
    GameObject& watch = scene.CreateObject("Watchdogs");
    auto& dis = watch.AddComponent<DisManager>();
    dis.DisUi = &lost;
    dis.StatusText = &ui::Label(scene, "StatusText", lost, CENTER, {}, {580, 60}, "", 24.0f);
    auto& timeOut = watch.AddComponent<TimeOut>();
    timeOut.TimeOutUI = &idle;
    timeOut.TimeOutUI_Text = &ui::Label(scene, "TimeOutText", idle, CENTER, {}, {580, 60}, "", 24.0f);
}

void BuildHud(engine::Scene& scene, GameObject& canvas, OnlineUIController& hud, GameManager& gm, ScoreManager& score)
{
    engine::Handle<GameManager> h(&gm);
    auto tr = [&](const char* key) { return ui::Tr(scene, key); };

    // Play panel: hull, armour, gold, the kill feed.
    GameObject& game = ui::Group(scene, "GamePanel", canvas);
    hud.gamePanel = &game;
    GameObject& texts = ui::Group(scene, "Texts", game);
    GameObject& left = ui::Box(scene, "LeftColumn", texts, {0.0f, 1.0f}, {20, -20}, {300, 120});
    hud.canvasHealthSlider = &ui::Slider(scene, "canvasHealthSlider", left, {0.0f, 1.0f}, {0, 0}, {240, 18});
    hud.healthValue = &ui::Label(scene, "healthValue", left, {0.0f, 1.0f}, {250, 4}, {60, 26}, "0", 17.0f);
    hud.canvasArmorSlider = &ui::Slider(scene, "canvasArmorSlider", left, {0.0f, 1.0f}, {0, -26}, {240, 14});
    hud.armorValue = &ui::Label(scene, "armorValue", left, {0.0f, 1.0f}, {250, -22}, {60, 26}, "0", 17.0f);
    ui::Label(scene, "GoldText", left, {0.0f, 1.0f}, {0, -52}, {240, 30}, "0", 22.0f, engine::TextAnchor::MiddleLeft)
        .color = ui::GOLD;
    GameObject& central = ui::Box(scene, "CentralColumn", texts, {0.5f, 1.0f}, {0, -110}, {400, 60});
    ui::Label(scene, "LairGoldText", central, {0.5f, 1.0f}, {-60, 0}, {160, 30}, "0", 20.0f).color = ui::GOLD;
    ui::Label(scene, "MultiplierText", central, {0.5f, 1.0f}, {80, 0}, {100, 30}, "x0", 20.0f);
    GameObject& bottomRight = ui::Box(scene, "BottomRightColumn", game, {1.0f, 0.0f}, {-20, 20}, {400, 120});
    GameObject& killPanel = ui::Group(scene, "KillListPanel", bottomRight);
    GameObject& killList = ui::Group(scene, "KillList", killPanel);
    for (int i = 1; i <= 3; ++i)
        ui::Box(scene, "Place" + std::to_string(i), killList, {0.5f, 1.0f}, {0, -18.0f - 36.0f * (i - 1)}, {380, 30});
    score.KillListPanel = &killList;

    // The road to the win.
    GameObject& road = ui::Panel(scene, "VictoryRoadPanel", canvas, {0.5f, 1.0f}, {0, -20}, {260, 64});
    hud.VictoryRoadPanel = &road;
    ui::Group(scene, "VictoryLimit", road);

    score.eventTextDisplay = &ui::Label(scene, "EventText", canvas, {0.5f, 1.0f}, {0, -170}, {900, 70}, "", 26.0f);
    score.eventTextDisplay->color = ui::GOLD;
    score.roomNameDisplay = &ui::Label(scene, "RoomNameText", canvas, {1.0f, 1.0f}, {-20, -86}, {300, 28}, "", 16.0f,
                                       engine::TextAnchor::MiddleRight);
    hud.scoreboardTitle = &ui::Label(scene, "scoreboardTitle", canvas, {0.0f, 0.0f}, {20, 16}, {500, 28}, "", 16.0f,
                                     engine::TextAnchor::MiddleLeft);
    ui::Box(scene, "FeedAnchor", canvas, {0.0f, 0.5f}, {20, 120}, {420, 30});

    // Mode information, then the spawn panel.
    GameObject& info = ui::Panel(scene, "infoModePanel", canvas, CENTER, {}, {720, 320});
    hud.infoModePanel = &info;
    struct ModeInfo
    {
        const char* panel;
        const char* button;
        const char* title;
        const char* text;
        engine::Handle<GameObject>* panelField;
        engine::Handle<GameObject>* buttonField;
    };
    const ModeInfo infos[] = {
        {"FFAInfos", "btn_FFAInfos", "Lobby.FFA", "Multi.InfoFFA", &hud.FFAInfos, &hud.btn_FFAInfos},
        {"GoldenRunInfos", "btn_GoldenRunInfos", "Lobby.GnR", "Multi.InfoGnR", &hud.GoldenRunInfos,
         &hud.btn_GoldenRunInfos},
        {"TDMInfos", "btn_TDMInfos", "Lobby.TDM", "Multi.InfoTDM", &hud.TDMInfos, &hud.btn_TDMInfos},
    };
    for (const ModeInfo& m : infos)
    {
        GameObject& panel = ui::Group(scene, m.panel, info);
        ui::Label(scene, "Title", panel, {0.5f, 1.0f}, {0, -40}, {660, 50}, tr(m.title), 32.0f).color = ui::GOLD;
        ui::Label(scene, "Text", panel, CENTER, {0, 10}, {660, 120}, tr(m.text), 20.0f);
        *m.buttonField = &ui::Button(scene, m.button, panel, {0.5f, 0.0f}, {0, 50}, {300, 54}, tr("Multi.Continue"),
                                     On(h, [](GameManager& g) { g.GoToSpawnPanel(); }))
                              .GetObject();
        *m.panelField = &Hidden(panel);
    }
    GameObject& spawn = ui::Panel(scene, "spawnPanel", canvas, CENTER, {}, {520, 200});
    hud.spawnPanel = &spawn;
    ui::Label(scene, "Title", spawn, {0.5f, 1.0f}, {0, -40}, {480, 40}, tr("Multi.ReadyTitle"), 26.0f);
    hud.spawnBtn = &ui::Button(scene, "spawnBtn", spawn, {0.5f, 0.0f}, {0, 50}, {300, 56}, tr("Multi.SetSail"),
                               On(h, [](GameManager& g) { g.PlayerReady(); }))
                        .GetObject();
    GameObject& respawn = ui::Box(scene, "respawnUI", canvas, CENTER, {0, 120}, {500, 60});
    hud.respawnUI = &respawn;
    hud.spawnTimer = &ui::Label(scene, "spawnTimer", respawn, CENTER, {}, {500, 60}, "", 34.0f);

    // Score boards.
    GameObject& board = ui::Panel(scene, "scorePanel", canvas, CENTER, {0, -20}, {700, 420});
    hud.scorePanel = &board;
    ui::Label(scene, "Title", board, {0.5f, 1.0f}, {0, -30}, {660, 40}, "", 24.0f).color = ui::GOLD;
    GameObject& header = ui::Box(scene, "Header", board, {0.5f, 1.0f}, {0, -64}, {640, 28});
    ui::Label(scene, "Name", header, {0.0f, 0.5f}, {10, 0}, {250, 28}, tr("Multi.ColumnName"), 16.0f,
              engine::TextAnchor::MiddleLeft);
    ui::Label(scene, "Kills", header, {0.0f, 0.5f}, {290, 0}, {80, 28}, tr("Multi.ColumnKills"), 16.0f);
    ui::Label(scene, "Deaths", header, {0.0f, 0.5f}, {380, 0}, {80, 28}, tr("Multi.ColumnDeaths"), 16.0f);
    ui::Label(scene, "Gold", header, {0.0f, 0.5f}, {470, 0}, {90, 28}, tr("Multi.ColumnGold"), 16.0f);
    ui::Label(scene, "Ping", header, {1.0f, 0.5f}, {-10, 0}, {70, 28}, tr("Multi.ColumnPing"), 16.0f,
              engine::TextAnchor::MiddleRight);
    GameObject& grid = ui::Box(scene, "Grid", board, {0.5f, 1.0f}, {0, -90}, {640, 300});
    auto& layout = grid.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 4.0f;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    score.scoreGrid = &grid;
    score.scoreRowTemplate = SCORE_ROW;

    GameObject& teamBoard = ui::Panel(scene, "teamScoreboardPanel", canvas, CENTER, {0, -20}, {700, 420});
    hud.teamScoreboardPanel = &teamBoard;
    ui::Label(scene, "RoomName", teamBoard, {0.5f, 1.0f}, {0, -24}, {660, 30}, "", 18.0f);
    ui::Label(scene, "Title", teamBoard, {0.5f, 1.0f}, {0, -60}, {660, 40}, "", 24.0f).color = ui::GOLD;
    GameObject& teams = ui::Group(scene, "Teams", teamBoard);
    GameObject& yours = ui::Box(scene, "YourTeam", teams, {0.25f, 0.5f}, {}, {320, 200});
    GameObject& yourHeader = ui::Box(scene, "YourHeader", yours, {0.5f, 1.0f}, {}, {320, 40});
    ui::Label(scene, "YourTickets", yourHeader, CENTER, {}, {320, 40}, "", 20.0f);
    GameObject& away = ui::Box(scene, "AwayTeam", teams, {0.75f, 0.5f}, {}, {320, 200});
    GameObject& awayHeader = ui::Box(scene, "AwayHeader", away, {0.5f, 1.0f}, {}, {320, 40});
    ui::Label(scene, "AwayTickets", awayHeader, CENTER, {}, {320, 40}, "", 20.0f);

    // The end.
    GameObject& victory = ui::Panel(scene, "victoryPanel", canvas, {0.5f, 1.0f}, {0, -250}, {700, 90});
    hud.victoryPanel = &victory;
    hud.victoryText = &ui::Label(scene, "victoryText", victory, CENTER, {}, {680, 80}, "", 34.0f);
    hud.victoryText->color = ui::GOLD;
    hud.leaveBtn = &ui::Button(scene, "leaveBtn", canvas, {0.5f, 0.0f}, {0, 50}, {300, 56}, tr("Multi.Leave"),
                               On(h, [](GameManager& g) { g.LeaveGame(); }))
                        .GetObject();
    hud.leaveBtn->SetActive(false);
    GameObject& end = ui::Panel(scene, "EndGamePanel", canvas, CENTER, {}, {600, 320});
    hud.EndGamePanel = &end;
    ui::Label(scene, "Title", end, {0.5f, 1.0f}, {0, -34}, {560, 44}, tr("Multi.EndTitle"), 28.0f).color = ui::GOLD;
    GameObject& xp = ui::Box(scene, "EndXPPanel", end, CENTER, {0, 40}, {560, 60});
    GameObject& xpGrid = ui::Group(scene, "Grid", xp);
    ui::Label(scene, "PirateName", xpGrid, {0.0f, 0.5f}, {10, 0}, {300, 40}, "", 22.0f, engine::TextAnchor::MiddleLeft);
    GameObject& level = ui::Box(scene, "XP", xpGrid, {1.0f, 0.5f}, {-10, 0}, {200, 40});
    GameObject& slider = ui::Group(scene, "Slider", level);
    GameObject& levelBack = ui::Group(scene, "LevelBackground", slider);
    ui::Label(scene, "Text", levelBack, CENTER, {}, {200, 40}, "", 22.0f);
    ui::Label(scene, "GoldGain", end, CENTER, {-130, -30}, {240, 40}, "", 24.0f).color = ui::GOLD;
    ui::Label(scene, "ExperienceGain", end, CENTER, {130, -30}, {240, 40}, "", 24.0f);
    ui::Button(scene, "EndLeaveBtn", end, {0.5f, 0.0f}, {0, 44}, {300, 54}, tr("Multi.BackToLobby"),
               On(h, [](GameManager& g) { g.LeaveRoom(); }));

    // Always there: a way out and the board.
    ui::Button(scene, "QuitMatchBtn", canvas, {1.0f, 1.0f}, {-20, -20}, {180, 46}, tr("Multi.Quit"),
               On(h, [](GameManager& g) { g.LeaveRoom(); }), 18.0f);
    engine::Handle<OnlineUIController> hh(&hud);
    ui::Button(
        scene, "ScoreBtn", canvas, {1.0f, 1.0f}, {-210, -20}, {140, 46}, tr("Multi.Board"),
        [hh]
        {
            if (OnlineUIController* u = hh.Get())
            {
                u->isScoreDisplayed = !OnlineUIController::Shown(u->scorePanel);
                OnlineUIController::Show(u->scorePanel, u->isScoreDisplayed);
            }
        },
        18.0f);

    // Panels the respawn shop fills later.
    for (auto [name, field] : std::initializer_list<std::pair<const char*, engine::Handle<GameObject>*>>{
             {"pausePanel", &hud.pausePanel}, {"shipsPanel", &hud.shipsPanel}, {"confirmPanel", &hud.confirmPanel}})
        *field = &Hidden(ui::Group(scene, name, canvas));
    for (auto [name, field] : std::initializer_list<std::pair<const char*, engine::Handle<GameObject>*>>{
             {"shopBtn", &hud.shopBtn},
             {"ownedShopBtn", &hud.ownedShopBtn},
             {"buyBtn", &hud.buyBtn},
             {"reSpawnBtn", &hud.reSpawnBtn},
             {"restartGameBtn", &hud.restartGameBtn},
             {"restartGameAndRandMapBtn", &hud.restartGameAndRandMapBtn}})
        *field = &Hidden(ui::Button(scene, name, canvas, {0.0f, 0.0f}, {}, {10, 10}, "").GetObject());
}

} // namespace

void BuildOnlineMapScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    RegisterMatchTemplates(instance);
    scene.BeginBatch();
    scene.CreateObject("Maps");
    scene.CreateObject("GoldDropHandler");
    scene.CreateObject("MouseTarget");
    GameObject& group = scene.CreateObject("CameraTargetGroup");
    auto& targets = group.AddComponent<engine::TargetGroup>();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 30.0f;
    camera.backgroundColor = Color::Rgba8(24, 82, 130);
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    auto& vcam = rig.AddComponent<engine::VirtualCamera>();
    vcam.follow = &targets;
    vcam.minimumOrthoSize = 24.0f;
    vcam.maximumOrthoSize = 46.0f;

    GameObject& canvas = ui::Canvas(scene, OnlineUIController::OBJECT_NAME);
    auto& hud = canvas.AddComponent<OnlineUIController>();

    GameObject& scoreObject = scene.CreateObject(ScoreManager::OBJECT_NAME);
    scoreObject.AddComponent<net::NetworkView>().sceneViewId = ScoreManager::VIEW_ID;
    auto& score = scoreObject.AddComponent<ScoreManager>();

    GameObject& managerObject = scene.CreateObject(GameManager::OBJECT_NAME);
    managerObject.AddComponent<net::NetworkView>().sceneViewId = GameManager::VIEW_ID;
    GameObject& chatObject = scene.CreateObject(ChatManager::OBJECT_NAME);
    chatObject.AddComponent<net::NetworkView>().sceneViewId = ChatManager::VIEW_ID;
    auto& chat = chatObject.AddComponent<ChatManager>();
    GameObject& playersObject = scene.CreateObject(ConnectedPlayer::OBJECT_NAME);
    playersObject.AddComponent<net::NetworkView>().sceneViewId = ConnectedPlayer::VIEW_ID;
    auto& players = playersObject.AddComponent<ConnectedPlayer>();
    auto& gm = managerObject.AddComponent<GameManager>();
    gm.playerPrefab = OnlineShip::TEMPLATE;
    gm.feedText_Prefab = FEED_TEXT;
    gm.ShipPopFx = POP_FX;
    BuildHud(scene, canvas, hud, gm, score);
    BuildChatAndPlayers(scene, canvas, hud, chat, players);
    BuildWatchdogs(scene, canvas);
    scene.EndBatch();
}

void RegisterOnlineMapScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterMatchTemplates(instance); // the map files name them
    instance.Scenes().Register(online::MATCH_SCENE, buildIndex, BuildOnlineMapScene);
}

} // namespace game
