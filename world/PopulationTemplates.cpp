/*
 * Builds the shore's people, their effects and the megalodon's objects out of engine components,
 * with sprites painted in code and sounds synthesised. Registration stores the sprites first and
 * then one builder per template path; a builder fills in the root object it is handed. Builders
 * refer to other templates by path, so their order of registration doesn't matter until something
 * is spawned. Those that take map parameters read them from a TemplateParams component on the
 * root.
 */
#include "world/PopulationTemplates.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalisedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/MegalodonTrigger.h"
#include "world/PeopleController.h"
#include "world/PeopleGenerator.h"
#include "world/RaycastHandler.h"
#include "world/ShoreLayers.h"
#include "world/SpriteShadow.h"

#include <cmath>
#include <memory>
#include <vector>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace pt = population_templates;

constexpr float PEOPLE_PPU = 8.0f;
constexpr float SHARK_PPU = 4.0f;
constexpr int FENCE_CORNERS = 24;

// Paints an ellipse inside a w by h canvas and leaves the pixels outside it at 0. The head colour
// goes on the right-hand end, so the figure faces +x. At 8 pixels per unit a 6 by 8 figure covers
// 0.75 by 1 world unit.
engine::SpritePtr Figure(const std::string& name, int w, int h, uint32_t body, uint32_t head)
{
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = PEOPLE_PPU;
    s->pixels.assign(static_cast<std::size_t>(w * h), 0u);
    const float cx = (w - 1) / 2.0f;
    const float cy = (h - 1) / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Offsets are scaled so that the ellipse's edge lies at 1. For 6 by 8, pixel (0, 0)
            // gives dx -0.83 and dy -0.88, whose squares add up to 1.46, so the corner stays
            // empty. The head is x > 4, which is column 5 alone.
            const float dx = (x - cx) / (w / 2.0f);
            const float dy = (y - cy) / (h / 2.0f);
            if (dx * dx + dy * dy <= 1.0f)
                s->pixels[static_cast<std::size_t>(y * w + x)] = (x > w * 2 / 3) ? head : body;
        }
    return s;
}

engine::SpritePtr Shark()
{
    auto s = std::make_shared<engine::Sprite>();
    s->name = "MegalodonShadow";
    s->width = 24;
    s->height = 64;
    s->pixelsPerUnit = SHARK_PPU;
    s->pixels.assign(static_cast<std::size_t>(24 * 64), 0u);
    for (int y = 0; y < 64; ++y)
    {
        // A body tapering to the tail (bottom rows), with fins halfway.
        const float t = y / 63.0f;
        // The sine is near 0 at both ends, so the first and last rows stay empty. It peaks around
        // row 36, where half is about 10 and columns 2 to 21 are filled; the exponent 0.8 is what
        // moves the peak past the middle row.
        float half = 10.0f * std::sin(3.1416f * std::pow(1.0f - t, 0.8f));
        if (y > 22 && y < 30)
            half = 11.5f;
        for (int x = 0; x < 24; ++x)
            if (std::abs(x - 11.5f) <= half)
                s->pixels[static_cast<std::size_t>(y * 24 + x)] = 0x0a1420c0u;
    }
    return s;
}

// Creating this struct generates the clips; the builders then hand out the same pointers instead
// of making new sounds for each object.
struct PeopleClips
{
    std::vector<engine::AudioClipPtr> cries{engine::AudioClip::Tone("HeavenCry1", 740.0f, 0.3f, 0.25f),
                                            engine::AudioClip::Tone("HeavenCry2", 660.0f, 0.35f, 0.25f)};
    std::vector<engine::AudioClipPtr> thuds{engine::AudioClip::NoiseBurst("HeavenThud", 0.2f, 0.3f, 31)};
    engine::AudioClipPtr shark = engine::AudioClip::Tone("MegalodonTheme", 55.0f, 2.5f, 0.4f);
};

// Throws `count` particles at time 0 and none after that, because the rate is 0 and looping is
// off. Returns the system so that a caller can override settings, as BuildDeath does.
engine::ParticleSystem& Burst(GameObject& root, Color from, Color to, int count, float speed)
{
    auto& ps = root.AddComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 1.0f;
    ps.emissionRateOverTime = 0.0f;
    ps.bursts = {{0.0f, count}};
    ps.startColor = {from, to};
    ps.startSize = {0.2f, 0.5f};
    ps.startSpeed = {speed * 0.5f, speed};
    ps.startLifetime = {0.4f, 1.0f};
    ps.colorOverLifetime = true;
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.destroyWhenFinished = true;
    ps.sortingLayer = PEOPLE_SORTING + 1;
    return ps;
}

