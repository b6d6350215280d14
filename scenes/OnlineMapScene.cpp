/*
 * Builds the online match in two stages: it registers templates for maps, rows, effects and shop
 * buttons, then assembles a scene whose managers and HUD refer to them by name. A map template
 * reads a JSON map, sorts the placed objects into named groups and adds networking to them. The
 * HUD comes from two JSON layouts, whose widgets are found by path and stored in
 * OnlineUIController and the other managers. Callbacks between these hold handles, so they
 * tolerate a destroyed target. Templates must be registered before maps load, and layouts loaded
 * before they are wired.
 */
#include "scenes/OnlineMapScene.h"

#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MapLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/TargetGroup.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLoader.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "input/CheckControllerType.h"
#include "menu/EndGameController.h"
#include "net/Client.h"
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
#include "online_ship/BufferPun.h"
#include "online_ship/BuildingColliderPun.h"
#include "online_ship/OnlineBonus.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineRockCollider.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/TDMFortress.h"
#include "scenes/OnlineUiKit.h"
#include "scenes/SoloSceneKit.h"
#include "solo/names/SoloSceneNames.h"
#include "world/Buffer.h"
#include "world/FPSDisplay.h"
#include "world/ShoreTemplates.h"

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace game
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = online_ui;

// The middle of the parent as anchor fractions, where (0, 0) and (1, 1) are opposite corners.
constexpr Vec2 CENTER{0.5f, 0.5f};
// These names are used twice, once to register a template and once to hand it to the component
// that creates copies. Sharing the constant keeps the two uses equal.
constexpr const char* SCORE_ROW = "Online/ScoreRow";
constexpr const char* TEAM_SCORE_ROW = "Online/TeamScoreRow";
constexpr const char* FEED_TEXT = "Online/FeedText";
constexpr const char* POP_FX = "Online/ShipPopFx";
constexpr const char* PLAYER_ROW = "Online/PlayerRow";
constexpr const char* MATCH_UI = "ui/online_match.json";
constexpr const char* STACK_UI = "ui/online_stack.json";
// The solo HUD's stack slot, registered with the solo templates.
constexpr const char* STACK_SLOT = "Solo/StackSlot";
constexpr float PI = 3.14159265f;

// ---- the six seas: map files of coasts, rocks and the match's points, placed under the map object

// A ring on the sea where a ship may start.
engine::ShapeRenderer& Ring(GameObject& o, float radius, Color color, int sortingLayer)
{
    // Returns the renderer so that a caller can adjust it, as the treasure bank does when it fills
    // the circle.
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
    // Looking first makes repeated calls for one name return the same group, so the second spawn
    // point joins the first instead of getting a group of its own.
    if (GameObject* g = root.FindChild(name))
        return *g;
    return root.GetScene().CreateObject(name, &root);
}

// A hidden treasure bank of the gold run: a chest in a ring of sparkles, entered as a trigger.
void BuildTreasureBank(GameObject& root)
{
    root.SetTag("GoldBank");
    auto& chest = Ring(root, 1.6f, Color::Rgba8(235, 190, 60, 200), 6);
    // Ring draws an outline by default. Filling it turns the circle into a solid disc for the
    // chest.
    chest.filled = true;
    // The trigger radius of 2.0 is larger than the drawn radius of 1.6, so a ship touches the bank
    // slightly before it reaches the visible edge.
    root.AddComponent<engine::CircleCollider2D>(2.0f).SetTrigger(true);
    auto& sparkles = root.AddComponent<engine::ParticleSystem>();
    // The sparkles do not start by themselves. Something has to play them.
    sparkles.playOnAwake = false;
    sparkles.emissionRateOverTime = 24.0f;
    sparkles.startColor = {Color::Rgba8(255, 230, 120), Color::Rgba8(255, 250, 220)};
    sparkles.startSize = {0.2f, 0.5f};
    sparkles.startSpeed = {1.0f, 3.0f};
    sparkles.shapeRadius = 1.5f;
    sparkles.colorOverLifetime = true;
    sparkles.sortingLayer = 7;
    // The hiding-spot look; the treasure-spot look is kept for a later event.
    for (const char* look : {"SpriteWorldHidingSpot", "IcoMinimapHidingSpot"})
        root.GetScene().CreateObject(look, &root);
    // These two children are created inactive, so the bank starts with the hiding-spot pair
    // showing. Other code can find both pairs by name.
    for (const char* look : {"SpriteWorldTreasureSpot", "IcoMinimapTreasureSpot"})
        root.GetScene().CreateObject(look, &root).SetActive(false);
}

