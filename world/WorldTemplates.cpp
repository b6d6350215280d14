/*
 * Builds the solo world's bots, merchants, ambush zones, pick-ups and effects in code, and files
 * each builder under a template path. RegisterWorldTemplates has to run before anything is
 * instantiated by those paths; a builder then receives a root object and adds children, shapes,
 * colliders and scripts to it. Scripts hold the paths of other templates as text, so templates can
 * refer to each other whatever the order of registration. Builders that need sounds take them from
 * clip sets kept as services of the game instance. PlaceBotWorld does the registration and puts
 * the waypoint rig and the enemy spawner into a scene.
 */
#include "world/WorldTemplates.h"

#include "core/Bonus.h"
#include "core/ConsumableOnMapController.h"
#include "core/HealthController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "world/AmbushCount.h"
#include "world/AmbushSpawning.h"
#include "world/Boarding.h"
#include "world/EnemyController.h"
#include "world/EnemyFire.h"
#include "world/EnemySpawn.h"
#include "world/MerchantController.h"
#include "world/MerchantFire.h"
#include "world/MerchantGone.h"
#include "world/MerchantSpawn.h"
#include "world/MerchantTarget.h"
#include "world/TopAmbushSpawn.h"
#include "world/WaypointRig.h"
#include "world/WorldNames.h"

#include <vector>

