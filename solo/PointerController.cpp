/*
 * Aims and fires the heavy mortar while its pointer is on the sea. A tap runs from OnUpdate or the
 * input dispatch through ClickOnScreen to AimAt, which moves the pointer and, if the range allows,
 * calls MiniMapButtonUp, the one place that fires. The firingBertha flag is set there and not
 * cleared in this class, so a pointer fires once. After a shot or a cancel, control goes to
 * onFired or onCancelled if set, otherwise to the solo PlayerController.
 */
#include "solo/PointerController.h"

#include "core/GameConfigurationManager.h"
#include "core/PlayerCannonsManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiInput.h"
#include "input/CheckControllerType.h"
#include "input/CrossPlatformDisplayManager.h"
#include "input/InputManagerListener.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "solo/SeaTaps.h"

#include <cmath>

namespace game
{
namespace
{

constexpr const char* TAG = "mortar";
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* CANVAS_TAG = "Canvas";
constexpr const char* DEACTIVATE = "Deactivate";
constexpr const char* POINTER_OFF = "PointerOff";
constexpr const char* SYSTEM_CURSOR = "";
constexpr float MIN_DISTANCE = 30.0f;
constexpr float POINTER_SPEED = 90.0f;
constexpr int TOUCH_MARKER_OFFSET = 5;
constexpr float MARKER_SECONDS = 3.0f;
// Compared strictly with the length of the movement: (3, 4) is exactly 5 and does not count, (4,
// 4) is about 5.7 and does.
constexpr float MOUSE_MOVED = 5.0f; // pixels in a frame that count as using the mouse
constexpr float ZERO_DIRECTION = 1e-5f;

float Length(engine::Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

// Replaces the header's values for speed, minDist and maxDist, so setting those before the start
// has no effect. An ortho maximum of 70 with an area of 1.5 would give a maxDist of 105.
void PointerController::OnStart()
{
    GameConfigurationManager& config = GameConfigurationManager::Get();
    speed = POINTER_SPEED;
    minDist = MIN_DISTANCE;
    maxDist = config.InGameOrthoSizeMax * config.PointerMaxArea;
    if (config.appDevice == GameConfigurationManager::AppDeviceType::Mobile)
        Tint(0.0f); // the finger aims
    rb = GetComponent<engine::Rigidbody2D>();
    // An online ship sets mainPlayer (and what firing and cancelling do) itself before this runs:
    // every ship of a match is tagged "Player".
    if (!mainPlayer)
        if (engine::GameObject* player = GetScene().FindWithTag(PLAYER_TAG))
            mainPlayer = player;
    InputManagerListener::Of(Instance()).SetCurrentInputListener(this);
    SetCursor(berthaCursor);
    if (const CheckControllerType* devices = CheckControllerType::OnCanvas(GetScene()))
    {
        if (devices->IsCurrentDeviceKeyboard())
            CrossPlatformDisplayManager::HideGamepadButtons();
        else
            CrossPlatformDisplayManager::DisplayGamepadButtons();
    }
}

// On a PC the aim is shown either by the mouse cursor or by the red sprite, whichever device was
// used last. Keys and pad are checked second, so they win when both are used in one frame.
void PointerController::OnUpdate(float /*dt*/)
{
    engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    if (IsPc())
    {
        if (Length(devices.GetMouse().Delta()) > MOUSE_MOVED)
        {
            Tint(0.0f);
            SetCursor(berthaCursor);
        }
        if (devices.GetKeyboard().AnyKeyPressedThisFrame() || devices.AnyPadButtonPressedThisFrame())
        {
            Tint(1.0f);
            SetCursor(SYSTEM_CURSOR);
        }
    }
    InputManagerListener& dispatch = InputManagerListener::Of(Instance());
    dispatch.SetCurrentInputListener(this);
    // The dispatch polls taps only on a touchscreen; with a mouse the pointer reads clicks itself.
    if (!devices.GetTouchscreen().IsPresent())
        ClickOnScreen();
}

bool PointerController::IsPc() const
{
    return GameConfigurationManager::Get().appDevice == GameConfigurationManager::AppDeviceType::PC;
}

// A scene without a canvas or its controller counts as running.
bool PointerController::IsPaused() const
{
    engine::GameObject* canvas = GetScene().FindWithTag(CANVAS_TAG);
    const CanvasController* hud = canvas ? canvas->GetComponent<CanvasController>() : nullptr;
    return hud && hud->isGamePaused;
}

void PointerController::ClickOnScreen()
{
    // Paused, the pointer takes no aim and no orders: the menus over it have them.
    if (IsPaused())
        return;
    SeaTapsDef def;
    def.stopAtHudTouch = true;
    def.touchStart = true;
    for (engine::Vec2 tap : SeaTaps::ThisFrame(Instance(), def))
        AimAt(tap);
}

// The distance is stored even when the tap is out of range, and a later press of the map button
// fires with it. The transform and the body are moved together so that they agree on the place.
void PointerController::AimAt(engine::Vec2 screenBottomLeft)
{
    engine::Camera* camera = engine::Camera::Main(Instance());
    engine::GameObject* ship = mainPlayer.Get();
    if (!camera || !ship)
        return;
    const engine::Vec2 world = camera->PointerToWorld(screenBottomLeft);
    GetTransform().SetPosition(world);
    if (engine::Rigidbody2D* body = rb.Get())
        body->SetPosition(world);
    distance = Length(world - ship->GetTransform().Position());
    engine::Log::Warning(TAG, "Distance " + std::to_string(distance));
    engine::Log::Warning(TAG, "Distance max " + std::to_string(maxDist));
    if (minDist < distance && distance < maxDist && !firingBertha)
    {
        diffrence = TOUCH_MARKER_OFFSET;
        MiniMapButtonUp();
    }
}

void PointerController::MiniMapButtonUp()
{
    if (firingBertha || IsPaused())
        return;
    engine::GameObject* shipObject = mainPlayer.Get();
    PlayerController* ship = shipObject ? shipObject->GetComponent<PlayerController>() : nullptr;
    PlayerCannonsManager* cannons = shipObject ? shipObject->GetComponent<PlayerCannonsManager>() : nullptr;
    // Past this check ship can be null only when onFired is set, and that path returns before ship
    // is used.
    if ((!ship && !onFired) || !cannons)
        return;
    // Set only after the checks, so a refused attempt does not use up the shot.
    firingBertha = true;
    SetCursor(SYSTEM_CURSOR);

    const engine::Vec2 here = GetTransform().Position();
    const engine::Vec2 from = shipObject->GetTransform().Position();
    const float offset = static_cast<float>(diffrence);
    // Direction goes to the shifted mark, range stays that of the tap. Ship at (0, 0), tap at (60,
    // 80): the distance is 100, the mark (65, 75) and the direction about (0.65, 0.76). Without a
    // tap in range the offset stays 0.
    const engine::Vec2 mark{here.x + offset, here.y - offset};
    // A missing marker template skips only the marker; the shot still goes out.
    if (!destinationPointer.empty() && Instance().GetResources().HasTemplate(destinationPointer))
        if (engine::GameObject* marker = GetScene().Instantiate(destinationPointer, mark))
        {
            marker->GetTransform().SetLocalScale({1.0f, 1.0f});
            GetScene().Destroy(*marker, MARKER_SECONDS);
        }
    engine::Vec2 towards = mark - from;
    const float length = Length(towards);
    // A mark on top of the ship gives no direction instead of a division by zero.
    towards = length < ZERO_DIRECTION ? engine::Vec2{} : engine::Vec2{towards.x / length, towards.y / length};
    // Fired before any touch (the map button with a mouse or a pad): at the pointer's own range
    // rather than at none, which would drop the shell on the ship.
    const float range = distance > 0.0f ? distance : Length(here - from);
    cannons->ShootBertha(shipObject->GetTransform(), mark, range, towards.x, towards.y);
    // The callback runs from a local copy because the member goes away with the pointer, and no
    // member may be touched afterwards.
    if (onFired)
    {
        const auto fired = onFired; // it removes this pointer
        fired();
        return;
    }

    if (engine::Slider* loader = ship->grosseBerthaLoader.Get())
        loader->SetValue(0.0f);
    ship->GrosseBertha(DEACTIVATE);
}

void PointerController::StopButtonUp()
{
    // A cancel while paused would leave the ship's anchor button unheard (it waits for the game
    // to go on) and nobody listening once it does.
    if (IsPaused())
        return;
    if (onCancelled)
    {
        const auto cancelled = onCancelled; // it removes this pointer
        cancelled();
        return;
    }
    engine::GameObject* shipObject = mainPlayer.Get();
    PlayerController* ship = shipObject ? shipObject->GetComponent<PlayerController>() : nullptr;
    if (!ship)
        return;
    // The mortar is put away first, then the same press is passed on to the ship's own
    // StopButtonUp.
    ship->GrosseBertha(POINTER_OFF);
    ship->StopButtonUp();
}

void PointerController::SetCursor(const std::string& image)
{
    if (IsPc())
        Instance().Service<engine::InputDevices>().GetMouse().SetCursor(image);
}

// Alpha 0 hides the sprite but leaves the object active, so the pointer keeps taking input.
void PointerController::Tint(float alpha)
{
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->color = engine::Color{1.0f, 0.0f, 0.0f, alpha};
}

} // namespace game
