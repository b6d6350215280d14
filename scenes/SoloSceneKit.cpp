#include "scenes/SoloSceneKit.h"

#include "core/BonusAndStackController.h"
#include "core/BulletSpawnsPointManager.h"
#include "core/DataBaseHttpCallController.h"
#include "core/HealthController.h"
#include "core/Highscores.h"
#include "core/OnlineShipBddRequest.h"
#include "core/PlayerCannonsManager.h"
#include "core/SandFrictionController.h"
#include "core/SoundPlayerManager.h"
#include "engine/Animator.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CapsuleCollider2D.h"
#include "engine/CircleCollider2D.h"
#include "engine/DeviceUiInput.h"
#include "engine/Display.h"
#include "engine/EdgeCollider2D.h"
#include "engine/EventSystem.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Layers.h"
#include "engine/Localisation.h"
#include "engine/Log.h"
#include "engine/MapLoader.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Rigidbody2D.h"
#include "engine/Scene.h"
#include "engine/ShapeRenderer.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"
#include "engine/TargetGroup.h"
#include "engine/TemplateParams.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
#include "engine/VirtualCamera.h"
#include "scenes/SoloEffectsKit.h"
#include "solo/BallisticBulletMove.h"
#include "solo/BulletCollider.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/CanvasShift.h"
#include "solo/PlayerController.h"
#include "solo/PointerController.h"
#include "solo/SoundManager.h"
#include "solo/StaticBulletMove.h"

#include <cmath>
#include <functional>
#include <memory>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Sorting layers of the world, back to front.
constexpr int SEA = 0;
constexpr int SHALLOWS = 2;
constexpr int SAND = 3;
constexpr int GRASS = 4;
constexpr int ROCKS = 5;
constexpr int BALLS = 28;
constexpr int HULL = 30;
constexpr int SAILS = 31;

constexpr int CANNONS_PER_SIDE = 12; // room for cannon upgrades on the largest hulls
constexpr float SHIP_FRAMING_RADIUS = 12.0f;
constexpr float MINE_RADIUS = 0.5f;

constexpr const char* BALL = "Solo/Ball";
constexpr const char* LONG_BALL = "Solo/LongBall";
constexpr const char* CHAINED_BALL = "Solo/ChainedBall";
constexpr const char* DRAGON_BALL = "Solo/DragonBall";
constexpr const char* FIREBRAND_BALL = "Solo/Firebrand";
constexpr const char* SHELL = "Solo/Shell";
constexpr const char* MINE = "Solo/Mine";
constexpr const char* OIL = "Solo/Oil";
constexpr const char* POINTER = "Solo/MortarPointer";
constexpr const char* RANGE = "Solo/MortarRange";
constexpr const char* MARKER = "Solo/Marker";
constexpr const char* FULL_INVENTORY = "Solo/FullInventory";
constexpr const char* POPUP = "Solo/Popup";
constexpr const char* STACK_SLOT = "Solo/StackSlot";
constexpr const char* SAVE_LOGO = "Solo/SaveLogo";

const Color PANEL = Color::Rgba8(16, 28, 46, 235);
const Color BUTTON = Color::Rgba8(40, 62, 96, 235);
const Color INK = Color::Rgba8(240, 236, 222);
const Color GOLDEN = Color::Rgba8(255, 205, 60);

// ---- art

engine::ShapeRenderer& Polygon(GameObject& o, std::vector<Vec2> points, Color color, int sortingLayer, int order = 0)
{
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Polygon;
    shape.points = std::move(points);
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    shape.sortingOrder = order;
    return shape;
}

engine::ShapeRenderer& Circle(GameObject& o, float radius, Color color, int sortingLayer)
{
    auto& shape = o.AddComponent<engine::ShapeRenderer>();
    shape.kind = engine::ShapeKind::Circle;
    shape.radius = radius;
    shape.color = color;
    shape.sortingLayer = sortingLayer;
    return shape;
}

engine::AudioClipPtr Tone(const char* name, float hz, float seconds, float amplitude = 0.3f)
{
    return engine::AudioClip::Tone(name, hz, seconds, amplitude);
}

// ---- templates

// Generated once per instance and shared by every ball: a broadside makes a dozen at a time.
struct BallClips
{
    engine::AudioClipPtr water = engine::AudioClip::Tone("Splash", 180.0f, 0.2f, 0.3f);
    engine::AudioClipPtr land = engine::AudioClip::Tone("Thud", 90.0f, 0.2f, 0.3f);
    engine::AudioClipPtr city = engine::AudioClip::Tone("Crack", 260.0f, 0.15f, 0.3f);
};

void Ball(GameObject& root, Color color, float radius)
{
    const BallClips& clips = root.Instance().Service<BallClips>();
    root.SetLayer(engine::layer::PlayerBullet);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    body.SetBullet(true);
    root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
    Circle(root, radius, color, BALLS).outlineColor = Color::Rgba8(20, 20, 20);
    auto& surface = root.AddComponent<BulletCollider>();
    surface.missWaterClip = clips.water;
    surface.missLandClip = clips.land;
    surface.missCityHit = clips.city;
    auto& move = root.AddComponent<CannonBulletMove>();
    GameObject& wake = root.GetScene().CreateObject("Trail", &root);
    auto& trail = wake.AddComponent<engine::ParticleSystem>();
    trail.emissionRateOverTime = 20.0f;
    trail.startSize = {0.1f, 0.25f};
    trail.startColor = {Color::Rgba8(230, 240, 255, 160), Color::Rgba8(200, 220, 240, 100)};
    trail.sortingLayer = BALLS - 1;
    move.trail = &trail;
}

// The HUD's text look: light ink with a dark outline, never catching clicks.
void InkStyle(engine::Text& t)
{
    t.color = INK;
    t.outline = true;
    t.outlineColor = Color::Rgba8(10, 10, 20, 220);
    t.raycastTarget = false;
}

GameObject& UiBox(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                  Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().SetFixed(anchor, offset, size, anchor);
    return o;
}

engine::Text& UiText(engine::Scene& scene, const std::string& name, GameObject& parent, const std::string& text,
                     float size, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    InkStyle(t);
    return t;
}

