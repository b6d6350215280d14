#include "scenes/GoldenRunScene.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SoloShipPowers.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/CircleCollider2D.h"
#include "engine/Collider.h"
#include "engine/Display.h"
#include "engine/EdgeCollider2D.h"
#include "engine/EventSystem.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputDevices.h"
#include "engine/Layers.h"
#include "engine/Math.h"
#include "engine/Mouse.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ShapeRenderer.h"
#include "engine/Text.h"
#include "engine/TextRenderer.h"
#include "scenes/SoloSceneKit.h"
#include "solo/GoldRunEconomyBuilder.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/Pointing.h"
#include "solo/StoreManager.h"
#include "solo/Treasure.h"
#include "world/WorldTemplates.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr const char* SPEED_BOOST_TEMPLATE = "GoldenRun/SpeedBoost";
constexpr const char* GOLD_POPUP_TEMPLATE = "GoldenRun/GoldPopup";
constexpr const char* BURY_GOLD_TEMPLATE = "GoldenRun/BuryGold";
constexpr const char* MARKER_TEMPLATE = "GoldenRun/Marker";
constexpr const char* BONUS_TEMPLATE = "GoldenRun/Bonus";

constexpr Vec2 LAIR{0.0f, -13.0f};
constexpr Vec2 STORE{46.0f, 4.0f};
constexpr Vec2 SHIP_START{-9.0f, -27.0f};
constexpr float CAMERA_SIZE = 26.0f;
constexpr int CHEST_PRIME = 250;      // gold in a chest, times the multiplier
constexpr float FIRST_LAUNCH = 10.0f; // scaled seconds before the first patrol

// Sorting layers, back to front; the scene kit's coasts take 2 to 4.
constexpr int SEA_DECOR = 0;
constexpr int PROPS = 5;
constexpr int PICK_UPS = 25;
constexpr int LABELS = 40;

engine::ShapeRenderer& Shape(GameObject& o, engine::ShapeKind kind, Color color, int sortingLayer, int order = 0)
{
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.kind = kind;
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    shape.sortingOrder = order;
    return shape;
}

engine::ShapeRenderer& Polygon(GameObject& o, std::vector<Vec2> points, Color color, int sortingLayer, int order = 0)
{
    auto& shape = Shape(o, engine::ShapeKind::Polygon, color, sortingLayer, order);
    shape.points = std::move(points);
    return shape;
}

// Islands stand on the default layer like every coast: the balls' shore rays look there.
void Land(engine::Scene& scene, const char* name, Vec2 at, const std::vector<Vec2>& outline)
{
    SoloCoast(scene, name, at, outline);
}

void Label(engine::Scene& scene, const std::string& text, Vec2 at, float size)
{
    GameObject& o = scene.CreateObject("Label");
    o.GetTransform().SetPosition(at);
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.text = text;
    t.fontSize = size;
    t.color = Color::Rgba8(255, 248, 225);
    t.outline = true;
    t.outlineColor = Color::Rgba8(40, 30, 20);
    t.sortingLayer = LABELS;
}

