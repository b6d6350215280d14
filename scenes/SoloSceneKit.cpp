/*
 * Builds the solo scenes from code: generated art and sounds, the player's ship, the HUD with its
 * pause and game-over screens, and the camera. Ships, balls and HUD parts hold only template
 * paths, so RegisterSoloTemplates has to fill the instance's resources before those paths are
 * used. BuildSoloPlayer shows the order for the rest: audio and services, then the canvas, the HUD
 * controllers on it, the ship, and last the wiring that joins ship and HUD. The camera is built
 * separately from a finished ship. Pieces find one another by object name or tag, so a renamed
 * object or screen entry breaks its link without a compile error.
 */
#include "scenes/SoloSceneKit.h"

#include "core/BonusAndStackController.h"
#include "core/BulletSpawnsPointManager.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/Highscores.h"
#include "core/OnlineShipBddRequest.h"
#include "core/PlayerCannonsManager.h"
#include "core/RetriveveText.h"
#include "core/SandFrictionController.h"
#include "core/SoundPlayerManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MapLoader.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateParams.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TargetGroup.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLoader.h"
#include "scenes/SoloEffectsKit.h"
#include "solo/BallisticBulletMove.h"
#include "solo/BulletCollider.h"
#include "solo/CannonBulletMove.h"
#include "solo/CanvasController.h"
#include "solo/CanvasShift.h"
#include "solo/FrameCounter.h"
#include "solo/HideUI.h"
#include "solo/PlayerController.h"
#include "solo/PlayerHud.h"
#include "solo/PointerController.h"
#include "solo/SoloGoalBanner.h"
#include "solo/SoloHudFit.h"
#include "solo/SoundManager.h"
#include "solo/StaticBulletMove.h"
#include "solo/names/GameOverNames.h"
#include "solo/names/GoldRunHudNames.h"
#include "solo/names/PauseMenuNames.h"
#include "solo/names/SoloHudNames.h"
#include "solo/names/SoloSceneNames.h"

#include <algorithm>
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
// The numbers leave gaps, and offsets are used between them: a ball's wake is at BALLS - 1 = 27,
// the ship's map arrow at SAILS + 5 = 36. Check those sums before moving a layer, since SHALLOWS +
// 1 for the oil is already the same value as SAND.
constexpr int SHALLOWS = 2;
constexpr int SAND = 3;
constexpr int GRASS = 4;
constexpr int ROCKS = 5;
constexpr int BALLS = 28;
constexpr int HULL = 30;
constexpr int SAILS = 31;

constexpr int CANNONS_PER_SIDE = 12; // room for cannon upgrades on the largest hulls
// The rig frames the group at a tenth of the view: a ship alone is framed at the closest zoom the
// configuration allows, where hulls, balls and labels read at 1280 x 720.
constexpr float SHIP_FRAMING_RADIUS = 3.0f;
constexpr float MAP_ICON_SIZE = 6.0f; // world units: the minimap shows 140 around the ship
// Used for both the drawn disc and the collider of a mine, so what the player sees is what a hull
// touches.
constexpr float MINE_RADIUS = 0.5f;
// Resolved to a layer number at run time. Where the lookup gives a negative number, the code that
// uses it skips its step.
constexpr const char* MINIMAP_LAYER = "Minimap";

// These paths are used twice: as keys in RegisterTemplates and as the prefab names stored in the
// ship's and HUD's components. BALL has a further role, as RegisterSoloTemplates takes its
// presence to mean that the whole set is registered.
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
    // Each call adds one more ShapeRenderer, and one object may carry several: a coast stacks five
    // on itself. The sorting layer decides what covers what, and the order settles it within a
    // layer. The shape is returned so that the caller can add an outline.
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
    // There is no order parameter, so circles sharing a layer keep the component's default sorting
    // order.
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