// A text in its own fixed box, found by its name.
engine::Text& UiLabel(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                      Vec2 size, const std::string& text, engine::TextAnchor alignment)
{
    GameObject& o = UiBox(scene, name, parent, anchor, offset, size);
    engine::Text& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = 22.0f;
    t.alignment = alignment;
    InkStyle(t);
    return t;
}

void RegisterTemplates(engine::Resources& resources)
{
    resources.RegisterTemplate(BALL, [](GameObject& r) { Ball(r, Color::Rgba8(30, 30, 30), 0.3f); });
    resources.RegisterTemplate(LONG_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(60, 60, 70), 0.4f); });
    resources.RegisterTemplate(CHAINED_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(200, 170, 40), 0.3f); });
    resources.RegisterTemplate(DRAGON_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(150, 20, 20), 0.4f); });
    resources.RegisterTemplate(FIREBRAND_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(255, 120, 20), 0.45f); });
    resources.RegisterTemplate(SHELL,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   Circle(root, 0.6f, Color::Rgba8(20, 20, 20), BALLS);
                                   auto& shell = root.AddComponent<BallisticBulletMove>();
                                   shell.grosseBerthaExplosion = engine::AudioClip::NoiseBurst("Blast", 0.6f, 0.4f);
                               });
    resources.RegisterTemplate(MINE,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   Circle(root, MINE_RADIUS, Color::Rgba8(60, 30, 30), BALLS);
                                   auto& mine = root.AddComponent<StaticBulletMove>();
                                   mine.minesCollider = &root.AddComponent<engine::CircleCollider2D>(MINE_RADIUS);
                                   mine.minesExplode = engine::AudioClip::NoiseBurst("MineBlast", 0.5f, 0.4f, 7);
                               });
    resources.RegisterTemplate(OIL,
                               [](GameObject& root)
                               {
                                   Circle(root, 2.5f, Color::Rgba8(20, 20, 10, 150), SHALLOWS + 1);
                                   root.AddComponent<engine::ParticleSystem>();
                                   auto& slick = root.AddComponent<StaticBulletMove>();
                                   slick.oilFire = engine::AudioClip::NoiseBurst("OilFire", 1.0f, 0.2f, 3);
                                   GameObject& fires = root.GetScene().CreateObject("Fires", &root);
                                   GameObject& flame = root.GetScene().CreateObject("Flame", &fires);
                                   flame.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                                   GameObject& smoke = root.GetScene().CreateObject("Smoke", &flame);
                                   smoke.AddComponent<engine::ParticleSystem>().playOnAwake = false;
                               });
    resources.RegisterTemplate(POINTER,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
                                   root.AddComponent<engine::SpriteRenderer>();
                                   auto& ring = Circle(root, 1.5f, Color::Rgba8(255, 80, 60, 200), BALLS + 5);
                                   ring.filled = false;
                                   auto& pointer = root.AddComponent<PointerController>();
                                   pointer.destinationPointer = MARKER;
                               });
    resources.RegisterTemplate(RANGE,
                               [](GameObject& root)
                               {
                                   auto& ring = Circle(root, 30.0f, Color::Rgba8(255, 255, 255, 90), SHALLOWS + 2);
                                   ring.filled = false;
                               });
    resources.RegisterTemplate(MARKER,
                               [](GameObject& root)
                               {
                                   auto& ring = Circle(root, 0.8f, Color::Rgba8(255, 255, 255, 200), BALLS);
                                   ring.filled = false;
                               });
    resources.RegisterTemplate(FULL_INVENTORY,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {}, {420, 60});
                                   root.AddComponent<engine::Image>().color = PANEL;
                                   UiText(root.GetScene(), "Text", root, "", 22.0f);
                               });
    resources.RegisterTemplate(SAVE_LOGO,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::RectTransform>().SetFixed({1.0f, 1.0f}, {-16.0f, -16.0f},
                                                                                       {160, 36}, {1.0f, 1.0f});
                                   UiText(root.GetScene(), "Text", root,
                                          root.Instance().Service<engine::Localisation>().Text("Game.Saving"), 20.0f)
                                       .color = GOLDEN;
                               });
    resources.RegisterTemplate(STACK_SLOT,
                               [](GameObject& root)
                               {
                                   root.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {}, {64, 64});
                                   auto& image = root.AddComponent<engine::Image>();
                                   image.color = BUTTON;
                                   root.AddComponent<engine::Button>().targetGraphic = &image;
                                   GameObject& icon = root.GetScene().CreateObject("Image", &root);
                                   icon.AddComponent<engine::RectTransform>().Stretch(8, 8, 8, 8);
                                   icon.AddComponent<engine::Image>().raycastTarget = false;
                                   UiText(root.GetScene(), "Text", root, "", 16.0f, engine::TextAnchor::LowerRight);
                               });
    resources.RegisterTemplate(POPUP,
                               [](GameObject& root)
                               {
                                   engine::Text& t = BuildSoloPopup(root);
                                   t.fontSize = 30.0f;
                                   InkStyle(t);
                               });
}

// ---- HUD pieces

engine::GameObject* Existing(engine::Scene& scene, const std::string& name)
{
    auto all = scene.FindAllNamed(name, true);
    return all.empty() ? nullptr : all.front();
}

engine::Button& UiButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                         Vec2 size, const std::string& caption, float fontSize = 22.0f)
{
    GameObject& o = UiBox(scene, name, parent, anchor, offset, size);
    engine::Image& image = o.AddComponent<engine::Image>();
    image.color = BUTTON;
    engine::Button& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    UiText(scene, "Text", o, caption, fontSize);
    return button;
}

engine::Slider& UiBar(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 offset,
                      Vec2 size, Color fillColor, bool interactable = false)
{
    GameObject& o = UiBox(scene, name, parent, anchor, offset, size);
    o.AddComponent<engine::Image>().color = Color::Rgba8(12, 14, 22, 200);
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    slider.SetInteractable(interactable);
    GameObject& fill = scene.CreateObject("Fill", &o);
    fill.AddComponent<engine::RectTransform>().Stretch();
    engine::Image& fillImage = fill.AddComponent<engine::Image>();
    fillImage.color = fillColor;
    fillImage.raycastTarget = false;
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    slider.SetMaxValue(1.0f);
    slider.SetValueWithoutNotify(1.0f);
    return slider;
}

