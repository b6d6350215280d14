/*
 * Draws icons pixel by pixel, describes particle effects and makes short tones, so that these need
 * no asset files. RegisterSoloEffects stores the icons and the effect builders in the instance's
 * Resources; a builder later receives an empty root object and fills it with components and
 * children. The ITEMS table drives the icons, the item effects and the tones of SetSoloItemClips,
 * so its keys and row order matter in all three. Burst sets up the one-shot particle systems that
 * the builders then adjust.
 */
#include "scenes/SoloEffectsKit.h"

#include "core/BonusAndStackController.h"
#include "core/HealthController.h"
#include "core/ShiftParticleSprite.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr int ICON_PIXELS = 48;
constexpr int EFFECTS_LAYER = 33; // above hulls (30) and sails (31)
constexpr float ITEM_FX_SECONDS = 1.5f;

struct Item
{
    const char* key; // sprite name and effect name
    Color color;
    // In this code the flag does no more than choose the icon's shape, which is why rows made just
    // for an icon set it freely.
    bool weapon;
    // Rows made just for an icon pass 0, since Icon does not read the tone.
    float toneHz;
};

// One row per consumable, in id order: weapons 100101101-106, then powers 100101201-206.
const Item ITEMS[] = {
    {"HellFire", Color::Rgba8(170, 40, 150), true, 330.0f},
    {"ChainedBullets", Color::Rgba8(240, 200, 40), true, 294.0f},
    {"Firebrand", Color::Rgba8(255, 120, 30), true, 262.0f},
    {"DragonShot", Color::Rgba8(160, 20, 20), true, 220.0f},
    {"Mines", Color::Rgba8(240, 130, 240), true, 196.0f},
    {"Oil", Color::Rgba8(70, 70, 70), true, 175.0f},
    {"HolyHammer", Color::Rgba8(250, 240, 200), false, 523.0f},
    {"ArmoredSoul", Color::Rgba8(90, 150, 230), false, 494.0f},
    {"HolyHourglass", Color::Rgba8(230, 210, 120), false, 440.0f},
    {"DragonBreath", Color::Rgba8(120, 230, 255), false, 587.0f},
    {"Choirs", Color::Rgba8(255, 250, 160), false, 659.0f},
    {"DamageBoost", Color::Rgba8(230, 60, 40), false, 392.0f},
};

// Red goes in the top byte and alpha in the lowest, so {1, 0.5, 0, 1} becomes 0xFF8000FF, with
// 127.5 rounded up to 128. Clamping keeps a channel from spilling into its neighbour, and the
// unsigned type keeps the shift by 24 well defined.
uint32_t Pack(Color c)
{
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// A weapon is a diamond, a power a disc, both with a dark rim and a light core.
engine::SpritePtr Icon(const Item& item)
{
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = item.key;
    sprite->width = sprite->height = ICON_PIXELS;
    // With as many pixels per unit as the icon is wide, it measures one world unit.
    sprite->pixelsPerUnit = static_cast<float>(ICON_PIXELS);
    sprite->pixels.assign(static_cast<std::size_t>(ICON_PIXELS * ICON_PIXELS), 0u);
    const float half = ICON_PIXELS / 2.0f;
    const Color rim = Color::Rgba8(20, 16, 12);
    // The core is the item's colour lightened by 0.35 and capped at 1. A green of 40 / 255 = 0.157
    // becomes 0.507, while a red of 240 / 255 stops at 1.
    const Color core{std::min(1.0f, item.color.r + 0.35f), std::min(1.0f, item.color.g + 0.35f),
                     std::min(1.0f, item.color.b + 0.35f), 1.0f};
    for (int y = 0; y < ICON_PIXELS; ++y)
        for (int x = 0; x < ICON_PIXELS; ++x)
        {
            // Half a pixel is added to measure from pixel centres, which keeps the shape
            // symmetric: x = 0 gives -0.979 and x = 47 gives 0.979.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // The sum of the distances draws a diamond and the root of the squares a disc. At
            // pixel (34, 34) both offsets are 0.4375, so a weapon gets 0.875, which is rim, and a
            // power gets 0.619, which is still body colour.
            const float d = item.weapon ? std::abs(dx) + std::abs(dy) : std::sqrt(dx * dx + dy * dy);
            // Pixels at 0.95 or beyond keep this transparent value, so the shape has no square
            // background.
            Color c = Color::White().WithAlpha(0.0f);
            if (d < 0.35f)
                c = core;
            else if (d < 0.82f)
                c = item.color;
            else if (d < 0.95f)
                c = rim;
            sprite->pixels[static_cast<std::size_t>(y * ICON_PIXELS + x)] = Pack(c);
        }
    return sprite;
}

// The particles all start at time zero and live between half of life and the whole of it. Since
// the duration equals life, the system runs as long as its longest-lived particle. Callers change
// the returned system when they need something else.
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
    // Particles stay where they were emitted in the world, even when the object that emitted them
    // moves on.
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.sortingLayer = EFFECTS_LAYER;
    return ps;
}