// Shared builder of the five cannon ball templates, which differ only in colour and drawn radius.
// Flight is left to CannonBulletMove and contact to BulletCollider; the wake is a child object, so
// it travels with the ball.
void Ball(GameObject& root, Color color, float radius)
{
    const BallClips& clips = root.Instance().Service<BallClips>();
    root.SetLayer(engine::layer::PlayerBullet);
    auto& body = root.AddComponent<engine::Rigidbody2D>();
    // Bullet mode asks the physics for continuous collision, so a small fast ball does not jump
    // over a thin collider between two steps.
    body.SetBullet(true);
    // The collider stays at 0.1 whatever the drawn radius, which runs from 0.5 to 0.7. A ball
    // therefore counts as touching close to its centre, and a larger look does not make it easier
    // to hit with. As a trigger it reports contact without pushing the hull.
    root.AddComponent<engine::CircleCollider2D>(0.1f).SetTrigger(true);
    auto& ball = Circle(root, radius, color, BALLS);
    ball.outlineColor = Color::Rgba8(245, 235, 200);
    ball.outlineWidth = 1.5f;
    auto& surface = root.AddComponent<BulletCollider>();
    surface.missWaterClip = clips.water;
    surface.missLandClip = clips.land;
    surface.missCityHit = clips.city;
    auto& move = root.AddComponent<CannonBulletMove>();
    move.fireCannon = SOLO_MUZZLE_FLASH;
    GameObject& wake = root.GetScene().CreateObject("Trail", &root);
    auto& trail = wake.AddComponent<engine::ParticleSystem>();
    trail.emissionRateOverTime = 20.0f;
    trail.startSize = {0.2f, 0.45f};
    trail.startColor = {Color::Rgba8(230, 240, 255, 160), Color::Rgba8(200, 220, 240, 100)};
    // One below the balls, so the wake passes under them yet stays above land and rocks.
    trail.sortingLayer = BALLS - 1;
    // The mover keeps a plain pointer to the particle system of the child, so the child must not
    // be destroyed before the ball.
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

// Makes a child that fills its parent and carries the HUD's text look. The parent needs a
// RectTransform for the stretch to have something to fill. Callers may restyle the returned text,
// as the save logo does with its colour, since InkStyle has already run by then.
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

// Each entry pairs a path with a function that builds the object on an empty root it is handed.
// The lambdas capture nothing, so they stay valid however long the resources keep them.
void RegisterTemplates(engine::Resources& resources)
{
    resources.RegisterTemplate(BALL, [](GameObject& r) { Ball(r, Color::Rgba8(30, 30, 30), 0.5f); });
    resources.RegisterTemplate(LONG_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(60, 60, 70), 0.65f); });
    resources.RegisterTemplate(CHAINED_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(200, 170, 40), 0.5f); });
    resources.RegisterTemplate(DRAGON_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(150, 20, 20), 0.65f); });
    resources.RegisterTemplate(FIREBRAND_BALL, [](GameObject& r) { Ball(r, Color::Rgba8(255, 120, 20), 0.7f); });
    resources.RegisterTemplate(SHELL,
                               [](GameObject& root)
                               {
                                   // Kinematic, so forces and collisions do not push the shell:
                                   // its movement is left to BallisticBulletMove. It carries no
                                   // collider here.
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
                                   // The mover is handed the very collider that is added here, so
                                   // it can work with it without searching the object.
                                   mine.minesCollider = &root.AddComponent<engine::CircleCollider2D>(MINE_RADIUS);
                                   mine.minesExplode = engine::AudioClip::NoiseBurst("MineBlast", 0.5f, 0.4f, 7);
                               });
    resources.RegisterTemplate(OIL,
                               [](GameObject& root)
                               {
                                   // The slick lies at layer 3, level with the sand and below
                                   // grass, rocks and balls. Its alpha of 150 lets the sea show
                                   // through.
                                   Circle(root, 2.5f, Color::Rgba8(20, 20, 10, 150), SHALLOWS + 1);
                                   root.AddComponent<engine::ParticleSystem>();
                                   auto& slick = root.AddComponent<StaticBulletMove>();
                                   slick.oilFire = engine::AudioClip::NoiseBurst("OilFire", 1.0f, 0.2f, 3);
                                   GameObject& fires = root.GetScene().CreateObject("Fires", &root);
                                   GameObject& flame = root.GetScene().CreateObject("Flame", &fires);
                                   // Flame and smoke do not start by themselves, so a fresh slick
                                   // lies there unlit until something plays them. Smoke hangs
                                   // under Flame, and both under Fires, so hiding or moving Fires
                                   // acts on the whole blaze.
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
                                   // Only the ring is drawn, so the target under the pointer stays
                                   // visible. The sorting layer of 33 puts it above hull and
                                   // sails.
                                   ring.filled = false;
                                   auto& pointer = root.AddComponent<PointerController>();
                                   pointer.destinationPointer = MARKER;
                               });
    resources.RegisterTemplate(RANGE,
                               [](GameObject& root)
                               {
                                   // An unfilled ring of 30 world units in radius, drawn at layer
                                   // 4 so that rocks, balls and hulls cover it.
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
                                   // Anchor and pivot are both the top right corner, so the offset
                                   // of -16 on each axis leaves a 16 unit margin between the box
                                   // and the screen's edges whatever its size.
                                   root.AddComponent<engine::RectTransform>().SetFixed({1.0f, 1.0f}, {-16.0f, -16.0f},
                                                                                       {160, 36}, {1.0f, 1.0f});
                                   // The caption is looked up when the logo is built, not when the
                                   // template is registered, so it does not freeze the language
                                   // that was set at start-up.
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
                                   // The button tints its own background image. Without a target
                                   // graphic its states would have nothing to colour.
                                   root.AddComponent<engine::Button>().targetGraphic = &image;
                                   GameObject& icon = root.GetScene().CreateObject("Image", &root);
                                   icon.AddComponent<engine::RectTransform>().Stretch(8, 8, 8, 8);
                                   // The icon covers most of the slot. If it took raycasts it
                                   // would receive the pointer in place of the button below it.
                                   icon.AddComponent<engine::Image>().raycastTarget = false;
                                   UiText(root.GetScene(), "Text", root, "", 16.0f, engine::TextAnchor::LowerRight);
                               });
    resources.RegisterTemplate(POPUP,
                               [](GameObject& root)
                               {
                                   // The popup's structure is shared with other callers, who set
                                   // their own size and ink on the text it returns; here it gets
                                   // the HUD's look.
                                   engine::Text& t = BuildSoloPopup(root);
                                   t.fontSize = 30.0f;
                                   InkStyle(t);
                               });
}

// ---- HUD pieces

// Keyboard and pad focus must show: each control's look in the file becomes its normal state
// colour over a white graphic, and the focused one turns amber.
void ShowFocusUnder(GameObject& root)
{
    // Moves each control's colour out of its graphic and into the tint of its normal state. Run it
    // once per loaded screen: a second pass would read the white left by the first as the normal
    // colour and lose the one from the file.
    for (engine::Selectable* control : root.GetComponentsInChildren<engine::Selectable>(true))
    {
        // Controls whose file names no target graphic, such as a toggle or slider, may still have
        // a "Background" child; its image is taken instead. A control with neither is left as it
        // is.
        if (!control->targetGraphic)
            if (GameObject* box = control->GetObject().FindChild("Background"))
                control->targetGraphic = box->GetComponent<engine::Image>();
        engine::Graphic* graphic = control->targetGraphic.Get();
        if (!graphic)
            continue;
        // Read before the next line paints the graphic white. The tint multiplies the graphic's
        // colour, so a red of 0.25 becomes 1.0 x 0.25 and looks unchanged at rest, while a
        // selected control shows pure amber instead of amber darkened by its old colour.
        const Color normal = graphic->color;
        graphic->color = Color::White();
        control->colors.normalColor = normal;
        // Each channel is raised by 0.15 and capped at 1: 0.25 becomes 0.40, and 0.95 stops at
        // 1.0. Alpha is kept, so a see-through control stays so under the pointer.
        control->colors.highlightedColor = Color{std::min(1.0f, normal.r + 0.15f), std::min(1.0f, normal.g + 0.15f),
                                                 std::min(1.0f, normal.b + 0.15f), normal.a};
        control->colors.selectedColor = Color::Rgba8(215, 150, 40, 250);
        control->colors.pressedColor = Color::Rgba8(150, 100, 30, 250);
        control->colors.disabledColor = Color::Rgba8(60, 60, 70, 160);
        // A multiplier of 1 shows the state colours exactly as given; another value would scale
        // them all.
        control->colors.colorMultiplier = 1.0f;
    }
}