GameObject& UiPanel(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 size)
{
    GameObject& o = UiBox(scene, name, parent, {0.5f, 0.5f}, {}, size);
    o.AddComponent<engine::Image>().color = PANEL;
    return o;
}

GameObject& Group(engine::Scene& scene, const std::string& name, GameObject& parent)
{
    GameObject& o = scene.CreateObject(name, &parent);
    o.AddComponent<engine::RectTransform>().Stretch();
    return o;
}

std::string Tr(engine::Scene& scene, std::string_view key)
{
    return scene.Instance().Service<engine::Localisation>().Text(key);
}

template <class F> void OnClick(engine::Button& button, engine::Handle<CanvasController> canvas, F action)
{
    button.onClick.AddListener(
        [canvas, action]
        {
            if (CanvasController* c = canvas.Get())
                action(*c);
        });
}

// Frames per second of real time, averaged over half a second, on the frame counter's text.
class FrameCounter final : public engine::Component
{
public:
    void OnUpdate(float) override
    {
        seconds_ += GetTime().unscaledDeltaTime;
        ++frames_;
        if (seconds_ < 0.5f)
            return;
        if (auto* text = GetObject().GetComponentInChildren<engine::Text>(true))
            text->text = std::to_string(static_cast<int>(std::lround(frames_ / seconds_))) + " FPS";
        seconds_ = 0.0f;
        frames_ = 0;
    }

private:
    float seconds_ = 0.0f;
    int frames_ = 0;
};

// Lays the HUD out for the screen's shape. The HUD is drawn for 1280 x 720; in portrait the
// canvas narrows to 960 units so texts stay large, each element is pinned to the side of the
// screen it sits on (left, centre or right; top or bottom), and the hull gauges, timer and
// multiplier drop below the top row of buttons.
class SoloHudFit final : public engine::Component
{
public:
    void OnStart() override
    {
        for (GameObject* top : GetObject().Children())
        {
            Pin(*top);
            if (top->Name() == "GamePanel")
                for (GameObject* child : top->Children())
                    Pin(*child);
        }
        for (const char* name : {"TimeBox", "MultiplierBox"})
            if (GameObject* o = GetObject().FindChild(std::string("GamePanel/Texts/") + name))
                drop_.emplace_back(o->GetComponent<engine::RectTransform>());
        if (GameObject* texts = GetObject().FindChild("GamePanel/Texts/LeftColumn"))
            for (const char* name : {"HealthText", "ArmorText"})
                if (GameObject* o = texts->FindChild(name))
                    drop_.emplace_back(o->GetComponent<engine::RectTransform>());
        for (auto& rect : drop_)
            if (rect)
                dropFrom_.push_back(rect->anchoredPosition.y);
            else
                dropFrom_.push_back(0.0f);
    }

    void OnUpdate(float) override
    {
        auto* canvas = GetComponent<engine::Canvas>();
        if (!canvas)
            return;
        const engine::Display& display = Instance().Service<engine::Display>();
        const bool portrait = display.Height() > display.Width();
        canvas->matchWidthOrHeight = portrait ? PORTRAIT_MATCH : 0.5f;
        for (std::size_t i = 0; i < drop_.size(); ++i)
            if (engine::RectTransform* rect = drop_[i].Get())
                rect->anchoredPosition.y = dropFrom_[i] - (portrait ? PORTRAIT_DROP : 0.0f);
    }

private:
    static constexpr float PORTRAIT_MATCH = 0.25f; // 720 x 1280 gives a 960-unit-wide canvas
    static constexpr float PORTRAIT_DROP = 90.0f;
    static constexpr float LAYOUT_WIDTH = 1280.0f;
    static constexpr float LAYOUT_HEIGHT = 720.0f;
    static constexpr float CENTRE_BAND = 160.0f;

    // An element placed from the top left keeps its place in landscape and its side in portrait.
    static void Pin(GameObject& o)
    {
        auto* rect = o.GetComponent<engine::RectTransform>();
        if (!rect || rect->anchorMin != rect->anchorMax || rect->anchorMin != Vec2{0.0f, 1.0f})
            return;
        const Vec2 size = rect->sizeDelta;
        const float left = rect->anchoredPosition.x - rect->pivot.x * size.x;
        const float top = -rect->anchoredPosition.y - (1.0f - rect->pivot.y) * size.y;
        const float centreX = left + size.x / 2.0f;
        const float centreY = top + size.y / 2.0f;
        Vec2 anchor{0.0f, 1.0f};
        if (centreX > LAYOUT_WIDTH / 2.0f + CENTRE_BAND)
            anchor.x = 1.0f;
        else if (centreX > LAYOUT_WIDTH / 2.0f - CENTRE_BAND)
            anchor.x = 0.5f;
        if (centreY > LAYOUT_HEIGHT / 2.0f + CENTRE_BAND)
            anchor.y = 0.0f;
        else if (centreY > LAYOUT_HEIGHT / 2.0f - CENTRE_BAND && size.y > LAYOUT_HEIGHT / 3.0f)
            anchor.y = 0.5f;
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition.x -= anchor.x * LAYOUT_WIDTH;
        rect->anchoredPosition.y += (1.0f - anchor.y) * LAYOUT_HEIGHT;
    }

    std::vector<engine::Handle<engine::RectTransform>> drop_;
    std::vector<float> dropFrom_;
};

