/*
 * Generates a top-down sea scene entirely in code. Registration paints four small sprites from
 * per-pixel functions and then hands the scene builder to the scene manager, so the builder can
 * refer to the sprites by path. The builder lays down camera, water, land, props, ship and wake,
 * using numbered sorting layers to decide what covers what. After that two components keep it
 * moving: one steers the ship in fixed updates, the other reads the ship's transform on each frame
 * and rebuilds the two foam polygons from the stern's recent positions.
 */
#include "samples/DemoScene.h"

#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/services/Resources.h"
#include "scenes/SoloSceneKit.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace game
{
namespace
{

using engine::Color;
using engine::Vec2;

constexpr float SHIP_SPEED = 2.4f; // units per second
// Largest swing of the heading to either side of due +x.
constexpr float SHIP_WEAVE_DEGREES = 12.0f;
// One full weave takes 2π / 0.45, about 14 seconds.
constexpr float SHIP_WEAVE_RATE = 0.45f; // radians of weave phase per second
constexpr float SEA_HALF_WIDTH = 22.0f;  // the ship wraps round past this
// The trail keeps 28 points taken 3 frames apart, so it spans about 84 frames: some 1.4 seconds at
// 60 frames per second, or 3.4 units at the ship's speed. Raising either number lengthens the
// trail.
constexpr int WAKE_POINTS = 28;
constexpr int WAKE_EVERY_FRAMES = 3;
constexpr float WAKE_START_WIDTH = 0.35f;
constexpr float WAKE_END_WIDTH = 1.6f;

// Sorting layers, back to front.
constexpr int SEA_DECOR = 0;
// Lies below the shallows, so foam that reaches a coast disappears under it instead of being drawn
// over the land.
constexpr int WAKE = 1;
constexpr int SHALLOWS = 2;
constexpr int SAND = 3;
constexpr int GRASS = 4;
constexpr int PROPS = 5;
constexpr int HULL = 6;
constexpr int SAILS = 7;
constexpr int LABELS = 10;

constexpr const char* WAVE_SPRITE = "Demo/Wave";
constexpr const char* BUOY_SPRITE = "Demo/Buoy";
constexpr const char* PALM_SPRITE = "Demo/Palm";
constexpr const char* ROCK_SPRITE = "Demo/Rock";

// Puts red in the top byte and alpha in the lowest: Pack(220, 240, 255, 150) gives 0xDCF0FF96.
// Nothing is clamped, so each channel must already be within 0 to 255; a larger or negative value
// would spill into its neighbours.
uint32_t Pack(int r, int g, int b, int a)
{
    return (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) | (static_cast<uint32_t>(b) << 8) |
           static_cast<uint32_t>(a);
}

// A picture filled by a function of its pixel centre in [-1, 1] square coordinates (y up).
template <class F> engine::SpritePtr MakeSprite(std::string name, int side, float pixelsPerUnit, F&& shade)
{
    // The size in world units is side / pixelsPerUnit: the wave is 48 / 48 = 1 unit across, the
    // buoy 32 / 64 = 0.5 and the palm 48 / 40 = 1.2.
    auto s = std::make_shared<engine::Sprite>();
    s->name = std::move(name);
    s->width = side;
    s->height = side;
    s->pixelsPerUnit = pixelsPerUnit;
    // The cast comes before the multiplication so that the product is computed as size_t, not int.
    s->pixels.resize(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Half a pixel is added to sample at the centre. With side 48, column 0 gives u =
            // -0.979 and column 47 gives +0.979, so neither edge reaches 1 exactly.
            const float u = (x + 0.5f) / side * 2.0f - 1.0f;
            // Row 0 is the top of the picture, so v is flipped to make it grow upwards.
            const float v = 1.0f - (y + 0.5f) / side * 2.0f;
            s->pixels[static_cast<std::size_t>(y) * side + x] = shade(u, v);
        }
    return s;
}

void RegisterSprites(engine::Resources& resources)
{
    resources.RegisterSprite(WAVE_SPRITE, MakeSprite(WAVE_SPRITE, 48, 48.0f,
                                                     [](float u, float v)
                                                     {
                                                         // A shallow crest: a thin arc, fading at its ends.
                                                         const float arc = v + 0.35f - 0.6f * u * u;
                                                         // The crest follows v = 0.6u² - 0.35 and fades to
                                                         // nothing 0.09 either side of that curve. The second
                                                         // factor fades it towards u = ±1: on the curve,
                                                         // alpha is 150 at u = 0 but 112 at u = 0.5.
                                                         const float alpha =
                                                             std::max(0.0f, 1.0f - std::fabs(arc) / 0.09f) *
                                                             std::max(0.0f, 1.0f - u * u);
                                                         return Pack(220, 240, 255, static_cast<int>(alpha * 150.0f));
                                                     }));
    resources.RegisterSprite(BUOY_SPRITE, MakeSprite(BUOY_SPRITE, 32, 64.0f,
                                                     [](float u, float v)
                                                     {
                                                         const float r = std::sqrt(u * u + v * v);
                                                         // The tests run from the outside inwards:
                                                         // transparent beyond 0.95, a dark rim down to 0.8,
                                                         // then the painted disc.
                                                         if (r > 0.95f)
                                                             return Pack(0, 0, 0, 0);
                                                         if (r > 0.8f)
                                                             return Pack(40, 20, 20, 255);
                                                         // Measures closeness to the line v = -u, which gives
                                                         // a pale diagonal band from upper left to lower
                                                         // right.
                                                         const bool stripe = std::fabs(u + v) < 0.35f;
                                                         return stripe ? Pack(245, 245, 240, 255)
                                                                       : Pack(205, 40, 35, 255);
                                                     }));
    resources.RegisterSprite(PALM_SPRITE, MakeSprite(PALM_SPRITE, 48, 40.0f,
                                                     [](float u, float v)
                                                     {
                                                         // Seen from above: five leaves round a trunk top.
                                                         const float r = std::sqrt(u * u + v * v);
                                                         const float a = std::atan2(v, u);
                                                         // The leaf radius swings between 0.15 and 0.95, with
                                                         // five peaks in a full turn. The trunk radius of
                                                         // 0.16 just covers the gaps, so the leaves join at
                                                         // the middle.
                                                         const float leaf = 0.55f + 0.4f * std::cos(5.0f * a);
                                                         if (r < 0.16f)
                                                             return Pack(120, 85, 45, 255);
                                                         if (r < leaf)
                                                         {
                                                             // Brightens a leaf towards its tip by at most 38,
                                                             // which keeps the green channel at 158 or less.
                                                             const int shade = static_cast<int>(40.0f * r);
                                                             return Pack(40 + shade, 120 + shade, 50, 255);
                                                         }
                                                         return Pack(0, 0, 0, 0);
                                                     }));
    resources.RegisterSprite(ROCK_SPRITE, MakeSprite(ROCK_SPRITE, 32, 40.0f,
                                                     [](float u, float v)
                                                     {
                                                         const float a = std::atan2(v, u);
                                                         // The two waves move the radius between 0.62 and
                                                         // 0.98 at the extremes, so the outline stays lumpy
                                                         // without being cut off by the picture's edge.
                                                         const float edge = 0.8f + 0.12f * std::sin(3.0f * a) +
                                                                            0.06f * std::cos(7.0f * a);
                                                         const float r = std::sqrt(u * u + v * v);
                                                         if (r > edge)
                                                             return Pack(0, 0, 0, 0);
                                                         // Lights the rock from the upper right. Within the
                                                         // edge, u + v stays below 1.39, so the shift is at
                                                         // most 83 either way and the channels remain in
                                                         // range for Pack.
                                                         const int light = static_cast<int>(60.0f * (u + v));
                                                         return Pack(110 + light, 108 + light, 104 + light, 255);
                                                     }));
}

// A wobbly closed outline round a centre: an island or headland. Concave on purpose.
engine::ShapeRenderer& AddPolygon(engine::GameObject& object, std::vector<Vec2> points, Color color, int sortingLayer,
                                  int order = 0)
{
    // Each call adds another renderer to the same object, which is how one object carries several
    // stacked fills. The order argument ranks shapes that share a sorting layer, and the returned
    // reference lets the caller add an outline afterwards.
    auto& shape = object.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Polygon;
    shape.points = std::move(points);
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    shape.sortingOrder = order;
    return shape;
}

// Stacks five fills made from one outline, at factors 1.22, 1.1, 1, 0.78 and 0.45: two bands of
// shallows, the sand, then two greens. Changing the outline therefore reshapes water, beach, grass
// and collider together.
void AddLand(engine::Scene& scene, const char* name, Vec2 at, std::vector<Vec2> outline)
{
    engine::GameObject& land = scene.CreateObject(name);
    land.SetLayer(engine::layer::Land);
    land.GetTransform().SetPosition(at);
    AddPolygon(land, SoloScaled(outline, 1.22f), Color::Rgba8(64, 160, 175), SHALLOWS);
    AddPolygon(land, SoloScaled(outline, 1.1f), Color::Rgba8(95, 190, 190), SHALLOWS, 1);
    // The collider takes the unscaled outline, the same one as the sand, so the barrier matches
    // the visible beach and the shallows outside it stay open water.
    land.AddComponent<engine::EdgeCollider2D>(outline, true); // the beach line stops ships
    // The outline is copied here, not moved, because the grass fills below still scale it.
    auto& sand = AddPolygon(land, outline, Color::Rgba8(226, 204, 150), SAND);
    sand.outlineColor = Color::Rgba8(250, 245, 225, 200);
    sand.outlineWidth = 2.0f;
    AddPolygon(land, SoloScaled(outline, 0.78f), Color::Rgba8(92, 150, 70), GRASS);
    AddPolygon(land, SoloScaled(outline, 0.45f), Color::Rgba8(70, 125, 55), GRASS, 1);
}

void AddSprite(engine::Scene& scene, const char* path, Vec2 at, float rotation, float scale, int sortingLayer,
               int layer = engine::layer::Default)
{
    engine::GameObject& o = scene.CreateObject(engine::Resources::LeafName(path));
    o.SetLayer(layer);
    o.GetTransform().SetPosition(at);
    o.GetTransform().SetRotation(rotation);
    o.GetTransform().SetLocalScale({scale, scale});
    auto& r = o.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(path);
    r.sortingLayer = sortingLayer;
}

// Sails the demo ship across the water on its kinematic body, weaving gently, and wraps it round
// at the edge of the sea.
class DemoShipMotion final : public engine::Component
{
public:
    // Each step advances the phase, wraps the position if needed, and derives velocity from the
    // heading. BuildShip attaches no Rigidbody2D, so the demo ship takes the transform path at the
    // end; the body path serves an object that has one.
    void OnFixedUpdate(float dt) override
    {
        phase_ += dt * SHIP_WEAVE_RATE;
        engine::Transform& t = GetTransform();
        // Only the right edge needs a test, because a heading within 12 degrees of +x always
        // carries the ship to the right. The y position is kept, so the weave continues smoothly
        // across the wrap.
        if (t.Position().x > SEA_HALF_WIDTH)
            t.SetPosition({-SEA_HALF_WIDTH, t.Position().y});
        const float heading = SHIP_WEAVE_DEGREES * std::sin(phase_);
        // The speed stays at 2.4 and only its direction swings. At the full 12 degrees that is
        // about 2.35 along x and 0.50 along y, which makes the ship drift some 2.2 units up and
        // back during each weave.
        const Vec2 velocity = Vec2::Rotate({SHIP_SPEED, 0.0f}, heading);
        if (auto* body = GetObject().GetComponent<engine::Rigidbody2D>())
        {
            body->SetVelocity(velocity);
            // This is the rate of change of the heading, 12 × 0.45 × cos(phase), at most 5.4
            // degrees per second. It turns the body in step with its velocity without setting the
            // rotation directly.
            body->SetAngularVelocity(SHIP_WEAVE_DEGREES * SHIP_WEAVE_RATE * std::cos(phase_));
            return;
        }
        t.SetRotation(heading); // no physics body: steer the transform itself
        t.SetPosition(t.Position() + velocity * dt);
    }

private:
    float phase_ = 0.0f;
};

// A foam trail behind a ship: a strip that widens with age, rebuilt from the stern's track.
class DemoWake final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        engine::GameObject* ship = ship_.Get();
        engine::ShapeRenderer* foam = foam_.Get();
        engine::ShapeRenderer* core = core_.Get();
        // Handles are looked up afresh on each frame. If the ship or either strip is gone, the
        // update stops and leaves the points untouched.
        if (!ship || !foam || !core)
            return;
        // The local point (-1.5, 0) is the middle of the hull's square stern, so it must change if
        // the hull is lengthened.
        const Vec2 stern = ship->GetTransform().TransformPoint({-1.5f, 0.0f});
        // A normal frame moves the stern a small fraction of a unit, while a wrap moves it about
        // 44. Without the reset one foam segment would stretch across the whole sea.
        if (!track_.empty() && Vec2::Distance(track_.front(), stern) > 4.0f)
            track_.clear(); // the ship wrapped round
        // Every third frame adds a point; on the frames between, the newest point slides along
        // with the stern so that the foam stays attached. The counter comes first in the test so
        // that it advances every time, and the empty check protects front() just after a reset.
        if (frame_++ % WAKE_EVERY_FRAMES == 0 || track_.empty())
        {
            track_.push_front(stern);
            // At most one point is added per frame, so removing one is enough to hold the limit.
            if (track_.size() > WAKE_POINTS)
                track_.pop_back();
        }
        else
            track_.front() = stern;
        Rebuild(*foam, 1.0f);
        Rebuild(*core, 0.45f);
    }

    // foam is the wide faint strip, core the brighter narrow one inside it.
    void Follow(engine::GameObject& ship, engine::ShapeRenderer& foam, engine::ShapeRenderer& core)
    {
        // Must be called once after the component is added; until then the handles are empty and
        // OnUpdate does nothing.
        ship_ = &ship;
        foam_ = &foam;
        core_ = &core;
    }

private:
    // Turns the track into one closed polygon by stepping sideways from each point to a left and a
    // right edge. Both strips use the same track and differ only in widthFactor, so the core stays
    // centred inside the foam.
    void Rebuild(engine::ShapeRenderer& shape, float widthFactor)
    {
        std::vector<Vec2> left;
        std::vector<Vec2> right;
        const std::size_t n = track_.size();
        // Written as i + 1 < n because n - 1 would wrap round to a huge number on an empty track.
        // The oldest point only gives direction to the one before it, so n points yield n - 1
        // pairs.
        for (std::size_t i = 0; i + 1 < n; ++i)
        {
            const Vec2 dir = (track_[i] - track_[i + 1]).Normalized();
            // The travel direction turned a quarter turn anticlockwise, which points to the left
            // of the ship's course.
            const Vec2 side{-dir.y, dir.x};
            // Divides by the full capacity, not the current count, so width depends on age alone
            // and a young trail does not flare early. The foam is 0.35 wide at the stern and about
            // 1.51 at the last pair, where i = 26 and t = 0.93.
            const float t = static_cast<float>(i) / WAKE_POINTS;
            const float half = 0.5f * widthFactor * engine::Lerp(WAKE_START_WIDTH, WAKE_END_WIDTH, t);
            left.push_back(track_[i] + side * half);
            right.push_back(track_[i] - side * half);
        }
        std::vector<Vec2> outline = left;
        // The right edge is added backwards, so the outline runs down one side and returns up the
        // other without crossing itself.
        outline.insert(outline.end(), right.rbegin(), right.rend());
        // Two track points give only two outline points, so the shape is emptied; three give a
        // quadrilateral. Emptying also wipes the old strip after a wrap.
        shape.points = outline.size() >= 3 ? std::move(outline) : std::vector<Vec2>{};
    }

    engine::Handle<engine::GameObject> ship_;
    engine::Handle<engine::ShapeRenderer> foam_;
    engine::Handle<engine::ShapeRenderer> core_;
    // World positions of the stern, newest first, at most WAKE_POINTS of them.
    std::deque<Vec2> track_;
    int frame_ = 0;
};