engine::GameObject* Existing(engine::Scene& scene, const std::string& name)
{
    // Searches the whole scene by bare name, so the callers need not know where the screen's file
    // has nested a widget. With duplicates the first match wins; with none the result is null,
    // which each caller tests.
    auto all = scene.FindAllNamed(name, true);
    return all.empty() ? nullptr : all.front();
}

template <class F> void OnClick(engine::Button& button, engine::Handle<CanvasController> canvas, F action)
{
    // The listener keeps a handle and its own copy of the action instead of a reference. The
    // handle is resolved again at each click, so a click that comes after the controller is gone
    // does nothing.
    button.onClick.AddListener(
        [canvas, action]
        {
            if (CanvasController* c = canvas.Get())
                action(*c);
        });
}

template <class T> T* Widget(GameObject& root, const char* path)
{
    // A missing object and one without the wanted component give the same error and null. Callers
    // skip that one widget and go on, so a single wrong path costs one control and not the whole
    // screen.
    GameObject* o = root.FindChild(path);
    T* found = o ? o->GetComponent<T>() : nullptr;
    if (!found)
        engine::Log::Error("scenes", std::string("the screen \"") + root.Name() + "\" has no \"" + path + "\"");
    return found;
}

// The buttons of a screen call the HUD controller, found by their names in the screen's file.
void WireButton(GameObject& root, const char* path, CanvasController& hud, void (CanvasController::*action)())
{
    // Takes a pointer to a member function without parameters, so it suits actions that need no
    // data. An action with an argument, such as the language choice, goes through OnClick
    // directly.
    if (auto* button = Widget<engine::Button>(root, path))
        OnClick(*button, engine::Handle<CanvasController>(&hud), [action](CanvasController& c) { (c.*action)(); });
}

// Connects the menu's main page, its options page and its language page in one pass, as all three
// belong to the same loaded object. The paths come from the names header and must match the
// screen's file.
void WirePauseMenu(GameObject& pause, CanvasController& hud)
{
    namespace menu = named::pause_menu;
    engine::Handle<CanvasController> h(&hud);
    WireButton(pause, menu::RESUME, hud, &CanvasController::ReturnToGame);
    WireButton(pause, menu::OPTIONS, hud, &CanvasController::Options);
    WireButton(pause, menu::RETRY, hud, &CanvasController::Retry);
    WireButton(pause, menu::MENU, hud, &CanvasController::GoToMenu);
    // The controller also gets the resume button's object, and further down that of the options
    // page's back button. These are plain object lookups, so a missing one leaves the field as it
    // was.
    if (GameObject* resume = pause.FindChild(menu::RESUME))
        hud.btn_Pause = resume;
    // The new slider value is not passed on: the volume methods take no argument. Each pair ties a
    // path to its method, so a new slider needs just one more row.
    const std::pair<const char*, void (CanvasController::*)()> sliders[] = {
        {menu::MUSIC_SLIDER, &CanvasController::MusicVolume},
        {menu::EFFECTS_SLIDER, &CanvasController::EffectsVolume},
        {menu::VOICES_SLIDER, &CanvasController::VoicesVolume}};
    // The capture "action = action" makes a named copy of the structured binding, because before
    // C++20 a lambda may not capture such a binding directly. Both the copy and the handle outlive
    // the loop.
    for (const auto& [path, action] : sliders)
        if (auto* slider = Widget<engine::Slider>(pause, path))
            slider->onValueChanged.AddListener(
                [h, action = action](float)
                {
                    if (CanvasController* c = h.Get())
                        (c->*action)();
                });
    if (auto* toggle = Widget<engine::Toggle>(pause, menu::FPS_TOGGLE))
        toggle->onValueChanged.AddListener(
            [h](bool)
            {
                if (CanvasController* c = h.Get())
                    c->DisplayFPSCounter();
            });
    WireButton(pause, menu::LANGUAGE, hud, &CanvasController::LangButtonClicked);
    WireButton(pause, menu::OPTIONS_BACK, hud, &CanvasController::Back);
    if (GameObject* back = pause.FindChild(menu::OPTIONS_BACK))
        hud.btn_Options = back;
    // The position in LANGUAGES is the number given to LanguageChanged, so the third button sends
    // 2. Reordering that table changes which language a button selects, and a fourth language
    // needs the loop's bound raised as well.
    for (int i = 0; i < 3; ++i)
        if (auto* button = Widget<engine::Button>(pause, menu::LANGUAGES[i]))
            OnClick(*button, h, [i](CanvasController& c) { c.LanguageChanged(i); });
    WireButton(pause, menu::LANGUAGE_BACK, hud, &CanvasController::CancelLangChange);
}

void WireGameOver(GameObject& over, CanvasController& hud)
{
    namespace end = named::game_over;
    // Retry and menu call the same controller methods as in the pause menu, so a change to either
    // method acts on both screens.
    WireButton(over, end::RETRY, hud, &CanvasController::Retry);
    WireButton(over, end::MENU, hud, &CanvasController::GoToMenu);
    if (GameObject* retry = over.FindChild(end::RETRY))
        hud.btn_GO = retry;
}

} // namespace

// ---------------------------------------------------------------- art