void BuildGamePanelPieces(engine::Scene& scene, GameObject& canvas)
{
    GameObject* panel = Existing(scene, "GamePanel");
    if (!panel)
    {
        panel = &scene.CreateObject("GamePanel", &canvas);
        panel->AddComponent<engine::RectTransform>().Stretch();
    }
    const Vec2 top{0.5f, 1.0f};
    GameObject& texts = Group(scene, "Texts", *panel);
    GameObject& column = Group(scene, "LeftColumn", texts);
    GameObject& health = UiBox(scene, "HealthText", column, top, {0.0f, -14.0f}, {420.0f, 26.0f});
    UiBar(scene, "HealthSlider", health, {0.0f, 1.0f}, {}, {340.0f, 26.0f}, Color::Rgba8(200, 50, 50));
    UiLabel(scene, "HealthDisplayValue", health, {1.0f, 1.0f}, {}, {76, 26}, "", engine::TextAnchor::MiddleCenter);
    GameObject& armor = UiBox(scene, "ArmorText", column, top, {0.0f, -44.0f}, {420.0f, 18.0f});
    UiBar(scene, "ArmorSlider", armor, {0.0f, 1.0f}, {}, {340.0f, 18.0f}, Color::Rgba8(90, 140, 220));
    UiLabel(scene, "ArmorDisplayValue", armor, {1.0f, 1.0f}, {}, {76, 18}, "", engine::TextAnchor::MiddleCenter)
        .fontSize = 16.0f;
    UiText(scene, "TimeText", UiBox(scene, "TimeBox", texts, top, {-60.0f, -68.0f}, {110, 36}), "0:00", 28.0f);
    UiText(scene, "MultiplierText", UiBox(scene, "MultiplierBox", texts, top, {60.0f, -68.0f}, {110, 36}), "x1", 28.0f)
        .color = GOLDEN;
}

void BuildButtons(engine::Scene& scene, GameObject& canvas)
{
    struct Piece
    {
        const char* name;
        Vec2 anchor;
        Vec2 offset;
        Vec2 size;
        const char* key;
    };
    // The gold run's canvas already holds fire, anchor, pause and map buttons: repair goes beside them.
    const bool goldRunLayout = Existing(scene, "LeftFire") != nullptr;
    const Piece buttons[] = {
        {"PauseButton", {1, 1}, {-20, -16}, {70, 50}, "Game.Pause"},
        {"MapButton", {1, 1}, {-100, -16}, {80, 50}, "Game.Map"},
        {"StackButton", {1, 1}, {-190, -16}, {90, 50}, "Game.Items"},
        {"StopButton", {1, 0}, {-20, 30}, {110, 50}, "Game.Anchor"},
        {"Repair", {0, 0}, {goldRunLayout ? 130.0f : 20.0f, 30}, {110, 50}, "Game.Repair"},
        {"LeftFire", {0, 0}, {20, 100}, {110, 60}, "Game.FireLeft"},
        {"RightFire", {1, 0}, {-20, 100}, {110, 60}, "Game.FireRight"},
    };
    for (const Piece& p : buttons)
        if (!Existing(scene, p.name))
        {
            engine::Button& b = UiButton(scene, p.name, canvas, p.anchor, p.offset, p.size, Tr(scene, p.key), 18.0f);
            if (std::string_view(p.name).ends_with("Fire"))
                UiBox(scene, std::string("Image") + (p.name[0] == 'L' ? "Left" : "Right") + "Fire", b.GetObject(),
                      {0, 1}, {4, -4}, {16, 16})
                    .AddComponent<engine::Image>()
                    .raycastTarget = false;
        }
    const Piece bars[] = {
        {"LeftLoader", {0, 0}, {20, 92}, {110, 6}, nullptr},
        {"RightLoader", {1, 0}, {-20, 92}, {110, 6}, nullptr},
        {"StopLoader", {1, 0}, {-20, 22}, {110, 6}, nullptr},
        {"RepairLoader", {0, 0}, {goldRunLayout ? 130.0f : 20.0f, 22}, {110, 6}, nullptr},
        {"GBLoader", {1, 0}, {-140, 22}, {110, 6}, nullptr},
    };
    for (const Piece& p : bars)
        if (!Existing(scene, p.name))
            UiBar(scene, p.name, canvas, p.anchor, p.offset, p.size, Color::Rgba8(230, 220, 160));
    if (!Existing(scene, "GrosseBertha"))
    {
        GameObject& mortar = UiBox(scene, "GrosseBertha", canvas, {1, 0}, {-140, 30}, {110, 50});
        GameObject& button =
            UiButton(scene, "BerthaButton", mortar, {0, 0}, {}, {110, 50}, Tr(scene, "Game.Mortar"), 18.0f).GetObject();
        UiBox(scene, "ImageGB", button, {0, 0}, {}, {0, 0}).AddComponent<engine::Image>().raycastTarget = false;
    }
    for (const char* name : {"SimpleTriggers", "DoubleTriggers"})
        if (!Existing(scene, name))
            scene.CreateObject(name, &canvas);
    // The shop has a "StackPanel" of its own deep inside it; the HUD's sits on the canvas.
    if (!canvas.FindChild("StackPanel"))
    {
        GameObject& stack = UiBox(scene, "StackPanel", canvas, {1, 1}, {-20, -76}, {300, 150});
        stack.AddComponent<engine::Image>().color = PANEL;
        // The stack controller looks for its rows by these names; each lays its buttons side by side.
        for (auto [row, y] : {std::pair{"Weapons", -8.0f}, std::pair{"Bonus", -78.0f}})
        {
            auto& layout =
                UiBox(scene, row, stack, {0, 1}, {8, y}, {284, 64}).AddComponent<engine::HorizontalLayoutGroup>();
            layout.spacing = 8.0f;
        }
    }
    GameObject& fps = UiBox(scene, "FPSDisplay", canvas, {0, 1}, {20, -110}, {120, 26});
    UiText(scene, "Text", fps, "", 18.0f, engine::TextAnchor::MiddleLeft);
    fps.AddComponent<FrameCounter>();
    GameObject& gone = UiBox(scene, "MerchantGonePanel", canvas, {0.5f, 1.0f}, {0, -120}, {420, 50});
    gone.AddComponent<engine::Image>().color = PANEL;
    UiText(scene, "Text", gone, Tr(scene, "Game.MerchantGone"), 20.0f);
    gone.SetActive(false);
}

