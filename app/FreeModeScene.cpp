#include "app/FreeModeScene.h"

#include "core/BulletSpawnsPointManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/DeviceUiInput.h"
#include "engine/EdgeCollider2D.h"
#include "engine/EventSystem.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Layers.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ShapeRenderer.h"
#include "engine/Slider.h"
#include "engine/TargetGroup.h"
#include "engine/Text.h"
#include "engine/VirtualCamera.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"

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

// Sorting layers, back to front.
constexpr int SHALLOWS = 2;
constexpr int SAND = 3;
constexpr int GRASS = 4;
constexpr int ROCKS = 5;
constexpr int HULL = 6;
constexpr int SAILS = 7;

constexpr float SHIP_FRAMING_RADIUS = 12.0f;
constexpr int CANNONS_PER_SIDE = 12; // room for cannon upgrades on the largest hulls

const Color HUD_BUTTON = Color::Rgba8(40, 60, 90, 220);
const Color INK = Color::Rgba8(235, 240, 245);

engine::ShapeRenderer& Polygon(GameObject& object, std::vector<Vec2> points, Color color, int sortingLayer,
                               int order = 0)
{
    auto& shape = object.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Polygon;
    shape.points = std::move(points);
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    shape.sortingOrder = order;
    return shape;
}

std::vector<Vec2> Blob(Vec2 radii, int points, float wobble, float phase)
{
    std::vector<Vec2> out;
    for (int i = 0; i < points; ++i)
    {
        const float a = 2.0f * engine::PI * static_cast<float>(i) / static_cast<float>(points);
        const float k = 1.0f + wobble * (0.6f * std::sin(3.0f * a + phase) + 0.4f * std::sin(7.0f * a + phase));
        out.push_back({std::cos(a) * radii.x * k, std::sin(a) * radii.y * k});
    }
    return out;
}

std::vector<Vec2> Scaled(const std::vector<Vec2>& points, float factor)
{
    std::vector<Vec2> out;
    for (Vec2 p : points)
        out.push_back(p * factor);
    return out;
}

// Shore the ship runs aground on: an edge chain tagged "Land" on the default layer.
void Coast(engine::Scene& scene, const char* name, Vec2 at, const std::vector<Vec2>& outline)
{
    GameObject& land = scene.CreateObject(name);
    land.SetTag("Land");
    land.GetTransform().SetPosition(at);
    Polygon(land, Scaled(outline, 1.15f), Color::Rgba8(70, 165, 180), SHALLOWS);
    land.AddComponent<engine::EdgeCollider2D>(outline, true);
    auto& sand = Polygon(land, outline, Color::Rgba8(226, 204, 150), SAND);
    sand.outlineColor = Color::Rgba8(250, 245, 225, 200);
    sand.outlineWidth = 2.0f;
    Polygon(land, Scaled(outline, 0.75f), Color::Rgba8(92, 150, 70), GRASS);
}

void Rock(engine::Scene& scene, Vec2 at, float radius)
{
    GameObject& rock = scene.CreateObject("Rock");
    rock.SetTag("Rock");
    rock.GetTransform().SetPosition(at);
    rock.AddComponent<engine::CircleCollider2D>(radius);
    auto& shape = Polygon(rock, Blob({radius, radius}, 12, 0.12f, at.x), Color::Rgba8(118, 112, 106), ROCKS);
    shape.outlineColor = Color::Rgba8(60, 56, 52);
    shape.outlineWidth = 2.0f;
}

GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

// A box filling its parent, grouping HUD elements under a path the ship looks up.
GameObject& Group(engine::Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

engine::Button& HudButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft,
                          const std::string& caption)
{
    GameObject& o = Box(scene, name, parent, topLeft, {110.0f, 50.0f});
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = HUD_BUTTON;
    engine::Button& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    GameObject& label = scene.CreateObject("Text", &o);
    label.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& text = label.AddComponent<engine::Text>();
    text.text = caption;
    text.fontSize = 18.0f;
    text.color = INK;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return button;
}

engine::Slider& HudBar(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size,
                       Color fillColor)
{
    GameObject& o = Box(scene, name, parent, topLeft, size);
    o.AddComponent<engine::Image>().color = Color::Rgba8(20, 20, 30, 180);
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    slider.SetInteractable(false);
    GameObject& fill = scene.CreateObject("Fill", &o);
    fill.AddComponent<engine::RectTransform>().Stretch();
    engine::Image& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = fillColor;
    fillImage.raycastTarget = false;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    return slider;
}

