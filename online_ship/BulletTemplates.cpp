/*
 * Builds the objects of online cannon fire in code. RegisterOnlineBulletTemplate stores one
 * builder per template name, and a builder runs only when its template is made into an object. The
 * ball builders share Ball, which differs only by the BallLook it is given; the hit and miss
 * builders go through Effect to Burst. A ball carries its effects as template names, so the same
 * constants must serve both where they are stored and where they are registered.
 * SetOnlineShotTemplates only hands names to the cannons and registers nothing.
 */
#include "core/PlayerCannonsManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "net/NetworkView.h"
#include "online_ship/Bullet.h"
#include "solo/BulletCollider.h"

// The networked balls of a match, one template per kind of shot, and the flash, wake, misses and
// hits they show. Placeholder art: drawn shapes and particles, generated sounds.
namespace game
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The wake uses BALL_LAYER - 1, which gives 29 for the wake, 30 for balls and 33 for bursts; keep
// that order when changing one.
constexpr int BALL_LAYER = 30;
constexpr int EFFECTS_LAYER = 33;

constexpr const char* WATER_MISS = "Effects/OnlineWaterMiss";
constexpr const char* LAND_MISS = "Effects/OnlineLandMiss";
constexpr const char* CITY_MISS = "Effects/OnlineCityMiss";
constexpr const char* ROCK_HIT = "Effects/OnlineRockHit";
constexpr const char* BOAT_HIT = "Effects/OnlineBoatHit";
constexpr const char* BUILDING_HIT = "Effects/OnlineBuildingHit";

// Made once per instance and shared by every ball: a broadside makes a dozen at a time.
struct OnlineBallClips
{
    engine::AudioClipPtr water = engine::AudioClip::Tone("OnlineSplash", 180.0f, 0.2f, 0.3f);
    engine::AudioClipPtr land = engine::AudioClip::Tone("OnlineThud", 90.0f, 0.2f, 0.3f);
    engine::AudioClipPtr city = engine::AudioClip::Tone("OnlineCrack", 260.0f, 0.15f, 0.3f);
};

// The kinds table fills this by position (colour, size, speed, boat), so a field moved or inserted
// here shifts the values there.
struct BallLook
{
    Color color;
    float size = 0.3f;
    float speed = 9.0f; // the template's own flight speed
    bool boat = false;  // a fire boat: sails forward and stops on the shore
};

// One puff: with a rate of 0 and a single burst at time 0, all the particles leave together. The
// speed and size vectors are ranges from x to y, not directions. A life of 0.7 gives particles
// that last between 0.35 and 0.7, so the last one ends with the duration.
engine::ParticleSystem& Burst(GameObject& o, Color from, Color to, int count, Vec2 speed, Vec2 size, float life)
{
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = life;
    ps.emissionRateOverTime = 0.0f;
    ps.bursts = {{0.0f, count}};
    ps.startColor = {from, to};
    ps.startSpeed = {speed.x, speed.y};
    ps.startSize = {size.x, size.y};
    ps.startLifetime = {life * 0.5f, life};
    ps.colorOverLifetime = true;
    // World space leaves the particles where they were thrown, even if the object moves on.
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.sortingLayer = EFFECTS_LAYER;
    ps.destroyWhenFinished = true;
    return ps;
}

void Ball(GameObject& root, const BallLook& look)
{
    const OnlineBallClips& clips = root.Instance().Service<OnlineBallClips>();
    // This layer is meant to stay out of raycasts, so the rays a ball sends ahead should not stop
    // at itself or at its neighbours in a broadside.
    root.SetLayer(engine::layer::IgnoreRaycast);
    root.SetTag(Bullet::TAG);
    root.AddComponent<net::NetworkView>().syncTransform = true;
    // Dynamic, so its trigger meets the shores and cities it crosses; nothing pulls it down.
    // The rays find what it strikes, so it needs no continuous collision of its own.
    root.AddComponent<engine::Rigidbody2D>().SetGravityScale(0.0f);
    // A trigger reports overlaps without pushing anything. The radius stays 0.1 for every kind, so
    // look.size changes only the drawing, not what the ball touches.
    root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
    auto& shape = root.AddComponent<engine::ShapeRenderer>();
    const float s = look.size;
    // Both outlines surround the local origin. The boat is a triangle with its tip on +y: size 0.6
    // puts the tip at y 0.96 and the two stern corners at y -0.6. The other kinds are a diamond.
    shape.points = look.boat ? std::vector<Vec2>{{0.0f, s * 1.6f}, {s, -s}, {-s, -s}}
                             : std::vector<Vec2>{{0.0f, s}, {s, 0.0f}, {0.0f, -s}, {-s, 0.0f}};
    shape.color = look.color;
    shape.sortingLayer = BALL_LAYER;
    auto& surface = root.AddComponent<BulletCollider>();
    surface.missWaterClip = clips.water;
    surface.missLandClip = clips.land;
    surface.missCityHit = clips.city;
    surface.waterMiss = WATER_MISS;
    surface.landMiss = LAND_MISS;
    surface.cityMiss = CITY_MISS;
    surface.rockHit = ROCK_HIT;
    surface.boatHit = BOAT_HIT;
    surface.buildingHit = BUILDING_HIT;
    // Only the speed, the boat flag and the flash are set here. The per-shot fields keep their
    // defaults, so a ball straight from its template has a bulletDamage of 0.
    auto& ball = root.AddComponent<Bullet>();
    ball.bulletSpeed = look.speed;
    ball.IsBoatBullet = look.boat;
    ball.fireCannon = Bullet::MUZZLE_FLASH_TEMPLATE;
    // A child object, so that it follows the ball while its particles stay behind in world space.
    // At speed 9 and 12 particles a second they lie about 0.75 apart. The ball keeps a handle to
    // it in trail for when the two must part.
    GameObject& wake = root.GetScene().CreateObject("Trail", &root);
    auto& trail = wake.AddComponent<engine::ParticleSystem>();
    trail.emissionRateOverTime = 12.0f;
    trail.startSize = {0.15f, 0.35f};
    trail.startLifetime = {0.4f, 0.8f};
    trail.startSpeed = {0.0f, 0.2f};
    trail.startColor = {Color::Rgba8(230, 240, 255, 160), Color::Rgba8(200, 220, 240, 100)};
    trail.colorOverLifetime = true;
    trail.simulationSpace = engine::ParticleSpace::World;
    trail.sortingLayer = BALL_LAYER - 1;
    ball.trail = &trail;
}