void BuildPauseMenu(engine::Scene& scene, GameObject& canvas, CanvasController& hud)
{
    engine::Handle<CanvasController> h(&hud);
    GameObject& pause = Group(scene, "PausePanel", canvas);
    pause.AddComponent<engine::Image>().color = Color::Rgba8(0, 0, 0, 120);

    GameObject& main = UiPanel(scene, "MainPausePanel", pause, {420, 400});
    UiText(scene, "Title", UiBox(scene, "TitleBox", main, {0.5f, 1}, {0, -16}, {380, 50}), Tr(scene, "Pause.Title"),
           34.0f)
        .color = GOLDEN;
    engine::Button& resume =
        UiButton(scene, "ResumeButton", main, {0.5f, 1}, {0, -90}, {300, 56}, Tr(scene, "Pause.Resume"));
    engine::Button& options =
        UiButton(scene, "OptionsButton", main, {0.5f, 1}, {0, -160}, {300, 56}, Tr(scene, "Pause.Options"));
    engine::Button& retry =
        UiButton(scene, "PauseRetryButton", main, {0.5f, 1}, {0, -230}, {300, 56}, Tr(scene, "Pause.Retry"));
    engine::Button& menu =
        UiButton(scene, "PauseMenuButton", main, {0.5f, 1}, {0, -300}, {300, 56}, Tr(scene, "Pause.Menu"));
    OnClick(resume, h, [](CanvasController& c) { c.ReturnToGame(); });
    OnClick(options, h, [](CanvasController& c) { c.Options(); });
    OnClick(retry, h, [](CanvasController& c) { c.Retry(); });
    OnClick(menu, h, [](CanvasController& c) { c.GoToMenu(); });
    hud.btn_Pause = &resume.GetObject();

    GameObject& opts = UiPanel(scene, "OptionsPanel", pause, {520, 460});
    UiText(scene, "Title", UiBox(scene, "TitleBox", opts, {0.5f, 1}, {0, -16}, {480, 50}), Tr(scene, "Options.Title"),
           32.0f)
        .color = GOLDEN;
    struct Row
    {
        const char* slider;
        const char* key;
        void (CanvasController::*action)();
    };
    const Row rows[] = {{"MusicSlider", "Options.Music", &CanvasController::MusicVolume},
                        {"EffectsSlider", "Options.Effects", &CanvasController::EffectsVolume},
                        {"VoicesSlider", "Options.Voices", &CanvasController::VoicesVolume}};
    float y = -84.0f;
    for (const Row& r : rows)
    {
        UiText(scene, "Label", UiBox(scene, std::string(r.slider) + "Label", opts, {0, 1}, {24, y}, {170, 34}),
               Tr(scene, r.key), 22.0f, engine::TextAnchor::MiddleLeft);
        engine::Slider& s =
            UiBar(scene, r.slider, opts, {0, 1}, {200, y - 6}, {290, 22}, Color::Rgba8(120, 190, 230), true);
        auto action = r.action;
        s.onValueChanged.AddListener(
            [h, action](float)
            {
                if (CanvasController* c = h.Get())
                    (c->*action)();
            });
        y -= 56.0f;
    }
    GameObject& fpsRow = UiBox(scene, "FPSToggle", opts, {0, 1}, {24, y}, {300, 34});
    auto& toggle = fpsRow.AddComponent<engine::Toggle>();
    GameObject& check = UiBox(scene, "Check", fpsRow, {0, 0.5f}, {0, 0}, {30, 30});
    auto& mark = check.AddComponent<engine::Image>();
    mark.color = GOLDEN;
    toggle.graphic = &mark;
    UiText(scene, "Label", UiBox(scene, "LabelBox", fpsRow, {0, 0.5f}, {44, 0}, {250, 34}),
           Tr(scene, "Options.FrameCounter"), 22.0f, engine::TextAnchor::MiddleLeft);
    toggle.onValueChanged.AddListener(
        [h](bool)
        {
            if (CanvasController* c = h.Get())
                c->DisplayFPSCounter();
        });
    engine::Button& language =
        UiButton(scene, "LanguageButton", opts, {0.5f, 0}, {-120, 24}, {220, 56}, Tr(scene, "Options.Language"));
    engine::Button& back =
        UiButton(scene, "OptionsBackButton", opts, {0.5f, 0}, {120, 24}, {220, 56}, Tr(scene, "Options.Back"));
    OnClick(language, h, [](CanvasController& c) { c.LangButtonClicked(); });
    OnClick(back, h, [](CanvasController& c) { c.Back(); });
    hud.btn_Options = &back.GetObject();

    GameObject& langs = UiPanel(scene, "ChangeLangPanel", pause, {420, 360});
    const char* names[] = {"English", "French", "Spanish"};
    const char* labels[] = {"English", "Français", "Español"};
    for (int i = 0; i < 3; ++i)
    {
        engine::Button& b = UiButton(scene, names[i], langs, {0.5f, 1}, {0, -24.0f - 66.0f * static_cast<float>(i)},
                                     {300, 56}, labels[i]);
        OnClick(b, h, [i](CanvasController& c) { c.LanguageChanged(i); });
    }
    engine::Button& cancel =
        UiButton(scene, "LangBackButton", langs, {0.5f, 0}, {0, 20}, {300, 56}, Tr(scene, "Options.Back"));
    OnClick(cancel, h, [](CanvasController& c) { c.CancelLangChange(); });
}

void BuildGameOver(engine::Scene& scene, GameObject& canvas, CanvasController& hud)
{
    engine::Handle<CanvasController> h(&hud);
    GameObject& over = UiPanel(scene, "GameOverPanel", canvas, {760, 600});
    UiText(scene, "Title", UiBox(scene, "TitleBox", over, {0.5f, 1}, {0, -14}, {720, 54}), Tr(scene, "GameOver.Title"),
           40.0f)
        .color = Color::Rgba8(230, 80, 60);
    UiText(scene, "GameOverText", UiBox(scene, "EpitaphBox", over, {0.5f, 1}, {0, -70}, {720, 40}), "", 22.0f).color =
        Color::Rgba8(200, 200, 210);
    UiText(scene, "GameOverScoreText", UiBox(scene, "ScoreBox", over, {0.5f, 1}, {0, -112}, {720, 70}), "", 22.0f);
    GameObject& board = UiBox(scene, "LeaderboardPanel", over, {0.5f, 1}, {0, -190}, {680, 300});
    board.AddComponent<engine::Image>().color = Color::Rgba8(8, 14, 26, 200);
    UiText(scene, "Heading", UiBox(scene, "HeadingBox", board, {0.5f, 1}, {0, -6}, {660, 36}),
           Tr(scene, "GameOver.Leaderboard"), 24.0f)
        .color = GOLDEN;
    for (int row = 0; row < CanvasController::LEADERBOARD_ROWS; ++row)
    {
        GameObject& r = UiBox(scene, "Row" + std::to_string(row), board, {0.5f, 1},
                              {0, -48.0f - 48.0f * static_cast<float>(row)}, {660, 44});
        UiLabel(scene, "Name", r, {0, 0.5f}, {10, 0}, {360, 44}, "-", engine::TextAnchor::MiddleLeft);
        UiLabel(scene, "Score", r, {0, 0.5f}, {380, 0}, {130, 44}, "-", engine::TextAnchor::MiddleRight);
        UiLabel(scene, "Time", r, {1, 0.5f}, {-10, 0}, {130, 44}, "--:--:--", engine::TextAnchor::MiddleRight);
    }
    engine::Button& retry =
        UiButton(scene, "RetryButton", over, {0.5f, 0}, {-150, 20}, {260, 60}, Tr(scene, "GameOver.Retry"));
    engine::Button& menu =
        UiButton(scene, "MenuButton", over, {0.5f, 0}, {150, 20}, {260, 60}, Tr(scene, "GameOver.Menu"));
    OnClick(retry, h, [](CanvasController& c) { c.Retry(); });
    OnClick(menu, h, [](CanvasController& c) { c.GoToMenu(); });
    hud.btn_GO = &retry.GetObject();
}

} // namespace