engine::Text& BuildSoloPopup(engine::GameObject& root)
{
    // Lays out a popup 260 x 60 in size, 120 above the centre of its parent. It returns the text
    // with only its alignment set; words, size and colour are the caller's to fill in.
    root.AddComponent<engine::RectTransform>().SetFixed({0.5f, 0.5f}, {0.0f, 120.0f}, {260.0f, 60.0f});
    engine::AnimatorController pop;
    engine::AnimatorState idle;
    idle.name = "Idle";
    engine::AnimatorState shown;
    shown.name = "Pop";
    pop.states = {idle, shown};
    // The only transition: the "Event" trigger plays "Pop" from any state. The trigger and state
    // names are strings, so whoever fires the popup has to use exactly this spelling.
    engine::AnimatorTransition toPop;
    toPop.from = "*";
    toPop.to = "Pop";
    toPop.trigger = "Event";
    pop.transitions = {toPop};
    root.AddComponent<engine::Animator>().SetController(pop);
    engine::Scene& scene = root.GetScene();
    // Created with nothing but its rectangle: it draws nothing and only provides a named child
    // beside "Damages".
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
    // Takes an outline in the object's own coordinates and layers scaled copies of it from the
    // water inward. A point 10 from the origin gives shallows at 12.5 and 11, the beach at 10 and
    // grass at 7.5 and 4. The scaling is about the origin, so the outline should surround it, or
    // the rings drift to one side.
    land.SetTag("Land");
    Polygon(land, SoloScaled(outline, 1.25f), Color::Rgba8(64, 160, 175), SHALLOWS);
    Polygon(land, SoloScaled(outline, 1.1f), Color::Rgba8(95, 190, 190), SHALLOWS, 1);
    // Only the unscaled beach line collides. The shallows are mere drawing, and a hull sails over
    // them until it reaches the sand.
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
    // The collider is a plain circle of the given radius while the drawn edge is a wobbling blob
    // of 12 points, so the two follow each other closely but not exactly.
    rock.AddComponent<engine::CircleCollider2D>(radius);
    // The pale water around the rock is the same blob enlarged 1.4 times, so a rock of radius 2
    // has a rim near 2.8. The blob's arguments must equal those of the rock shape below, or the
    // rim no longer follows its outline.
    Polygon(rock, SoloScaled(SoloBlob({radius, radius}, 12, 0.12f, at.x), 1.4f), Color::Rgba8(200, 230, 240, 120),
            SHALLOWS);
    auto& shape = Polygon(rock, SoloBlob({radius, radius}, 12, 0.12f, at.x), Color::Rgba8(118, 112, 106), ROCKS);
    shape.outlineColor = Color::Rgba8(60, 56, 52);
    shape.outlineWidth = 2.0f;
}

void DrawWaves(engine::Scene& scene, GameObject* parent, Vec2 from, Vec2 to, int count)
{
    // Draws from the instance's shared generator, two numbers per crest. A different count
    // therefore shifts what later users of the generator receive. A count of zero or less creates
    // nothing.
    engine::Random& random = scene.Instance().GetRandom();
    for (int i = 0; i < count; ++i)
    {
        GameObject& crest = scene.CreateObject("Wave", parent);
        crest.SetLayer(engine::layer::Water);
        // The position is set in world space, so the two corners mean the same with or without a
        // parent. The braces also fix the order of the draws, x before y, which plain function
        // arguments would not.
        crest.GetTransform().SetPosition({random.Range(from.x, to.x), random.Range(from.y, to.y)});
        auto& line = crest.AddComponent<engine::ShapeRenderer>();
        line.kind = engine::ShapeKind::Polyline;
        line.color = Color::Rgba8(220, 240, 255, 110);
        line.sortingLayer = SEA;
        // A crest 1.6 wide and 0.25 high, left open because it is a polyline: two slopes and a
        // flat top.
        line.points = {{-0.8f, -0.15f}, {-0.3f, 0.1f}, {0.3f, 0.1f}, {0.8f, -0.15f}};
        line.lineWidth = 1.5f;
    }
}

// The map templates of the solo scenes: coasts and rocks of any map file, and the wave crests.
void RegisterMapTemplates(engine::Resources& resources)
{
    // The builders read their values from a TemplateParams component on the root. It must be
    // attached and filled before a builder runs, since the pointer is used without a test.
    resources.RegisterTemplate(engine::MapLoader::COAST_TEMPLATE, [](GameObject& root)
                               { DrawCoast(root, root.GetComponent<engine::TemplateParams>()->Points("outline")); });
    resources.RegisterTemplate(engine::MapLoader::ROCK_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& params = *root.GetComponent<engine::TemplateParams>();
                                   // The position comes from the parameters and serves only as the
                                   // blob's phase; placing the object is not done here. A rock
                                   // without a radius gets 1.
                                   DrawRock(root, params.Position(), params.Float("radius", 1.0f));
                               });
    resources.RegisterTemplate(SOLO_WAVES_TEMPLATE,
                               [](GameObject& root)
                               {
                                   auto& params = *root.GetComponent<engine::TemplateParams>();
                                   // A template without a count draws no crests, as the default is
                                   // 0.
                                   DrawWaves(root.GetScene(), &root, params.Point("from"), params.Point("to"),
                                             params.Int("count", 0));
                               });
}
} // namespace

std::vector<Vec2> SoloScaled(const std::vector<Vec2>& points, float factor)
{
    // Returns a new list and leaves the input alone, so one outline can serve several rings.
    // Factors below 1 shrink towards the origin, and an empty list stays empty.
    std::vector<Vec2> out;
    for (Vec2 p : points)
        out.push_back(p * factor);
    return out;
}

std::vector<Vec2> SoloBlob(Vec2 radii, int points, float wobble, float phase)
{
    // Passes straight on to the map loader's own generator, so blobs made in code and blobs from
    // map files come from the same routine.
    return engine::MapLoader::Blob(radii, points, wobble, phase);
}

// For coasts placed by code instead of by a map file. The outline is relative to the given
// position, not in world coordinates, and the result looks and collides like a coast built from
// the template.
engine::GameObject& SoloCoast(engine::Scene& scene, const std::string& name, Vec2 at, const std::vector<Vec2>& outline)
{
    GameObject& land = scene.CreateObject(name);
    land.GetTransform().SetPosition(at);
    DrawCoast(land, outline);
    return land;
}