void BuildSea(engine::Scene& scene)
{
    engine::Random& random = scene.Instance().GetRandom();
    for (int i = 0; i < 24; ++i)
    {
        GameObject& deep = scene.CreateObject("DeepWater");
        deep.SetLayer(engine::layer::Water);
        deep.GetTransform().SetPosition({random.Range(-70.0f, 70.0f), random.Range(-60.0f, 40.0f)});
        Polygon(deep, SoloBlob({random.Range(5.0f, 10.0f), random.Range(3.0f, 7.0f)}, 24, 0.2f, 1.3f * i),
                Color::Rgba8(20, 70, 118, 150), SEA_DECOR);
    }
    for (int i = 0; i < 90; ++i)
    {
        GameObject& crest = scene.CreateObject("Wave");
        crest.SetLayer(engine::layer::Water);
        crest.GetTransform().SetPosition({random.Range(-70.0f, 70.0f), random.Range(-60.0f, 40.0f)});
        auto& line = Shape(crest, engine::ShapeKind::Polyline, Color::Rgba8(220, 240, 255, 110), SEA_DECOR, 1);
        line.points = {{-0.8f, -0.15f}, {-0.3f, 0.1f}, {0.3f, 0.1f}, {0.8f, -0.15f}};
        line.lineWidth = 1.5f;
    }
    Land(scene, "Mainland", {10.0f, 44.0f}, SoloBlob({60.0f, 18.0f}, 96, 0.12f, 0.7f));
    Land(scene, "LairIsle", {0.0f, 0.0f}, SoloBlob({9.0f, 6.5f}, 48, 0.2f, 2.1f));
    Land(scene, "PortIsle", {56.0f, 10.0f}, SoloBlob({7.0f, 5.0f}, 40, 0.22f, 4.0f));
    Land(scene, "Skerry", {-42.0f, -6.0f}, SoloBlob({3.0f, 2.0f}, 20, 0.25f, 1.0f));
    Label(scene, "The Lair", {0.0f, 1.0f}, 1.6f);
    Label(scene, "Merchant's Port", {56.0f, 11.0f}, 1.4f);

    // The lair's hideout and the merchant's stall, drawn on their islands.
    GameObject& hut = scene.CreateObject("LairHut");
    hut.GetTransform().SetPosition({0.0f, -3.0f});
    Polygon(hut, {{-2.0f, -1.2f}, {2.0f, -1.2f}, {2.0f, 0.8f}, {0.0f, 2.2f}, {-2.0f, 0.8f}}, Color::Rgba8(90, 60, 35),
            PROPS)
        .outlineWidth = 1.5f;
    GameObject& stall = scene.CreateObject("MerchantStall");
    stall.GetTransform().SetPosition({52.0f, 7.0f});
    Polygon(stall, {{-2.2f, -1.0f}, {2.2f, -1.0f}, {2.2f, 1.0f}, {-2.2f, 1.0f}}, Color::Rgba8(180, 60, 50), PROPS)
        .outlineWidth = 1.5f;
}

void AddWindZone(engine::Scene& scene, Vec2 at)
{
    GameObject& zone = scene.CreateObject("WindZone");
    zone.GetTransform().SetPosition(at);
    auto& area = Shape(zone, engine::ShapeKind::Circle, Color::Rgba8(230, 245, 255, 25), SEA_DECOR, 2);
    area.radius = 25.0f;
    for (int i = 0; i < 5; ++i)
    {
        GameObject& gust = scene.CreateObject("Gust", &zone);
        gust.GetTransform().SetLocalPosition({-8.0f + 4.0f * i, -6.0f + 3.0f * (i % 3)});
        auto& line = Shape(gust, engine::ShapeKind::Polyline, Color::Rgba8(240, 250, 255, 160), SEA_DECOR, 3);
        line.points = {{-2.0f, 0.0f}, {-0.5f, 0.4f}, {1.0f, 0.0f}, {2.0f, 0.5f}};
        line.lineWidth = 2.0f;
    }
    auto& treasure = zone.AddComponent<Treasure>();
    treasure.windZone = true;
    treasure.speedBoost = SPEED_BOOST_TEMPLATE;
}

void AddPickUp(engine::Scene& scene, const char* name, Vec2 at, Color color)
{
    GameObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& coin = Shape(o, engine::ShapeKind::Circle, color, PICK_UPS);
    coin.radius = 0.9f;
    coin.outlineColor = Color::Rgba8(90, 60, 10);
    coin.outlineWidth = 2.0f;
    o.AddComponent<Treasure>();
}

void AddChest(engine::Scene& scene, Vec2 at)
{
    GameObject& chest = scene.CreateObject("TreasureChest");
    chest.GetTransform().SetPosition(at);
    auto& box = Polygon(chest, {{-0.9f, -0.6f}, {0.9f, -0.6f}, {0.9f, 0.5f}, {-0.9f, 0.5f}}, Color::Rgba8(140, 90, 40),
                        PICK_UPS);
    box.outlineColor = Color::Rgba8(240, 200, 60);
    box.outlineWidth = 2.0f;
    chest.AddComponent<engine::CircleCollider2D>(1.2f).SetTrigger(true);
}