// ---------------------------------------------------------------- art

engine::Text& BuildSoloPopup(engine::GameObject& root)
{
    root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {0.0f, 120.0f}, {260.0f, 60.0f});
    engine::AnimatorController pop;
    engine::AnimatorState idle;
    idle.name = "Idle";
    engine::AnimatorState shown;
    shown.name = "Pop";
    pop.states = {idle, shown};
    engine::AnimatorTransition toPop;
    toPop.from = "*";
    toPop.to = "Pop";
    toPop.trigger = "Event";
    pop.transitions = {toPop};
    root.AddComponent<engine::Animator>().SetController(pop);
    engine::Scene& scene = root.GetScene();
    scene.CreateObject("Upgrade", &root).AddComponent<engine::RectTransform>();
    GameObject& damages = scene.CreateObject("Damages", &root);
    damages.AddComponent<engine::RectTransform>().Stretch();
    GameObject& text = scene.CreateObject("DamagesText", &damages);
    text.AddComponent<engine::RectTransform>().Stretch();
    engine::Text& t = text.AddComponent<engine::Text>();
    t.alignment = engine::TextAnchor::MiddleCenter;
    GameObject& arrow = scene.CreateObject("DamagesArrow", &damages);
    arrow.AddComponent<engine::RectTransform>().SetFixed({0.0f, 0.5f}, {10.0f, 0.0f}, {40.0f, 40.0f});
    arrow.AddComponent<engine::Image>().color = GOLDEN;
    return t;
}

namespace
{
// The look of a coast on its object: shallows, beach (its edge collider), grass.
void DrawCoast(GameObject& land, const std::vector<Vec2>& outline)
{
    land.SetTag("Land");
    Polygon(land, SoloScaled(outline, 1.25f), Color::Rgba8(64, 160, 175), SHALLOWS);
    Polygon(land, SoloScaled(outline, 1.1f), Color::Rgba8(95, 190, 190), SHALLOWS, 1);
    land.AddComponent<engine::EdgeCollider2D>(outline, true);
    auto& sand = Polygon(land, outline, Color::Rgba8(226, 204, 150), SAND);
    sand.outlineColor = Color::Rgba8(250, 245, 225, 200);
    sand.outlineWidth = 2.0f;
    Polygon(land, SoloScaled(outline, 0.75f), Color::Rgba8(92, 150, 70), GRASS);
    Polygon(land, SoloScaled(outline, 0.4f), Color::Rgba8(70, 125, 55), GRASS, 1);
}

// The blob's phase follows the rock's x, so two rocks rarely look alike.
void DrawRock(GameObject& rock, Vec2 at, float radius)
{
    rock.SetTag("Rock");
    rock.AddComponent<engine::CircleCollider2D>(radius);
    Polygon(rock, SoloScaled(SoloBlob({radius, radius}, 12, 0.12f, at.x), 1.4f), Color::Rgba8(200, 230, 240, 120),
            SHALLOWS);
    auto& shape = Polygon(rock, SoloBlob({radius, radius}, 12, 0.12f, at.x), Color::Rgba8(118, 112, 106), ROCKS);
    shape.outlineColor = Color::Rgba8(60, 56, 52);
    shape.outlineWidth = 2.0f;
}

void DrawWaves(engine::Scene& scene, GameObject* parent, Vec2 from, Vec2 to, int count)
{
    engine::Random& random = scene.Instance().GetRandom();
    for (int i = 0; i < count; ++i)
    {
        GameObject& crest = scene.CreateObject("Wave", parent);
        crest.SetLayer(engine::layer::Water);
        crest.GetTransform().SetPosition({random.Range(from.x, to.x), random.Range(from.y, to.y)});
        auto& line = crest.AddComponent<engine::ShapeRenderer>();
        line.kind = engine::ShapeKind::Polyline;
        line.color = Color::Rgba8(220, 240, 255, 110);
        line.sortingLayer = SEA;
        line.points = {{-0.8f, -0.15f}, {-0.3f, 0.1f}, {0.3f, 0.1f}, {0.8f, -0.15f}};
        line.lineWidth = 1.5f;
    }
}

// The map templates of the solo scenes: coasts and rocks of any map file, and the wave crests.
void RegisterMapTemplates(engine::Resources& resources)
{
    resources.RegisterTemplate(engine::MapLoader::COAST_TEMPLATE, [](GameObject& root)
                               { DrawCoast(root, root.GetComponent<engine::TemplateParams>()->Points("outline")); });
    resources.RegisterTemplate(engine::MapLoader::ROCK_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& params = *root.GetComponent<engine::TemplateParams>();
                                   DrawRock(root, params.Position(), params.Float("radius", 1.0f));
                               });
    resources.RegisterTemplate(SOLO_WAVES_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& params = *root.GetComponent<engine::TemplateParams>();
                                   DrawWaves(root.GetScene(), &root, params.Point("from"), params.Point("to"),
                                             params.Int("count", 0));
                               });
}
} // namespace