// The position is used twice, to place the rock and as the phase of its blob, so moving a rock
// along x also changes its outline.
void SoloRock(engine::Scene& scene, Vec2 at, float radius)
{
    GameObject& rock = scene.CreateObject("Rock");
    rock.GetTransform().SetPosition(at);
    DrawRock(rock, at, radius);
}

void SoloWaves(engine::Scene& scene, Vec2 from, Vec2 to, int count)
{
    // Without a parent the crests lie at the top level of the scene, whereas those of the map
    // template hang under its root.
    DrawWaves(scene, nullptr, from, to, count);
}

bool CheckSoloScreens(engine::Scene& scene, bool goldRun)
{
    // Meant to run before anything is built, so that a broken screen stops the scene early instead
    // of leaving half a HUD. It loads nothing into the scene; the caller has to act on false.
    std::vector<const char*> files = {named::solo_hud::FILE, named::pause_menu::FILE, named::game_over::FILE};
    // The two extra files matter only to the gold run, so other scenes still build when one of
    // those is broken.
    if (goldRun)
        files.insert(files.end(), {named::goldrun_hud::PURSE_FILE, named::goldrun_hud::GAIN_FILE});
    engine::UiCheckDef def;
    def.requireEnglishKeys = false; // a missing text shows empty; the resource test guards the tables
    bool ok = true;
    for (const char* file : files)
        for (const std::string& error : engine::UiLoader(scene.Instance()).Check(file, def))
        {
            // Every error is logged, but the message about the scene only with the first, because
            // ok is still true then. Three errors in two files give three "ui" lines, one "scenes"
            // line and a result of false.
            engine::Log::Error("ui", error);
            if (ok)
                engine::Log::Error("scenes",
                                   "\"" + scene.Name() + "\" is not built: its screens do not load (" + error + ")");
            ok = false;
        }
    return ok;
}

std::optional<engine::MapInfo> LoadSoloMap(engine::Scene& scene, std::string_view path)
{
    // The loader writes its reason into this string, which is used only on failure. An empty
    // result has already been logged, so the caller only needs to give up the scene.
    std::string error;
    auto map = engine::MapLoader(scene.Instance()).Load(scene, path, &error);
    if (!map)
        engine::Log::Error("scenes", "\"" + scene.Name() + "\" is not built: its map does not load (" + error + ")");
    return map;
}

// ---------------------------------------------------------------- scene pieces

void RegisterSoloTemplates(engine::GameInstance& instance)
{
    // One path stands for the whole set: the first scene registers everything and later scenes of
    // the same instance skip it. A template added to either function thus needs no check of its
    // own. The effects are kept outside this test.
    if (!instance.GetResources().HasTemplate(BALL))
    {
        RegisterTemplates(instance.GetResources());
        RegisterMapTemplates(instance.GetResources());
    }
    RegisterSoloEffects(instance);
}