// Draws the ship from flat shapes with its bow towards +x, the direction DemoShipMotion treats as
// heading zero. Hull, deck, planks and masts share the HULL layer and are ranked by order 0 to 3;
// sails and pennant lie in the layer above.
engine::GameObject& BuildShip(engine::Scene& scene, Vec2 at)
{
    engine::GameObject& ship = scene.CreateObject("DemoShip");
    ship.SetLayer(engine::layer::Player);
    ship.GetTransform().SetPosition(at);
    ship.AddComponent<DemoShipMotion>();

    // Hull: pointed bow to +x, square stern.
    auto& hull = AddPolygon(ship,
                            {{1.75f, 0.0f},
                             {1.2f, 0.42f},
                             {0.4f, 0.6f},
                             {-1.1f, 0.58f},
                             {-1.5f, 0.45f},
                             {-1.5f, -0.45f},
                             {-1.1f, -0.58f},
                             {0.4f, -0.6f},
                             {1.2f, -0.42f}},
                            Color::Rgba8(112, 70, 38), HULL);
    hull.outlineColor = Color::Rgba8(50, 30, 18);
    hull.outlineWidth = 3.0f;
    // A smaller copy of the hull's form, one order higher, which leaves the darker hull showing as
    // a rim.
    AddPolygon(ship,
               {{1.45f, 0.0f},
                {1.05f, 0.3f},
                {0.35f, 0.45f},
                {-1.0f, 0.44f},
                {-1.3f, 0.33f},
                {-1.3f, -0.33f},
                {-1.0f, -0.44f},
                {0.35f, -0.45f},
                {1.05f, -0.3f}},
               Color::Rgba8(176, 130, 82), HULL, 1);
    // Planks along the deck.
    for (float y : {-0.22f, 0.0f, 0.22f})
    {
        auto& plank = ship.AddComponent<engine::ShapeRenderer>();
        plank.kind = engine::ShapeKind::Polyline;
        // The forward end is pulled towards the centre line, from 0.22 to 0.154, to follow the
        // narrowing bow.
        plank.points = {{-1.2f, y}, {1.0f, y * 0.7f}};
        plank.color = Color::Rgba8(140, 98, 58);
        plank.lineWidth = 1.0f;
        plank.sortingLayer = HULL;
        plank.sortingOrder = 2;
    }
    // Two masts carrying square sails, bellied forward by the wind.
    for (float x : {0.55f, -0.55f})
    {
        auto& mast = ship.AddComponent<engine::ShapeRenderer>();
        mast.kind = engine::ShapeKind::Circle;
        mast.radius = 0.09f;
        mast.color = Color::Rgba8(70, 45, 25);
        mast.sortingLayer = HULL;
        mast.sortingOrder = 3;
        engine::GameObject& sailObject = scene.CreateObject("Sail", &ship);
        sailObject.SetLayer(engine::layer::Player);
        // The sail is a child with its own origin, so one set of points serves both positions and
        // follows the ship as it turns.
        sailObject.GetTransform().SetLocalPosition({x, 0.0f});
        auto& sail = AddPolygon(sailObject,
                                {{0.05f, 0.95f},
                                 {0.28f, 0.55f},
                                 {0.36f, 0.0f},
                                 {0.28f, -0.55f},
                                 {0.05f, -0.95f},
                                 {-0.08f, -0.9f},
                                 {0.0f, 0.0f},
                                 {-0.08f, 0.9f}},
                                Color::Rgba8(244, 238, 222, 240), SAILS);
        sail.outlineColor = Color::Rgba8(150, 140, 120);
        sail.outlineWidth = 1.5f;
        auto& yard = sailObject.AddComponent<engine::ShapeRenderer>();
        yard.kind = engine::ShapeKind::Polyline;
        yard.points = {{-0.05f, 1.0f}, {-0.05f, -1.0f}};
        yard.color = Color::Rgba8(90, 60, 30);
        yard.lineWidth = 3.0f;
        yard.sortingLayer = SAILS;
        yard.sortingOrder = 1;
    }
    // Pennant at the stern.
    AddPolygon(ship, {{-1.5f, 0.05f}, {-2.1f, 0.18f}, {-1.5f, 0.3f}}, Color::Rgba8(200, 40, 40), SAILS, 2);
    return ship;
}

} // namespace