// Fills a map root from its file. The steps depend on order: objects are loaded, then sorted into
// groups, and after that the networking and culling passes run over the finished tree.
void BuildMap(GameObject& root, int number)
{
    engine::Scene& scene = root.GetScene();
    root.AddComponent<net::NetworkView>();
    auto& config = root.AddComponent<MapOnlineConfig>();
    // The zero is part of the text, so number 3 gives "maps/OnlineMap_03.json". This fits numbers
    // of one digit, and a tenth map would give "010".
    const std::string file = "maps/OnlineMap_0" + std::to_string(number) + ".json";
    std::string error;
    const auto map = engine::MapLoader(scene.Instance()).Load(scene, file, &error);
    // After a failed load the root keeps its network view and its config but has no centre,
    // groups, buffer or item spawner. Code that looks for those must cope with their absence.
    if (!map)
        return; // the loader has named the file and the place
    GameObject& center = scene.CreateObject("MapCenter", &root);
    center.GetTransform().SetPosition(map->Point("MapCenter"));
    // Spawn points, team points and banks go in the groups the match looks them up by.
    for (GameObject* o : map->placed)
    {
        const std::string& name = o->Name();
        // Each side's turrets in the group the match hides outside team matches.
        if (const auto* turret = o->GetComponent<TDMFortress>())
        {
            // Team number 2 goes to the red group, and any other number goes to the black one.
            o->SetParent(&GroupUnder(root, turret->turretTeamNumber == 2 ? "RedTurrets" : "BlackTurrets"));
            // Turrets are recognised by component before names are examined. Otherwise a turret
            // whose name begins with "Red" or "Black" would land among the team spawners.
            continue;
        }
        // The first matching test wins, and names are tried before tags. "Respawn1" goes to
        // "Spawns" and cannot match "Red", since the third letter differs. An object that fits no
        // test gets a null group and is placed directly under the map root.
        const char* group = name.starts_with("Respawn")                            ? "Spawns"
                            : name.starts_with("Black") || name.starts_with("Red") ? "TeamSpawners"
                            : name.starts_with("GoldBank")                         ? "GoldBanks"
                            : o->CompareTag("Land") || o->CompareTag("Rock")       ? "Shore"
                                                                                   : nullptr;
        o->SetParent(group ? &GroupUnder(root, group) : &root);
        // One object named exactly "MegalodonTrigger" turns the flag on, and later objects cannot
        // turn it off again. A value that was already true is kept as well.
        config.megalodonOn = config.megalodonOn || name == "MegalodonTrigger";
    }
    // The master decides building damage; every client, late joiners too, replays it.
    MakeBuildingsNetworked(root);
    // This runs after the loop because the placed objects must already hang under root for a pass
    // that is given only the root.
    MarkOnlineRocks(root);
    // The culling around the local ship, over all that stands on the map now; a joiner asks the
    // master for the buildings' states through its room side.
    root.AddComponent<Buffer>();
    // The Buffer component is added first, so that it is present when its network side is set up.
    MakeBufferNetworked(root);
    // The map's item spawner, by the map's centre.
    GameObject& spawner = scene.CreateObject("OnlineBonus", &root);
    // The spawner takes the position of the centre object created above, so moving the "MapCenter"
    // point in the map file moves both.
    spawner.GetTransform().SetPosition(center.GetTransform().Position());
    spawner.AddComponent<net::NetworkView>();
    spawner.AddComponent<OnlineBonus>();
}