void ItemFx(GameObject& root)
{
    for (std::size_t i = 0; i < std::size(ITEMS); ++i)
    {
        GameObject& child = root.GetScene().CreateObject(ITEMS[i].key, &root);
        auto& ps = Burst(child, ITEMS[i].color, Color::White(), 40, {2.0f, 6.0f}, {0.25f, 0.6f}, ITEM_FX_SECONDS);
        ps.shapeRadius = 1.5f;
        // The template holds one child per item, so they must wait to be started by name;
        // otherwise the twelve bursts would go off together.
        ps.playOnAwake = false;
    }
}

// Splinters and a puff of smoke where a hull is struck.
void HitEffect(GameObject& root)
{
    Burst(root, Color::Rgba8(255, 220, 120), Color::Rgba8(150, 90, 40), 18, {3.0f, 9.0f}, {0.15f, 0.4f}, 0.6f)
        .destroyWhenFinished = true;
    GameObject& smoke = root.GetScene().CreateObject("Smoke", &root);
    Burst(smoke, Color::Rgba8(200, 200, 200, 200), Color::Rgba8(120, 120, 120, 120), 10, {0.5f, 2.0f}, {0.6f, 1.2f},
          1.2f);
}

// The outline is scaled from the length: w is half the beam, and the hull reaches 0.45 of the
// length each way. A length of 4 gives w = 0.56 and a hull from -1.8 to 1.8. The points go round
// the edge in order and are uneven on purpose of looking broken, so keep that order.
GameObject& Hulk(GameObject& root, const std::string& name, float length, Color wood)
{
    GameObject& hulk = root.GetScene().CreateObject(name, &root);
    auto& shape = hulk.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Polygon;
    const float w = length * 0.14f;
    shape.points = {{-w, -length * 0.45f},
                    {w, -length * 0.4f},
                    {w * 0.6f, length * 0.1f},
                    {-w * 0.2f, length * 0.45f},
                    {-w * 0.9f, length * 0.05f}};
    shape.color = wood.WithAlpha(0.85f);
    shape.outlineColor = Color::Rgba8(40, 25, 15);
    shape.outlineWidth = 2.0f;
    // One layer under the particles, so debris and smoke are drawn over the hulk.
    shape.sortingLayer = EFFECTS_LAYER - 1;
    return hulk;
}

// A sinking hulk that fits the hull class, flames, debris and sailors in the water.
void WreckEffect(GameObject& root)
{
    engine::Scene& scene = root.GetScene();
    auto& shift = root.AddComponent<ShiftParticleSprite>();
    shift.forShips = true;
    // The hulks are all created together, from the smallest to the largest. Picking one is up to
    // ShiftParticleSprite, so the order in this list must be kept.
    shift.shipsObjects = {&Hulk(root, "Wreck_Sloop", 4.0f, Color::Rgba8(112, 70, 38)),
                          &Hulk(root, "Wreck_Corvette", 5.0f, Color::Rgba8(96, 62, 36)),
                          &Hulk(root, "Wreck_Galleon", 7.0f, Color::Rgba8(80, 52, 30))};
    shift.genericShipDeath = &Hulk(root, "GenericWreck", 4.5f, Color::Rgba8(100, 66, 40));
    GameObject& debris = scene.CreateObject("Debris", &root);
    Burst(debris, Color::Rgba8(255, 160, 40), Color::Rgba8(90, 60, 40), 60, {2.0f, 10.0f}, {0.2f, 0.7f}, 2.5f);
    GameObject& smoke = scene.CreateObject("Smoke", &root);
    // A count of 0 turns off the burst, and the rate below replaces it: 12 a second for 6 seconds,
    // about 72 puffs. The last of them can live 3 seconds more, so the smoke hangs for up to 9.
    auto& plume = Burst(smoke, Color::Rgba8(60, 60, 60, 220), Color::Rgba8(160, 160, 160, 120), 0, {0.5f, 1.5f},
                        {1.0f, 2.2f}, 3.0f);
    plume.emissionRateOverTime = 12.0f;
    plume.duration = 6.0f;
    GameObject& sailors = scene.CreateObject("Sailors", &root);
    auto& heads =
        Burst(sailors, Color::Rgba8(240, 200, 160), Color::Rgba8(240, 200, 160), 8, {0.3f, 1.0f}, {0.25f, 0.3f}, 6.0f);
    // The sailors keep one colour for their whole time in the water.
    heads.colorOverLifetime = false;
    heads.shapeRadius = 3.0f;
    shift.sailors = &sailors;
}

