/*
 * Registers the gold run's scene with its templates, and builds the scene from a map file.
 * Registration stores small builder functions under string names; the map's objects and components
 * such as Treasure, GoldTracker and Pointing then refer to them by those names, so the templates
 * must be registered before the scene is built. The scene builder creates the ship first, then the
 * economy canvas around it, then the HUD, camera and shore, all within one batch. Drawing order
 * comes from the sorting layer constants shared by the shape helpers.
 */
#include "scenes/GoldenRunScene.h"

#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/SoloShipPowers.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateParams.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Display.h"
#include "engine/services/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/SoloSceneKit.h"
#include "scenes/SoloShore.h"
#include "solo/GoldRunEconomyBuilder.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/Pointing.h"
#include "solo/StoreManager.h"
#include "solo/Treasure.h"
#include "solo/names/SoloSceneNames.h"
#include "world/ShoreTemplates.h"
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

// Template names that this code hands to components as strings. Registration and use share the
// constant, so the two can't drift apart.
constexpr const char* SPEED_BOOST_TEMPLATE = "GoldenRun/SpeedBoost";
constexpr const char* GOLD_POPUP_TEMPLATE = "GoldenRun/GoldPopup";
constexpr const char* BURY_GOLD_TEMPLATE = "GoldenRun/BuryGold";
constexpr const char* MARKER_TEMPLATE = "GoldenRun/Marker";
constexpr const char* BONUS_TEMPLATE = "GoldenRun/Bonus";

constexpr const char* GOLDEN_RUN_MAP = "maps/GoldenRun.json";
// Passed to the camera as its first size; the second is 14 more, so 40.
constexpr float CAMERA_SIZE = 26.0f;
constexpr int CHEST_PRIME = 250; // gold in a chest, times the multiplier

// Sorting layers, back to front; the scene kit's coasts take 2 to 4.
constexpr int SEA_DECOR = 0;
// Just above the coasts' highest layer, 4, so the hut and the stall show on top of their islands.
constexpr int PROPS = 5;
constexpr int PICK_UPS = 25;
constexpr int LABELS = 40;

// Returns the new renderer so that callers can set what only their kind needs, such as a radius,
// points or a line width.
engine::ShapeRenderer& Shape(GameObject& o, engine::ShapeKind kind, Color color, int sortingLayer, int order = 0)
{
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.kind = kind;
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    shape.sortingOrder = order;
    return shape;
}

// Points are in the object's local space. The list is taken by value and moved into the renderer,
// so callers can pass a braced list without a further copy.
engine::ShapeRenderer& Polygon(GameObject& o, std::vector<Vec2> points, Color color, int sortingLayer, int order = 0)
{
    auto& shape = Shape(o, engine::ShapeKind::Polygon, color, sortingLayer, order);
    shape.points = std::move(points);
    return shape;
}

// Light text with a dark outline stays readable over both sea and land, and the LABELS layer puts
// it above pick-ups.
void Label(GameObject& o, const std::string& text, float size)
{
    auto& t = o.AddComponent<engine::TextRenderer>();
    t.text = text;
    t.fontSize = size;
    t.color = Color::Rgba8(255, 248, 225);
    t.outline = true;
    t.outlineColor = Color::Rgba8(40, 30, 20);
    t.sortingLayer = LABELS;
}

// Deep pools and wave crests at random over the sea's area.
void Sea(GameObject& root, Vec2 from, Vec2 to, int pools, int waves)
{
    engine::Scene& scene = root.GetScene();
    // Positions come from the instance's shared random generator, so the amount drawn here also
    // shifts what later users of that generator get.
    engine::Random& random = scene.Instance().GetRandom();
    for (int i = 0; i < pools; ++i)
    {
        GameObject& deep = scene.CreateObject("DeepWater", &root);
        deep.SetLayer(engine::layer::Water);
        // Only the centre is kept within the area; a pool near the border can reach past it.
        deep.GetTransform().SetPosition({random.Range(from.x, to.x), random.Range(from.y, to.y)});
        Polygon(deep, SoloBlob({random.Range(5.0f, 10.0f), random.Range(3.0f, 7.0f)}, 24, 0.2f, 1.3f * i),
                Color::Rgba8(20, 70, 118, 150), SEA_DECOR);
    }
    for (int i = 0; i < waves; ++i)
    {
        GameObject& crest = scene.CreateObject("Wave", &root);
        crest.SetLayer(engine::layer::Water);
        crest.GetTransform().SetPosition({random.Range(from.x, to.x), random.Range(from.y, to.y)});
        // Order 1 puts crests above the pools, which use order 0 of the same layer. Wind zones
        // follow with 2 and their gusts with 3.
        auto& line = Shape(crest, engine::ShapeKind::Polyline, Color::Rgba8(220, 240, 255, 110), SEA_DECOR, 1);
        line.points = {{-0.8f, -0.15f}, {-0.3f, 0.1f}, {0.3f, 0.1f}, {0.8f, -0.15f}};
        line.lineWidth = 1.5f;
    }
}