void BuildDemoScene(engine::Scene& scene)
{
    engine::GameInstance& instance = scene.Instance();
    // Random placements draw from the instance's generator in sequence, so an added or removed
    // draw also shifts the ones that come after it.
    engine::Random& random = instance.GetRandom();

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = 10.0f;
    camera.backgroundColor = Color::Rgba8(24, 82, 130);

    // Darker deep-water patches and wave crests give the sea some texture.
    for (int i = 0; i < 7; ++i)
    {
        engine::GameObject& deep = scene.CreateObject("DeepWater");
        deep.SetLayer(engine::layer::Water);
        deep.GetTransform().SetPosition({random.Range(-18.0f, 18.0f), random.Range(-10.0f, 10.0f)});
        // The last argument runs from 0 to 7.8 in steps of 1.3 to vary the patches, and order -1
        // ranks them at the back of the decor layer.
        AddPolygon(deep, SoloBlob({random.Range(3.0f, 6.0f), random.Range(2.0f, 4.0f)}, 24, 0.2f, i * 1.3f),
                   Color::Rgba8(20, 70, 118, 160), SEA_DECOR, -1);
    }
    for (int i = 0; i < 55; ++i)
        AddSprite(scene, WAVE_SPRITE, {random.Range(-18.5f, 18.5f), random.Range(-10.5f, 10.5f)},
                  random.Range(-15.0f, 15.0f), random.Range(0.7f, 1.4f), SEA_DECOR, engine::layer::Water);

    // The mainland coast along the top right, and an island on the left.
    std::vector<Vec2> mainland = SoloBlob({13.0f, 5.5f}, 64, 0.18f, 0.7f);
    AddLand(scene, "Mainland", {12.0f, 10.5f}, mainland);
    AddLand(scene, "Isle of Varn", {-11.0f, 3.0f}, SoloBlob({4.2f, 3.1f}, 48, 0.22f, 2.1f));
    AddLand(scene, "Skerry", {3.0f, -7.6f}, SoloBlob({1.3f, 0.8f}, 20, 0.25f, 4.0f));

    for (Vec2 p : {Vec2{-12.2f, 3.8f}, Vec2{-10.0f, 2.2f}, Vec2{-11.4f, 1.6f}, Vec2{6.0f, 8.2f}, Vec2{9.5f, 7.0f},
                   Vec2{14.0f, 7.2f}})
        AddSprite(scene, PALM_SPRITE, p, random.Range(0.0f, 360.0f), random.Range(0.8f, 1.2f), PROPS,
                  engine::layer::Land);
    for (Vec2 p : {Vec2{2.2f, -7.3f}, Vec2{3.6f, -7.9f}, Vec2{-6.2f, 0.6f}, Vec2{17.0f, 4.4f}})
        AddSprite(scene, ROCK_SPRITE, p, random.Range(0.0f, 360.0f), random.Range(0.6f, 1.1f), PROPS,
                  engine::layer::Land);
    for (Vec2 p : {Vec2{-3.0f, 1.5f}, Vec2{6.5f, -2.5f}, Vec2{-5.5f, -6.0f}})
        AddSprite(scene, BUOY_SPRITE, p, 0.0f, 1.0f, PROPS);

    engine::GameObject& ship = BuildShip(scene, {-7.5f, -3.2f});
    // This object is left unmoved on purpose: DemoWake writes world positions straight into the
    // shapes' points, so any offset here would shift the trail away from the stern.
    engine::GameObject& wakeObject = scene.CreateObject("Wake");
    wakeObject.SetLayer(engine::layer::Water);
    // Both strips start without points and are filled by DemoWake once the track is long enough.
    auto& foam = AddPolygon(wakeObject, {}, Color::Rgba8(210, 235, 250, 55), WAKE);
    auto& core = AddPolygon(wakeObject, {}, Color::Rgba8(240, 250, 255, 80), WAKE, 1);
    wakeObject.AddComponent<DemoWake>().Follow(ship, foam, core);

    engine::GameObject& label = scene.CreateObject("IsleLabel");
    // Shares x = -11 with the island's position, so the two have to be moved together.
    label.GetTransform().SetPosition({-11.0f, 7.9f});
    auto& text = label.AddComponent<engine::TextRenderer>();
    text.text = "Isle of Varn";
    text.fontSize = 1.1f;
    text.color = Color::Rgba8(255, 248, 225);
    text.outline = true;
    text.outlineColor = Color::Rgba8(40, 30, 20);
    text.sortingLayer = LABELS;

    engine::GameObject& title = scene.CreateObject("Title");
    title.GetTransform().SetPosition({0.0f, -9.0f});
    auto& titleText = title.AddComponent<engine::TextRenderer>();
    titleText.text = "Varnholt";
    titleText.fontSize = 1.4f;
    titleText.color = Color::Rgba8(255, 230, 160);
    titleText.outline = true;
    titleText.outlineColor = Color::Rgba8(20, 30, 50);
    titleText.sortingLayer = LABELS;
}

void RegisterDemoScene(engine::GameInstance& instance, int buildIndex)
{
    // The pictures are made here, once at registration, so building the scene does not paint them
    // again.
    RegisterSprites(instance.GetResources());
    instance.Scenes().Register(std::string(DEMO_SCENE), buildIndex, BuildDemoScene);
}

} // namespace game
