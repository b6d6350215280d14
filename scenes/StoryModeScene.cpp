/*
 * Builds the playable story scene: the solo ship, camera and shore first, then two missions made
 * of ordered steps. Each step is a ringed point with a type and a line of speech, and the type
 * decides which extra data it gets, such as targets to burn, a cinematic or an assault spawner.
 * Map points place most steps, so the map file is loaded before anything that uses it. Templates
 * and sprites are registered ahead of the batch, because the builders fetch sprites by name.
 * Everything is created inside one batch, and the camera is snapped after it closes.
 */
#include "scenes/StoryModeScene.h"

#include "core/GameSettings.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/MapLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "scenes/SoloSceneKit.h"
#include "scenes/SoloShore.h"
#include "world/ActorCinematicTimer.h"
#include "world/AssaultSpawnController.h"
#include "world/BuildingCollider.h"
#include "world/MissionController.h"
#include "world/MissionsGenericTarget.h"
#include "world/PointerForDestruction.h"
#include "world/ShoreTemplates.h"
#include "world/SpeechBubble.h"
#include "world/StoryModeController.h"
#include "world/WayPointGeneric.h"
#include "world/WorldNames.h"
#include "world/WorldTemplates.h"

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
using Step = WayPointGeneric::WayPointEventType;

constexpr const char* STORY_MAP = "maps/StoryMode.json";
constexpr const char* MAP_ROOT = "StoryMode_Map";
constexpr const char* DESTRUCTION_MARKER = "Story/DestructionMarker";
constexpr const char* ARROW_SPRITE = "Story/Sprites/Arrow";
constexpr const char* SLOT_SPRITE = "Story/Sprites/Slot";
// Shared by the step rings and the destruction marker; the pointer arrow uses one more, 25, to
// differ from the rings it points at.
constexpr int STEP_SORTING = 24;

// Draws the arrow in code: 16 by 24 pixels at 8 pixels per unit, so 2 by 3 units.
engine::SpritePtr ArrowSprite()
{
    auto s = std::make_shared<engine::Sprite>();
    s->name = "StepArrow";
    s->width = 16;
    s->height = 24;
    s->pixelsPerUnit = 8.0f;
    s->pivot = {0.5f, -0.6f}; // drawn ahead of the bow, pointing along local up
    s->pixels.assign(16 * 24, 0u);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The head widens row by row from the tip: row 0 is blank, row 1 fills columns 7 and 8
            // (0.5 is within 0.7), and row 11 fills all 16. The shaft below is six columns wide.
            const bool head = y < 12 && std::abs(x - 7.5f) <= y * 0.7f;
            const bool shaft = y >= 12 && x >= 5 && x <= 10;
            if (head || shaft)
                s->pixels[static_cast<std::size_t>(y * 16 + x)] = 0xffd23cffu;
        }
    return s;
}

// Draws a cross of two diagonals, 8 pixels wide at 4 per unit, so 2 units across. With an even
// width the diagonals never share a pixel: row 3 sets columns 3 and 4.
engine::SpritePtr SlotSprite()
{
    auto s = std::make_shared<engine::Sprite>();
    s->name = "AssaultSlot";
    s->width = 8;
    s->height = 8;
    s->pixelsPerUnit = 4.0f;
    s->pixels.assign(64, 0x00000000u);
    for (int i = 0; i < 8; ++i)
    {
        s->pixels[static_cast<std::size_t>(i * 8 + i)] = 0xe03020c0u;
        s->pixels[static_cast<std::size_t>(i * 8 + 7 - i)] = 0xe03020c0u;
    }
    return s;
}

// Runs at every build of the scene but registers only once per resource store. The marker's name
// stands for all three entries, so a new entry added here must stay behind the same test.
void RegisterStoryTemplates(engine::Resources& resources)
{
    if (resources.HasTemplate(DESTRUCTION_MARKER))
        return;
    resources.RegisterSprite(ARROW_SPRITE, ArrowSprite());
    resources.RegisterSprite(SLOT_SPRITE, SlotSprite());
    resources.RegisterTemplate(DESTRUCTION_MARKER,
                               [](GameObject& root)
                               {
                                   auto& ring = root.AddComponent<engine::ShapeRenderer>();
                                   ring.kind = engine::ShapeKind::Circle;
                                   ring.radius = 3.0f;
                                   ring.filled = false;
                                   ring.lineWidth = 3.0f;
                                   ring.color = Color::Rgba8(230, 40, 30, 220);
                                   ring.sortingLayer = STEP_SORTING;
                                   root.AddComponent<PointerForDestruction>();
                               });
}

// The text is looked up while the scene is being built, so steps and cinematic frames receive
// finished words, not keys.
std::string Say(engine::GameInstance& game, const char* key)
{
    return game.Service<engine::Localisation>().Text(key);
}