std::vector<Vec2> SoloScaled(const std::vector<Vec2>& points, float factor)
{
    std::vector<Vec2> out;
    for (Vec2 p : points)
        out.push_back(p * factor);
    return out;
}

std::vector<Vec2> SoloBlob(Vec2 radii, int points, float wobble, float phase)
{
    return engine::MapLoader::Blob(radii, points, wobble, phase);
}

engine::GameObject& SoloCoast(engine::Scene& scene, const std::string& name, Vec2 at, const std::vector<Vec2>& outline)
{
    GameObject& land = scene.CreateObject(name);
    land.GetTransform().SetPosition(at);
    DrawCoast(land, outline);
    return land;
}

void SoloRock(engine::Scene& scene, Vec2 at, float radius)
{
    GameObject& rock = scene.CreateObject("Rock");
    rock.GetTransform().SetPosition(at);
    DrawRock(rock, at, radius);
}

void SoloWaves(engine::Scene& scene, Vec2 from, Vec2 to, int count)
{
    DrawWaves(scene, nullptr, from, to, count);
}

std::optional<engine::MapInfo> LoadSoloMap(engine::Scene& scene, std::string_view path)
{
    std::string error;
    auto map = engine::MapLoader(scene.Instance()).Load(scene, path, &error);
    if (!map)
        engine::Log::Error("scenes", "\"" + scene.Name() + "\" is not built: its map does not load (" + error + ")");
    return map;
}

// ---------------------------------------------------------------- scene pieces

void RegisterSoloTemplates(engine::GameInstance& instance)
{
    if (!instance.GetResources().HasTemplate(BALL))
    {
        RegisterTemplates(instance.GetResources());
        RegisterMapTemplates(instance.GetResources());
    }
    RegisterSoloEffects(instance);
}