// Assembles the ship in code: body and health, cannons with their spawn points, map arrow,
// lookout, hull and sails, then the controller with its template paths and sounds. It does not
// touch the HUD, which WireSoloHud attaches once both exist.
engine::GameObject& BuildSoloShip(engine::Scene& scene, const SoloShipDef& def)
{
    GameObject& ship = scene.CreateObject("PlayerShip");
    ship.SetTag("Player");
    ship.SetLayer(engine::layer::Player);
    ship.GetTransform().SetPosition(def.at);
    ship.GetTransform().SetRotation(def.rotation);
    ship.AddComponent<engine::Rigidbody2D>();
    // The capsule reaches 2.15 from the centre both ways. At the bow that is exactly the hull's
    // tip; at the stern it goes 0.25 past the drawn end at -1.9. Its width of 1.0 is slightly less
    // than the hull's 1.1.
    ship.AddComponent<engine::CapsuleCollider2D>(Vec2{1.0f, 4.3f}, engine::CapsuleDirection::Vertical);
    ship.AddComponent<HealthController>().fireParticle = SOLO_FIRE_EFFECT;
    ship.AddComponent<SandFrictionController>();
    // The hold is sent while sailing on: no waiting panel over the sea.
    ship.AddComponent<OnlineShipBddRequest>().isRunningInbackground = true;
    // The cannons store paths and not objects, so the templates only have to be registered by the
    // time something is fired.
    auto& cannons = ship.AddComponent<PlayerCannonsManager>();
    cannons.BulletePrefab = BALL;
    cannons.BulleteLongShotPrefab = LONG_BALL;
    cannons.chainedBulletsPrefab = CHAINED_BALL;
    cannons.dragonShotPrefab = DRAGON_BALL;
    cannons.firebrandPrefab = FIREBRAND_BALL;
    cannons.GrosseBerthaPrefab = SHELL;
    cannons.MinesPrefab = MINE;
    cannons.OilPrefab = OIL;
    // Two sets of points are made, 6 a side for the simple broadside and 12 a side for the double
    // one. Each set gets its own manager, told by the flag which of the two it is.
    for (bool isDouble : {false, true})
    {
        GameObject& group = scene.CreateObject(isDouble ? "DoublePoints" : "SimplePoints", &ship);
        const int perSide = isDouble ? CANNONS_PER_SIDE : CANNONS_PER_SIDE / 2;
        for (int i = 0; i < perSide; ++i)
        {
            // Spreads the points from -1.4 upward in steps of 2.8 / perSide. With 6 a side they
            // run from -1.4 to about 0.93 in steps of 0.47, with 12 to about 1.17 in steps of
            // 0.23. As i stops short of perSide, 1.4 itself is not reached.
            const float y = -1.4f + 2.8f * static_cast<float>(i) / static_cast<float>(perSide);
            // L and R points sit at x = -0.55 and 0.55, the hull's widest half-width, so shots
            // start at the ship's side and not inside it.
            scene.CreateObject(std::string("L").append(std::to_string(i)), &group)
                .GetTransform()
                .SetLocalPosition({-0.55f, y});
            scene.CreateObject(std::string("R").append(std::to_string(i)), &group)
                .GetTransform()
                .SetLocalPosition({0.55f, y});
        }
        group.AddComponent<BulletSpawnsPointManager>().IsDoubleSpawnsPoint = isDouble;
    }
    // What the minimap shows of the ship: the hull's layer is hidden there, this arrow only there.
    GameObject& icon = scene.CreateObject("MapIcon", &ship);
    if (const int minimap = engine::LayerByName(MINIMAP_LAYER); minimap >= 0)
        icon.SetLayer(minimap);
    // An arrow with its tip 6 ahead of the centre, its tails 4.2 behind and a notch at -1.8. It is
    // far larger than the hull of about 4 units so that it can still be read on the map, and as a
    // child of the ship it turns with the heading.
    auto& arrow = Polygon(icon,
                          {{0.0f, MAP_ICON_SIZE},
                           {MAP_ICON_SIZE * 0.6f, -MAP_ICON_SIZE * 0.7f},
                           {0.0f, -MAP_ICON_SIZE * 0.3f},
                           {-MAP_ICON_SIZE * 0.6f, -MAP_ICON_SIZE * 0.7f}},
                          Color::Rgba8(255, 210, 60), SAILS + 5);
    arrow.outlineColor = Color::Rgba8(40, 20, 10);
    arrow.outlineWidth = 3.0f;
    GameObject& lookout = scene.CreateObject("Lookout", &ship);
    // The lookout's cries over the mast: red for an ambush, gold for a merchant in sight.
    for (const auto& [name, colour] : {std::pair{"VigieAlerts", Color::Rgba8(230, 40, 40)},
                                       std::pair{"VigieMerchantSpotted", Color::Rgba8(255, 205, 60)}})
    {
        GameObject& alert = scene.CreateObject(name, &lookout);
        // Placed 3.2 ahead of the ship's centre along its own axis. Like the other children it
        // rotates with the ship.
        alert.GetTransform().SetLocalPosition({0.0f, 3.2f});
        // A bar that widens upward from 0.4 to 1.8, with the dot added below, makes an exclamation
        // mark. Both parts are on one object, so hiding that object hides the whole cry.
        Polygon(alert, {{-0.25f, 0.4f}, {0.25f, 0.4f}, {0.12f, 1.8f}, {-0.12f, 1.8f}}, colour, SAILS + 4).outlineWidth =
            1.5f;
        Circle(alert, 0.22f, colour, SAILS + 4);
    }
    // Lies 0.3 behind the drawn stern at -1.9 and just past the end of the capsule at -2.15.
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
    // One sail ahead of the centre and one behind it. Each is 2 wide against a hull of 1.1 and
    // bulges towards the bow.
    for (float y : {0.7f, -0.6f})
    {
        GameObject& sailObject = scene.CreateObject("Sail", &ship);
        // The layer belongs to each object, so a sail is put on the player's layer explicitly and
        // is treated like the hull by whatever filters by layer.
        sailObject.SetLayer(engine::layer::Player);
        sailObject.GetTransform().SetLocalPosition({0.0f, y});
        auto& sail = Polygon(sailObject, {{-1.0f, 0.0f}, {-0.6f, 0.3f}, {0.0f, 0.38f}, {0.6f, 0.3f}, {1.0f, 0.0f}},
                             Color::Rgba8(244, 238, 222, 240), SAILS);
        sail.outlineColor = Color::Rgba8(150, 140, 120);
        sail.outlineWidth = 1.5f;
    }
    // A small pennant trailing 0.6 behind the stern. Order 2 places it above the other shapes of
    // the sails' layer.
    Polygon(ship, {{-0.05f, -1.9f}, {-0.2f, -2.5f}, {0.15f, -1.9f}}, Color::Rgba8(200, 40, 40), SAILS, 2);

    // Added after the other components and children are in place. Its fields are filled
    // afterwards, most of them with template paths that are resolved later by name.
    PlayerController& controller = ship.AddComponent<PlayerController>();
    controller.destinationPointer = MARKER;
    cannons.pingChargedFire = SOLO_CHARGE_MARKER;
    controller.cannonHit = SOLO_HIT_EFFECT;
    controller.cannonDeath = SOLO_WRECK_EFFECT;
    controller.fullInventory = FULL_INVENTORY;
    controller.genericAnim = POPUP;
    controller.grosseBethaPointer = POINTER;
    controller.grosseBethaCanvas = RANGE;
    // Carried over unchanged from the scene's definition, the one gameplay value here that differs
    // from scene to scene.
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

// Creates one audio source per named channel, ten in any solo scene and nine more for the gold
// run, all under the object that carries the SoundManager. Names are the link between a channel
// and its source, so a typo here leaves that channel without one.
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
    // The flag is raised only for the gold run, although both choir clips are made in either case.
    sounds.choeur1Playing = goldRun;

    BuildPositionalSounds(scene);
}

void BuildPositionalSounds(engine::Scene& scene)
{
    // Returns at once if the hub exists, so the function can be called again, by BuildSoloAudio or
    // by a scene directly, without making a second hub.
    if (scene.Find(SoundPlayerManager::OBJECT_NAME))
        return;
    GameObject& hub = scene.CreateObject(SoundPlayerManager::OBJECT_NAME);
    auto& hits = hub.AddComponent<SoundPlayerManager>();
    hits.hitBoatList = {engine::AudioClip::NoiseBurst("HitBoat", 0.2f, 0.4f, 17)};
    hits.hitRockList = {engine::AudioClip::NoiseBurst("HitRock", 0.2f, 0.4f, 19)};
    hits.hitLandList = {engine::AudioClip::NoiseBurst("HitLand", 0.2f, 0.4f, 23)};
    hits.hitBuildingList = {engine::AudioClip::NoiseBurst("HitBuilding", 0.2f, 0.4f, 29)};
    if (!scene.Find(SoundPlayerManager::PLAYER_SOURCE_NAME))
        scene.CreateObject(SoundPlayerManager::PLAYER_SOURCE_NAME, &hub).AddComponent<engine::AudioSource>();
}