// Called when the scene is registered and again on each build. The five calls at the top run every
// time, while the templates defined here are protected by the check that follows them.
void RegisterMatchTemplates(engine::GameInstance& instance)
{
    engine::Resources& r = instance.GetResources();
    RegisterOnlineShipTemplate(instance);
    RegisterSoloTemplates(instance);  // the coasts and rocks of the map files
    RegisterShoreTemplates(instance); // the buildings on the islands
    RegisterTeamTurretTemplate(instance);
    RegisterOnlineBonusTemplates(instance);
    // One name stands for the whole group: if this map template exists, everything below is taken
    // as registered. The name must stay equal to what the map loop makes from MAP_TEMPLATE_PREFIX
    // and 1, or the check no longer recognises an earlier run.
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
                           // The pointer is dereferenced at once, so a TemplateParams component
                           // must be on the root before this builder runs. The megalodon zone and
                           // the sea have the same precondition.
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           // Only the exact text "Red" gives a red ring. A missing or different
                           // value gives the black one.
                           const bool red = params.String("team", "Black") == "Red";
                           Ring(root, 1.0f, red ? Color::Rgba8(200, 30, 30, 120) : Color::Rgba8(20, 20, 20, 120), 1);
                       });
    r.RegisterTemplate("Online/GoldBank", BuildTreasureBank);
    r.RegisterTemplate("Online/MegalodonZone",
                       [](GameObject& root)
                       {
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           // Layer -8 lies just above the sea at -10 and its edge line at -9, and
                           // below the spawn rings at 1.
                           Ring(root, params.Float("radius", 12.0f), Color::Rgba8(120, 0, 0, 90), -8);
                       });
    r.RegisterTemplate("Online/Sea",
                       [](GameObject& root)
                       {
                           auto& params = *root.GetComponent<engine::TemplateParams>();
                           // Half sizes are used so that the sea is centred on its object. The
                           // default 128 by 88 gives corners from (-64, -44) to (64, 44).
                           const float w = params.Float("width", 128.0f) / 2.0f;
                           const float h = params.Float("height", 88.0f) / 2.0f;
                           auto& water = root.AddComponent<engine::ShapeRenderer>();
                           water.points = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
                           water.color =
                               Color::Rgba8(params.Int("red", 28), params.Int("green", 98), params.Int("blue", 150));
                           water.sortingLayer = -10;
                           // The border is a second shape with its own colour and layer, so it
                           // gets a child object with a renderer of its own.
                           GameObject& edge = root.GetScene().CreateObject("Edge", &root);
                           auto& line = edge.AddComponent<engine::ShapeRenderer>();
                           line.kind = engine::ShapeKind::Polyline;
                           // Taking the corners from the water keeps the border on the sea's edge
                           // whatever width and height the map file gives.
                           line.points = water.points;
                           line.closed = true;
                           line.color = Color::Rgba8(255, 255, 255, 90);
                           line.lineWidth = 3.0f;
                           line.sortingLayer = -9;
                       });
    // Registers six templates, one per map file. The lambda captures n by value, so each one
    // remembers its own number when it is built later.
    for (int n = 1; n <= 6; ++n)
        r.RegisterTemplate(GameManager::MAP_TEMPLATE_PREFIX + std::to_string(n),
                           [n](GameObject& root) { BuildMap(root, n); });
    // The three goal templates have identical content, an empty gold label named "Text". Separate
    // names let the match choose one by mode and fill in the text.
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
                           // Ships take the drop by sailing over it.
                           root.AddComponent<engine::CircleCollider2D>(1.2f).SetTrigger(true);
                           // The coin is drawn with radius 1.0 inside a trigger of 1.2, so it is
                           // picked up just before the ship's collider reaches the drawn edge.
                           auto& coin = root.AddComponent<engine::ShapeRenderer>();
                           coin.kind = engine::ShapeKind::Circle;
                           coin.radius = 1.0f;
                           coin.color = Color::Rgba8(250, 205, 60);
                           coin.sortingLayer = 15;
                       });
    // Makes the builder for a kill feed line. With a killer the line has two names, and without
    // one it has just "KilledName". The flag is captured by value, because the returned builder is
    // used after this lambda has ended.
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
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {640, 27});
            root.AddComponent<engine::Image>().color = Color::Rgba8(255, 255, 255, 20);
            // DisplayStats is added first and its button fields are filled further down, once the
            // button exists. The labels are named so that they can be found under the row.
            root.AddComponent<DisplayStats>();
            ui::Label(scene, "PlayerName", root, {0.0f, 0.5f}, {10, 0}, {250, 26}, "", 17.0f,
                      engine::TextAnchor::MiddleLeft);
            ui::Label(scene, "PlayerKills", root, {0.0f, 0.5f}, {290, 0}, {80, 26}, "0", 17.0f);
            ui::Label(scene, "PlayerDeaths", root, {0.0f, 0.5f}, {380, 0}, {80, 26}, "0", 17.0f);
            ui::Label(scene, "PlayerGold", root, {0.0f, 0.5f}, {450, 0}, {90, 26}, "0", 17.0f);
            // The friend and kick buttons end the row, inside the board, after the ping.
            ui::Label(scene, "PlayerPing", root, {1.0f, 0.5f}, {-76, 0}, {70, 26}, "0", 16.0f,
                      engine::TextAnchor::MiddleRight);
            engine::Button& add =
                ui::Button(scene, "AddFriend", root, {1.0f, 0.5f}, {-18, 0}, {26, 26}, "+", {}, 15.0f);
            // The same component as above is fetched again to receive the friend button and that
            // button's image.
            auto& stats = *root.GetComponent<DisplayStats>();
            stats.friendButton = &add;
            stats.ImageForDisplay = add.GetObject().GetComponent<engine::Image>();
            engine::Button& kick = ui::Button(scene, "KickBtn", root, {1.0f, 0.5f}, {-46, 0}, {26, 26}, "x", {}, 15.0f);
            kick.GetObject().AddComponent<ButtonRequestManager>();
            // The kick button starts hidden, so other code has to activate it for a player who may
            // use it.
            kick.GetObject().SetActive(false);
        });
    // A team board row: the same figures in half the width.
    r.RegisterTemplate(TEAM_SCORE_ROW,
                       [](GameObject& root)
                       {
                           engine::Scene& scene = root.GetScene();
                           root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {330, 26});
                           root.AddComponent<engine::Image>().color = Color::Rgba8(255, 255, 255, 20);
                           // This row has no friend or kick button, so the friendButton and
                           // ImageForDisplay fields are not set here. Code shared with the wide
                           // row must allow for that.
                           root.AddComponent<DisplayStats>();
                           ui::Label(scene, "PlayerName", root, {0.0f, 0.5f}, {6, 0}, {120, 24}, "", 15.0f,
                                     engine::TextAnchor::MiddleLeft);
                           ui::Label(scene, "PlayerKills", root, {0.0f, 0.5f}, {130, 0}, {40, 24}, "0", 15.0f);
                           ui::Label(scene, "PlayerDeaths", root, {0.0f, 0.5f}, {172, 0}, {40, 24}, "0", 15.0f);
                           ui::Label(scene, "PlayerGold", root, {0.0f, 0.5f}, {214, 0}, {60, 24}, "0", 15.0f);
                           ui::Label(scene, "PlayerPing", root, {1.0f, 0.5f}, {-4, 0}, {44, 24}, "0", 14.0f,
                                     engine::TextAnchor::MiddleRight);
                       });
    // The respawn shop's ship buttons: a card with the ship's picture and its rent price, or its
    // condition for a ship of the fleet.
    auto shipButton = [](bool rent)
    {
        // Returns a builder for one of two cards that share a face, background and picture and
        // differ in the strip below. The flag is captured by value and read each time a card is
        // built.
        return [rent](GameObject& root)
        {
            engine::Scene& scene = root.GetScene();
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {}, {110, 120});
            engine::Image& face = root.AddComponent<engine::Image>();
            face.color = ui::BUTTON;
            engine::Button& button = root.AddComponent<engine::Button>();
            button.targetGraphic = &face;
            root.AddComponent<engine::EventTrigger>();
            GameObject& back = scene.CreateObject("Background", &root);
            back.AddComponent<engine::RectTransform>().Stretch(4, 4, 4, 30);
            engine::Image& card = back.AddComponent<engine::Image>();
            card.color = Color::Rgba8(255, 255, 255);
            // The card, the picture and the coin do not take pointer hits, so they do not cover
            // the face image that the button uses as its target.
            card.raycastTarget = false;
            GameObject& picture = scene.CreateObject("ShipImage", &root);
            picture.AddComponent<engine::RectTransform>().Stretch(10, 10, 8, 34);
            engine::Image& ship = picture.AddComponent<engine::Image>();
            ship.preserveAspect = true;
            ship.raycastTarget = false;
            if (rent)
            {
                // A rental shows a coin and a price, with "0" as the text until the shop fills it
                // in.
                GameObject& coin = ui::Box(scene, "GoldImage", root, {0.0f, 0.0f}, {18, 14}, {16, 16});
                engine::Image& gold = coin.AddComponent<engine::Image>();
                gold.color = ui::GOLD;
                gold.raycastTarget = false;
                ui::Label(scene, "PriceText", root, {0.5f, 0.0f}, {10, 14}, {80, 24}, "0", 17.0f);
            }
            else
            {
                engine::Slider& life = ui::Slider(scene, "LifeSlider", root, {0.5f, 0.0f}, {0, 14}, {96, 20});
                // The slider is a gauge here, so the player must not be able to drag it.
                life.SetInteractable(false);
                // With a maximum of 100 the slider's value can be read as a percentage, which
                // matches the "100%" the label starts with.
                life.SetMaxValue(100.0f);
                ui::Label(scene, "Text", life.GetObject(), {0.5f, 0.5f}, {}, {96, 20}, "100%", 14.0f);
            }
        };
    };
    // The names belong to OnlineUIController, which ties the registration to the class that asks
    // for these buttons.
    r.RegisterTemplate(OnlineUIController::RENT_BUTTON_TEMPLATE, shipButton(true));
    r.RegisterTemplate(OnlineUIController::OWNED_BUTTON_TEMPLATE, shipButton(false));
    r.RegisterTemplate(
        PLAYER_ROW,
        [](GameObject& root)
        {
            root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {}, {240, 26});
            // The root only gives the row its size. The text sits on a child called "Text", as it
            // does in the feed and goal templates.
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
    // The check is made when the returned function runs, not when it is created, so a manager
    // destroyed in between is skipped.
    return [gm, action]
    {
        if (GameManager* g = gm.Get())
            action(*g);
    };
}

