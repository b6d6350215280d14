/*
 * Builds the shore's object templates in code: effects, buildings, caverns, forts, spawners and
 * scenery. RegisterShoreTemplates runs once per instance and stores builder functions under
 * template paths; a builder runs on a fresh root when a scene instantiates its path, adding
 * children and components and filling their fields. Builders read the map's TemplateParams from
 * the root where they use them and fall back to defaults when there are none. The Place functions
 * instantiate such a path from code and then write names, ids and hit points over what the builder
 * set.
 */
#include "world/ShoreTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Slider.h"
#include "world/AllyFire.h"
#include "world/BufferedElements.h"
#include "world/BuildingCollider.h"
#include "world/CavernCollider.h"
#include "world/FPSDisplay.h"
#include "world/FortHealthController.h"
#include "world/FortressCineTarget.h"
#include "world/FortressCollider.h"
#include "world/FortressFire.h"
#include "world/FortressSpawner.h"
#include "world/HiddenPath.h"
#include "world/ParallaxBackground.h"
#include "world/PopulationTemplates.h"
#include "world/PortSpeakers.h"
#include "world/Screenshot.h"
#include "world/ShoreLayers.h"
#include "world/SpriteShadow.h"

#include <memory>
#include <vector>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace wt = shore_templates;

constexpr const char* BALL_TEMPLATE = "Solo/Ball";
constexpr float STATE_DELAY = 0.4f; // seconds between a state change and its picture
// Sets both the drawn bar and health.barLength, which have to agree; the bar runs from -4 to 4
// around its object.
constexpr float FORT_BAR_LENGTH = 8.0f;

// The clips are generated when the struct is constructed. RegisterShoreTemplates makes one and its
// builders share it, so instances hold the same clips rather than generating their own.
struct ShoreClips
{
    engine::AudioClipPtr fire = engine::AudioClip::NoiseBurst("BuildingFire", 2.0f, 0.12f, 7);
    std::vector<engine::AudioClipPtr> collapse{engine::AudioClip::NoiseBurst("BuildingCollapse1", 0.9f, 0.5f, 11),
                                               engine::AudioClip::NoiseBurst("BuildingCollapse2", 1.2f, 0.45f, 12)};
    std::vector<engine::AudioClipPtr> harbour{engine::AudioClip::Tone("HarbourBell", 523.0f, 0.8f, 0.3f),
                                              engine::AudioClip::Tone("HarbourHail", 392.0f, 0.6f, 0.3f)};
    std::vector<engine::AudioClipPtr> cannon{engine::AudioClip::NoiseBurst("FortCannon1", 0.35f, 0.6f, 21),
                                             engine::AudioClip::NoiseBurst("FortCannon2", 0.4f, 0.55f, 22)};
};

// Common start of the effects: world-space particles drawn one layer above the buildings. A
// looping effect stays until it is stopped or removed, while a one-shot removes itself when it has
// finished. Callers set size, speed, lifetime and shape on the returned system, and may override
// what was set here.
engine::ParticleSystem& Effect(GameObject& root, Color from, Color to, float rate, bool looping, float duration)
{
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.startColor = {from, to};
    ps.emissionRateOverTime = rate;
    ps.looping = looping;
    ps.duration = duration;
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.colorOverLifetime = true;
    ps.sortingLayer = BUILDINGS_SORTING + 1;
    ps.destroyWhenFinished = !looping;
    return ps;
}