void WindZone(GameObject& zone)
{
    engine::Scene& scene = zone.GetScene();
    // A very faint disc, alpha 25 of 255, so the water and waves beneath stay visible.
    auto& area = Shape(zone, engine::ShapeKind::Circle, Color::Rgba8(230, 245, 255, 25), SEA_DECOR, 2);
    area.radius = 25.0f;
    for (int i = 0; i < 5; ++i)
    {
        GameObject& gust = scene.CreateObject("Gust", &zone);
        // Staggers the five gusts: x runs -8, -4, 0, 4, 8 while y repeats every three, giving -6,
        // -3, 0, -6, -3. All lie well inside the radius of 25.
        gust.GetTransform().SetLocalPosition({-8.0f + 4.0f * i, -6.0f + 3.0f * (i % 3)});
        auto& line = Shape(gust, engine::ShapeKind::Polyline, Color::Rgba8(240, 250, 255, 160), SEA_DECOR, 3);
        line.points = {{-2.0f, 0.0f}, {-0.5f, 0.4f}, {1.0f, 0.0f}, {2.0f, 0.5f}};
        line.lineWidth = 2.0f;
    }
    auto& treasure = zone.AddComponent<Treasure>();
    treasure.windZone = true;
    // Stores a template name, not an object, so that template has to be registered before the
    // treasure can create it.
    treasure.speedBoost = SPEED_BOOST_TEMPLATE;
}

// Both kinds of pick-up share this shape and component and differ here only in colour; what they
// do depends on the object's name.
void PickUp(GameObject& o, Color color)
{
    auto& coin = Shape(o, engine::ShapeKind::Circle, color, PICK_UPS);
    coin.radius = 0.9f;
    coin.outlineColor = Color::Rgba8(90, 60, 10);
    coin.outlineWidth = 2.0f;
    o.AddComponent<Treasure>();
}

void Chest(GameObject& chest)
{
    auto& box = Polygon(chest, {{-0.9f, -0.6f}, {0.9f, -0.6f}, {0.9f, 0.5f}, {-0.9f, 0.5f}}, Color::Rgba8(140, 90, 40),
                        PICK_UPS);
    box.outlineColor = Color::Rgba8(240, 200, 60);
    box.outlineWidth = 2.0f;
    // The box's lower corners lie about 1.08 from the centre, so a radius of 1.2 encloses it with
    // a small margin. As a trigger it reports contact without blocking the ship.
    chest.AddComponent<engine::CircleCollider2D>(1.2f).SetTrigger(true);
}

// What the gold run's map file places besides coasts and rocks.
void RegisterMapTemplates(engine::Resources& resources)
{
    // These names are written out because the map file refers to them; renaming one means changing
    // the map as well.
    resources.RegisterTemplate("GoldenRun/Sea",
                               [](GameObject& root)
                               {
                                   // The object must already carry its TemplateParams when the
                                   // template runs, as the pointer is dereferenced without a
                                   // check. Pools and waves default to 0, which leaves the sea
                                   // undecorated; from and to have no default here.
                                   auto& p = *root.GetComponent<engine::TemplateParams>();
                                   Sea(root, p.Point("from"), p.Point("to"), p.Int("pools", 0), p.Int("waves", 0));
                               });
    resources.RegisterTemplate("GoldenRun/Label",
                               [](GameObject& root)
                               {
                                   auto& p = *root.GetComponent<engine::TemplateParams>();
                                   // A label without a size in the map gets 1.4.
                                   Label(root, p.String("text"), p.Float("size", 1.4f));
                               });
    // The lair's hideout and the merchant's stall, drawn on their islands.
    resources.RegisterTemplate("GoldenRun/LairHut",
                               [](GameObject& root)
                               {
                                   // Five points make a wall with a pitched roof, its ridge at (0,
                                   // 2.2). Polygon returns the renderer, so the outline is set on
                                   // the same expression.
                                   Polygon(root,
                                           {{-2.0f, -1.2f}, {2.0f, -1.2f}, {2.0f, 0.8f}, {0.0f, 2.2f}, {-2.0f, 0.8f}},
                                           Color::Rgba8(90, 60, 35), PROPS)
                                       .outlineWidth = 1.5f;
                               });
    resources.RegisterTemplate("GoldenRun/MerchantStall",
                               [](GameObject& root)
                               {
                                   Polygon(root, {{-2.2f, -1.0f}, {2.2f, -1.0f}, {2.2f, 1.0f}, {-2.2f, 1.0f}},
                                           Color::Rgba8(180, 60, 50), PROPS)
                                       .outlineWidth = 1.5f;
                               });
    resources.RegisterTemplate("GoldenRun/WindZone", WindZone);
    resources.RegisterTemplate("GoldenRun/GoldBoost",
                               [](GameObject& root) { PickUp(root, Color::Rgba8(255, 205, 60)); });
    // Named "SpeedBoost" in the map: the treasure tells pick-ups apart by name.
    resources.RegisterTemplate("GoldenRun/SpeedBoostPickUp",
                               [](GameObject& root) { PickUp(root, Color::Rgba8(120, 220, 255)); });
    resources.RegisterTemplate("GoldenRun/TreasureChest", Chest);
}