// Creates the root that the other HUD functions build on: BuildSoloHud adds the controllers and
// further screens, and BuildSoloGoal finds it again by its tag. If the HUD's file does not load,
// the canvas is still returned, only without widgets, which is why CheckSoloScreens should come
// first.
engine::GameObject& BuildSoloCanvas(engine::Scene& scene)
{
    GameObject& canvas = scene.CreateObject(named::solo_scene::CANVAS);
    canvas.SetTag(named::solo_scene::CANVAS_TAG);
    canvas.SetLayer(engine::layer::UI);
    auto& c = canvas.AddComponent<engine::Canvas>();
    // Scales the interface with the screen, so the fixed sizes used in this code are layout units
    // and not pixels.
    c.scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    if (engine::UiLoader(scene.Instance()).Load(scene, named::solo_hud::FILE, &canvas))
        if (GameObject* fps = canvas.FindChild(named::solo_hud::FPS_DISPLAY))
            fps->AddComponent<FrameCounter>();
    return canvas;
}

// Expects the canvas from BuildSoloCanvas, because the stack panel and the fire icons are looked
// up in the HUD already loaded there. It returns the same canvas, so the two calls can be nested.
engine::GameObject& BuildSoloHud(engine::Scene& scene, engine::GameObject& canvas)
{
    engine::GameInstance& instance = scene.Instance();
    // An event system is made only if none is current and none stands in the scene, since two of
    // them would both handle the same clicks and keys.
    if (!engine::EventSystem::Current(instance) && !scene.Find(named::solo_scene::EVENT_SYSTEM))
    {
        GameObject& es = scene.CreateObject(named::solo_scene::EVENT_SYSTEM);
        // The provider lambda holds a shared pointer to the input reader, so the reader lives
        // exactly as long as something keeps the provider. A reference to a local would dangle
        // once this function returns.
        auto ui = std::make_shared<engine::DeviceUiInput>(instance);
        es.AddComponent<engine::EventSystem>().SetInputProvider([ui] { return ui->Read(); });
    }
    canvas.AddComponent<SoloHudFit>();
    canvas.AddComponent<CanvasShift>();
    CanvasController& hud = canvas.AddComponent<CanvasController>();
    engine::UiLoader screens(instance);
    // A screen that does not load gives null and is skipped with its wiring, while the rest of the
    // HUD is still built.
    if (GameObject* pause = screens.LoadOne(scene, named::pause_menu::FILE, &canvas))
    {
        WirePauseMenu(*pause, hud);
        ShowFocusUnder(*pause);
    }
    if (GameObject* over = screens.LoadOne(scene, named::game_over::FILE, &canvas))
    {
        WireGameOver(*over, hud);
        ShowFocusUnder(*over);
    }
    hud.saveLogo = SAVE_LOGO;
    hud.sfxClip = Tone("SampleEffect", 523.0f, 0.3f);
    hud.voiceClip = Tone("SampleVoice", 392.0f, 0.5f);
    auto& stack = canvas.AddComponent<BonusAndStackController>();
    SetSoloItemClips(stack);
    // Both sides share one sprite, found under the plain cannon ball's path. The effects must be
    // registered by then, or the lookup finds nothing and the icons stay empty.
    stack.icoLeftCannons = stack.icoRightCannons = instance.GetResources().TryGetSprite(SOLO_CANNON_ICON);
    // Only images without a sprite are filled, so an icon set in the HUD's file is kept.
    for (const char* name : {"ImageLeftFire", "ImageRightFire"})
        if (GameObject* icon = Existing(scene, name))
            if (auto* image = icon->GetComponent<engine::Image>(); image && !image->sprite)
                image->sprite = stack.icoLeftCannons;
    stack.bonusPower = STACK_SLOT;
    stack.weaponsPower = STACK_SLOT;
    // One panel serves two components: the stack gets the panel as a whole, the HUD controller its
    // weapons and powers halves. Without the panel none of the three fields is set.
    if (GameObject* panel = canvas.FindChild(named::solo_hud::STACK_PANEL))
    {
        stack.stackPanel = panel;
        hud.weaponsPanel = panel->FindChild(named::solo_hud::STACK_WEAPONS);
        hud.bonusPanel = panel->FindChild(named::solo_hud::STACK_POWERS);
    }
    // The capture keys only where a developer wants them: a player's K or O must not blank the HUD.
    const auto launch = GameConfigurationManager::Of(instance).appLaunchType;
    // Any launch type other than these two leaves the component out, so a newly added type has no
    // capture keys by default.
    if (launch == GameConfigurationManager::AppLaunchType::Dev ||
        launch == GameConfigurationManager::AppLaunchType::DevLocal)
        canvas.AddComponent<HideUI>();
    return canvas;
}