void RegisterEffects(engine::Resources& resources)
{
    resources.RegisterTemplate(wt::SMOKE,
                               [](GameObject& root)
                               {
                                   auto& ps = Effect(root, Color::Rgba8(90, 90, 90, 200),
                                                     Color::Rgba8(150, 150, 150, 160), 12.0f, false, 3.0f);
                                   ps.startSize = {0.6f, 1.4f};
                                   ps.startSpeed = {0.5f, 1.5f};
                                   ps.startLifetime = {1.5f, 3.0f};
                                   ps.shapeRadius = 1.2f;
                               });
    resources.RegisterTemplate(
        wt::BURN,
        [](GameObject& root)
        {
            auto& ps = Effect(root, Color::Rgba8(255, 140, 20, 230), Color::Rgba8(255, 220, 60, 200), 8.0f, true, 5.0f);
            ps.startSize = {0.4f, 0.9f};
            ps.startSpeed = {0.3f, 1.2f};
            ps.startLifetime = {0.5f, 1.2f};
            ps.shapeRadius = 1.2f;
            // Local space ties the flames to their object; the smoke child keeps the world space
            // set by Effect.
            ps.simulationSpace = engine::ParticleSpace::Local;
            // ShoreFire::StopFire looks this child up by name through SHIP_SMOKE; under another
            // name the smoke would leave with the detached effect instead of staying on the
            // structure.
            GameObject& smoke = root.GetScene().CreateObject("ShipSmoke", &root);
            auto& s = Effect(smoke, Color::Rgba8(60, 55, 50, 170), Color::Rgba8(120, 115, 110, 120), 6.0f, true, 5.0f);
            s.startSize = {0.8f, 1.6f};
            s.startSpeed = {0.8f, 2.0f};
            s.startLifetime = {2.0f, 3.5f};
            s.spreadDegrees = 40.0f;
            s.shapeRadius = 1.0f;
        });
    resources.RegisterTemplate(wt::FLAMES,
                               [](GameObject& root)
                               {
                                   auto& ps = Effect(root, Color::Rgba8(255, 90, 10, 255),
                                                     Color::Rgba8(255, 200, 40, 230), 0.0f, false, 1.0f);
                                   // With a rate of 0 the burst is the only source of particles:
                                   // 24 at time 0, then none.
                                   ps.bursts = {{0.0f, 24}};
                                   ps.startSize = {0.5f, 1.1f};
                                   ps.startSpeed = {1.0f, 3.0f};
                                   ps.startLifetime = {0.4f, 0.9f};
                                   ps.shapeRadius = 1.5f;
                               });
    resources.RegisterTemplate(wt::ASHES,
                               [](GameObject& root)
                               {
                                   auto& ps = Effect(root, Color::Rgba8(120, 110, 100, 220),
                                                     Color::Rgba8(180, 170, 150, 180), 0.0f, false, 2.0f);
                                   ps.bursts = {{0.0f, 40}};
                                   ps.startSize = {0.4f, 1.2f};
                                   ps.startSpeed = {1.0f, 4.0f};
                                   ps.startLifetime = {1.0f, 2.0f};
                                   ps.shapeRadius = 2.0f;
                               });
    resources.RegisterTemplate(wt::WRENCH,
                               [](GameObject& root)
                               {
                                   auto& ps = Effect(root, Color::Rgba8(255, 230, 120, 255),
                                                     Color::Rgba8(200, 200, 210, 230), 6.0f, true, 2.0f);
                                   ps.destroyWhenFinished = false;
                                   ps.startSize = {0.2f, 0.4f};
                                   ps.startSpeed = {1.0f, 2.5f};
                                   ps.startLifetime = {0.3f, 0.6f};
                                   ps.shapeRadius = 1.5f;
                               });
    resources.RegisterTemplate(wt::FORT_SPAWN,
                               [](GameObject& root)
                               {
                                   auto& ps = Effect(root, Color::Rgba8(200, 190, 160, 230),
                                                     Color::Rgba8(240, 230, 200, 180), 0.0f, false, 2.0f);
                                   ps.bursts = {{0.0f, 60}};
                                   ps.startSize = {0.6f, 1.5f};
                                   ps.startSpeed = {3.0f, 6.0f};
                                   ps.startLifetime = {0.8f, 1.6f};
                                   ps.shapeRadius = 3.0f;
                               });
}

// Callers read the sprite straight away to size their collider, and must allow for it being null.
// Order 1 keeps the pictures below the cannon barrels, which use 3 in the same layer.
engine::SpriteRenderer& Picture(GameObject& o, const std::string& path, int sortingLayer)
{
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(path);
    r.sortingLayer = sortingLayer;
    r.sortingOrder = 1;
    return r;
}

// Index 0 holds art state 1, so entry i is state i + 1. The intact and repair pictures are not in
// this list.
void FillStates(std::vector<engine::SpritePtr>& states, engine::Resources& resources, BuildingArt kind)
{
    states = {resources.GetSprite(ShoreArtPath(kind, 1)), resources.GetSprite(ShoreArtPath(kind, 2)),
              resources.GetSprite(ShoreArtPath(kind, 3))};
}

