/*
 * Turns the owner's input into a course and moves the hull along it. Clicks and stick calls only
 * store a unit direction; OnFixedUpdate later turns the body towards it and drives it along its
 * bow. OwnerStep runs once a frame and refreshes the speed before the anchor step, which may then
 * override it. The anchor ramp and the physics step meet in currentSpeed and rotateSpeed, and
 * AnchorFinished passes the result on to the mortar.
 */
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "input/InputManagerListener.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "solo/SeaTaps.h"

#include <cmath>

// Steering by click, tap and stick, the physics step, and the anchor manoeuvre. Only the owner's
// copy runs them; remote copies follow the synchronised pose.
namespace game
{
namespace
{

// Distance of the point used for a straight heading. The direction is reduced to length one, so
// this only affects where the target marker is put.
constexpr float HEADING_POINT_DISTANCE = 10.0f;
constexpr float MIN_DIRECTION_LENGTH = 1e-5f;

// Two points closer than the minimum give a zero vector instead of a division by almost nothing. A
// zero direction makes OnFixedUpdate stop turning, and the ship sails straight on.
engine::Vec2 TowardOrZero(engine::Vec2 from, engine::Vec2 to)
{
    const engine::Vec2 d = to - from;
    const float length = d.Length();
    return length <= MIN_DIRECTION_LENGTH ? engine::Vec2{} : d * (1.0f / length);
}

OnlineUIController* Hud(const engine::Scene& scene)
{
    engine::GameObject* canvas = scene.Find(OnlineUIController::OBJECT_NAME);
    return canvas ? canvas->GetComponent<OnlineUIController>() : nullptr;
}

} // namespace

// matchDecided is an optional callback; while it is unset the match counts as undecided.
bool OnlineShip::IsAnyButtonActionAvailable()
{
    return IsMine() && !(matchDecided && matchDecided());
}

bool OnlineShip::IsPlayerMoveAvailable()
{
    return !DisableInputs && !IsPuttingGoldInBank;
}

// DisableInputs is not part of this: a ship with its inputs blocked keeps sailing on its last
// course.
bool OnlineShip::HeldStill() const
{
    return IsPuttingGoldInBank || IsDead || (matchDecided && matchDecided()) ||
           (respawnTimeLeft && respawnTimeLeft() > 0.0f);
}

void OnlineShip::ClickOnScreen()
{
    engine::Camera* camera = engine::Camera::Main(Instance());
    if (!camera)
        return;
    for (engine::Vec2 tap : SeaTaps::ThisFrame(Instance(), {.stopAtHudTouch = true, .touchStart = true}))
        SteerFromScreen(camera->PointerToWorld(tap));
}

// The marker may be missing; the course is set all the same.
void OnlineShip::SteerToward(engine::Vec2 world)
{
    if (engine::GameObject* t = target.Get())
        t->GetTransform().SetPosition(world);
    Normalize(world);
}

// The direction is worked out once, from where the ship is now. It is a course, not a destination:
// the ship does not stop or turn back at the point.
void OnlineShip::Normalize(engine::Vec2 point)
{
    direction = TowardOrZero(GetTransform().Position(), point);
}

// Up the map, not ahead of the bow: from (3, 4) the point is (3, 14) and the direction (0, 1).
void OnlineShip::NormalizeUp()
{
    SteerToward(GetTransform().Position() + engine::Vec2{0.0f, HEADING_POINT_DISTANCE});
}

void OnlineShip::NormalizeDown()
{
    SteerToward(GetTransform().Position() - engine::Vec2{0.0f, HEADING_POINT_DISTANCE});
}

void OnlineShip::JoysticLeft()
{
    if (DisableInputs || IsPuttingGoldInBank)
        return;
    // A rotation of 0 points the bow up the map, which is 90 degrees in cos and sin terms. With a
    // turn of 30 degrees the angle is 120, giving about (-0.5, 0.87), to port of the bow.
    const float a = (GetTransform().Rotation() + 90.0f + STICK_TURN_DEGREES) * engine::PI / 180.0f;
    SteerToward(GetTransform().Position() + engine::Vec2{std::cos(a), std::sin(a)});
}

void OnlineShip::JoysticRight()
{
    if (DisableInputs || IsPuttingGoldInBank)
        return;
    // The mirror of the left turn: subtracting the turn puts the point to starboard.
    const float a = (GetTransform().Rotation() + 90.0f - STICK_TURN_DEGREES) * engine::PI / 180.0f;
    SteerToward(GetTransform().Position() + engine::Vec2{std::cos(a), std::sin(a)});
}

void OnlineShip::OnFixedUpdate(float)
{
    if (!IsMine())
        return;
    auto* body = GetComponent<engine::Rigidbody2D>();
    if (!body)
        return;
    net::NetworkView* view = View();
    // Both velocities are zeroed on every step, so a push from a collision does not set a held
    // ship drifting.
    if (HeldStill())
    {
        body->SetAngularVelocity(0.0f);
        body->SetVelocity({});
    }
    else
    {
        const engine::Vec2 up = GetTransform().Up();
        // The cross product is the sine of the angle between course and bow, so the turn eases off
        // as they line up. Bow (0, 1) and course (1, 0) give -rotateSpeed, a clockwise turn to the
        // right.
        body->SetAngularVelocity(-(direction.x * up.y - direction.y * up.x) * rotateSpeed);
        // The hull moves along its bow, not along the course, and so sails a curve. The lower
        // bound of 0 keeps a negative speed from driving it astern.
        body->SetVelocity(up * std::max(currentSpeed, 0.0f));
    }
    if (view)
    {
        // Published after the body is set, so remote copies get this step's velocities.
        view->velocity = body->Velocity();
        view->angularVelocity = body->AngularVelocity();
    }
}

// Toggles the anchor. Raising is reported at once while speed comes back gradually; lowering is
// reported by AnchorStep when the ramp reaches zero.
void OnlineShip::StopButtonUp()
{
    if (GameSettings::Of(Instance()).GameStatus != GameStatus::InGame || DisableInputs || IsPuttingGoldInBank)
        return;
    // Reopens the report that AnchorStep makes once the anchor holds; left true, the ship would
    // stop but the mortar button would never appear.
    isAnchorageDone = false;
    SendSound("PlayOneShot", "anchorageLoopClip");
    RumbleOwnerPad(0.1f, 0.1f, 3.0f);
    if (isAnchorOn)
    {
        isAnchorOn = false;
        AnchorFinished(1);
    }
    else
        isAnchorOn = true;
}

// timeBeforeMove runs between 0 (stopped) and deltaAnchor (full sail), down with the anchor on and
// up with it off. A deltaAnchor of 0 or less is refused because it is the divisor below.
void OnlineShip::AnchorStep(float dt)
{
    auto* health = GetComponent<HealthController>();
    if (!health || deltaAnchor <= 0.0f)
        return;
    const float max = deltaAnchor;
    if (isAnchorOn)
    {
        if (timeBeforeMove >= 0.0f)
            timeBeforeMove = std::max(timeBeforeMove - dt, 0.0f);
    }
    else if (timeBeforeMove <= max)
        timeBeforeMove = std::min(timeBeforeMove + dt, max);
    // A speed change that lasts this frame only, so it is pushed again every frame. With a ramp of
    // 4 seconds, 3 left and a ship speed of 8, it is -2; at 0 left it is -8.
    health->deltaSpeedList.push_back({-(max - timeBeforeMove) * health->ShipSpeed / max, dt});
    const float turning = static_cast<float>(health->TurningRadius);
    if (isAnchorOn)
    {
        rotateSpeed -= dt * turning / max;
        if (timeBeforeMove <= 0.0f || currentSpeed <= 0.0f)
        {
            currentSpeed = rotateSpeed = 0.0f;
            // Asking for the shown sprite first keeps a stopped ship from sending the call on
            // every frame.
            if (shownSprite != "StopSprite")
                if (net::NetworkView* view = View())
                    view->Rpc("ReloadSpriteShip", net::Target::All, std::string("StopSprite"));
        }
    }
    else
    {
        rotateSpeed += dt * turning / max;
        if (rotateSpeed >= turning)
        {
            rotateSpeed = turning;
            currentSpeed = health->CurrentSpeed;
        }
    }
    // The flag makes the report happen once per anchoring, although the ramp stays at zero as long
    // as the anchor holds.
    if (timeBeforeMove <= 0.0f && !isAnchorageDone)
        AnchorFinished(0);
}

void OnlineShip::OptionsButtonUp()
{
    InputManagerListener::Of(Instance()).ButtonStartUsed();
    OnlineUIController* hud = Hud(GetScene());
    if (!hud)
        return;
    const GameStatus status = GameSettings::Of(Instance()).GameStatus;
    // Opening the pause has conditions but closing does not, so a pause menu can be left even when
    // inputs are blocked.
    if (!hud->isPauseDisplayed && (status == GameStatus::InGame || status == GameStatus::waitingForSpawn) &&
        !DisableInputs && !IsPuttingGoldInBank)
        hud->GoToPause();
    else
        hud->ReturnToGame();
}

void OnlineShip::PowerStackButtonUp()
{
    OnlineUIController* hud = Hud(GetScene());
    if (!hud || DisableInputs || IsPuttingGoldInBank)
        return;
    if (hud->isPauseDisplayed)
        hud->ReturnToGame();
    // The stack's content is the pick-up stack's: the HUD hands the press to it.
    hud->DisplayStack();
}

void OnlineShip::SelectPadButtonUp()
{
    OnlineUIController* hud = Hud(GetScene());
    // The score stays available during the respawn countdown, even with inputs disabled.
    const bool countdown = respawnTimeLeft && respawnTimeLeft() > 0.0f;
    if (!hud || (DisableInputs && !countdown) || hud->isPauseDisplayed)
        return;
    hud->DisplayScore();
}

void OnlineShip::MiniMapButtonUp()
{
    OnlineUIController* hud = Hud(GetScene());
    if (!hud || hud->isPauseDisplayed || DisableInputs || IsPuttingGoldInBank)
        return;
    // At anchor with the mortar loaded its button is usable, and the key aims the mortar.
    if (engine::GameObject* mortar = hud->grosseBerthaBtn.Get(); mortar && mortar->ActiveInHierarchy())
        if (auto* button = mortar->GetComponent<engine::Button>(); button && button->IsInteractable())
        {
            hud->GrosseBertha();
            return;
        }
    hud->DisplayMinimapCamera();
}

// Setting the flag first closes the manoeuvre, so AnchorStep does not report it again. The chain's
// loop is stopped before the closing sound in both directions.
void OnlineShip::AnchorFinished(int anchorState)
{
    isAnchorageDone = true;
    if (anchorState == 0)
    {
        SendSound("StopOneShot", "anchorageLoopClip");
        SendSound("PlayOneShot", "anchorageDownClip");
        MortarOnAnchor(0);
    }
    else if (anchorState == 1)
    {
        MortarOnAnchor(1);
        if (net::NetworkView* view = View())
            view->Rpc("ReloadSpriteShip", net::Target::All, std::string("SailSprite"));
        SendSound("StopOneShot", "anchorageLoopClip");
        SendSound("PlayOneShot", "anchorageUpClip");
    }
}

// Order matters: the speed is read first so that AnchorStep can still set it to zero in this
// frame, and the mortar step follows the anchor it depends on.
void OnlineShip::OwnerStep(float dt)
{
    // The hull's live speed holds the anchor ramp's one-frame change of the frame before.
    if (auto* health = GetComponent<HealthController>())
        currentSpeed = health->CurrentSpeed;
    timerNavAudio += dt;
    if (timeBeforeRepair <= RepairTimeOfShip())
        timeBeforeRepair += dt;
    AnchorStep(dt);
    MortarStep(dt);
    WeaponGaugesStep();
    InputManagerListener& dispatch = InputManagerListener::Of(Instance());
    dispatch.Update();
    // The dispatch polls clicks only when a touchscreen is there; on a desktop the ship polls the
    // mouse itself.
    if (!Instance().Service<engine::InputDevices>().GetTouchscreen().IsPresent() &&
        dispatch.CurrentInputListener() == static_cast<InputManagerListenerInterface*>(this))
        ClickOnScreen();
}

} // namespace game