// The widget at a path under the HUD canvas, inactive ones included; logs when the file lacks it.
GameObject* At(GameObject& canvas, const std::string& path)
{
    GameObject* o = canvas.FindChild(path);
    if (!o)
        engine::Log::Error("online", std::string(MATCH_UI) + " has no " + path);
    return o;
}

// A missing object is logged by At, but an object without the requested component gives null with
// no message.
template <class T> T* Widget(GameObject& canvas, const std::string& path)
{
    GameObject* o = At(canvas, path);
    return o ? o->GetComponent<T>() : nullptr;
}

void OnClick(GameObject& canvas, const std::string& path, std::function<void()> action)
{
    // If the button is missing, the action is discarded and the rest of the HUD is still wired.
    if (auto* b = Widget<engine::Button>(canvas, path))
        b->onClick.AddListener(std::move(action));
}

// The end-of-match panel: the bar's animations, the level-up glow and sounds, the way to the lobby.
void WireEndPanel(GameObject& canvas, OnlineUIController& hud, GameManager& gm)
{
    // The panel is read from the HUD's field, so WireHud must set EndGamePanel before it calls
    // this function. If the layout has no such panel, nothing here is wired.
    GameObject* panel = hud.EndGamePanel.Get();
    if (!panel)
        return;
    const std::string grid = "EndXPPanel/Grid/";
    if (GameObject* bar = At(canvas, "EndGamePanel/" + grid + "XP/Slider"))
    {
        bar->AddComponent<engine::Animator>();
        // The badge is looked up directly and not through At, so a layout without it produces no
        // log message.
        if (GameObject* badge = bar->FindChild("LevelBackground"))
            badge->AddComponent<engine::Animator>();
    }
    if (GameObject* fx = At(canvas, "EndGamePanel/" + grid + "XP/FxMerge"))
    {
        auto& sparks = fx->AddComponent<engine::ParticleSystem>();
        // The settings make a single burst: no looping, no steady emission, and 24 particles at
        // time zero. As it does not start on its own, it has to be played when it is wanted.
        sparks.looping = false;
        sparks.playOnAwake = false;
        sparks.duration = 0.8f;
        sparks.emissionRateOverTime = 0.0f;
        sparks.bursts = {{0.0f, 24}};
        sparks.startLifetime = {0.4f, 0.8f};
        sparks.startSpeed = {40.0f, 90.0f};
        sparks.startSize = {4.0f, 8.0f};
        sparks.startColor = {Color::Rgba8(255, 205, 60), Color::Rgba8(255, 240, 170)};
        sparks.colorOverLifetime = true;
    }
    auto& end = panel->AddComponent<EndGameController>();
    end.lvlUpSound = {engine::AudioClip::Tone("LevelUpLow", 523.3f, 0.35f, 0.35f),
                      engine::AudioClip::Tone("LevelUpHigh", 659.3f, 0.35f, 0.35f)};
    end.XPStopSound = engine::AudioClip::Tone("ExperienceFull", 392.0f, 0.25f, 0.3f);
    engine::Handle<GameManager> h(&gm);
    // The local player is looked up at each call, so a ship that is created or replaced after
    // wiring is still found. The result is null while there is no manager or no ship.
    end.localPlayer = [h]() -> GameObject*
    {
        GameManager* g = h.Get();
        return g ? g->localPlayer.Get() : nullptr;
    };
    OnClick(canvas, "EndGamePanel/" + grid + "ToLobbyButton", On(h, [](GameManager& g) { g.LeaveRoom(); }));
}