// Flames on a hull at half health or less; the hull controller raises the rate as it burns.
void FireEffect(GameObject& root)
{
    auto& fire = root.AddComponent<engine::ParticleSystem>();
    fire.looping = true;
    // Neither system starts by itself, so a ship can carry this effect from the start and show
    // nothing until it is played.
    fire.playOnAwake = false;
    // Flames live 0.65 seconds on average, so this rate shows about two at a time.
    fire.emissionRateOverTime = 3.0f;
    fire.startColor = {Color::Rgba8(255, 200, 60), Color::Rgba8(255, 90, 20)};
    fire.startSize = {0.3f, 0.7f};
    fire.startSpeed = {0.5f, 1.5f};
    fire.startLifetime = {0.4f, 0.9f};
    fire.shapeRadius = 0.6f;
    fire.colorOverLifetime = true;
    fire.simulationSpace = engine::ParticleSpace::World;
    fire.sortingLayer = EFFECTS_LAYER;
    GameObject& smokeObject = root.GetScene().CreateObject("ShipSmoke", &root);
    auto& smoke = smokeObject.AddComponent<engine::ParticleSystem>();
    smoke.looping = true;
    smoke.playOnAwake = false;
    smoke.emissionRateOverTime = 5.0f;
    smoke.startColor = {Color::Rgba8(70, 70, 70, 200), Color::Rgba8(140, 140, 140, 150)};
    smoke.startSize = {0.6f, 1.4f};
    smoke.startSpeed = {0.8f, 1.8f};
    smoke.startLifetime = {1.2f, 2.2f};
    smoke.colorOverLifetime = true;
    smoke.simulationSpace = engine::ParticleSpace::World;
    smoke.sortingLayer = EFFECTS_LAYER;
}

// A bright flash and a puff of powder smoke where a ball leaves the gun.
void MuzzleFlash(GameObject& root)
{
    auto& flash =
        Burst(root, Color::Rgba8(255, 240, 160), Color::Rgba8(255, 140, 40), 10, {1.0f, 4.0f}, {0.35f, 0.7f}, 0.25f);
    flash.destroyWhenFinished = true;
    GameObject& smoke = root.GetScene().CreateObject("Smoke", &root);
    Burst(smoke, Color::Rgba8(235, 235, 235, 220), Color::Rgba8(170, 170, 170, 160), 8, {0.4f, 1.6f}, {0.6f, 1.2f},
          1.4f);
}

// A golden diamond over a fire button's charge gauge: the next release fires the long shot.
void ChargeMarker(GameObject& root)
{
    root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {}, {34.0f, 34.0f});
    auto& mark = root.AddComponent<engine::Image>();
    // The flag is true for the diamond shape, and the key becomes nothing more than the sprite's
    // name.
    mark.sprite = Icon({"Charged", Color::Rgba8(255, 205, 60), true, 0.0f});
    // The marker lies over the fire button and must let presses through to it.
    mark.raycastTarget = false;
}

} // namespace

void RegisterSoloEffects(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // This one template stands for the whole set, so a second call on the same instance returns
    // before any icon is drawn again.
    if (resources.HasTemplate(HealthController::ITEM_FX_TEMPLATE))
        return;
    for (const Item& item : ITEMS)
    {
        const engine::SpritePtr icon = Icon(item);
        // One sprite is stored under two paths that differ in the case of a single letter, so
        // either spelling finds it.
        resources.RegisterSprite(std::string("Bonus/images/") + item.key, icon);
        resources.RegisterSprite(std::string("Bonus/Images/") + item.key, icon);
    }
    // Passing false for the weapon flag gives the cannon ball a round icon.
    resources.RegisterSprite(SOLO_CANNON_ICON, Icon({"CannonBall", Color::Rgba8(40, 40, 44), false, 0.0f}));
    // Functions are registered here, not finished objects, so the builders must work from the root
    // they are given.
    resources.RegisterTemplate(HealthController::ITEM_FX_TEMPLATE, ItemFx);
    resources.RegisterTemplate(SOLO_HIT_EFFECT, HitEffect);
    resources.RegisterTemplate(SOLO_WRECK_EFFECT, WreckEffect);
    resources.RegisterTemplate(SOLO_FIRE_EFFECT, FireEffect);
    resources.RegisterTemplate(SOLO_MUZZLE_FLASH, MuzzleFlash);
    resources.RegisterTemplate(SOLO_CHARGE_MARKER, ChargeMarker);
}

// Field i receives the tone of row i in ITEMS, so both lists need the same order and length. The
// names do not always help: doubleFireClip is first and pairs with "HellFire". The loop counts the
// rows of ITEMS, so a row added there without a field here would read past the end of this array.
void SetSoloItemClips(BonusAndStackController& stack)
{
    engine::AudioClipPtr* fields[] = {&stack.doubleFireClip,   &stack.chainedClip, &stack.firebrandClip,
                                      &stack.dragonShootClip,  &stack.minesClip,   &stack.oilClip,
                                      &stack.hammerClip,       &stack.armorClip,   &stack.hourglassClip,
                                      &stack.dragonBreathClip, &stack.choirsClip,  &stack.damageClip};
    for (std::size_t i = 0; i < std::size(ITEMS); ++i)
        *fields[i] = engine::AudioClip::Tone(std::string(ITEMS[i].key), ITEMS[i].toneHz, 0.35f, 0.3f);
}

} // namespace game