engine::GameObject& BuildSoloShip(engine::Scene& scene, const SoloShipDef& def)
{
    GameObject& ship = scene.CreateObject("PlayerShip");
    ship.SetTag("Player");
    ship.SetLayer(engine::layer::Player);
    ship.GetTransform().SetPosition(def.at);
    ship.GetTransform().SetRotation(def.rotation);
    ship.AddComponent<engine::Rigidbody2D>();
    ship.AddComponent<engine::CapsuleCollider2D>(Vec2{1.0f, 4.3f}, engine::CapsuleDirection::Vertical);
    ship.AddComponent<HealthController>().fireParticle = SOLO_FIRE_EFFECT;
    ship.AddComponent<SandFrictionController>();
    // The hold is sent while sailing on: no waiting panel over the sea.
    ship.AddComponent<OnlineShipBddRequest>().isRunningInbackground = true;
    auto& cannons = ship.AddComponent<PlayerCannonsManager>();
    cannons.BulletePrefab = BALL;
    cannons.BulleteLongShotPrefab = LONG_BALL;
    cannons.chainedBulletsPrefab = CHAINED_BALL;
    cannons.dragonShotPrefab = DRAGON_BALL;
    cannons.firebrandPrefab = FIREBRAND_BALL;
    cannons.GrosseBerthaPrefab = SHELL;
    cannons.MinesPrefab = MINE;
    cannons.OilPrefab = OIL;
    for (bool isDouble : {false, true})
    {
        GameObject& group = scene.CreateObject(isDouble ? "DoublePoints" : "SimplePoints", &ship);
        const int perSide = isDouble ? CANNONS_PER_SIDE : CANNONS_PER_SIDE / 2;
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
    GameObject& lookout = scene.CreateObject("Lookout", &ship);
    scene.CreateObject("VigieAlerts", &lookout);
    scene.CreateObject("VigieMerchantSpotted", &lookout);
    scene.CreateObject("MinesDropPoint", &ship).GetTransform().SetLocalPosition({0.0f, -2.2f});

    // The hull with its bow to +y, as the ship steers along its up axis.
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
    Polygon(ship, {{-0.05f, -1.9f}, {-0.2f, -2.5f}, {0.15f, -1.9f}}, Color::Rgba8(200, 40, 40), SAILS, 2);

    PlayerController& controller = ship.AddComponent<PlayerController>();
    controller.destinationPointer = MARKER;
    controller.cannonHit = SOLO_HIT_EFFECT;
    controller.cannonDeath = SOLO_WRECK_EFFECT;
    controller.fullInventory = FULL_INVENTORY;
    controller.genericAnim = POPUP;
    controller.grosseBethaPointer = POINTER;
    controller.grosseBethaCanvas = RANGE;
    controller.merchantPrime = def.merchantPrime;
    controller.navClips = {Tone("NavAye", 330.0f, 0.25f), Tone("NavHeave", 294.0f, 0.25f)};
    controller.collideClip = engine::AudioClip::NoiseBurst("Collide", 0.25f, 0.4f, 11);
    controller.deathClip = engine::AudioClip::NoiseBurst("Wreck", 1.0f, 0.4f, 13);
    controller.bonusGold = Tone("Coins", 880.0f, 0.2f);
    controller.bankerWelcomeClips = {Tone("BankerWelcome", 262.0f, 0.5f)};
    controller.anchorDown = Tone("AnchorDown", 110.0f, 0.4f);
    controller.anchorUp = Tone("AnchorUp", 147.0f, 0.4f);
    controller.bonusSpeed = Tone("Gust", 660.0f, 0.3f);
    return ship;
}

void BuildSoloAudio(engine::Scene& scene, bool goldRun)
{
    GameObject& audio = scene.CreateObject(SoundManager::AUDIO_SOURCES);
    std::vector<const char*> names = {"GameMusic_Source",   "Ambient_Source",   "Player_Source", "Enemy_Source",
                                      "Boss_Source",        "UI_Source",        "Bonus_Source",  "Fortress_Source",
                                      "PlayerVoice_Source", "EnemyVoice_Source"};
    if (goldRun)
        names.insert(names.end(),
                     {"ShopMusic_Source", "Merchant_Source", "Ally_Source", "Choeurs_Source", "PortVoice_Source",
                      "BossVoice_Source", "MerchantVoice_Source", "BankerVoice_Source", "ShopVoice_Source"});
    for (const char* name : names)
        if (!scene.Find(name))
            scene.CreateObject(name, &audio).AddComponent<engine::AudioSource>();
    auto& sounds = audio.AddComponent<SoundManager>();
    // Quiet generated tunes stand in for the music until real tracks exist.
    sounds.menuMusics = {Tone("SeaShanty", 196.0f, 8.0f, 0.08f), Tone("Doldrums", 174.6f, 8.0f, 0.08f)};
    sounds.choeur1 = Tone("ChoirLow", 220.0f, 3.0f, 0.1f);
    sounds.choeur2 = Tone("ChoirHigh", 277.2f, 3.0f, 0.1f);
    sounds.choeur1Playing = goldRun;

    GameObject& hub = scene.CreateObject(SoundPlayerManager::OBJECT_NAME);
    auto& hits = hub.AddComponent<SoundPlayerManager>();
    hits.hitBoatList = {engine::AudioClip::NoiseBurst("HitBoat", 0.2f, 0.4f, 17)};
    hits.hitRockList = {engine::AudioClip::NoiseBurst("HitRock", 0.2f, 0.4f, 19)};
    hits.hitLandList = {engine::AudioClip::NoiseBurst("HitLand", 0.2f, 0.4f, 23)};
    hits.hitBuildingList = {engine::AudioClip::NoiseBurst("HitBuilding", 0.2f, 0.4f, 29)};
}

engine::GameObject& BuildSoloHud(engine::Scene& scene, engine::GameObject* canvas)
{
    engine::GameInstance& instance = scene.Instance();
    if (!engine::EventSystem::Current(instance) && !scene.Find("EventSystem"))
    {
        GameObject& es = scene.CreateObject("EventSystem");
        auto ui = std::make_shared<engine::DeviceUiInput>(instance);
        es.AddComponent<engine::EventSystem>().SetInputProvider([ui] { return ui->Read(); });
    }
    if (!canvas)
    {
        canvas = &scene.CreateObject("Canvas");
        canvas->SetTag("Canvas");
        canvas->SetLayer(engine::layer::UI);
        auto& c = canvas->AddComponent<engine::Canvas>();
        c.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    }
    canvas->AddComponent<SoloHudFit>();
    canvas->AddComponent<CanvasShift>();
    BuildGamePanelPieces(scene, *canvas);
    BuildButtons(scene, *canvas);
    CanvasController& hud = canvas->AddComponent<CanvasController>();
    BuildPauseMenu(scene, *canvas, hud);
    BuildGameOver(scene, *canvas, hud);
    hud.saveLogo = SAVE_LOGO;
    hud.sfxClip = Tone("SampleEffect", 523.0f, 0.3f);
    hud.voiceClip = Tone("SampleVoice", 392.0f, 0.5f);
    auto& stack = canvas->AddComponent<BonusAndStackController>();
    SetSoloItemClips(stack);
    stack.bonusPower = STACK_SLOT;
    stack.weaponsPower = STACK_SLOT;
    if (GameObject* panel = canvas->FindChild("StackPanel"))
    {
        stack.stackPanel = panel;
        hud.weaponsPanel = panel->FindChild("Weapons");
        hud.bonusPanel = panel->FindChild("Bonus");
    }
    return *canvas;
}

void WireSoloHud(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& ship)
{
    auto* controller = ship.GetComponent<PlayerController>();
    if (!controller)
        return;
    engine::Handle<PlayerController> handle(controller);
    auto wire = [&](const char* name, std::function<void(PlayerController&)> action)
    {
        GameObject* o = Existing(scene, name);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button)
            return;
        button->onClick.AddListener(
            [handle, action]
            {
                if (PlayerController* s = handle.Get())
                    action(*s);
            });
    };
    // The HUD buttons do what their keys and pad buttons do.
    wire("StopButton", [](PlayerController& s) { s.StopButtonUp(); });
    wire("Repair", [](PlayerController& s) { s.RepairButtonUp(); });
    wire("MapButton", [](PlayerController& s) { s.MiniMapButtonUp(); });
    wire("PauseButton", [](PlayerController& s) { s.OptionsButtonUp(); });
    wire("StackButton", [](PlayerController& s) { s.PowerStackButtonUp(); });
    if (GameObject* o = Existing(scene, "BerthaButton"))
        if (auto* button = o->GetComponent<engine::Button>())
            if (auto* hud = canvas.GetComponent<CanvasController>())
                OnClick(*button, engine::Handle<CanvasController>(hud), [](CanvasController& c) { c.GrosseBertha(); });
    // The fire buttons are the cannons' own: they charge on press and fire on release.
}

void BuildSoloCamera(engine::Scene& scene, engine::GameObject& ship, float minOrtho, float maxOrtho)
{
    GameObject& group = scene.CreateObject("CameraTargetGroup");
    auto& targets = group.AddComponent<engine::TargetGroup>();
    targets.AddMember(ship, 1.0f, SHIP_FRAMING_RADIUS);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.GetTransform().SetPosition(ship.GetTransform().Position());
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = minOrtho;
    camera.cullingMask &= ~engine::MaskOf(engine::layer::Minimap); // map icons show on the minimap only
    camera.backgroundColor = Color::Rgba8(24, 82, 130);
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    auto& vcam = rig.AddComponent<engine::VirtualCamera>();
    vcam.follow = &targets;
    vcam.minimumOrthoSize = minOrtho;
    vcam.maximumOrthoSize = maxOrtho;
}

void BuildSoloServices(engine::Scene& scene, const std::string& mapName)
{
    scene.CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
    scene.CreateObject(mapName);
}

engine::GameObject& BuildSoloPlayer(engine::Scene& scene, const std::string& mapName, const SoloShipDef& ship)
{
    scene.CreateObject("MouseTarget");
    BuildSoloAudio(scene, false);
    BuildSoloServices(scene, mapName);
    GameObject& canvas = BuildSoloHud(scene, nullptr);
    GameObject& player = BuildSoloShip(scene, ship);
    WireSoloHud(scene, canvas, player);
    return player;
}

void SnapSoloCamera(engine::Scene& scene)
{
    if (GameObject* rig = scene.Find("Main Camera/CM vcam1"))
        if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
            vcam->SnapToTarget();
}

} // namespace game