// Runs last, when both the HUD and the ship exist, and links them both ways: the ship receives the
// HUD it updates, and the HUD's buttons receive the ship they command. A ship without a
// PlayerController leaves everything unwired.
void WireSoloHud(engine::Scene& scene, engine::GameObject& canvas, engine::GameObject& ship)
{
    auto* controller = ship.GetComponent<PlayerController>();
    if (!controller)
        return;
    // The ship drives the HUD this scene built.
    controller->SetHud(PlayerHud::Find(scene, GameSettings::Of(scene.Instance()).SoloMode == SoloMode::GoldenRun));
    // The buttons may outlive the ship, so they keep a handle and not the raw pointer.
    engine::Handle<PlayerController> handle(controller);
    auto wire = [&](const char* name, std::function<void(PlayerController&)> action)
    {
        // A missing button is passed over in silence here, unlike in Widget, so a HUD file may
        // leave some of them out.
        GameObject* o = Existing(scene, name);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button)
            return;
        // The helper itself captures by reference, which is fine as it runs only inside this
        // function. The listener stays behind on the button, so it copies the handle and the
        // action.
        button->onClick.AddListener(
            [handle, action]
            {
                if (PlayerController* s = handle.Get())
                    action(*s);
            });
    };
    // The HUD buttons do what their keys and pad buttons do.
    wire(named::solo_hud::STOP_BUTTON, [](PlayerController& s) { s.StopButtonUp(); });
    wire(named::solo_hud::REPAIR_BUTTON, [](PlayerController& s) { s.RepairButtonUp(); });
    wire(named::solo_hud::MAP_BUTTON, [](PlayerController& s) { s.MiniMapButtonUp(); });
    wire(named::solo_hud::PAUSE_BUTTON, [](PlayerController& s) { s.OptionsButtonUp(); });
    wire(named::solo_hud::STACK_BUTTON, [](PlayerController& s) { s.PowerStackButtonUp(); });
    // This button goes to the HUD controller and not to the ship, so it needs the CanvasController
    // that BuildSoloHud has put on the canvas.
    if (GameObject* o = Existing(scene, "BerthaButton"))
        if (auto* button = o->GetComponent<engine::Button>())
            if (auto* hud = canvas.GetComponent<CanvasController>())
                OnClick(*button, engine::Handle<CanvasController>(hud), [](CanvasController& c) { c.GrosseBertha(); });
    // The fire buttons are the cannons' own: they charge on press and fire on release.
}

// Needs the finished ship, both as the member of the target group and for the starting position.
// Both limits are orthographic sizes: the smaller is the closest zoom.
void BuildSoloCamera(engine::Scene& scene, engine::GameObject& ship, float minOrtho, float maxOrtho)
{
    GameObject& group = scene.CreateObject("CameraTargetGroup");
    auto& targets = group.AddComponent<engine::TargetGroup>();
    targets.AddMember(ship, 1.0f, SHIP_FRAMING_RADIUS);
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    // Starts the camera over the ship, at the closest zoom set below, so the view does not begin
    // at the world's origin and travel to it.
    cameraObject.GetTransform().SetPosition(ship.GetTransform().Position());
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographicSize = minOrtho;
    // The minimap's icons show only while the map is open.
    if (const int minimap = engine::LayerByName(MINIMAP_LAYER); minimap >= 0)
        camera.cullingMask &= ~engine::MaskOf(minimap);
    // Cleared in addition to the layer found by name above, as the two numbers need not be equal.
    // If they are, clearing the same bit twice changes nothing.
    camera.cullingMask &= ~engine::MaskOf(engine::layer::Minimap); // map icons show on the minimap only
    camera.backgroundColor = Color::Rgba8(24, 82, 130);
    // SnapSoloCamera looks this object up by the path "Main Camera/CM vcam1", so neither its name
    // nor its parent may change without changing that path too.
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    auto& vcam = rig.AddComponent<engine::VirtualCamera>();
    // The rig follows the group and not the ship itself, so a further member added to the group is
    // framed without touching the camera.
    vcam.follow = &targets;
    vcam.minimumOrthoSize = minOrtho;
    vcam.maximumOrthoSize = maxOrtho;
}

void BuildSoloServices(engine::Scene& scene, const std::string& mapName)
{
    scene.CreateObject(Highscores::LEADERBOARD_MANAGER).AddComponent<Highscores>();
    // An empty object that only carries the map's name, so that it can be found in the scene.
    scene.CreateObject(mapName);
}

// The usual set for a scene with a player, always without the gold run's extra audio sources.
// Templates, screen check, map and camera are not part of it: the templates have to be registered
// beforehand, and the camera needs the ship returned here.
engine::GameObject& BuildSoloPlayer(engine::Scene& scene, const std::string& mapName, const SoloShipDef& ship)
{
    scene.CreateObject(named::solo_scene::MOUSE_TARGET);
    BuildSoloAudio(scene, false);
    BuildSoloServices(scene, mapName);
    GameObject& canvas = BuildSoloHud(scene, BuildSoloCanvas(scene));
    GameObject& player = BuildSoloShip(scene, ship);
    // Comes after the two builders because it looks for the buttons in the finished HUD and for
    // the controller on the finished ship.
    WireSoloHud(scene, canvas, player);
    return player;
}

// Shows the scene's goal in a banner inside the HUD's game panel, so it is shown and hidden along
// with that panel. Call it after the canvas is built; without a canvas or panel it does nothing.
void BuildSoloGoal(engine::Scene& scene, const char* key)
{
    GameObject* canvas = scene.FindWithTag(named::solo_scene::CANVAS_TAG);
    GameObject* panel = canvas ? canvas->FindChild("GamePanel") : nullptr;
    if (!panel)
        return;
    GameObject& banner = scene.CreateObject("GoalBanner", panel);
    // Anchored and pivoted at the middle of the top edge: the banner's top hangs 112 below the
    // panel's top and its 56 units of height extend down to 168.
    banner.AddComponent<engine::RectTransform>().SetFixed({0.5f, 1.0f}, {0.0f, -112.0f}, {640.0f, 56.0f}, {0.5f, 1.0f});
    banner.AddComponent<engine::Image>().color = PANEL;
    engine::Text& text =
        UiText(scene, "GoalText", banner, scene.Instance().Service<engine::Localisation>().Text(key), 20.0f);
    // The text is already translated when the banner is made; the key is stored with it as well,
    // so the object still knows which entry it shows.
    text.GetObject().AddComponent<RetriveveText>().key = key;
    banner.AddComponent<SoloGoalBanner>();
}

void SnapSoloCamera(engine::Scene& scene)
{
    // Puts the virtual camera on its target at once instead of letting it glide there, which is
    // useful after the ship has been placed or moved. Before BuildSoloCamera has run there is no
    // rig to find, and the call does nothing.
    if (GameObject* rig = scene.Find("Main Camera/CM vcam1"))
        if (auto* vcam = rig->GetComponent<engine::VirtualCamera>())
            vcam->SnapToTarget();
}

} // namespace game