// Templates that code creates while the run is played, as opposed to those the map places.
void RegisterTemplates(engine::Resources& resources)
{
    resources.RegisterTemplate(
        SPEED_BOOST_TEMPLATE,
        [](GameObject& root)
        {
            // The outline is point-symmetric: each of the first three corners has its mirror image
            // through the origin in the last three, as (0.2, 1.0) has (-0.2, -1.0).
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
                                   // The emission loops, so the effect goes on until something
                                   // outside this template stops or destroys it.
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
                                   // Unfilled, so the marked spot stays visible through the ring.
                                   ring.filled = false;
                               });
    // The tutorial's loot: a glowing float with the item's icon on it (the tutorial sets the sprite).
    resources.RegisterTemplate(BONUS_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& orb = Shape(root, engine::ShapeKind::Circle, Color::Rgba8(200, 120, 255, 160),
                                                     PICK_UPS);
                                   orb.radius = 1.3f;
                                   GameObject& icon = root.GetScene().CreateObject("Icon", &root);
                                   auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
                                   sprite.sortingLayer = PICK_UPS;
                                   // Orb and icon share a sorting layer, so order 1 is what keeps
                                   // the icon in front of the orb's default 0.
                                   sprite.sortingOrder = 1;
                               });
}

} // namespace

void BuildGoldenRunScene(engine::Scene& scene)
{
    engine::GameInstance& game = scene.Instance();
    GameSettings::Of(game).GameMode = GameMode::SoloMode;
    GameSettings::Of(game).SoloMode = SoloMode::GoldenRun;
    // The time scale belongs to the game instance, not the scene, so it is reset here in case an
    // earlier scene left it paused or slowed.
    game.GetTime().SetTimeScale(1.0f);
    RegisterSoloTemplates(game);

    // Checked before the batch opens, so this return has nothing to close.
    if (!CheckSoloScreens(scene, true))
        return;
    scene.BeginBatch();
    const auto map = LoadSoloMap(scene, GOLDEN_RUN_MAP);
    if (!map)
    {
        // The batch was opened before the map load, so the failure path has to close it too.
        scene.EndBatch();
        return;
    }
    const Vec2 shipStart = map->Point("shipStart");
    // Found by its shared name constant and placed on the ship's start, so at first the target
    // coincides with the ship.
    GameObject& target = scene.CreateObject(named::solo_scene::MOUSE_TARGET);
    target.GetTransform().SetPosition(shipStart);
    BuildSoloAudio(scene, true);
    BuildSoloServices(scene, "GoldenRun_Map");
    GameObject& ship = BuildSoloShip(scene, {shipStart, 0.0f, CHEST_PRIME});

    // The definition holds plain pointers to the canvas and the ship, so both must exist before
    // the economy is built.
    GoldRunEconomyDef def;
    def.canvas = &BuildSoloCanvas(scene);
    def.lair = map->Point("lair");
    def.store = map->Point("store");
    // The tutorial uses the same lair as the run itself.
    def.tutorialLair = def.lair;
    def.arrowParent = &ship;
    GameObject& canvas = BuildGoldRunEconomy(scene, def);
    // The tracker and the tutorial are looked up on the canvas that the economy builder returns,
    // and each is set up only if present.
    if (auto* tracker = canvas.GetComponent<GoldTracker>())
    {
        tracker->genericAnim = GOLD_POPUP_TEMPLATE;
        tracker->buryGold = BURY_GOLD_TEMPLATE;
        tracker->bankerAgreeClips = {engine::AudioClip::Tone("BankerAgree", 392.0f, 0.4f, 0.3f)};
        tracker->bankerDenyClips = {engine::AudioClip::Tone("BankerDeny", 196.0f, 0.4f, 0.3f)};
    }
    if (auto* tutorial = canvas.GetComponent<InteractiveTutorial>())
        tutorial->bonus = BONUS_TEMPLATE;
    // The HUD is built before it is wired, since wiring connects that canvas with the ship.
    BuildSoloHud(scene, canvas);
    WireSoloHud(scene, canvas, ship);
    BuildSoloCamera(scene, ship, CAMERA_SIZE, CAMERA_SIZE + 14.0f);
    scene.CreateObject("Pointing").AddComponent<Pointing>().destinationPointer = MARKER_TEMPLATE;
    BuildGoldenRunShore(scene, ship);
    scene.EndBatch();
    SnapSoloCamera(scene);
}

// Adds the templates before the scene, so by the time the scene can be loaded the names it relies
// on are known.
void RegisterGoldenRunScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterWorldTemplates(instance); // the bots, ambushes and convoys its map places
    RegisterShoreTemplates(instance);
    RegisterTemplates(instance.GetResources());
    RegisterMapTemplates(instance.GetResources());
    instance.Scenes().Register(std::string(GOLDEN_RUN_SCENE), buildIndex, BuildGoldenRunScene);
}

} // namespace game