// The chat and the player list each get fields from the HUD canvas, while the chat panel goes to
// the HUD controller itself.
void WireChatAndPlayers(GameObject& canvas, OnlineUIController& hud, ChatManager& chat, ConnectedPlayer& players)
{
    hud.chatPanel = At(canvas, "chatPanel");
    chat.bubbleSpeech = At(canvas, "chatPanel/bubbleSpeech");
    chat.ChatText = Widget<engine::Text>(canvas, "ChatText");
    if (auto* field = Widget<engine::InputField>(canvas, "chatPanel/ChatInput"))
    {
        // The field and its background come from the same object, so both stay unset if the input
        // is missing from the layout.
        chat.ChatInput = field;
        chat.chatBackground = field->GetObject().GetComponent<engine::Image>();
    }
    engine::Handle<ChatManager> h(&chat);
    OnClick(canvas, "chatPanel/chatBtn",
            [h]
            {
                if (ChatManager* c = h.Get())
                    c->OpenChatInput();
            });
    players.CurrentPlayers_GRID = At(canvas, "PlayerList");
    players.CurrentPlayers_RoomGrid = At(canvas, "pausePanel/RoomPlayerList");
    // Both grids, the one on the HUD and the one in the pause panel, are given a single row
    // template.
    players.CurrentPlayer_PREFAB = PLAYER_ROW;
}

// Puts the two watchdog components on an object outside the canvas and gives them their panels and
// texts inside it. Hiding a panel therefore does not deactivate the component that uses it.
void WireWatchdogs(engine::Scene& scene, GameObject& canvas)
{
    GameObject& watch = scene.CreateObject("Watchdogs");
    auto& dis = watch.AddComponent<DisManager>();
    dis.DisUi = At(canvas, "DisUi");
    dis.StatusText = Widget<engine::Text>(canvas, "DisUi/StatusText");
    auto& timeOut = watch.AddComponent<TimeOut>();
    timeOut.TimeOutUI = At(canvas, "TimeOutUI");
    timeOut.TimeOutUI_Text = Widget<engine::Text>(canvas, "TimeOutUI/TimeOutText");
}

// The respawn ship shop: the match's purse and countdown (the HUD wires its own buttons), and
// the boards' rows, filled from the scoring's ranking.
void WireShop(GameObject& canvas, OnlineUIController& hud, GameManager& gm, ScoreManager& score)
{
    engine::Handle<GameManager> h(&gm);
    engine::Handle<ScoreManager> hs(&score);
    hud.killsList = At(canvas, "GamePanel/BottomRightColumn/KillListPanel");
    // The game instance is captured by reference, so it must outlive the HUD. The network client
    // is looked up at each call and not stored, so a change of connection after wiring is noticed.
    hud.spendableGold = [hs, &instance = canvas.GetScene().Instance()]
    {
        ScoreManager* s = hs.Get();
        const net::Client* client = net::Client::Of(instance);
        // Without a score manager or a client the purse counts as zero, so the shop sees no gold
        // to spend.
        return s && client ? s->GetGoldCapacityById(client->LocalPlayer().userId) : 0;
    };
    // Reads the manager's countdown at the moment of the call, and gives zero once the manager is
    // gone.
    hud.respawnTimeLeft = [h] { return h ? h->TimeAmount : 0.0f; };
    hud.onCountdownResumed = [h]
    {
        if (GameManager* g = h.Get())
            g->startRespawn = true;
    };
    // Builds a new list at each call, in the order of playerStatsList. The HUD gets copies, so it
    // cannot alter the scores, and a missing score manager gives an empty list.
    hud.scoreLines = [hs]
    {
        std::vector<ScoreLine> lines;
        // The values are matched to ScoreLine by position. A field added to or moved in that
        // struct must be changed here too, since several neighbours are numbers and could be
        // swapped unnoticed.
        if (const ScoreManager* s = hs.Get())
            for (const ScoreManager::PlayerStats& p : s->playerStatsList)
                lines.push_back(
                    {p.playerId, p.nickName, p.Kills, p.deaths, p.ping, p.gold, p.goldInBank, p.currentTeamNumber});
        return lines;
    };
    // The gold comes as a separate argument because a line carries both gold and goldInBank. The
    // caller decides which figure the board shows.
    hud.fillScoreRow = [](GameObject& row, const ScoreLine& line, int gold)
    {
        auto* stats = row.GetComponent<DisplayStats>();
        if (!stats)
            return;
        stats->NickName = line.nickName;
        stats->KillsNumber = line.kills;
        stats->DeathsNumber = line.deaths;
        stats->netWorkId = line.playerId;
        stats->ping = line.ping;
        stats->Gold = gold;
        stats->TeamNumber = line.team;
        // This comes last because the fields above have to hold the new values before the row is
        // redrawn.
        stats->DisplayStatsOnPanel();
    };
    // The callback that fills a row is set before the rows are requested, and both template names
    // were registered by RegisterMatchTemplates.
    hud.MakeScoreRows(SCORE_ROW, TEAM_SCORE_ROW);
}