// Shared by houses, warehouses and huts, which differ in art, size and hit points. The art has to
// be registered already, as the pictures are fetched by path here.
void BuildBuilding(GameObject& root, BuildingArt kind, int maxHits, const ShoreClips& clips)
{
    engine::Resources& resources = root.Instance().GetResources();
    root.SetLayer(SHORE_COLLISION_LAYER);
    engine::SpriteRenderer& picture = Picture(root, ShoreArtPath(kind, 0), BUILDINGS_SORTING);
    // At 8 pixels a unit a house is 3.5 units across and its box 3.15, a little inside the
    // picture's edge. The fixed size stands in when there is no sprite.
    root.AddComponent<engine::BoxCollider2D>(picture.sprite ? picture.sprite->WorldSize() * 0.9f : Vec2{3.0f, 3.0f});
    root.AddComponent<SpriteShadow>();
    auto& b = root.AddComponent<BuildingCollider>();
    FillStates(b.spriteStates, resources, kind);
    b.Smoke = wt::SMOKE;
    b.Fire = wt::FLAMES;
    b.Ashes = wt::ASHES;
    b.Burn = wt::BURN;
    b.buildingCollapse = clips.collapse;
    b.buildingFire = clips.fire;
    b.timerBtwStates = STATE_DELAY;
    // Default of the kind. The map's value below replaces it, and PlaceBuilding may replace that
    // again once the builder has returned.
    b.maxHits = maxHits;
    // Placed from a map: its id, and hit points when the map gives its own.
    if (auto* params = root.GetComponent<engine::TemplateParams>())
    {
        b.id = params->String("id");
        b.maxHits = params->Int("maxHits", maxHits);
    }
    b.shadowSizeX = {-0.6f, -0.5f, -0.3f};
    b.shadowSizeY = {-0.6f, -0.5f, -0.3f};
}

void BuildCavern(GameObject& root, const ShoreClips& clips)
{
    engine::Resources& resources = root.Instance().GetResources();
    // The cavern stays off the shore's collision layer and carries the "Rock" tag, so a search of
    // the shore layer does not find it as a building.
    root.SetLayer(engine::layer::Default);
    root.SetTag("Rock");
    engine::SpriteRenderer& picture = Picture(root, CAVERN_OPEN_SPRITE, BUILDINGS_SORTING);
    root.AddComponent<engine::BoxCollider2D>(picture.sprite ? picture.sprite->WorldSize() * 0.8f : Vec2{3.0f, 2.0f});
    auto& c = root.AddComponent<CavernCollider>();
    c.spriteStates = {resources.GetSprite(CAVERN_CLOSED_SPRITE)};
    c.Ashes = wt::ASHES;
    c.buildingCollapse = clips.collapse;
    c.timerBtwStates = STATE_DELAY;
    c.maxHits = 200;
}

// One wall piece or tower of a fort. The position is local to the fort, and a count of 0 cannons
// is allowed, as the Keep uses.
struct SegmentDef
{
    const char* name;
    BuildingArt kind;
    Vec2 at;
    int cannons;
};