// Makes a step as a child of its mission but does not put it in the mission's waypoint list; the
// caller must do that, and must also fill the fields its type needs.
WayPointGeneric& AddStep(engine::Scene& scene, GameObject& mission, const std::string& name, Vec2 at, Step type,
                         const std::string& line)
{
    GameObject& o = scene.CreateObject(name, &mission);
    o.GetTransform().SetPosition(at);
    auto& buoy = o.AddComponent<engine::ShapeRenderer>();
    buoy.kind = engine::ShapeKind::Circle;
    // The ring is drawn at the waypoint's own near distance, so changing that constant also
    // changes the circle the player sees.
    buoy.radius = WayPointGeneric::NEAR_DISTANCE;
    buoy.filled = false;
    buoy.lineWidth = 3.0f;
    buoy.color = Color::Rgba8(255, 215, 70, 200);
    buoy.sortingLayer = STEP_SORTING;
    auto& step = o.AddComponent<WayPointGeneric>();
    step.wayPointType = type;
    step.TextForBubbleStep = line;
    return step;
}

// The mission comes back with no waypoints. Both missions get the started flag here, and their
// sequence is given by the story's list.
MissionController& AddMission(engine::Scene& scene, GameObject& story, const std::string& name)
{
    GameObject& o = scene.CreateObject(name, &story);
    auto& mission = o.AddComponent<MissionController>();
    mission.missionStarted = true;
    return mission;
}

// The pirate who sails in to see his warehouses burn: three beats, the last ending the step.
GameObject& AddCinematic(engine::Scene& scene, engine::GameInstance& game, Vec2 at)
{
    GameObject& cinematic = scene.CreateObject("Cinematic_Horizon");
    GameObject& actor = scene.CreateObject("Actor_Corsair", &cinematic);
    actor.GetTransform().SetPosition(at);
    // The hull's bow is at +y, so a quarter turn counter-clockwise makes it face -x, towards the
    // step it is placed to the right of.
    actor.GetTransform().SetRotation(90.0f);
    auto& hull = actor.AddComponent<engine::ShapeRenderer>();
    hull.points = {{0.0f, 2.2f}, {0.6f, 0.8f}, {0.6f, -1.9f}, {-0.6f, -1.9f}, {-0.6f, 0.8f}};
    hull.color = Color::Rgba8(50, 30, 30);
    hull.outlineColor = Color::Rgba8(200, 40, 40);
    hull.outlineWidth = 2.0f;
    hull.sortingLayer = 20;
    auto& timer = actor.AddComponent<ActorCinematicTimer>();
    // The spoken lines are in the two middle entries; the first and last have empty text.
    timer.moviesFrames = {{20, 20, 30, "", true},
                          {6, 20, 180, Say(game, "Story.Corsair.Line1"), true},
                          {6, 20, 180, Say(game, "Story.Corsair.Line2"), false},
                          {20, 20, 1, "", true}};
    return cinematic;
}

// Creates the spawner with three marked slots as its children. The caller must hand the result to
// an assault step.
AssaultSpawnController& AddAssault(engine::Scene& scene, engine::Resources& resources, Vec2 at)
{
    GameObject& o = scene.CreateObject("AssaultSpawner");
    o.GetTransform().SetPosition(at);
    auto& assault = o.AddComponent<AssaultSpawnController>();
    assault.Period = 2.0f; // a wave every 4 s
    assault.assaultCount = 2;
    assault.wavesNumber = 2;
    assault.assaultGeneric = world_names::ENEMY_TEMPLATE;
    assault.assaultPopFx = world_names::POP_FX_TEMPLATE;
    int n = 0;
    for (Vec2 slot : {Vec2{-6.0f, 0.0f}, Vec2{6.0f, 0.0f}, Vec2{0.0f, 6.0f}})
    {
        GameObject& s = scene.CreateObject("Slot" + std::to_string(++n), &o);
        // Slots are offsets from the spawner, to its left, right and above. With the spawner 16
        // units right of the ambush point, the first slot lies 10 units right of that point and
        // the second 22. The half turn points their local up to -y.
        s.GetTransform().SetLocalPosition(slot);
        s.GetTransform().SetLocalRotation(180.0f);
        s.AddComponent<engine::SpriteRenderer>().sprite = resources.GetSprite(SLOT_SPRITE);
    }
    return assault;
}