// Connects the main HUD canvas to its controller, the game manager and the score manager. The
// layout must already be loaded, because the lookups search existing children.
void WireHud(GameObject& canvas, OnlineUIController& hud, GameManager& gm, ScoreManager& score)
{
    engine::Handle<GameManager> h(&gm);
    hud.gamePanel = At(canvas, "GamePanel");
    const std::string left = "GamePanel/Texts/LeftColumn/";
    hud.canvasHealthSlider = Widget<engine::Slider>(canvas, left + "canvasHealthSlider");
    hud.healthValue = Widget<engine::Text>(canvas, left + "healthValue");
    hud.canvasArmorSlider = Widget<engine::Slider>(canvas, left + "canvasArmorSlider");
    hud.armorValue = Widget<engine::Text>(canvas, left + "armorValue");
    // The score manager gets the inner list, while WireShop gives the HUD the surrounding panel.
    // Hiding the panel therefore hides the list with it.
    score.KillListPanel = At(canvas, "GamePanel/BottomRightColumn/KillListPanel/KillList");
    hud.VictoryRoadPanel = At(canvas, "VictoryRoadPanel");
    score.eventTextDisplay = Widget<engine::Text>(canvas, "EventText");
    score.roomNameDisplay = Widget<engine::Text>(canvas, "RoomNameText");
    hud.scoreboardTitle = Widget<engine::Text>(canvas, "scoreboardTitle");

    hud.infoModePanel = At(canvas, "infoModePanel");
    // The two tables hold pointers to the HUD's fields, so the loop can assign through them. They
    // are read with one index and must keep the same order of modes.
    const std::pair<const char*, engine::Handle<GameObject>*> infos[] = {
        {"FFAInfos", &hud.FFAInfos}, {"GoldenRunInfos", &hud.GoldenRunInfos}, {"TDMInfos", &hud.TDMInfos}};
    const std::pair<const char*, engine::Handle<GameObject>*> buttons[] = {
        {"btn_FFAInfos", &hud.btn_FFAInfos},
        {"btn_GoldenRunInfos", &hud.btn_GoldenRunInfos},
        {"btn_TDMInfos", &hud.btn_TDMInfos}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        // For index 0 this gives "infoModePanel/FFAInfos", and its button is found at
        // "infoModePanel/FFAInfos/btn_FFAInfos".
        const std::string panel = std::string("infoModePanel/") + infos[i].first;
        *infos[i].second = At(canvas, panel);
        *buttons[i].second = At(canvas, panel + "/" + buttons[i].first);
        // The three mode panels lead to the same place, so closing any of them brings up the spawn
        // panel.
        OnClick(canvas, panel + "/" + buttons[i].first, On(h, [](GameManager& g) { g.GoToSpawnPanel(); }));
    }
    hud.spawnPanel = At(canvas, "spawnPanel");
    hud.spawnBtn = At(canvas, "spawnPanel/spawnBtn");
    OnClick(canvas, "spawnPanel/spawnBtn", On(h, [](GameManager& g) { g.PlayerReady(); }));
    hud.respawnUI = At(canvas, "respawnUI");
    hud.spawnTimer = Widget<engine::Text>(canvas, "respawnUI/spawnTimer");

    hud.scorePanel = At(canvas, "scorePanel");
    // The board keeps its own sixteen rows; the broadcast updates them by their players' ids.
    score.scoreGrid = At(canvas, "scorePanel/Grid");
    hud.teamScoreboardPanel = At(canvas, "teamScoreboardPanel");

    hud.victoryPanel = At(canvas, "victoryPanel");
    hud.victoryText = Widget<engine::Text>(canvas, "victoryPanel/victoryText");
    hud.leaveBtn = At(canvas, "leaveBtn");
    OnClick(canvas, "leaveBtn", On(h, [](GameManager& g) { g.LeaveGame(); }));
    hud.EndGamePanel = At(canvas, "EndGamePanel");
    // This call needs the EndGamePanel field assigned on the line above it.
    WireEndPanel(canvas, hud, gm);
    // This button calls LeaveRoom, as the end panel's lobby button does, while "leaveBtn" calls
    // LeaveGame. They are separate methods of the manager and should not be merged without
    // checking both.
    OnClick(canvas, "QuitMatchBtn", On(h, [](GameManager& g) { g.LeaveRoom(); }));
    engine::Handle<OnlineUIController> hh(&hud);
    OnClick(canvas, "ScoreBtn",
            [hh]
            {
                if (OnlineUIController* u = hh.Get())
                    u->DisplayScore();
            });
    hud.pausePanel = At(canvas, online_hud::PAUSE_PANEL);
    hud.btn_Pause = At(canvas, online_hud::RESUME_BUTTON);
    hud.mapBtn = At(canvas, online_hud::MAP_BUTTON);
    hud.pingrate = Widget<engine::Text>(canvas, online_hud::PING_TEXT);
    // Turns a HUD method into a function that checks the handle before calling. The buttons use
    // the result directly, and the sliders and the toggle wrap it to drop the value they send.
    auto hudCall = [hh](void (OnlineUIController::*call)())
    {
        return [hh, call]
        {
            if (OnlineUIController* u = hh.Get())
                (u->*call)();
        };
    };
    OnClick(canvas, online_hud::PAUSE_BUTTON, hudCall(&OnlineUIController::GoToPause));
    OnClick(canvas, online_hud::RESUME_BUTTON, hudCall(&OnlineUIController::ReturnToGame));
    OnClick(canvas, online_hud::MAP_BUTTON, hudCall(&OnlineUIController::DisplayMinimapCamera));
    // The pause's volumes and the sources they drive (silent until the match has its sounds).
    const std::tuple<const char*, engine::Handle<engine::Slider>*, void (OnlineUIController::*)()> sliders[] = {
        {online_hud::MUSIC_SLIDER, &hud.sliMusic, &OnlineUIController::MusicVolume},
        {online_hud::EFFECTS_SLIDER, &hud.sliSFX, &OnlineUIController::EffectsVolume},
        {online_hud::VOICES_SLIDER, &hud.sliVoices, &OnlineUIController::VoicesVolume}};
    // The table ties each volume slider to the field that stores it and the method that reacts to
    // it, so adding a volume means adding one row.
    for (auto [path, field, call] : sliders)
        if (auto* slider = Widget<engine::Slider>(canvas, path))
        {
            *field = slider;
            // The new value is not passed on. The HUD method has to read it from the slider field,
            // which is why that field is set before the listener is added.
            slider->onValueChanged.AddListener([f = hudCall(call)](float) { f(); });
        }
    // Four sources are created under the canvas with a mixing group but no clip. The ambient and
    // interface sources share the effects group.
    const std::tuple<const char*, engine::Handle<engine::AudioSource>*, engine::AudioGroup> sources[] = {
        {"MusicSource", &hud.music, engine::AudioGroup::Music},
        {"AmbientSource", &hud.ambientFX, engine::AudioGroup::Sfx},
        {"UiSource", &hud.uiFX, engine::AudioGroup::Sfx},
        {"VoicesSource", &hud.choeursVoice, engine::AudioGroup::Voice}};
    for (auto [name, field, group] : sources)
    {
        auto& source = canvas.GetScene().CreateObject(name, &canvas).AddComponent<engine::AudioSource>();
        source.group = group;
        *field = &source;
    }
    auto& counter = canvas.GetScene().CreateObject("FPSDisplay", &canvas).AddComponent<FPSDisplay>();
    // The counter starts disabled, so it stays off until the HUD enables it, for example through
    // the toggle below.
    counter.SetEnabled(false);
    hud.fpsDisplay = &counter;
    if (auto* toggle = Widget<engine::Toggle>(canvas, online_hud::FPS_TOGGLE))
    {
        hud.fpsToggle = toggle;
        // The toggle's new state is dropped, as with the sliders, so the HUD method must look at
        // the toggle or the counter itself.
        toggle->onValueChanged.AddListener([f = hudCall(&OnlineUIController::DisplayFPSCounter)](bool) { f(); });
    }
    hud.sfxClip = engine::AudioClip::Tone("SampleEffect", 523.0f, 0.3f, 0.4f);
    hud.voiceClip = engine::AudioClip::Tone("SampleVoice", 330.0f, 0.4f, 0.4f);
    hud.shipsPanel = At(canvas, "shipsPanel");
    hud.confirmPanel = At(canvas, "confirmPanel");
    // These names are looked up directly under the canvas, not inside a panel. The table pairs
    // each with its field, and a missing button leaves null there.
    for (auto [name, field] : std::initializer_list<std::pair<const char*, engine::Handle<GameObject>*>>{
             {"shopBtn", &hud.shopBtn},
             {"ownedShopBtn", &hud.ownedShopBtn},
             {"buyBtn", &hud.buyBtn},
             {"reSpawnBtn", &hud.reSpawnBtn},
             {"restartGameBtn", &hud.restartGameBtn},
             {"restartGameAndRandMapBtn", &hud.restartGameAndRandMapBtn}})
        *field = At(canvas, name);
    WireShop(canvas, hud, gm, score);
}