// The order must match the `sprites` array in BuildPerson, which is indexed by this value.
enum class Kind
{
    Native,
    Civilian,
    Animal,
    Penguin,
    Bird
};

// One builder serves all five kinds: the kind picks the sprite, the three controller flags and the
// speeds. Natives and civilians set none of the flags, so here they differ only in their picture.
void BuildPerson(GameObject& root, Kind kind, const PeopleClips& clips)
{
    engine::Resources& resources = root.Instance().GetResources();
    root.SetLayer(SHORE_COLLISION_LAYER);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(engine::BodyType::Dynamic);
    const char* sprites[] = {"World/Sprites/Native", "World/Sprites/Civilian", "World/Sprites/Animal",
                             "World/Sprites/Penguin", "World/Sprites/Bird"};
    auto& picture = root.AddComponent<engine::SpriteRenderer>();
    picture.sprite = resources.GetSprite(sprites[static_cast<int>(kind)]);
    picture.sortingLayer = PEOPLE_SORTING;
    root.AddComponent<engine::CircleCollider2D>(0.35f);
    root.AddComponent<SpriteShadow>().offset = {-0.2f, -0.2f};
    auto& p = root.AddComponent<PeopleController>();
    p.isAnimal = kind == Kind::Animal;
    p.isSeaAnimal = kind == Kind::Penguin;
    p.isBird = kind == Kind::Bird;
    p.walkSpeed = kind == Kind::Penguin ? 0.6f : 1.0f;
    p.runSpeed = kind == Kind::Bird ? 4.0f : 2.5f;
    p.deathObliterate = pt::OBLITERATE;
    p.deathSkeleton = pt::SKELETON;
    p.burningPeople = pt::BURNING_PEOPLE;
    p.penguinDive = pt::PENGUIN_DIVE;
    p.heavenSounds = clips.cries;
    p.heavenBytes = clips.thuds;
}

void BuildGenerator(GameObject& root)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    auto& g = root.AddComponent<PeopleGenerator>();
    // Without parameters the generator keeps a maxNumber of 0 and no spawn points, so it places
    // nobody.
    if (!params)
        return;
    // Animals travel the native path: the flag turns on isNative and swaps the prefab list, so it
    // wins if the map sets both "natives" and "animals".
    const bool animals = params->Bool("animals", false);
    g.isNative = params->Bool("natives", false) || animals;
    g.isCivilian = params->Bool("civilians", false);
    g.maxNumber = params->Int("maxNumber", 3);
    g.distance = params->Float("distance", 3.0f);
    // A repeated path raises its share: an even draw from NATIVE, NATIVE, BIRD gives a native two
    // times in three.
    g.indigenePrefabs = animals ? std::vector<std::string>{pt::ANIMAL, pt::PENGUIN, pt::BIRD}
                                : std::vector<std::string>{pt::NATIVE, pt::NATIVE, pt::BIRD};
    g.civilianPrefabs = {pt::CIVILIAN, pt::CIVILIAN, pt::ANIMAL};
    int n = 0;
    for (Vec2 p : params->Points("points"))
    {
        GameObject& point = root.GetScene().CreateObject("SpawnPoint" + std::to_string(++n), &root);
        // Map points and Position() share one coordinate frame, while a child's position is
        // relative to the root: point (10, 5) with the root at (8, 1) becomes (2, 4).
        point.GetTransform().SetLocalPosition(p - params->Position());
        g.spawnPoints.emplace_back(&point);
        GameObject& fence = root.GetScene().CreateObject("Fence", &point);
        fence.SetLayer(PeopleController::OBSTACLE_LAYER);
        std::vector<Vec2> ring;
        // The fence stands outside the scatter square. With the default distance of 3 the radius
        // is 5, while the square's corner lies 3 * sqrt(2), about 4.24, from the point.
        const float r = g.distance + 2.0f;
        for (int i = 0; i < FENCE_CORNERS; ++i)
        {
            const float a = 6.2831853f * static_cast<float>(i) / FENCE_CORNERS;
            ring.push_back({r * std::cos(a), r * std::sin(a)});
        }
        fence.AddComponent<engine::EdgeCollider2D>(std::move(ring), true);
    }
}