// Fixes the speed and size ranges that hits and misses share, so that callers choose only colours,
// count and life.
void Effect(GameObject& root, Color from, Color to, int count, float life)
{
    Burst(root, from, to, count, {1.0f, 4.0f}, {0.2f, 0.55f}, life);
}

} // namespace

void RegisterOnlineBulletTemplate(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // The plain ball is the first template registered, and its presence stands for the whole set:
    // a second call changes nothing. A template added to this function is therefore covered by the
    // same test.
    if (resources.HasTemplate(Bullet::TEMPLATE))
        return;
    struct Kind
    {
        const char* path;
        BallLook look;
    };
    // Only the firebrand is a boat, and it is slower, at 4 against 9; the others differ just in
    // colour and size.
    const Kind kinds[] = {
        {Bullet::TEMPLATE, {Color::Rgba8(25, 25, 25), 0.3f, 9.0f, false}},
        {Bullet::LONG_SHOT_TEMPLATE, {Color::Rgba8(60, 60, 70), 0.45f, 9.0f, false}},
        {Bullet::CHAINED_TEMPLATE, {Color::Rgba8(200, 170, 40), 0.35f, 9.0f, false}},
        {Bullet::DRAGON_TEMPLATE, {Color::Rgba8(170, 25, 20), 0.5f, 9.0f, false}},
        {Bullet::FIREBRAND_TEMPLATE, {Color::Rgba8(255, 120, 20), 0.6f, 4.0f, true}},
    };
    for (const Kind& kind : kinds)
    {
        // The look is copied into the builder because kinds is gone when this function returns,
        // while the builder runs later.
        const BallLook look = kind.look;
        resources.RegisterTemplate(kind.path, [look](GameObject& root) { Ball(root, look); });
    }
    resources.RegisterTemplate(
        Bullet::MUZZLE_FLASH_TEMPLATE,
        [](GameObject& root)
        {
            // Flash and smoke need separate particle systems, since each holds one colour range
            // and one life: the flash is over in 0.25, the smoke drifts slower for up to 1.2.
            Burst(root, Color::Rgba8(255, 240, 160), Color::Rgba8(255, 140, 40), 10, {1.0f, 4.0f}, {0.3f, 0.6f}, 0.25f);
            GameObject& smoke = root.GetScene().CreateObject("Smoke", &root);
            Burst(smoke, Color::Rgba8(235, 235, 235, 220), Color::Rgba8(170, 170, 170, 160), 8, {0.4f, 1.6f},
                  {0.5f, 1.0f}, 1.2f);
        });
    resources.RegisterTemplate(WATER_MISS, [](GameObject& r)
                               { Effect(r, Color::Rgba8(235, 245, 255), Color::Rgba8(150, 200, 240), 14, 0.7f); });
    resources.RegisterTemplate(LAND_MISS, [](GameObject& r)
                               { Effect(r, Color::Rgba8(210, 180, 120), Color::Rgba8(140, 110, 70), 12, 0.8f); });
    resources.RegisterTemplate(CITY_MISS, [](GameObject& r)
                               { Effect(r, Color::Rgba8(200, 200, 200), Color::Rgba8(120, 110, 100), 12, 0.8f); });
    resources.RegisterTemplate(ROCK_HIT, [](GameObject& r)
                               { Effect(r, Color::Rgba8(180, 175, 170), Color::Rgba8(90, 85, 80), 16, 0.6f); });
    resources.RegisterTemplate(BOAT_HIT, [](GameObject& r)
                               { Effect(r, Color::Rgba8(255, 170, 60), Color::Rgba8(120, 70, 30), 18, 0.7f); });
    resources.RegisterTemplate(BUILDING_HIT, [](GameObject& r)
                               { Effect(r, Color::Rgba8(190, 150, 110), Color::Rgba8(90, 70, 50), 18, 0.9f); });
}

void SetOnlineShotTemplates(PlayerCannonsManager& cannons)
{
    cannons.BulletePrefab = Bullet::TEMPLATE;
    cannons.BulleteLongShotPrefab = Bullet::LONG_SHOT_TEMPLATE;
    cannons.chainedBulletsPrefab = Bullet::CHAINED_TEMPLATE;
    cannons.dragonShotPrefab = Bullet::DRAGON_TEMPLATE;
    cannons.firebrandPrefab = Bullet::FIREBRAND_TEMPLATE;
}

} // namespace game