// The item stack: the panel of slots built from the ship's hold, opened by the HUD's Items button.
void WireStack(engine::Scene& scene, GameObject& canvas, OnlineUIController& hud)
{
    (void)engine::UiLoader(scene.Instance()).Load(scene, STACK_UI, &canvas);
    // The component sits on the HUD canvas, and the panel it controls comes from the second layout
    // file, loaded just before.
    auto& stack = canvas.AddComponent<BonusAndStackController>();
    // Bonuses and weapons use the same slot template, so a change to that template shows in both
    // panels.
    stack.bonusPower = STACK_SLOT;
    stack.weaponsPower = STACK_SLOT;
    if (GameObject* panel = At(canvas, "ItemStack"))
    {
        stack.stackPanel = panel;
        // The lookups are relative to the stack panel and are not logged, so a missing child
        // simply leaves the HUD field null.
        hud.weaponsPanel = panel->FindChild("Weapons");
        hud.bonusPanel = panel->FindChild("Bonus");
    }
    // The slots of the ship chosen for the match, from the first frame on.
    if (const auto& ship = GameConfigurationManager::Of(scene.Instance()).CurrentShipInGame)
        stack.GetStackCases(*ship, hud);
}

} // namespace

// Assembles the match inside one batch. Objects and components come first, then the layout, then
// the wiring, because the wiring functions need the managers and the widgets to exist.
void BuildOnlineMapScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    // Registering again is harmless for the templates defined here, because the check inside
    // returns early. It also lets this builder run without RegisterOnlineMapScene having been
    // called first.
    RegisterMatchTemplates(instance);
    scene.BeginBatch();
    // The two plain objects are created empty, as places that other code finds by name.
    scene.CreateObject("Maps");
    scene.CreateObject("GoldDropHandler");
    scene.CreateObject(OnlineRockCollider::AMBIENT_SOURCE).AddComponent<engine::AudioSource>().group =
        engine::AudioGroup::Sfx;
    scene.CreateObject(named::solo_scene::MOUSE_TARGET);
    GameObject& group = scene.CreateObject("CameraTargetGroup");
    auto& targets = group.AddComponent<engine::TargetGroup>();
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 30.0f;
    camera.backgroundColor = Color::Rgba8(24, 82, 130);
    // Clears one bit of the mask and leaves the other layers as they were.
    camera.cullingMask &= ~engine::MaskOf(engine::layer::Minimap); // the ships' marks show on the minimap only
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    auto& vcam = rig.AddComponent<engine::VirtualCamera>();
    // The virtual camera follows the target group instead of one ship. The group has no members
    // yet, so they must be added once there is something to follow.
    vcam.follow = &targets;
    // The view size may range from 24 to 46, and the camera's starting size of 30 lies within that
    // range.
    vcam.minimumOrthoSize = 24.0f;
    vcam.maximumOrthoSize = 46.0f;

    GameObject& canvas = ui::Canvas(scene, OnlineUIController::OBJECT_NAME);
    auto& hud = canvas.AddComponent<OnlineUIController>();
    canvas.AddComponent<CheckControllerType>(); // rumble plays for a pad player only
    BuildPositionalSounds(scene);               // the ships' sounds, heard from this client's own ship

    GameObject& scoreObject = scene.CreateObject(ScoreManager::OBJECT_NAME);
    // The view id is a constant of the class and not one handed out while playing, so each client
    // that builds this scene gives the object the same id. The manager, chat and player list
    // objects follow the same rule.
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
    // The manager's object and network view were made earlier, but the component is added after
    // the score, chat and player list components, so those already exist when it is created.
    auto& gm = managerObject.AddComponent<GameManager>();
    // The manager receives template names, not objects. The ship's template comes from
    // RegisterOnlineShipTemplate, and the feed text and pop effect are registered in this file.
    gm.playerPrefab = OnlineShip::TEMPLATE;
    gm.feedText_Prefab = FEED_TEXT;
    gm.ShipPopFx = POP_FX;
    (void)engine::UiLoader(instance).Load(scene, MATCH_UI, &canvas);
    // Wiring follows the load because the lookups need the layout's widgets. A failed load is not
    // treated as fatal: the fields stay null and the missing paths are logged.
    WireHud(canvas, hud, gm, score);
    WireChatAndPlayers(canvas, hud, chat, players);
    // This runs after WireHud and loads its own layout into the same canvas, adding the weapons
    // and bonus panels to the HUD.
    WireStack(scene, canvas, hud);
    WireWatchdogs(scene, canvas);
    scene.EndBatch();
}

void RegisterOnlineMapScene(engine::GameInstance& instance, int buildIndex)
{
    // Registering here makes the templates available before the scene is first built, and the
    // build then repeats the call.
    RegisterMatchTemplates(instance); // the map files name them
    instance.Scenes().Register(online::MATCH_SCENE, buildIndex, BuildOnlineMapScene);
}

} // namespace game