// Needs the ship, for the pointer's start, and the placed map, for the named points and the
// buildings to burn.
void BuildStory(engine::Scene& scene, const engine::MapInfo& map, GameObject& ship)
{
    engine::GameInstance& game = scene.Instance();
    engine::Resources& resources = game.GetResources();
    SpeechBubble::Build(scene.CreateObject("PlayerCanvasHolder"), SpeechBubble::CANVAS);

    GameObject& pointer = scene.CreateObject(MissionsGenericTarget::OBJECT_NAME);
    pointer.GetTransform().SetPosition(ship.GetTransform().Position());
    // The arrow is a child of the pointer object, so moving or turning the pointer carries it
    // along, and the sprite's pivot keeps it off the pointer's centre.
    GameObject& arrow = scene.CreateObject("Pointer", &pointer);
    auto& arrowSprite = arrow.AddComponent<engine::SpriteRenderer>();
    arrowSprite.sprite = resources.GetSprite(ARROW_SPRITE);
    arrowSprite.sortingLayer = STEP_SORTING + 1;
    pointer.AddComponent<MissionsGenericTarget>();

    GameObject& storyObject = scene.CreateObject("StoryModeController");
    auto& story = storyObject.AddComponent<StoryModeController>();

    // The raid: out past the cape, burn the smugglers' stores, and watch who comes for them.
    MissionController& raid = AddMission(scene, storyObject, "Mission_Raid");
    raid.missionWaypoints.emplace_back(&AddStep(scene, raid.GetObject(), "Step_Cape", map.Point("cape"), Step::NextStep,
                                                Say(game, "Story.Raid.Cape")));
    // This step stands at fixed coordinates, not at a named map point, so moving the smugglers'
    // buildings in the map file does not move it.
    WayPointGeneric& burn =
        AddStep(scene, raid.GetObject(), "Step_Burn", {-4.0f, 14.0f}, Step::Destruction, Say(game, "Story.Raid.Burn"));
    burn.TargetForDestruction = DESTRUCTION_MARKER;
    // The names must match objects in the map file. One that is not found is left out, and the
    // list is then shorter without any error.
    for (const char* name : {"Smugglers_Warehouse_1", "Smugglers_Warehouse_2", "Smugglers_Hut"})
        if (GameObject* b = scene.Find(name))
            burn.destructionList.emplace_back(b->GetComponent<BuildingCollider>());
    raid.missionWaypoints.emplace_back(&burn);
    WayPointGeneric& horizon = AddStep(scene, raid.GetObject(), "Step_Horizon", map.Point("horizon"), Step::Cinematic,
                                       Say(game, "Story.Raid.Horizon"));
    // The corsair starts 14 units to the right of the step's ring, facing it.
    horizon.cinematic = &AddCinematic(scene, game, map.Point("horizon") + Vec2{14.0f, 0.0f});
    raid.missionWaypoints.emplace_back(&horizon);

    // The reckoning: beat off the corsair's pirates, then home.
    MissionController& reckoning = AddMission(scene, storyObject, "Mission_Reckoning");
    WayPointGeneric& fight = AddStep(scene, reckoning.GetObject(), "Step_Ambush", map.Point("ambush"),
                                     Step::AssaultWaves, Say(game, "Story.Reckoning.Ambush"));
    fight.assaultSpawnController = &AddAssault(scene, resources, map.Point("ambush") + Vec2{16.0f, 0.0f});
    // Only this step sets a time allowance; the others keep the waypoint's default.
    fight.TimeAllowed = 90.0f;
    reckoning.missionWaypoints.emplace_back(&fight);
    reckoning.missionWaypoints.emplace_back(&AddStep(scene, reckoning.GetObject(), "Step_Home", map.Point("harbour"),
                                                     Step::NextStep, Say(game, "Story.Reckoning.Home")));
    // Order matters here as in the waypoint lists: the raid comes first, the reckoning second.
    story.missionsList = {&raid, &reckoning};
}

} // namespace

void BuildStoryModeScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    GameSettings& settings = GameSettings::Of(instance);
    settings.GameMode = GameMode::SoloMode;
    settings.SoloMode = SoloMode::FreeMode; // the player's own ship, as in free sailing
    RegisterSoloTemplates(instance);
    RegisterStoryTemplates(instance.GetResources());

    scene.BeginBatch();
    const auto map = LoadSoloMap(scene, STORY_MAP);
    // The batch is already open, so this early exit has to close it too. No ship exists at this
    // point, so the camera snap is skipped.
    if (!map)
    {
        scene.EndBatch();
        return;
    }
    // The ship starts at the map's "shipStart" with its bow to +y. This call also creates the map
    // root, under the same name the shore step looks up, so it must come before BuildStoryShore.
    GameObject& ship = BuildSoloPlayer(scene, MAP_ROOT, {map->Point("shipStart"), 0.0f});
    BuildSoloCamera(scene, ship, 24.0f, 40.0f);
    BuildStoryShore(scene, ship);
    BuildStory(scene, *map, ship);
    scene.EndBatch();
    SnapSoloCamera(scene);
}

// Shore and world templates are registered here, ahead of any build of the scene; the solo and
// story ones are registered by the build itself.
void RegisterStoryModeScene(engine::GameInstance& instance, int buildIndex)
{
    RegisterShoreTemplates(instance);
    RegisterWorldTemplates(instance);
    instance.Scenes().Register(std::string(STORY_MODE_SCENE), buildIndex, BuildStoryModeScene);
}

} // namespace game
