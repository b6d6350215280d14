/*
 * Builds a small solo sea, ship and HUD entirely in code, so tests of the ship, its guns and the
 * HUD need no map or UI file. SetUp opens a scope for the headless game and puts a scripted
 * backend in place, then a test calls Build once to set the configuration, create the objects and
 * run the first frame. Build also fills the handles behind Ship(), Health(), Canvas() and Body(),
 * so those accessors and the helpers that use them are valid only after it. Clicks, coasts and
 * pick-ups added later act on the same live scene, and the test must step frames itself to see
 * their effect.
 */
#include "tests/solo/SoloSceneFixture.h"

#include "core/BulletSpawnsPointManager.h"
#include "core/ConsumableDefinition.h"
#include "core/ConsumableOnMapController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/PlayerCannonsManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/http/FakeHttpTransport.h"
#include "engine/http/HttpClient.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Display.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DeviceUiInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/names/SoloSceneNames.h"

#include <memory>

namespace solo_testing
{
namespace
{

using engine::GameObject;
using engine::Vec2;

// A HUD box placed by its top-left corner, in canvas pixels from the canvas's top left.
GameObject& Box(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft, Vec2 size)
{
    GameObject& o = scene.CreateObject(name, &parent);
    // Anchor and pivot are both the upper left corner and UI y grows upward, so the downward
    // offset is negated: a box asked for at (1140, 20) is stored at (1140, -20). ScreenOfButton
    // reverses this sign.
    o.AddComponent<engine::RectTransform>().SetFixed({0.0f, 1.0f}, {topLeft.x, -topLeft.y}, size, {0.0f, 1.0f});
    return o;
}

engine::Button& HudButton(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft)
{
    // ScreenOfButton adds half of this fixed 120 x 60 size to find the centre, so the two must
    // change together.
    GameObject& o = Box(scene, name, parent, topLeft, {120.0f, 60.0f});
    engine::Image& image = o.AddComponent<engine::Image>();
    engine::Button& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &image;
    return button;
}

engine::Slider& HudSlider(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 topLeft)
{
    GameObject& o = Box(scene, name, parent, topLeft, {120.0f, 10.0f});
    engine::Slider& slider = o.AddComponent<engine::Slider>();
    // The bars just display a value, so a click that lands on one must not drag it.
    slider.SetInteractable(false);
    return slider;
}

GameObject& CannonGroup(engine::Scene& scene, GameObject& ship, const std::string& name, bool isDouble, int perSide)
{
    GameObject& group = scene.CreateObject(name, &ship);
    for (int i = 0; i < perSide; ++i)
    {
        // Points start at -1.5 and advance by 3 / perSide, so the last one stops a step short of
        // +1.5. Six per side gives -1.5, -1.0 and so on up to 1.0; twelve gives steps of 0.25 up
        // to 1.25.
        const float y = -1.5f + 3.0f * static_cast<float>(i) / static_cast<float>(perSide);
        // The hull capsule is 1.0 wide, so its side is at 0.5 and these points stand 0.1 outside
        // it.
        scene.CreateObject(std::string("L").append(std::to_string(i)), &group)
            .GetTransform()
            .SetLocalPosition({-0.6f, y});
        scene.CreateObject(std::string("R").append(std::to_string(i)), &group)
            .GetTransform()
            .SetLocalPosition({0.6f, y});
    }
    group.AddComponent<game::BulletSpawnsPointManager>().IsDoubleSpawnsPoint = isDouble;
    return group;
}

} // namespace

// The order matters: modes and configuration first, then templates, then the objects, and last the
// frame that starts them. A component that reads the mode or asks for a template on starting
// therefore finds it ready.
void SoloSceneFixture::Build(SoloSceneDef def)
{
    // A first run has no save file yet; the configuration says so and starts a fresh record.
    ExpectErrors("save");
    game::GameSettings::Of(Game()).GameMode = game::GameMode::SoloMode;
    game::GameSettings::Of(Game()).SoloMode = def.mode;
    game::GameConfigurationManager& config = Config();
    config.loadConfiguration();
    // These values are set after loadConfiguration, so whatever loading stores cannot replace what
    // the test asks for.
    config.appDevice = def.mobile ? game::GameConfigurationManager::AppDeviceType::Mobile
                                  : game::GameConfigurationManager::AppDeviceType::PC;
    config.screenOrient = 3;
    config.InGameOrthoSizeMax = 70.0f;
    config.InGameOrthoSizeMin = 32.0f;
    // The definition is added just when the id is absent, which keeps the list free of duplicates
    // if loading already supplied it.
    if (!config.IsConsumableDefinitionById(CONSUMABLE_ID))
        config.consumableDefinitionList.push_back(std::make_shared<game::ConsumableDefinition>(CONSUMABLE_ID));

    engine::Resources& resources = Game().GetResources();
    // The root gets a child named "Text" with a text component, the least an inventory notice
    // needs to carry a label. The name registered here is the one handed to the ship's controller
    // below.
    resources.RegisterTemplate(FULL_INVENTORY_TEMPLATE,
                               [](GameObject& root)
                               {
                                   GameObject& label = root.GetScene().CreateObject("Text", &root);
                                   label.AddComponent<engine::Text>();
                               });
    resources.RegisterTemplate(MARKER_TEMPLATE, [](GameObject&) {});

    engine::Scene& scene = GetScene();
    // The batch stays open until the whole hierarchy exists. The ship finds its buttons and
    // loaders by name, so the object names below are part of the contract and a renamed one would
    // not be wired.
    scene.BeginBatch();

    GameObject& es = scene.CreateObject("EventSystem");
    engine::EventSystem& events = es.AddComponent<engine::EventSystem>();
    auto ui = std::make_shared<engine::DeviceUiInput>(Game());
    // The lambda holds a shared pointer, so the input reader lives as long as the event system
    // keeps its provider, well past the end of Build.
    events.SetInputProvider([ui] { return ui->Read(); });

    GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>().orthographicSize = CAMERA_ORTHO;
    GameObject& rig = scene.CreateObject("CM vcam1", &cameraObject);
    rig.AddComponent<engine::VirtualCamera>();
    scene.CreateObject("CameraTargetGroup");
    scene.CreateObject(game::named::solo_scene::MOUSE_TARGET);

    GameObject& audio = scene.CreateObject("AUDIO_SOURCES");
    for (const char* name : {"GameMusic_Source", "Ambient_Source", "Player_Source", "Enemy_Source", "Boss_Source",
                             "UI_Source", "Bonus_Source", "Fortress_Source", "PlayerVoice_Source", "EnemyVoice_Source"})
        scene.CreateObject(name, &audio).AddComponent<engine::AudioSource>();

    // HUD.
    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.SetTag("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvas_ = &canvasObject.AddComponent<game::CanvasController>();
    // The panel covers the full 1280 x 720 canvas that the positions below are measured on.
    GameObject& panel = Box(scene, "GamePanel", canvasObject, {0.0f, 0.0f}, {1280.0f, 720.0f});
    GameObject& texts = scene.CreateObject("Texts", &panel);
    GameObject& column = scene.CreateObject("LeftColumn", &texts);
    GameObject& healthText = scene.CreateObject("HealthText", &column);
    HudSlider(scene, "HealthSlider", healthText, {10.0f, 660.0f});
    Box(scene, "HealthDisplayValue", healthText, {140.0f, 660.0f}, {60.0f, 20.0f}).AddComponent<engine::Text>();
    GameObject& armorText = scene.CreateObject("ArmorText", &column);
    HudSlider(scene, "ArmorSlider", armorText, {10.0f, 690.0f});
    Box(scene, "ArmorDisplayValue", armorText, {140.0f, 690.0f}, {60.0f, 20.0f}).AddComponent<engine::Text>();

    // The side columns keep equal margins: the left one starts at 20, and the right one starts at
    // 1140 and ends at 1260, 20 short of the canvas edge.
    HudButton(scene, "LeftFire", canvasObject, {20.0f, 500.0f});
    HudButton(scene, "RightFire", canvasObject, {1140.0f, 500.0f});
    HudButton(scene, "Repair", canvasObject, {20.0f, 20.0f});
    HudButton(scene, "PauseButton", canvasObject, {1140.0f, 20.0f});
    HudButton(scene, "MapButton", canvasObject, {1000.0f, 20.0f});
    HudButton(scene, "StackButton", canvasObject, {860.0f, 20.0f});
    HudButton(scene, "StopButton", canvasObject, {1140.0f, 400.0f});
    // Each loader sits five pixels below its button. Repair spans 20 to 80 and its loader starts
    // at 85; LeftFire spans 500 to 560 and its loader starts at 565.
    HudSlider(scene, "RepairLoader", canvasObject, {20.0f, 85.0f});
    HudSlider(scene, "StopLoader", canvasObject, {1140.0f, 465.0f});
    HudSlider(scene, "LeftLoader", canvasObject, {20.0f, 565.0f});
    HudSlider(scene, "RightLoader", canvasObject, {1140.0f, 565.0f});
    GameObject& mortar = Box(scene, "GrosseBertha", canvasObject, {1000.0f, 400.0f}, {120.0f, 60.0f});
    // This button is a child of the mortar box, so its position is relative to that box and not to
    // the canvas.
    engine::Button& mortarButton = HudButton(scene, "BerthaButton", mortar, {0.0f, 0.0f});
    Box(scene, "ImageGB", mortarButton.GetObject(), {0.0f, 0.0f}, {120.0f, 60.0f}).AddComponent<engine::Image>();
    HudSlider(scene, "GBLoader", canvasObject, {1000.0f, 465.0f});
    scene.CreateObject("SimpleTriggers", &canvasObject);
    scene.CreateObject("DoubleTriggers", &canvasObject);

    // The ship.
    GameObject& ship = scene.CreateObject("PlayerShip");
    ship.SetTag("Player");
    ship.SetLayer(engine::layer::Player);
    // The pose is set before the body and collider are added, so both come into being at the start
    // position and heading.
    ship.GetTransform().SetPosition(def.shipAt);
    ship.GetTransform().SetRotation(def.shipRotation);
    body_ = &ship.AddComponent<engine::Rigidbody2D>();
    // The long axis follows local y, the bow's direction at rotation 0. Half the length is 2.15,
    // which puts the mine drop point at -2.2 just behind the stern.
    ship.AddComponent<engine::CapsuleCollider2D>(Vec2{1.0f, 4.3f}, engine::CapsuleDirection::Vertical);
    health_ = &ship.AddComponent<game::HealthController>();
    ship.AddComponent<game::PlayerCannonsManager>();
    CannonGroup(scene, ship, "SimplePoints", false, 6);
    CannonGroup(scene, ship, "DoublePoints", true, 12);
    GameObject& lookout = scene.CreateObject("Lookout", &ship);
    scene.CreateObject("VigieAlerts", &lookout);
    scene.CreateObject("VigieMerchantSpotted", &lookout);
    scene.CreateObject("MinesDropPoint", &ship).GetTransform().SetLocalPosition({0.0f, -2.2f});
    // The controller is added last, once the body, health, cannon points and lookout are on the
    // ship. Its two template names must match those registered above.
    game::PlayerController& controller = ship.AddComponent<game::PlayerController>();
    controller.fullInventory = FULL_INVENTORY_TEMPLATE;
    controller.destinationPointer = MARKER_TEMPLATE;
    ship_ = &controller;

    scene.EndBatch();
    Step();
}

void SoloSceneFixture::SetUp()
{
    HeadlessFixture::SetUp();
    // The scope is opened on the game that the base SetUp prepares, hence the order of these two
    // lines.
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    // A run that ends uploads its results: a scripted backend confirms them, so no test reaches
    // a real port.
    auto http = std::make_shared<engine::FakeHttpTransport>();
    for (int i = 0; i < SCRIPTED_ANSWERS; ++i)
        http->Queue(SCRIPTED_BACKEND, engine::FakeHttpAnswer::Ok("<Status>Success</Status>"));
    Game().ProvideService(std::make_shared<engine::HttpClient>(Game(), http));
    // The answers are queued under this same address, which is how the game's own requests meet
    // them.
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = SCRIPTED_BACKEND;
}

void SoloSceneFixture::TearDown()
{
    HeadlessFixture::TearDown();
    // The scope is released after the base teardown, so game code that runs while the scene goes
    // down still finds this game as the running instance.
    scope_.reset();
}

engine::GameObject& SoloSceneFixture::ShipObject()
{
    return Ship().GetObject();
}

engine::Button* SoloSceneFixture::ButtonNamed(const std::string& name)
{
    engine::GameObject* o = Find(name);
    // Null covers both a missing object and one that has no button, so a test can assert on the
    // result directly.
    return o ? o->GetComponent<engine::Button>() : nullptr;
}

engine::Vec2 SoloSceneFixture::ScreenOf(engine::Vec2 world)
{
    // The camera measures y from the top while the devices report it from the bottom, so y is
    // flipped: on a display 720 high, 200 from the top becomes 520. The main camera must exist, so
    // Build has to come first.
    const engine::Display& display = Game().Service<engine::Display>();
    const Vec2 viewport{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    engine::Camera* camera = engine::Camera::Main(Game());
    const Vec2 topLeft = camera->WorldToScreen(world, viewport);
    return {topLeft.x, viewport.y - topLeft.y};
}

void SoloSceneFixture::ClickAt(engine::Vec2 screen)
{
    engine::InputDevices& devices = Game().Service<engine::InputDevices>();
    // The move goes first so that the press happens at the new point and not where the pointer was
    // before. Press and release are injected together, so the caller must step a frame before
    // checking the outcome.
    devices.InjectMouseMove(screen);
    devices.InjectMouseButton(engine::MouseButton::Left, true);
    devices.InjectMouseButton(engine::MouseButton::Left, false);
}

engine::Vec2 SoloSceneFixture::ScreenOfButton(const std::string& name)
{
    // The HUD boxes are laid out from the top left of a 1280 x 720 canvas, 120 x 60 each.
    engine::GameObject* o = Find(name);
    // The name must belong to a button placed directly on the canvas, because only its own offset
    // is read and no parent's is added.
    auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    const Vec2 topLeft{rect->anchoredPosition.x, -rect->anchoredPosition.y};
    const float height = static_cast<float>(Game().Service<engine::Display>().Height());
    // For PauseButton at (1140, 20) on a display 720 high, the centre is x = 1140 + 60 = 1200 and
    // y = 720 - (20 + 30) = 670. This counts one canvas pixel as one screen pixel.
    return {topLeft.x + 60.0f, height - (topLeft.y + 30.0f)};
}

engine::GameObject& SoloSceneFixture::AddCoast(engine::Vec2 centre, engine::Vec2 size)
{
    engine::GameObject& land = GetScene().CreateObject("Coast");
    land.SetTag("Land");
    land.GetTransform().SetPosition(centre);
    // The outline is given around the object's own position, so a size of (10, 4) yields corners
    // at plus or minus 5 and 2. The flag after the corner list joins the last corner to the first;
    // without it the left side would be open.
    const Vec2 h{size.x * 0.5f, size.y * 0.5f};
    land.AddComponent<engine::EdgeCollider2D>(std::vector<Vec2>{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}},
                                              true);
    return land;
}

engine::GameObject& SoloSceneFixture::AddPickup(engine::Vec2 at, int entityID)
{
    // The id appears in the name as well as in the component, for example "Bonus_100200101_1", and
    // both come from the one argument so they cannot disagree.
    engine::GameObject& pickup = GetScene().CreateObject("Bonus_" + std::to_string(entityID) + "_1");
    pickup.GetTransform().SetPosition(at);
    // As a trigger it reports the ship's touch without blocking the hull.
    pickup.AddComponent<engine::CircleCollider2D>(0.5f).SetTrigger(true);
    pickup.AddComponent<game::ConsumableOnMapController>().entityID = entityID;
    return pickup;
}

float SoloSceneFixture::ShipSpeedNow()
{
    const Vec2 v = Body().Velocity();
    const Vec2 up = ShipObject().GetTransform().Up();
    // This is the velocity projected on the bow direction: with the bow at +y, a velocity of (3,
    // 4) gives 4. Sideways drift adds nothing, and sailing astern gives a negative value.
    return v.x * up.x + v.y * up.y;
}

} // namespace solo_testing