void RegisterTemplates(engine::Resources& resources)
{
    resources.RegisterTemplate(
        SPEED_BOOST_TEMPLATE,
        [](GameObject& root)
        {
            auto& bolt =
                Polygon(root, {{0.2f, 1.0f}, {-0.6f, -0.1f}, {0.0f, -0.1f}, {-0.2f, -1.0f}, {0.6f, 0.1f}, {0.0f, 0.1f}},
                        Color::Rgba8(120, 220, 255), PICK_UPS);
            bolt.outlineWidth = 1.5f;
            root.AddComponent<Treasure>();
        });
    resources.RegisterTemplate(GOLD_POPUP_TEMPLATE, [](GameObject& root) { BuildSoloPopup(root).fontSize = 34.0f; });
    resources.RegisterTemplate(BURY_GOLD_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& sand = root.AddComponent<engine::ParticleSystem>();
                                   sand.looping = true;
                                   sand.emissionRateOverTime = 30.0f;
                                   sand.startColor = {Color::Rgba8(240, 200, 80), Color::Rgba8(226, 204, 150)};
                                   sand.startSize = {0.3f, 0.6f};
                                   sand.startSpeed = {1.0f, 3.0f};
                                   sand.shapeRadius = 1.5f;
                                   sand.sortingLayer = PICK_UPS;
                               });
    resources.RegisterTemplate(MARKER_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& ring = Shape(root, engine::ShapeKind::Circle, Color::Rgba8(255, 255, 255, 200),
                                                      PICK_UPS);
                                   ring.radius = 0.8f;
                                   ring.filled = false;
                               });
    resources.RegisterTemplate(BONUS_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& orb =
                                       Shape(root, engine::ShapeKind::Circle, Color::Rgba8(200, 120, 255), PICK_UPS);
                                   orb.radius = 0.8f;
                               });
}

} // namespace

void BuildGoldenRunScene(engine::Scene& scene)
{
    engine::GameInstance& game = scene.Instance();
    GameSettings::Of(game).GameMode = GameMode::SoloMode;
    GameSettings::Of(game).SoloMode = SoloMode::GoldenRun;
    game.GetTime().SetTimeScale(1.0f);
    RegisterSoloTemplates(game);

    scene.BeginBatch();
    BuildSea(scene);
    AddWindZone(scene, {-40.0f, -30.0f});
    AddWindZone(scene, {30.0f, -38.0f});
    AddPickUp(scene, "GoldBoost", {-18.0f, -36.0f}, Color::Rgba8(255, 205, 60));
    AddPickUp(scene, "GoldBoost", {20.0f, -20.0f}, Color::Rgba8(255, 205, 60));
    AddPickUp(scene, "SpeedBoost", {-30.0f, -14.0f}, Color::Rgba8(120, 220, 255));
    AddChest(scene, {-16.0f, -20.0f});
    AddChest(scene, {14.0f, -30.0f});
    AddChest(scene, {34.0f, -8.0f});

    GameObject& target = scene.CreateObject("MouseTarget");
    target.GetTransform().SetPosition(SHIP_START);
    BuildSoloAudio(scene, true);
    BuildSoloServices(scene, "GoldenRun_Map");
    GameObject& ship = BuildSoloShip(scene, {SHIP_START, 0.0f, CHEST_PRIME});

    GoldRunEconomyDef def;
    def.lair = LAIR;
    def.store = STORE;
    def.tutorialLair = LAIR;
    def.arrowParent = &ship;
    GameObject& canvas = BuildGoldRunEconomy(scene, def);
    if (auto* tracker = canvas.GetComponent<GoldTracker>())
    {
        tracker->genericAnim = GOLD_POPUP_TEMPLATE;
        tracker->buryGold = BURY_GOLD_TEMPLATE;
        tracker->bankerAgreeClips = {engine::AudioClip::Tone("BankerAgree", 392.0f, 0.4f, 0.3f)};
        tracker->bankerDenyClips = {engine::AudioClip::Tone("BankerDeny", 196.0f, 0.4f, 0.3f)};
    }
    if (auto* tutorial = canvas.GetComponent<InteractiveTutorial>())
        tutorial->bonus = BONUS_TEMPLATE;
    BuildSoloHud(scene, &canvas);
    WireSoloHud(scene, canvas, ship);
    BuildSoloCamera(scene, ship, CAMERA_SIZE, CAMERA_SIZE + 14.0f);
    PlaceBotWorld(scene, FIRST_LAUNCH);
    // Ambushes lie on the convoys' ways in, out on the open sea.
    PlaceAmbushes(scene, {{-130.0f, -45.0f}, {15.0f, -130.0f}, {150.0f, -50.0f}}, {{-75.0f, -40.0f}});
    scene.CreateObject("Pointing").AddComponent<Pointing>().destinationPointer = MARKER_TEMPLATE;
    scene.EndBatch();
    SnapSoloCamera(scene);
}

void RegisterGoldenRunScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterTemplates(instance.GetResources());
    instance.Scenes().Register(std::string(GOLDEN_RUN_SCENE), buildIndex, BuildGoldenRunScene);
}

} // namespace game