void BuildShadow(GameObject& root, const PeopleClips&)
{
    engine::Resources& resources = root.Instance().GetResources();
    GameObject& pursuit = root.GetScene().CreateObject("Pursuit", &root);
    auto& body = pursuit.AddComponent<engine::Rigidbody2D>();
    body.SetBodyType(engine::BodyType::Dynamic);
    // RaycastHandler reads its hull length and width from this capsule in OnStart and then
    // destroys it, so the capsule is needed here even though it doesn't last.
    pursuit.AddComponent<engine::CapsuleCollider2D>(Vec2{3.0f, 12.0f}, engine::CapsuleDirection::Vertical);
    auto& hunter = pursuit.AddComponent<RaycastHandler>();
    hunter.speed = 9.0f;
    auto& sprite = pursuit.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = resources.GetSprite("World/Sprites/Megalodon");
    sprite.sortingLayer = 1; // under the ships, over the sea
    // The shadow starts invisible and without a trail; nothing in this builder turns either on.
    sprite.color = Color::Clear();
    auto& trail = pursuit.AddComponent<engine::TrailRenderer>();
    trail.emitting = false;
    trail.startWidth = 2.0f;
    trail.startColor = Color::Rgba8(220, 235, 255, 140);
    trail.time = 1.5f;
    GameObject& bubbles = root.GetScene().CreateObject("Bubbles", &pursuit);
    auto& ps = bubbles.AddComponent<engine::ParticleSystem>();
    ps.startColor = {Color::Rgba8(220, 240, 255, 160), Color::Rgba8(255, 255, 255, 100)};
    ps.emissionRateOverTime = 12.0f;
    ps.startSize = {0.2f, 0.5f};
    ps.shapeRadius = 3.0f;
    ps.simulationSpace = engine::ParticleSpace::World;
    ps.sortingLayer = 2;
}

void BuildDeath(GameObject& root)
{
    GameObject& boat = root.GetScene().CreateObject("BoatSprite", &root);
    boat.AddComponent<engine::SpriteRenderer>().sortingLayer = 30;
    auto& jaws = Burst(root, Color::Rgba8(240, 250, 255), Color::Rgba8(120, 20, 20), 80, 6.0f);
    // Burst switches this on. It is turned off again so that the end of the particles doesn't take
    // the scene, boat included, with it.
    jaws.destroyWhenFinished = false;
    jaws.startSize = {0.4f, 1.2f};
    jaws.shapeRadius = 4.0f;
}

void BuildWarning(GameObject& root)
{
    root.AddComponent<engine::RectTransform>().Stretch();
    auto& veil = root.AddComponent<engine::Image>();
    veil.color = Color::Rgba8(120, 0, 0, 70);
    // Neither the veil nor the text is a raycast target, so they don't catch pointer input meant
    // for the UI beneath.
    veil.raycastTarget = false;
    GameObject& line = root.GetScene().CreateObject("WarningText", &root);
    line.AddComponent<engine::RectTransform>().Stretch(0.0f, 0.0f, 140.0f, 0.0f);
    auto& text = line.AddComponent<engine::Text>();
    text.fontSize = 30.0f;
    text.alignment = engine::TextAnchor::UpperCenter;
    text.color = Color::Rgba8(255, 230, 220);
    text.raycastTarget = false;
    line.AddComponent<engine::LocalisedText>().SetKey(pt::WARNING_KEY);
}

void BuildMegalodonZone(GameObject& root, const PeopleClips& clips)
{
    auto* params = root.GetComponent<engine::TemplateParams>();
    auto& m = root.AddComponent<MegalodonTrigger>();
    m.megalodonShadow = pt::MEGALODON_SHADOW;
    m.megalodonDeath = pt::MEGALODON_DEATH;
    m.megalodonWarning = pt::MEGALODON_WARNING;
    m.megalodonSound = clips.shark;
    for (const char* q : {"North West", "North East", "South West", "South East"})
        m.megalodonQuadrants.emplace_back(q, true);
    // Without parameters the zone still has its templates, sound and quadrants, but no exit points
    // and the component's own safeZoneRay.
    if (!params)
        return;
    m.safeZoneRay = params->Float("safeZoneRay", m.safeZoneRay);
    int n = 0;
    for (Vec2 p : params->Points("exits"))
    {
        GameObject& exit = root.GetScene().CreateObject("MegalodonExit" + std::to_string(++n), &root);
        exit.GetTransform().SetLocalPosition(p - params->Position());
        m.MegalodonExitPoints.emplace_back(&exit);
    }
}

} // namespace