namespace game
{
namespace
{
namespace names = world_names;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Sorting layers, matching the scene kit's: wakes under hulls, sails over them.
constexpr int PICK_UPS = 25;
// Lower than the hulls, so bursts and shark fins are drawn under ships. Small offsets from these
// constants slot other things in between: a wake at 28, a wreck at 29, an ambush buoy at 24, the
// port's ring at 23.
constexpr int EFFECTS = 27;
constexpr int HULL = 30;
constexpr int SAILS = 31;
constexpr int ICONS = 45;

// Must stay at two or more, because BotShip divides by this number less one to space the guns.
constexpr int CANNON_POINTS_PER_SIDE = 12; // the largest bot hull fires twelve a side
constexpr float HULL_HALF_WIDTH = 0.5f;
// Matches the outline in BotHull, whose widest points lie at x = 0.5 and whose bow is at y = 2.1,
// half of 4.2. The collider is separate from the drawing, so a change to one needs the same change
// to the other.
constexpr Vec2 HULL_SIZE{1.0f, 4.2f};

// Adds a new renderer at each call, so one object can carry several shapes. Radius, outline and
// fill keep the component's defaults unless the caller sets them through the returned reference.
engine::ShapeRenderer& Shape(GameObject& o, engine::ShapeKind kind, Color color, int layer, int order = 0)
{
    auto& s = o.AddComponent<engine::ShapeRenderer>();
    s.kind = kind;
    s.color = color;
    s.sortingLayer = layer;
    s.sortingOrder = order;
    return s;
}

// Points are in the object's own space, so a shape moves and turns with its object.
engine::ShapeRenderer& Polygon(GameObject& o, std::vector<Vec2> points, Color color, int layer, int order = 0)
{
    auto& s = Shape(o, engine::ShapeKind::Polygon, color, layer, order);
    s.points = std::move(points);
    return s;
}

// Generated once per instance and shared by every bot.
struct BotClips
{
    engine::AudioClipPtr cannon = engine::AudioClip::NoiseBurst("BotCannon", 0.25f, 0.35f, 31);
    engine::AudioClipPtr chained = engine::AudioClip::NoiseBurst("BotChained", 0.35f, 0.35f, 37);
    engine::AudioClipPtr dragon = engine::AudioClip::Tone("BotDragon", 120.0f, 0.5f, 0.3f);
    engine::AudioClipPtr firebrand = engine::AudioClip::Tone("BotFirebrand", 150.0f, 0.5f, 0.3f);
    engine::AudioClipPtr fight = engine::AudioClip::Tone("PirateYell", 233.1f, 0.6f, 0.25f);
    engine::AudioClipPtr boss = engine::AudioClip::Tone("BossYell", 155.6f, 0.8f, 0.25f);
    engine::AudioClipPtr crew = engine::AudioClip::Tone("CrewAnswer", 293.7f, 0.5f, 0.25f);
    engine::AudioClipPtr hit = engine::AudioClip::NoiseBurst("BotHullHit", 0.2f, 0.35f, 41);
    engine::AudioClipPtr miss = engine::AudioClip::Tone("BotMiss", 200.0f, 0.2f, 0.2f);
    engine::AudioClipPtr shark = engine::AudioClip::Tone("SharkFeast", 98.0f, 0.9f, 0.3f);
    engine::AudioClipPtr death = engine::AudioClip::NoiseBurst("BotSinks", 0.9f, 0.4f, 43);
    // Goes to LootPickUp; the other clips of this set go to BotShip.
    engine::AudioClipPtr pickUp = engine::AudioClip::Tone("LootPickUp", 988.0f, 0.2f, 0.25f);
};

// Draws a bot with its bow toward +y, which is the direction the wake, the guns and the ambush
// rotations are laid out against. The hull is drawn on root itself and the sails and skull on
// children, so the sails need the enemy layer set on them separately.
void BotHull(GameObject& root, Color hullColor, Color sailColor)
{
    engine::Scene& scene = root.GetScene();
    auto& hull = Polygon(root,
                         {{0.0f, 2.1f},
                          {0.4f, 1.45f},
                          {0.5f, 0.5f},
                          {0.48f, -1.35f},
                          {0.36f, -1.85f},
                          {-0.36f, -1.85f},
                          {-0.48f, -1.35f},
                          {-0.5f, 0.5f},
                          {-0.4f, 1.45f}},
                         hullColor, HULL);
    hull.outlineColor = Color::Rgba8(20, 10, 10);
    hull.outlineWidth = 3.0f;
    for (float y : {0.65f, -0.55f})
    {
        GameObject& sail = scene.CreateObject("Sail", &root);
        sail.SetLayer(engine::layer::Ennemy);
        sail.GetTransform().SetLocalPosition({0.0f, y});
        auto& cloth = Polygon(sail, {{-0.95f, 0.0f}, {-0.55f, 0.3f}, {0.0f, 0.36f}, {0.55f, 0.3f}, {0.95f, 0.0f}},
                              sailColor, SAILS);
        cloth.outlineColor = Color::Rgba8(10, 10, 10);
        cloth.outlineWidth = 1.5f;
    }
    // The skull on the mainsail tells a pirate from a merchant at a glance.
    GameObject& skull = scene.CreateObject("Skull", &root);
    skull.GetTransform().SetLocalPosition({0.0f, 0.78f});
    Shape(skull, engine::ShapeKind::Circle, Color::Rgba8(235, 230, 220), SAILS, 1).radius = 0.14f;
    // This is a second renderer on root, a dark triangle trailing behind the stern to y = -2.45. A
    // lookup of the shape renderer by type therefore has two to choose from on a bot.
    Polygon(root, {{-0.05f, -1.85f}, {-0.22f, -2.45f}, {0.15f, -1.85f}}, Color::Rgba8(20, 20, 20), SAILS, 2);
}

// Shared by bots and merchants at the same offset. On the longer merchant hull, whose stern is at
// y = -2.6, the foam starts beneath the hull and is hidden there by its lower sorting layer.
void Wake(GameObject& root)
{
    GameObject& wake = root.GetScene().CreateObject(names::WAVE_TRAIL, &root);
    wake.GetTransform().SetLocalPosition({0.0f, -2.0f});
    auto& trail = wake.AddComponent<engine::ParticleSystem>();
    // World space leaves the foam where it was emitted; in local space it would swing and slide
    // along with the ship.
    trail.simulationSpace = engine::ParticleSpace::World;
    trail.emissionRateOverTime = 14.0f;
    trail.startLifetime = {0.8f, 1.4f};
    trail.startSpeed = {0.1f, 0.4f};
    trail.startSize = {0.2f, 0.45f};
    trail.startColor = {Color::Rgba8(235, 245, 255, 170), Color::Rgba8(210, 230, 245, 110)};
    trail.colorOverLifetime = true;
    trail.sortingLayer = HULL - 2;
    // Room to spare: 14 particles a second living at most 1.4 s gives about 20 alive at once.
    trail.maxParticles = 60;
}

// The icon is larger than the ship it stands for, 6 units wide against a bot's hull of 1, and it
// goes on the minimap layer to keep it apart from the ship's own artwork.
void MapIcon(GameObject& root, const char* name, Color color, bool triangle)
{
    GameObject& icon = root.GetScene().CreateObject(name, &root);
    icon.SetLayer(engine::layer::Minimap);
    if (triangle)
        Polygon(icon, {{0.0f, 4.0f}, {3.0f, -3.0f}, {-3.0f, -3.0f}}, color, ICONS).outlineWidth = 1.5f;
    else
        Shape(icon, engine::ShapeKind::Circle, color, ICONS).radius = 3.0f;
}

// One builder serves both kinds of bot. The flag changes the colours and the controller's type,
// while hull, guns, sounds and templates are the same, so a change here reaches patrols, guards
// and ambushes alike.
void BotShip(GameObject& root, bool ambush)
{
    engine::Scene& scene = root.GetScene();
    const BotClips& clips = root.Instance().Service<BotClips>();
    root.SetTag(names::ENEMY_TAG);
    root.SetLayer(engine::layer::Ennemy);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetLinearDrag(0.5f);
    body.SetAngularDrag(1.0f);
    root.AddComponent<engine::CapsuleCollider2D>(HULL_SIZE, engine::CapsuleDirection::Vertical);
    root.AddComponent<HealthController>();
    BotHull(root, ambush ? Color::Rgba8(60, 45, 40) : Color::Rgba8(70, 30, 30),
            ambush ? Color::Rgba8(90, 90, 90, 240) : Color::Rgba8(40, 40, 45, 240));
    Wake(root);
    MapIcon(root, names::MAP_ICON_PATROL, Color::Rgba8(230, 40, 40), true);
    // Both icons go on each bot whatever the flag says, and neither is hidden here. They are told
    // apart by name.
    MapIcon(root, names::MAP_ICON_AMBUSH, Color::Rgba8(255, 140, 0), false);

    // The gun points hang under this object together with the firing script. Unlike the merchant's
    // script, it is handed no list of points, so the parenting and the L and R names are the only
    // link made here.
    GameObject& guns = scene.CreateObject("Cannons", &root);
    for (int i = 0; i < CANNON_POINTS_PER_SIDE; ++i)
    {
        // Spreads the guns evenly from y = -1.5 near the stern to 1.5 near the bow. With twelve a
        // side the gap is 3 / 11, about 0.27, and index 0 is the rearmost gun.
        const float y = -1.5f + 3.0f * static_cast<float>(i) / static_cast<float>(CANNON_POINTS_PER_SIDE - 1);
        scene.CreateObject("L" + std::to_string(i), &guns).GetTransform().SetLocalPosition({-HULL_HALF_WIDTH, y});
        scene.CreateObject("R" + std::to_string(i), &guns).GetTransform().SetLocalPosition({HULL_HALF_WIDTH, y});
    }
    auto& fire = guns.AddComponent<EnemyFire>();
    fire.normalBullet = names::BALL_TEMPLATE;
    fire.chainedBullet = names::CHAINED_BALL_TEMPLATE;
    fire.dragonBullet = names::DRAGON_BALL_TEMPLATE;
    fire.firebrandBullet = names::FIREBRAND_TEMPLATE;
    fire.cannonsClip = {clips.cannon};
    fire.chainedClip = clips.chained;
    fire.dragonClip = clips.dragon;
    fire.firebrandClip = clips.firebrand;

    auto& brain = root.AddComponent<EnemyController>();
    brain.cannonHit = names::CANNON_HIT_TEMPLATE;
    brain.SharksDeath = names::SHARKS_DEATH_TEMPLATE;
    brain.NormalDeath = names::NORMAL_DEATH_TEMPLATE;
    brain.bonus = names::BONUS_TEMPLATE;
    brain.treasure = names::TREASURE_TEMPLATE;
    brain.englishFight = {clips.fight};
    brain.bossClips = {clips.boss};
    brain.piratesFightClip = {clips.crew};
    brain.hitClips = {clips.hit};
    brain.missClip = clips.miss;
    brain.sharkClip = clips.shark;
    brain.deathClip = clips.death;
    // Without the flag the type stays at the controller's own default.
    if (ambush)
        brain.EnemyType = EnemyController::BotType::Ambush;
}

// The start colour ranges from the first entry to the last, so the list must not be empty and
// entries in between are ignored. A size of 1.0 gives particles from 0.5 to 1.0.
void Burst(GameObject& root, std::vector<Color> colors, float size, int count)
{
    auto& fx = root.AddComponent<engine::ParticleSystem>();
    fx.looping = false;
    fx.duration = 0.5f;
    fx.emissionRateOverTime = 0.0f;
    // The whole count is released at time 0. With the steady rate at zero and looping off, nothing
    // more follows.
    fx.bursts.push_back({0.0f, count});
    fx.startLifetime = {0.6f, 1.4f};
    fx.startSpeed = {1.0f, 4.0f};
    fx.startSize = {size * 0.5f, size};
    fx.startColor = {colors.front(), colors.back()};
    fx.colorOverLifetime = true;
    fx.sortingLayer = EFFECTS;
    // Nothing else in this builder removes the object, so without this each hit or sinking would
    // leave one behind in the scene.
    fx.destroyWhenFinished = true;
}

void SinkingWreck(GameObject& root, bool sharks)
{
    Burst(root, {Color::Rgba8(90, 60, 40), Color::Rgba8(200, 200, 200, 180)}, 0.6f, 30);
    // The wreck has no timer of its own; it hangs under the burst's object and goes when that
    // object does.
    GameObject& wreck = root.GetScene().CreateObject("Wreck", &root);
    Polygon(wreck, {{-0.4f, -1.2f}, {0.4f, -1.0f}, {0.3f, 1.1f}, {-0.3f, 1.2f}}, Color::Rgba8(60, 35, 20, 200),
            HULL - 1);
    if (!sharks)
        return;
    for (int i = 0; i < 3; ++i)
    {
        GameObject& fin = root.GetScene().CreateObject("SharkFin", &root);
        // Sets the fins at x = -1.5, 0 and 1.5 with y = 1.6, 0.6 and 1.6, so the middle one sits
        // lower and the row looks less regular.
        fin.GetTransform().SetLocalPosition({-1.5f + 1.5f * static_cast<float>(i), 1.6f - static_cast<float>(i % 2)});
        Polygon(fin, {{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.0f, 0.6f}}, Color::Rgba8(70, 80, 90), EFFECTS, 1);
    }
}

void LootPickUp(GameObject& root)
{
    const BotClips& clips = root.Instance().Service<BotClips>();
    auto& orb = Shape(root, engine::ShapeKind::Circle, Color::Rgba8(200, 120, 255), PICK_UPS);
    orb.radius = 0.8f;
    orb.outlineColor = Color::Rgba8(255, 255, 255);
    orb.outlineWidth = 2.0f;
    // The trigger is a little wider than the orb, 1.0 against 0.8, so brushing past is enough to
    // touch it.
    root.AddComponent<engine::CircleCollider2D>(1.0f).SetTrigger(true);
    root.AddComponent<ConsumableOnMapController>();
    root.AddComponent<Bonus>().bonusPickUp = clips.pickUp;
}

// Carries no script: the ship knows a chest by its instance name. Renaming one, as
// PlaceWorldObject does with what it places, breaks that match. The 1.2 trigger covers the corners
// of the box, which lie about 1.08 from its centre.
void Chest(GameObject& root)
{
    auto& box = Polygon(root, {{-0.9f, -0.6f}, {0.9f, -0.6f}, {0.9f, 0.5f}, {-0.9f, 0.5f}}, Color::Rgba8(140, 90, 40),
                        PICK_UPS);
    box.outlineColor = Color::Rgba8(240, 200, 60);
    box.outlineWidth = 2.0f;
    root.AddComponent<engine::CircleCollider2D>(1.2f).SetTrigger(true);
}

// Kept apart from BotClips because it belongs to the zones; AmbushZone and TopAmbushZone share the
// one lookout call.
struct AmbushClips
{
    engine::AudioClipPtr lookout = engine::AudioClip::Tone("LookoutAmbush", 523.3f, 0.6f, 0.25f);
};

// A faint buoy marks where a ship lies in wait; the zone raises one ship per marker.
void AmbushZone(GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    // Stays at the zone's own origin, and is created ahead of the numbered spawn points, so it is
    // the first of these children.
    scene.CreateObject(names::AMBUSH_CENTER, &root);
    const Vec2 points[] = {{-6.0f, 0.0f}, {0.0f, 5.0f}, {6.0f, 0.0f}};
    // Pairs with the points by index, so both arrays and the loop bound must change together.
    // Positive angles turn counter-clockwise: the left ship at -60 and the right one at 60 both
    // point inward and ahead, while the middle one faces straight up.
    const float rotations[] = {-60.0f, 0.0f, 60.0f};
    for (int i = 0; i < 3; ++i)
    {
        GameObject& point = scene.CreateObject("AmbushSpawnPoint" + std::to_string(i + 1), &root);
        point.GetTransform().SetLocalPosition(points[i]);
        point.GetTransform().SetLocalRotation(rotations[i]);
        Shape(point, engine::ShapeKind::Circle, Color::Rgba8(230, 230, 230, 40), PICK_UPS - 1).radius = 0.4f;
    }
    auto& zone = root.AddComponent<AmbushSpawning>();
    zone.ambushesPopFx = names::POP_FX_TEMPLATE;
    // Holds a path and not an object, so no ship exists until the zone asks for one.
    zone.ambushesGeneric = names::AMBUSH_TEMPLATE;
    zone.ambushClip = {root.Instance().Service<AmbushClips>().lookout};
}

void TopAmbushZone(GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    // The trigger is 14 units in radius, so it is taken off the ray layers like the other large
    // zones; otherwise rays crossing this water could stop at it.
    root.SetLayer(engine::layer::IgnoreRaycast);
    root.AddComponent<engine::CircleCollider2D>(14.0f).SetTrigger(true);
    GameObject& alert = scene.CreateObject("AmbushAlert", &root);
    alert.GetTransform().SetLocalPosition({0.0f, 3.0f});
    Polygon(alert, {{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.15f, 2.0f}, {-0.15f, 2.0f}}, Color::Rgba8(230, 40, 40), ICONS - 1);
    auto& top = root.AddComponent<TopAmbushSpawn>();
    top.ambushTop = names::AMBUSH_TOP_TEMPLATE;
    top.ambushClip = {root.Instance().Service<AmbushClips>().lookout};
    // A handle to this zone's own child, so several zones in a scene each control their own alert.
    top.alertAmbush = &alert;
}

// Two ships closing the passage from either side.
void AmbushTop(GameObject& root)
{
    // Both ships hang under root, so the zone can create and remove the whole ambush as a single
    // object. Each is built by BotShip as a complete bot with its own body, health and controller.
    engine::Scene& scene = root.GetScene();
    const Vec2 points[] = {{-9.0f, 4.0f}, {9.0f, 4.0f}};
    const float rotations[] = {90.0f, -90.0f};
    for (int i = 0; i < 2; ++i)
    {
        GameObject& ship = scene.CreateObject("AmbushTopShip" + std::to_string(i + 1), &root);
        ship.GetTransform().SetLocalPosition(points[i]);
        ship.GetTransform().SetLocalRotation(rotations[i]);
        BotShip(ship, true);
    }
}

struct MerchantClips
{
    engine::AudioClipPtr lookout = engine::AudioClip::Tone("LookoutSail", 587.3f, 0.6f, 0.25f);
    engine::AudioClipPtr gone = engine::AudioClip::Tone("MerchantGone", 196.0f, 0.8f, 0.25f);
    engine::AudioClipPtr sinks = engine::AudioClip::NoiseBurst("MerchantSinks", 1.0f, 0.4f, 47);
    engine::AudioClipPtr miss = engine::AudioClip::Tone("MerchantMiss", 210.0f, 0.2f, 0.2f);
    engine::AudioClipPtr boarding = engine::AudioClip::NoiseBurst("Boarding", 0.6f, 0.35f, 53);
    engine::AudioClipPtr cannon = engine::AudioClip::NoiseBurst("MerchantCannon", 0.25f, 0.3f, 59);
    engine::AudioClipPtr launch = engine::AudioClip::Tone("SailHo", 659.3f, 0.5f, 0.25f);
    engine::AudioClipPtr mutiny = engine::AudioClip::Tone("MutinyRoar", 130.8f, 1.2f, 0.3f);
};

// Covers the outline drawn in MerchantShip, which is 1.1 to each side and 2.8 to the bow; the two
// are kept equal by hand.
constexpr Vec2 MERCHANT_HULL{2.2f, 5.6f};
// Two or more, since the spacing below divides by this number less one.
constexpr int MERCHANT_CANNONS_PER_SIDE = 4;

// A boarding point with its plank and arrow, shown until the boarding starts.
Boarding& BoardingPoint(GameObject& merchant, const char* name, float side)
{
    engine::Scene& scene = merchant.GetScene();
    const MerchantClips& clips = merchant.Instance().Service<MerchantClips>();
    GameObject& point = scene.CreateObject(name, &merchant);
    point.GetTransform().SetLocalPosition({side * 1.6f, 0.0f});
    auto& plank = Polygon(point, {{-0.5f, -0.2f}, {0.5f, -0.2f}, {0.5f, 0.2f}, {-0.5f, 0.2f}},
                          Color::Rgba8(160, 110, 60), SAILS, 3);
    GameObject& arrow = scene.CreateObject("Arrow", &point);
    arrow.GetTransform().SetLocalPosition({side * 1.0f, 0.0f});
    // The tip is on the ship's side: on the right it lies at 1.6 + 1.0 - 0.2 = 2.4 from the centre
    // line and the base at 3.2, so the arrow points at the hull.
    auto& mark = Polygon(arrow, {{side * 0.6f, 0.4f}, {side * 0.6f, -0.4f}, {-side * 0.2f, 0.0f}},
                         Color::Rgba8(255, 220, 80), SAILS, 3);
    auto& boarding = point.AddComponent<Boarding>();
    // Both boarding points fill these same two fields, the right one included, as each has its own
    // script.
    boarding.boardL = &plank;
    boarding.arrowL = &mark;
    boarding.boardingParticle = names::POP_FX_TEMPLATE;
    boarding.boardingClip = clips.boarding;
    return boarding;
}

// A side of guns: the trigger reaches out from the hull, its right axis outward.
void GunSide(GameObject& merchant, bool left, const std::vector<engine::Handle<GameObject>>& points)
{
    engine::Scene& scene = merchant.GetScene();
    const MerchantClips& clips = merchant.Instance().Service<MerchantClips>();
    GameObject& side = scene.CreateObject(left ? "LeftSide" : "RightSide", &merchant);
    side.SetTag(left ? names::LEFT_TRIGGER_TAG : names::RIGHT_TRIGGER_TAG);
    side.SetLayer(engine::layer::IgnoreRaycast);
    // Half a turn makes local +x point outward on the left as well, so one box and one offset
    // serve both sides.
    side.GetTransform().SetLocalRotation(left ? 180.0f : 0.0f);
    auto& zone = side.AddComponent<engine::BoxCollider2D>(Vec2{11.0f, 6.0f});
    // An 11 wide box centred at 6.5 runs from 1 to 12 units out, starting just inside the hull's
    // edge. Its height of 6 slightly exceeds the hull's length of 5.6.
    zone.SetOffset({6.5f, 0.0f});
    zone.SetTrigger(true);
    // Each side has its own script and fills just the list that matches it. The gun points are
    // children of the merchant and not of this object, so the half turn does not swap or flip
    // them.
    auto& fire = side.AddComponent<MerchantFire>();
    fire.shotPrefab = names::BALL_TEMPLATE;
    fire.cannonsClip = {clips.cannon};
    fire.shootCooldown = 4.0f;
    (left ? fire.cannonballsLeft : fire.cannonballsRight) = points;
}

void MerchantShip(GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    const MerchantClips& clips = root.Instance().Service<MerchantClips>();
    root.SetTag(names::MERCHANT_TAG);
    root.SetLayer(engine::layer::Merchant);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetMass(600.0f);
    body.SetLinearDrag(0.5f);
    body.SetAngularDrag(1.0f);
    root.AddComponent<engine::CapsuleCollider2D>(MERCHANT_HULL, engine::CapsuleDirection::Vertical);
    auto& health = root.AddComponent<HealthController>();
    // Current and maximum values are set together so that the merchant starts at full strength.
    health.Health = health.MaxHealth = 240;
    health.Armor = health.MaxArmor = 60;
    // A fat cargo hull, broad in the beam, with cream sails and a gold trim.
    auto& hull = Polygon(root,
                         {{0.0f, 2.8f},
                          {0.8f, 2.2f},
                          {1.1f, 1.0f},
                          {1.1f, -1.6f},
                          {0.8f, -2.6f},
                          {-0.8f, -2.6f},
                          {-1.1f, -1.6f},
                          {-1.1f, 1.0f},
                          {-0.8f, 2.2f}},
                         Color::Rgba8(150, 100, 55), HULL);
    hull.outlineColor = Color::Rgba8(230, 190, 70);
    hull.outlineWidth = 3.0f;
    for (float y : {1.1f, -0.2f, -1.5f})
    {
        GameObject& sail = scene.CreateObject("Sail", &root);
        sail.SetLayer(engine::layer::Merchant);
        sail.GetTransform().SetLocalPosition({0.0f, y});
        auto& cloth = Polygon(sail, {{-1.5f, 0.0f}, {-0.9f, 0.4f}, {0.0f, 0.5f}, {0.9f, 0.4f}, {1.5f, 0.0f}},
                              Color::Rgba8(250, 240, 210, 245), SAILS);
        cloth.outlineColor = Color::Rgba8(200, 170, 90);
        cloth.outlineWidth = 1.5f;
    }
    for (float x : {-0.5f, 0.5f})
    {
        GameObject& crate = scene.CreateObject("Cargo", &root);
        crate.GetTransform().SetLocalPosition({x, -2.1f});
        Polygon(crate, {{-0.3f, -0.25f}, {0.3f, -0.25f}, {0.3f, 0.25f}, {-0.3f, 0.25f}}, Color::Rgba8(200, 160, 60),
                SAILS, 1);
    }
    Wake(root);
    MapIcon(root, "MapIconForMerchant", Color::Rgba8(255, 205, 60), false);
    // An otherwise empty child at the ship's centre, there to be found by its tag.
    scene.CreateObject("PlayerTarget", &root).SetTag(names::PLAYER_TARGET_TAG);

    BoardingPoint(root, names::LEFT_BOARDING_POINT, -1.0f);
    BoardingPoint(root, names::RIGHT_BOARDING_POINT, 1.0f);
    std::vector<engine::Handle<GameObject>> left, right;
    for (int i = 0; i < MERCHANT_CANNONS_PER_SIDE; ++i)
    {
        // Counts the other way from the bots: the four guns lie at y = 1.5, 0.5, -0.5 and -1.5, so
        // index 0 is nearest the bow. They stand at x = 1.2, just clear of the hull's edge.
        const float y = 1.5f - 3.0f * static_cast<float>(i) / static_cast<float>(MERCHANT_CANNONS_PER_SIDE - 1);
        GameObject& l = scene.CreateObject("LeftCannon" + std::to_string(i), &root);
        l.GetTransform().SetLocalPosition({-1.2f, y});
        left.emplace_back(&l);
        GameObject& r = scene.CreateObject("RightCannon" + std::to_string(i), &root);
        r.GetTransform().SetLocalPosition({1.2f, y});
        right.emplace_back(&r);
    }
    GunSide(root, true, left);
    GunSide(root, false, right);

    auto& merchant = root.AddComponent<MerchantController>();
    merchant.speed = 3.0f;
    merchant.rotateSpeed = 80.0f;
    merchant.enemyGeneric = names::ENEMY_TEMPLATE;
    // Two stations off the bow and two off the stern. As children they travel and turn with the
    // merchant, and the controller receives them in this order.
    const Vec2 stations[] = {{-4.5f, 3.5f}, {4.5f, 3.5f}, {-4.5f, -4.5f}, {4.5f, -4.5f}};
    for (int i = 0; i < 4; ++i)
    {
        GameObject& station = scene.CreateObject("GuardStation" + std::to_string(i + 1), &root);
        station.GetTransform().SetLocalPosition(stations[i]);
        merchant.guardsPosition.emplace_back(&station);
    }
    merchant.SharksDeath = names::SHARKS_DEATH_TEMPLATE;
    merchant.MerchantDePopFx = names::POP_FX_TEMPLATE;
    merchant.treasureChest = names::TREASURE_TEMPLATE;
    merchant.lookoutClips = {clips.lookout};
    merchant.goneClips = {clips.gone};
    merchant.sharkClip = clips.sinks;
    merchant.missClip = clips.miss;
}

// The port merchants sail for: named and tagged alike, a trigger they arrive in.
void MerchantPort(GameObject& root)
{
    // The builder sets the tag alone; the matching name has to come from the code that places the
    // port.
    root.SetTag(names::MERCHANT_TARGET);
    root.SetLayer(engine::layer::IgnoreRaycast);
    root.AddComponent<engine::CircleCollider2D>(5.0f).SetTrigger(true);
    auto& ring = Shape(root, engine::ShapeKind::Circle, Color::Rgba8(255, 230, 150, 90), PICK_UPS - 2);
    // Equal to the trigger's radius, so the ring shows where arrival counts. Change both together.
    ring.radius = 5.0f;
    ring.filled = false;
    ring.lineWidth = 2.0f;
}

// A merchant spawn point far out at sea; its children, in order, are the route to the port
// (the "route" parameter gives their world positions, for a point placed without rotation: a
// rotated point would turn its route with it).
void MerchantSpawnPoint(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    // Without parameters there is no route to lay, and the point is left with no children.
    if (!params)
        return;
    const Vec2 origin = params->Position();
    int n = 0;
    for (Vec2 at : params->Points("route"))
        root.GetScene()
            .CreateObject("Waypoint" + std::to_string(++n), &root)
            .GetTransform()
            .SetLocalPosition(at - origin);
}

// Spawning and the handling of a lost merchant sit on the same object, so either script can reach
// the other through it.
void MerchantSpawnerHandler(GameObject& root)
{
    const MerchantClips& clips = root.Instance().Service<MerchantClips>();
    auto& spawn = root.AddComponent<MerchantSpawn>();
    spawn.merchantShip = names::MERCHANT_TEMPLATE;
    spawn.spawnClips = {clips.launch};
    root.AddComponent<MerchantGone>().mutinyClip = clips.mutiny;
}

// The arrow round the ship toward the merchant; its art points along local down.
void MerchantPointer(GameObject& root)
{
    root.SetLayer(engine::layer::IgnoreRaycast);
    root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    GameObject& arrow = root.GetScene().CreateObject("Pointer", &root);
    // The offset sits on the child, so turning root swings the arrow on a circle of 6 units round
    // the centre, tip outward at 7.2.
    arrow.GetTransform().SetLocalPosition({0.0f, -6.0f});
    auto& shape = Polygon(arrow, {{0.0f, -1.2f}, {0.7f, 0.4f}, {0.0f, 0.0f}, {-0.7f, 0.4f}}, Color::Rgba8(255, 205, 60),
                          ICONS - 2);
    shape.outlineColor = Color::Rgba8(90, 60, 10);
    shape.outlineWidth = 2.0f;
    auto& pointer = root.AddComponent<MerchantTarget>();
    pointer.Pointer = &arrow;
    pointer.pointerRender = &shape;
}

} // namespace

// May be called again at no cost: the enemy template stands for the whole set, and if it is
// present all the rest is skipped. New templates belong below that check, and registering this one
// path elsewhere first would keep the others out.
void RegisterWorldTemplates(engine::GameInstance& instance)
{
    engine::Resources& r = instance.GetResources();
    if (r.HasTemplate(names::ENEMY_TEMPLATE))
        return;
    r.RegisterTemplate(names::ENEMY_TEMPLATE, [](GameObject& root) { BotShip(root, false); });
    r.RegisterTemplate(names::AMBUSH_TEMPLATE, [](GameObject& root) { BotShip(root, true); });
    r.RegisterTemplate(names::BONUS_TEMPLATE, LootPickUp);
    r.RegisterTemplate(names::TREASURE_TEMPLATE, Chest);
    r.RegisterTemplate(names::POP_FX_TEMPLATE,
                       [](GameObject& root) {
                           Burst(root, {Color::Rgba8(240, 240, 240, 220), Color::Rgba8(160, 170, 180, 160)}, 1.0f, 40);
                       });
    r.RegisterTemplate(names::CANNON_HIT_TEMPLATE,
                       [](GameObject& root) {
                           Burst(root, {Color::Rgba8(255, 200, 60), Color::Rgba8(120, 100, 90, 200)}, 0.4f, 12);
                       });
    r.RegisterTemplate(names::NORMAL_DEATH_TEMPLATE, [](GameObject& root) { SinkingWreck(root, false); });
    r.RegisterTemplate(names::SHARKS_DEATH_TEMPLATE, [](GameObject& root) { SinkingWreck(root, true); });
    // Any function that takes the root object can be registered directly; the lambdas above are
    // there to fix the extra arguments.
    r.RegisterTemplate(names::WAYPOINT_RIG_TEMPLATE, WaypointRig::Build);
    r.RegisterTemplate(names::AMBUSH_HANDLER_TEMPLATE, [](GameObject& root) { root.AddComponent<AmbushCount>(); });
    r.RegisterTemplate(names::AMBUSH_ZONE_TEMPLATE, AmbushZone);
    r.RegisterTemplate(names::TOP_AMBUSH_ZONE_TEMPLATE, TopAmbushZone);
    r.RegisterTemplate(names::AMBUSH_TOP_TEMPLATE, AmbushTop);
    r.RegisterTemplate(names::MERCHANT_TEMPLATE, MerchantShip);
    r.RegisterTemplate(names::MERCHANT_PORT_TEMPLATE, MerchantPort);
    r.RegisterTemplate(names::MERCHANT_SPAWN_POINT_TEMPLATE, MerchantSpawnPoint);
    r.RegisterTemplate(names::MERCHANT_SPAWNER_TEMPLATE, MerchantSpawnerHandler);
    r.RegisterTemplate(names::MERCHANT_POINTER_TEMPLATE, MerchantPointer);
    r.RegisterTemplate(names::SPAWNER_TEMPLATE,
                       [](GameObject& root)
                       {
                           auto& spawn = root.AddComponent<EnemySpawn>();
                           spawn.enemyGeneric = names::ENEMY_TEMPLATE;
                           spawn.ambushesPopFx = names::POP_FX_TEMPLATE;
                           // Scaled seconds before the first launch.
                           if (auto* params = root.GetComponent<engine::TemplateParams>())
                               spawn.timeBtwSpawn = params->Float("firstLaunch", 0.0f);
                       });
}

// Gives the instance the exact name other code searches for, in place of the one Instantiate
// chose. Returns null when nothing was created, so callers must check before using it.
engine::GameObject* PlaceWorldObject(engine::Scene& scene, const std::string& templatePath, const std::string& name,
                                     engine::Vec2 at, float rotation)
{
    GameObject* o = scene.Instantiate(templatePath, at, rotation);
    if (o)
        o->SetName(name);
    return o;
}

// Sets up the enemy side of a solo scene. The player's ship should exist by the time the rig
// starts, because the rig looks for it once and stays put if it finds none. Nothing here checks
// for an earlier call, so a second one adds another rig and another spawner.
void PlaceBotWorld(engine::Scene& scene, float firstLaunch)
{
    RegisterWorldTemplates(scene.Instance());
    GameObject* ship = scene.FindWithTag(names::PLAYER_TAG);
    // Without a ship the rig is placed at the origin.
    const Vec2 at = ship ? ship->GetTransform().Position() : Vec2{};
    PlaceWorldObject(scene, names::WAYPOINT_RIG_TEMPLATE, names::WAYPOINT_RIG, at);
    if (GameObject* spawner = PlaceWorldObject(scene, names::SPAWNER_TEMPLATE, names::SPAWNER_HANDLER, {}))
        if (auto* spawn = spawner->GetComponent<EnemySpawn>())
            spawn->timeBtwSpawn = firstLaunch;
}

} // namespace game