// A segment with its cannons pointing along the fort's local down, their muzzles clear of the
// walls so the fort's own balls never strike it.
FortressCollider& BuildSegment(GameObject& fort, const SegmentDef& def, bool allied, int maxHits,
                               const ShoreClips& clips)
{
    engine::Scene& scene = fort.GetScene();
    engine::Resources& resources = fort.Instance().GetResources();
    GameObject& seg = scene.CreateObject(std::string(allied ? FortressCollider::ALLIED_MARK : "") + def.name, &fort);
    seg.GetTransform().SetLocalPosition(def.at);
    seg.SetLayer(SHORE_COLLISION_LAYER);
    engine::SpriteRenderer& picture = Picture(seg, ShoreArtPath(def.kind, 0), BUILDINGS_SORTING);
    // A tower of 24 pixels is 3 by 3 units and a wall 5 by 2; the box, the canvas and the cannons
    // are laid out from this size.
    const Vec2 size = picture.sprite ? picture.sprite->WorldSize() : Vec2{4.0f, 2.0f};
    seg.AddComponent<engine::BoxCollider2D>(size * 0.9f);
    seg.AddComponent<SpriteShadow>();
    GameObject& canvas = scene.CreateObject(FortressCollider::CANVAS_NAME, &seg);
    // Half a unit above the top edge: 2.0 over the centre of a tower 3 units high.
    canvas.GetTransform().SetLocalPosition({0.0f, size.y * 0.5f + 0.5f});
    auto& s = seg.AddComponent<FortressCollider>();
    FillStates(s.spriteStates, resources, def.kind);
    // Segments get these two on top of the damage list: art state 4 for the repair site and state
    // 0 for the whole picture.
    s.repairSprite = resources.GetSprite(ShoreArtPath(def.kind, 4));
    s.cleanSprite = resources.GetSprite(ShoreArtPath(def.kind, 0));
    s.Smoke = wt::SMOKE;
    s.Fire = wt::FLAMES;
    s.Ashes = wt::ASHES;
    s.Burn = wt::BURN;
    s.wrenchRepair = wt::WRENCH;
    s.buildingCollapse = clips.collapse;
    s.buildingFire = clips.fire;
    s.timerBtwStates = STATE_DELAY;
    s.maxHits = maxHits;
    s.shadowSizeX = {-0.6f, -0.5f, -0.3f};
    s.shadowSizeY = {-0.6f, -0.5f, -0.3f};

    for (int i = 0; i < def.cannons; ++i)
    {
        GameObject& gun = scene.CreateObject("Cannon", &seg);
        // Spreads the guns evenly about the centre. Two on a wall 5 units wide sit at -0.5 * 2.5 =
        // -1.25 and at 1.25; a lone gun sits at 0.
        const float x = def.cannons == 1 ? 0.0f : (i - (def.cannons - 1) * 0.5f) * (size.x / def.cannons);
        gun.GetTransform().SetLocalPosition({x, -size.y * 0.5f - 0.4f});
        gun.GetTransform().SetLocalRotation(-90.0f); // its right vector is the fort's down
        auto& barrel = gun.AddComponent<engine::ShapeRenderer>();
        barrel.kind = engine::ShapeKind::Polygon;
        barrel.points = {{-0.3f, -0.35f}, {1.0f, -0.2f}, {1.0f, 0.2f}, {-0.3f, 0.35f}};
        barrel.color = allied ? Color::Rgba8(40, 60, 110) : Color::Rgba8(35, 30, 30);
        barrel.sortingLayer = BUILDINGS_SORTING;
        barrel.sortingOrder = 3;
        // Allied guns use another component, get no muzzle children here and go into their own
        // list; the rest of the loop body is for enemy guns.
        if (allied)
        {
            auto& fire = gun.AddComponent<AllyFire>();
            fire.shotPrefab = BALL_TEMPLATE;
            fire.shootCooldown = 6.0f;
            fire.cannonsClip = clips.cannon;
            s.allyCannons.emplace_back(&fire);
            continue;
        }
        auto& fire = gun.AddComponent<FortressFire>();
        fire.shotPrefab = BALL_TEMPLATE;
        fire.speed = 10.0f;
        fire.cannonsClip = clips.cannon;
        for (float side : {-0.3f, 0.3f})
        {
            GameObject& muzzle = scene.CreateObject("Muzzle", &gun);
            // Local x 1.4 is 0.4 beyond the barrel's tip. After the turn, a tower's muzzles lie at
            // -1.9 - 1.4 = -3.3, well below the box edge at -1.35.
            muzzle.GetTransform().SetLocalPosition({1.4f, side});
            fire.cannonball.emplace_back(&muzzle);
        }
        s.cannons.emplace_back(&fire);
    }
    return s;
}