void RegisterPopulationTemplates(engine::GameInstance& instance)
{
    engine::Resources& resources = instance.GetResources();
    // One path stands for the whole set: PEOPLE_GENERATOR is registered below along with the
    // others, so finding it means this has already run.
    if (resources.HasTemplate(pt::PEOPLE_GENERATOR))
        return;
    resources.RegisterSprite("World/Sprites/Native", Figure("Native", 6, 8, 0x8a5a34ffu, 0x3a2414ffu));
    resources.RegisterSprite("World/Sprites/Civilian", Figure("Civilian", 6, 8, 0x3a6ab0ffu, 0xe8c8a0ffu));
    resources.RegisterSprite("World/Sprites/Animal", Figure("Animal", 10, 6, 0x9a7040ffu, 0x5a3a20ffu));
    resources.RegisterSprite("World/Sprites/Penguin", Figure("Penguin", 5, 7, 0x202020ffu, 0xf0f0f0ffu));
    resources.RegisterSprite("World/Sprites/Bird", Figure("Bird", 6, 4, 0xf4f4f4ffu, 0xf0a020ffu));
    resources.RegisterSprite("World/Sprites/Megalodon", Shark());
    // Each lambda that captures the clips holds its own reference, which keeps them alive as long
    // as a template using them exists.
    auto clips = std::make_shared<const PeopleClips>();
    resources.RegisterTemplate(pt::NATIVE, [clips](GameObject& r) { BuildPerson(r, Kind::Native, *clips); });
    resources.RegisterTemplate(pt::CIVILIAN, [clips](GameObject& r) { BuildPerson(r, Kind::Civilian, *clips); });
    resources.RegisterTemplate(pt::ANIMAL, [clips](GameObject& r) { BuildPerson(r, Kind::Animal, *clips); });
    resources.RegisterTemplate(pt::PENGUIN, [clips](GameObject& r) { BuildPerson(r, Kind::Penguin, *clips); });
    resources.RegisterTemplate(pt::BIRD, [clips](GameObject& r) { BuildPerson(r, Kind::Bird, *clips); });
    resources.RegisterTemplate(pt::OBLITERATE, [](GameObject& r)
                               { Burst(r, Color::Rgba8(200, 30, 30), Color::Rgba8(120, 10, 10), 20, 3.0f); });
    resources.RegisterTemplate(pt::SKELETON, [](GameObject& r)
                               { Burst(r, Color::Rgba8(230, 225, 210), Color::Rgba8(90, 85, 80), 16, 1.5f); });
    resources.RegisterTemplate(pt::PENGUIN_DIVE, [](GameObject& r)
                               { Burst(r, Color::Rgba8(200, 230, 255), Color::Rgba8(120, 180, 240), 18, 2.5f); });
    resources.RegisterTemplate(pt::BURNING_PEOPLE,
                               [](GameObject& r)
                               {
                                   // A steady flame rather than a burst: 14 particles a second,
                                   // living 0.3 to 0.7 seconds, keep about 7 in the air.
                                   auto& ps = r.AddComponent<engine::ParticleSystem>();
                                   ps.startColor = {Color::Rgba8(255, 120, 20), Color::Rgba8(255, 210, 60)};
                                   ps.emissionRateOverTime = 14.0f;
                                   ps.startSize = {0.2f, 0.45f};
                                   ps.startSpeed = {0.3f, 1.0f};
                                   ps.startLifetime = {0.3f, 0.7f};
                                   ps.colorOverLifetime = true;
                                   ps.sortingLayer = PEOPLE_SORTING + 1;
                               });
    resources.RegisterTemplate(pt::PEOPLE_GENERATOR, BuildGenerator);
    resources.RegisterTemplate(pt::MEGALODON, [clips](GameObject& r) { BuildMegalodonZone(r, *clips); });
    resources.RegisterTemplate(pt::MEGALODON_SHADOW, [clips](GameObject& r) { BuildShadow(r, *clips); });
    resources.RegisterTemplate(pt::MEGALODON_DEATH, BuildDeath);
    resources.RegisterTemplate(pt::MEGALODON_WARNING, BuildWarning);
}

} // namespace game