void CannonGroup(engine::Scene& scene, GameObject& ship, const std::string& name, bool isDouble, int perSide)
{
    GameObject& group = scene.CreateObject(name, &ship);
    for (int i = 0; i < perSide; ++i)
    {
        const float y = -1.4f + 2.8f * static_cast<float>(i) / static_cast<float>(perSide);
        scene.CreateObject(std::string("L").append(std::to_string(i)), &group)
            .GetTransform()
            .SetLocalPosition({-0.55f, y});
        scene.CreateObject(std::string("R").append(std::to_string(i)), &group)
            .GetTransform()
            .SetLocalPosition({0.55f, y});
    }
    group.AddComponent<BulletSpawnsPointManager>().IsDoubleSpawnsPoint = isDouble;
}

// The hull with its bow to +y, as the ship steers along its up axis.
void DrawShip(engine::Scene& scene, GameObject& ship)
{
    auto& hull = Polygon(ship,
                         {{0.0f, 2.15f},
                          {0.42f, 1.5f},
                          {0.55f, 0.5f},
                          {0.52f, -1.4f},
                          {0.4f, -1.9f},
                          {-0.4f, -1.9f},
                          {-0.52f, -1.4f},
                          {-0.55f, 0.5f},
                          {-0.42f, 1.5f}},
                         Color::Rgba8(112, 70, 38), HULL);
    hull.outlineColor = Color::Rgba8(50, 30, 18);
    hull.outlineWidth = 3.0f;
    for (float y : {0.7f, -0.6f})
    {
        GameObject& sailObject = scene.CreateObject("Sail", &ship);
        sailObject.SetLayer(engine::layer::Player);
        sailObject.GetTransform().SetLocalPosition({0.0f, y});
        auto& sail = Polygon(sailObject, {{-1.0f, 0.0f}, {-0.6f, 0.3f}, {0.0f, 0.38f}, {0.6f, 0.3f}, {1.0f, 0.0f}},
                             Color::Rgba8(244, 238, 222, 240), SAILS);
        sail.outlineColor = Color::Rgba8(150, 140, 120);
        sail.outlineWidth = 1.5f;
    }
}

} // namespace

void BuildFreeModeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = game::GameMode::SoloMode;
    settings.SoloMode = game::SoloMode::FreeMode;

    scene.BeginBatch();

    GameObject& es = scene.CreateObject("EventSystem");
    auto ui = std::make_shared<engine::DeviceUiInput>(instance);
    es.AddComponent<engine::EventSystem>().SetInputProvider([ui] { return ui->Read(); });

    // The coast runs along the top of the sea, with an islet and rocks off it.
    Coast(scene, "Mainland", {0.0f, 32.0f}, Blob({70.0f, 14.0f}, 72, 0.12f, 0.4f));
    Coast(scene, "Islet", {-28.0f, 8.0f}, Blob({7.0f, 5.0f}, 32, 0.2f, 1.7f));
    for (Vec2 p : {Vec2{14.0f, 14.0f}, Vec2{18.0f, 18.0f}, Vec2{-12.0f, -10.0f}, Vec2{30.0f, 4.0f}})
        Rock(scene, p, 1.4f);
    scene.CreateObject("MouseTarget");

    GameObject& audio = scene.CreateObject("AUDIO_SOURCES");
    for (const char* name : {"GameMusic_Source", "Ambient_Source", "Player_Source", "Enemy_Source", "Boss_Source",
                             "UI_Source", "Bonus_Source", "Fortress_Source", "PlayerVoice_Source", "EnemyVoice_Source"})
        scene.CreateObject(name, &audio).AddComponent<engine::AudioSource>();

    // HUD.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.SetTag("Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    CanvasController& canvasController = canvasObject.AddComponent<CanvasController>();
    GameObject& panel = Box(scene, "GamePanel", canvasObject, {0.0f, 0.0f}, {1280.0f, 720.0f});
    GameObject& texts = Group(scene, "Texts", panel);
    GameObject& column = Group(scene, "LeftColumn", texts);
    GameObject& healthText = Group(scene, "HealthText", column);
    HudBar(scene, "HealthSlider", healthText, {20.0f, 20.0f}, {220.0f, 16.0f}, Color::Rgba8(200, 50, 50));
    GameObject& armorText = Group(scene, "ArmorText", column);
    HudBar(scene, "ArmorSlider", armorText, {20.0f, 42.0f}, {220.0f, 12.0f}, Color::Rgba8(90, 140, 220));
    engine::Button& repair = HudButton(scene, "Repair", canvasObject, {20.0f, 640.0f}, "Repair");
    HudBar(scene, "RepairLoader", canvasObject, {20.0f, 694.0f}, {110.0f, 8.0f}, Color::Rgba8(90, 200, 90));
    engine::Button& stop = HudButton(scene, "StopButton", canvasObject, {1150.0f, 640.0f}, "Anchor");
    HudBar(scene, "StopLoader", canvasObject, {1150.0f, 694.0f}, {110.0f, 8.0f}, Color::Rgba8(220, 200, 90));
    engine::Button& map = HudButton(scene, "MapButton", canvasObject, {1150.0f, 20.0f}, "Map");
    engine::Button& pauseButton = HudButton(scene, "PauseButton", canvasObject, {1030.0f, 20.0f}, "Pause");
    engine::Button& stack = HudButton(scene, "StackButton", canvasObject, {910.0f, 20.0f}, "Items");
    HudButton(scene, "LeftFire", canvasObject, {20.0f, 560.0f}, "Port");
    HudButton(scene, "RightFire", canvasObject, {1150.0f, 560.0f}, "Starboard");
    HudBar(scene, "LeftLoader", canvasObject, {20.0f, 614.0f}, {110.0f, 8.0f}, Color::Rgba8(230, 230, 230));
    HudBar(scene, "RightLoader", canvasObject, {1150.0f, 614.0f}, {110.0f, 8.0f}, Color::Rgba8(230, 230, 230));
    GameObject& mortar = Box(scene, "GrosseBertha", canvasObject, {1030.0f, 640.0f}, {110.0f, 50.0f});
    GameObject& berthaButton = HudButton(scene, "BerthaButton", mortar, {0.0f, 0.0f}, "Mortar").GetObject();
    Box(scene, "ImageGB", berthaButton, {0.0f, 0.0f}, {0.0f, 0.0f}).AddComponent<engine::Image>().raycastTarget = false;
    HudBar(scene, "GBLoader", canvasObject, {1030.0f, 694.0f}, {110.0f, 8.0f}, Color::Rgba8(220, 120, 60));
    scene.CreateObject("SimpleTriggers", &canvasObject);
    scene.CreateObject("DoubleTriggers", &canvasObject);
    GameObject& pause = Box(scene, "MainPausePanel", canvasObject, {440.0f, 220.0f}, {400.0f, 200.0f});
    pause.AddComponent<engine::Image>().color = Color::Rgba8(18, 32, 52, 230);
    engine::Button& resume = HudButton(scene, "ResumeButton", pause, {145.0f, 75.0f}, "Resume");
    engine::Handle<CanvasController> canvasHandle(&canvasController);
    resume.onClick.AddListener(
        [canvasHandle]
        {
            if (CanvasController* c = canvasHandle.Get())
                c->ReturnToGame();
        });
    pause.SetActive(false);

    // The ship.
    GameObject& ship = scene.CreateObject("PlayerShip");
    ship.SetTag("Player");
    ship.SetLayer(engine::layer::Player);
    ship.GetTransform().SetPosition({0.0f, 0.0f});
    ship.GetTransform().SetRotation(-90.0f); // bow along the coast, to +x
    ship.AddComponent<engine::Rigidbody2D>();
    ship.AddComponent<engine::CapsuleCollider2D>(Vec2{1.0f, 4.3f}, engine::CapsuleDirection::Vertical);
    ship.AddComponent<HealthController>();
    ship.AddComponent<PlayerCannonsManager>();
    CannonGroup(scene, ship, "SimplePoints", false, CANNONS_PER_SIDE / 2);
    CannonGroup(scene, ship, "DoublePoints", true, CANNONS_PER_SIDE);
    GameObject& lookout = scene.CreateObject("Lookout", &ship);
    scene.CreateObject("VigieAlerts", &lookout);
    scene.CreateObject("VigieMerchantSpotted", &lookout);
    DrawShip(scene, ship);
    PlayerController& controller = ship.AddComponent<PlayerController>();
    engine::Handle<PlayerController> shipHandle(&controller);
    // The HUD buttons do what their keys and pad buttons do.
    auto wire = [shipHandle](engine::Button& button, void (PlayerController::*action)())
    {
        button.onClick.AddListener(
            [shipHandle, action]
            {
                if (PlayerController* s = shipHandle.Get())
                    (s->*action)();
            });
    };
    wire(stop, &PlayerController::StopButtonUp);
    wire(repair, &PlayerController::RepairButtonUp);
    wire(map, &PlayerController::MiniMapButtonUp);
    wire(pauseButton, &PlayerController::OptionsButtonUp);
    wire(stack, &PlayerController::PowerStackButtonUp);

    // Camera and its rig, framing the ship.
    GameObject& group = scene.CreateObject("CameraTargetGroup");
    auto& targets = group.AddComponent<engine::TargetGroup>();
    targets.AddMember(ship, 1.0f, SHIP_FRAMING_RADIUS);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 32.0f;
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    auto& vcam = rig.AddComponent<engine::VirtualCamera>();
    vcam.follow = &targets;
    vcam.minimumOrthoSize = 24.0f;
    vcam.maximumOrthoSize = 40.0f;

    scene.EndBatch();
    vcam.SnapToTarget();
}

void RegisterFreeModeScene(engine::GameInstance& instance, int buildIndex)
{
    instance.Scenes().Register(std::string(FREE_MODE_SCENE), buildIndex, BuildFreeModeScene);
}

} // namespace game