// Assembles a fort on its root: health bar first, then FortHealthController, then the segments.
// The order matters, since each segment is handed the controller and is listed in its fortresses.
// The hit points are per segment, so a fort adds up to 3 * 80 = 240 and a stronghold to 4 * 120 =
// 480.
void BuildFort(GameObject& root, bool allied, bool stronghold, const ShoreClips& clips)
{
    engine::Scene& scene = root.GetScene();
    root.SetLayer(SHORE_COLLISION_LAYER);
    const int hits = stronghold ? 120 : 80;
    std::vector<SegmentDef> segments = {{"TowerWest", BuildingArt::Tower, {-5.5f, 0.0f}, 1},
                                        {"Wall", BuildingArt::Wall, {0.0f, -0.5f}, stronghold ? 2 : 1},
                                        {"TowerEast", BuildingArt::Tower, {5.5f, 0.0f}, 1}};
    // The Keep reaches up to y 5 and its canvas sits at 5.5, so the stronghold's bar hangs at 7
    // instead of 4. It adds no guns.
    if (stronghold)
        segments.push_back({"Keep", BuildingArt::Tower, {0.0f, 3.5f}, 0});

    GameObject& bar = scene.CreateObject("FortBar", &root);
    bar.GetTransform().SetLocalPosition({0.0f, stronghold ? 7.0f : 4.0f});
    GameObject& back = scene.CreateObject("BarBack", &bar);
    auto& backShape = back.AddComponent<engine::ShapeRenderer>();
    backShape.points = {{-FORT_BAR_LENGTH / 2, -0.3f},
                        {FORT_BAR_LENGTH / 2, -0.3f},
                        {FORT_BAR_LENGTH / 2, 0.3f},
                        {-FORT_BAR_LENGTH / 2, 0.3f}};
    backShape.color = Color::Rgba8(30, 20, 20, 200);
    backShape.sortingLayer = BUILDINGS_SORTING + 2;
    GameObject& fill = scene.CreateObject("BarFill", &bar);
    auto& fillShape = fill.AddComponent<engine::ShapeRenderer>();
    fillShape.points = {{-FORT_BAR_LENGTH / 2, -0.22f},
                        {FORT_BAR_LENGTH / 2, -0.22f},
                        {FORT_BAR_LENGTH / 2, 0.22f},
                        {-FORT_BAR_LENGTH / 2, 0.22f}};
    fillShape.color = allied ? Color::Rgba8(80, 140, 255) : Color::Rgba8(220, 50, 40);
    fillShape.sortingLayer = BUILDINGS_SORTING + 2;
    // Same layer as the back, so the order puts the fill on top; being 0.08 smaller at top and
    // bottom, it leaves a dark rim.
    fillShape.sortingOrder = 1;
    GameObject& icon = scene.CreateObject("FortIcon", &bar);
    icon.GetTransform().SetLocalPosition({-FORT_BAR_LENGTH / 2 - 0.8f, 0.0f});
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.SetInteractable(false);

    auto& health = root.AddComponent<FortHealthController>();
    health.healthSlider = &slider;
    health.spriteIcon = &icon;
    health.barFill = &fillShape;
    health.barLength = FORT_BAR_LENGTH;
    for (const SegmentDef& def : segments)
    {
        FortressCollider& s = BuildSegment(root, def, allied, hits, clips);
        s.fortHealth = &health;
        health.fortresses.emplace_back(&s);
    }
    if (!allied)
        root.AddComponent<FortressCineTarget>();
}

// Child position objects at the map's points (given in world units).
FortressSpawner::Positions SpawnPositions(GameObject& root, engine::TemplateParams* params, const char* key)
{
    FortressSpawner::Positions out;
    // Without map parameters the list is empty, and so are all five in the spawner.
    if (!params)
        return out;
    int n = 0;
    for (Vec2 p : params->Points(key))
    {
        GameObject& o = root.GetScene().CreateObject(std::string(key) + "_" + std::to_string(++n), &root);
        // The points are world positions, so the spawner's own is taken off: a point at (40, 10)
        // with the spawner at (30, 5) becomes (10, 5). This holds for a root without rotation or
        // scale.
        o.GetTransform().SetLocalPosition(p - params->Position());
        out.emplace_back(&o);
    }
    return out;
}

// Gives the spawner template paths rather than objects, and one list of positions per key. The
// keys must be the names the map uses for its point lists.
void BuildFortressSpawner(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    auto& forts = root.AddComponent<FortressSpawner>();
    forts.fortress = wt::FORT;
    forts.stronghold = wt::STRONGHOLD;
    forts.fortSpawn = wt::FORT_SPAWN;
    forts.fortressPositionsT1 = SpawnPositions(root, params, "t1");
    forts.fortressPositionsT2 = SpawnPositions(root, params, "t2");
    forts.fortressPositionsT3 = SpawnPositions(root, params, "t3");
    forts.fortressPositionsT4 = SpawnPositions(root, params, "t4");
    forts.strongholdPositions = SpawnPositions(root, params, "strongholds");
}

// A palm on the shore, culled by its own radius and fading in and out.
void BuildPalm(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    GameObject& trunk = root.GetScene().CreateObject("Trunk", &root);
    auto& t = trunk.AddComponent<engine::ShapeRenderer>();
    t.points = {{-0.15f, -1.2f}, {0.15f, -1.2f}, {0.1f, 0.6f}, {-0.1f, 0.6f}};
    t.color = Color::Rgba8(110, 80, 45);
    t.sortingLayer = BUILDINGS_SORTING;
    auto& crown = root.AddComponent<engine::ShapeRenderer>();
    crown.kind = engine::ShapeKind::Circle;
    crown.radius = 1.1f;
    crown.color = Color::Rgba8(40, 120, 50, 235);
    // One layer over the trunk, so the crown covers all but its foot: the circle ends at -1.1, the
    // trunk at -1.2.
    crown.sortingLayer = BUILDINGS_SORTING + 1;
    auto& e = root.AddComponent<BufferedElements>();
    e.Type = BufferedElements::SHAPE;
    // The map may switch the fading off or change the distance; a palm without parameters fades
    // and uses 90.
    e.hasAlpha = params ? params->Bool("fade", true) : true;
    e.distanceMax = params ? params->Float("distanceMax", 90.0f) : 90.0f;
}

// A grove over a passage: half transparent while the ship is near.
void BuildCanopy(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    for (int i = 0; i < 5; ++i)
    {
        GameObject& leaf = root.GetScene().CreateObject("Leaves", &root);
        // Five circles at x -4, -2, 0, 2 and 4, with every second one 1.2 higher. At radius 1.6,
        // neighbours overlap.
        leaf.GetTransform().SetLocalPosition({-4.0f + 2.0f * i, (i % 2) * 1.2f});
        auto& c = leaf.AddComponent<engine::ShapeRenderer>();
        c.kind = engine::ShapeKind::Circle;
        c.radius = 1.6f;
        c.color = Color::Rgba8(30, 100, 40);
        c.sortingLayer = 35; // over the ships that pass beneath
    }
    root.AddComponent<HiddenPath>().distanceMax = params ? params->Float("distanceMax", 10.0f) : 10.0f;
}

// High clouds drifting at half the camera's pace.
void BuildClouds(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    for (int i = 0; i < 4; ++i)
    {
        GameObject& cloud = root.GetScene().CreateObject("Cloud", &root);
        cloud.SetLayer(engine::layer::Clouds);
        // Gives (-30, -6), (-8, 8), (14, -6) and (36, 8), so the clouds do not form a straight
        // row.
        cloud.GetTransform().SetLocalPosition({-30.0f + 22.0f * i, (i % 2) * 14.0f - 6.0f});
        auto& c = cloud.AddComponent<engine::ShapeRenderer>();
        c.kind = engine::ShapeKind::Circle;
        c.radius = 4.0f + static_cast<float>(i % 3);
        c.color = Color::Rgba8(255, 255, 255, 22);
        c.sortingLayer = 38;
    }
    const float factor = params ? params->Float("multiplier", 2.0f) : 2.0f;
    root.AddComponent<ParallaxBackground>().parallaxEffectMultiplier = {factor, factor};
}

// The harbour's voices, heard as the ship sails in.
void BuildPortSpeakers(GameObject& root, const ShoreClips& clips)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    const float radius = params ? params->Float("radius", 12.0f) : 12.0f;
    // A trigger reports overlaps without blocking, so ships can sail through the circle.
    root.AddComponent<engine::CircleCollider2D>(radius).SetTrigger(true);
    root.AddComponent<PortSpeakers>().portClips = clips.harbour;
}

} // namespace

// Has to run before a scene instantiates a shore path. FORT stands for the whole set in the guard,
// so a second call for the same instance returns at once.
void RegisterShoreTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    if (resources.HasTemplate(wt::FORT))
        return;
    // The builders fetch sprites by path, so the art has to be there before the first of them
    // runs.
    RegisterShoreArt(instance);
    RegisterPopulationTemplates(instance);
    RegisterEffects(resources);
    // Each lambda copies the pointer, so the clips live as long as a template that uses them;
    // const keeps one instance from changing them for the others.
    auto clips = std::make_shared<const ShoreClips>();
    resources.RegisterTemplate(wt::HOUSE, [clips](GameObject& r) { BuildBuilding(r, BuildingArt::House, 90, *clips); });
    resources.RegisterTemplate(wt::WAREHOUSE,
                               [clips](GameObject& r) { BuildBuilding(r, BuildingArt::Warehouse, 150, *clips); });
    resources.RegisterTemplate(wt::HUT, [clips](GameObject& r) { BuildBuilding(r, BuildingArt::Hut, 60, *clips); });
    resources.RegisterTemplate(wt::CAVERN, [clips](GameObject& r) { BuildCavern(r, *clips); });
    // The flags are allied, then stronghold; no template here sets both.
    resources.RegisterTemplate(wt::FORT, [clips](GameObject& r) { BuildFort(r, false, false, *clips); });
    resources.RegisterTemplate(wt::ALLIED_FORT, [clips](GameObject& r) { BuildFort(r, true, false, *clips); });
    resources.RegisterTemplate(wt::STRONGHOLD, [clips](GameObject& r) { BuildFort(r, false, true, *clips); });
    resources.RegisterTemplate(wt::FORTRESS_SPAWNER, BuildFortressSpawner);
    resources.RegisterTemplate(wt::PALM, BuildPalm);
    resources.RegisterTemplate(wt::PORT_SPEAKERS, [clips](GameObject& r) { BuildPortSpeakers(r, *clips); });
    resources.RegisterTemplate(wt::CANOPY, BuildCanopy);
    resources.RegisterTemplate(wt::CLOUDS, BuildClouds);
    resources.RegisterTemplate(wt::DEBUG_AIDS,
                               [](GameObject& r)
                               {
                                   r.AddComponent<Screenshot>();
                                   r.AddComponent<FPSDisplay>();
                               });
}

engine::GameObject* PlaceBuilding(engine::Scene& scene, const BuildingDef& def, engine::GameObject* parent)
{
    // Wall and Tower have no building template, as they are fort pieces; those kinds give a house
    // here.
    const char* path = def.kind == BuildingArt::Warehouse ? wt::WAREHOUSE
                       : def.kind == BuildingArt::Hut     ? wt::HUT
                                                          : wt::HOUSE;
    GameObject* o = scene.Instantiate(path, def.at, def.rotation, parent);
    if (!o)
        return nullptr;
    o->SetName(def.name);
    if (auto* b = o->GetComponent<BuildingCollider>())
    {
        // The id is written even when it is empty, whereas hit points of 0 or less keep the
        // template's default.
        b->id = def.id;
        if (def.maxHits > 0)
            b->maxHits = def.maxHits;
    }
    return o;
}

// Name and id are the same text, so two caverns that must be told apart by id need different
// names. Returns null when the scene creates nothing.
engine::GameObject* PlaceCavern(engine::Scene& scene, const std::string& name, engine::Vec2 at, float rotation,
                                engine::GameObject* parent)
{
    GameObject* o = scene.Instantiate(wt::CAVERN, at, rotation, parent);
    if (o)
    {
        o->SetName(name);
        if (auto* c = o->GetComponent<CavernCollider>())
            c->id = name;
    }
    return o;
}

// Takes the path itself, so the same call serves the fort, allied fort and stronghold templates.
// Only the name is set here; hit points come from the builder. Null when nothing was created.
engine::GameObject* PlaceFort(engine::Scene& scene, const std::string& templatePath, const std::string& name,
                              engine::Vec2 at, float rotation, engine::GameObject* parent)
{
    GameObject* o = scene.Instantiate(templatePath, at, rotation, parent);
    if (o)
        o->SetName(name);
    return o;
}

} // namespace game
