/*
 * Turns taps, stick turns and HUD buttons into a course or an action for the ship. Taps and the
 * stick both end in AimAt, which moves the target object and sets the unit direction. The buttons
 * check pause, blocking and button state, then hand over to the firing, repair, mortar or canvas
 * code. CanvasController holds the pause, map and stack flags, and without a canvas the ship
 * counts as neither paused nor showing its stack.
 */
#include "solo/PlayerController.h"
#include "solo/PlayerControllerParts.h"
#include "solo/SeaTaps.h"

// Steering: clicks and taps on the sea, the stick, the navigation voice, and the HUD buttons.
namespace game
{
using namespace player_parts;

// ---------------------------------------------------------------- steering input

bool PlayerController::IsPaused() const
{
    const CanvasController* canvas = Canvas();
    return canvas && canvas->isGamePaused;
}

bool PlayerController::IsStackShown() const
{
    // TODO: read from the item stack controller on the canvas once it is there.
    const CanvasController* canvas = Canvas();
    return canvas && canvas->isStackDisplayed;
}

bool PlayerController::IsPlayerMoveAvailable()
{
    return !IsPaused() && !isBerthaActive;
}

bool PlayerController::IsMenu()
{
    return IsStackShown();
}

void PlayerController::ClickOnScreen()
{
    if (IsPaused() || isBerthaActive)
        return;
    // Each tap replaces the target of the one before, so with several in a frame the last sets the
    // course. The voice rule below runs even without a tap.
    for (engine::Vec2 tap : SeaTaps::ThisFrame(Instance()))
        SetTargetAtScreen(tap);
    NavigationVoiceRule();
}

void PlayerController::SetTargetAtScreen(engine::Vec2 screenBottomLeft)
{
    engine::Camera* camera = engine::Camera::Main(Instance());
    if (!camera)
        return;
    const engine::Vec2 world = camera->PointerToWorld(screenBottomLeft);
    AimAt(world);
    if (!destinationPointer.empty() && Instance().GetResources().HasTemplate(destinationPointer))
        if (engine::GameObject* marker = GetScene().Instantiate(destinationPointer, world))
            GetScene().Destroy(*marker, MARKER_SECONDS);
    if (CanvasController* canvas = Canvas())
    {
        // Choosing a course also puts away an open map or stack, so the sea is in view again.
        if (canvas->isMapDislayed)
            canvas->DisplayMinimapCamera();
        if (canvas->isStackDisplayed)
            canvas->DisplayStack();
    }
}

void PlayerController::AimAt(engine::Vec2 world)
{
    if (engine::GameObject* t = target.Get())
        t->GetTransform().SetPosition(world);
    // A point on the ship itself gives a zero direction, not a division by zero.
    direction = NormalisedOrZero(world - GetTransform().Position());
}

void PlayerController::NavigationVoiceRule()
{
    if (timerNavAudio >= NAV_VOICE_EVERY)
    {
        PlayNavigationAudio();
        // Reset even when no clip or source was found, so the next attempt still waits the full
        // interval.
        timerNavAudio = 0.0f;
    }
}

void PlayerController::JoysticLeft()
{
    StickTurn(STICK_TURN_DEGREES);
}

void PlayerController::JoysticRight()
{
    StickTurn(-STICK_TURN_DEGREES);
}

void PlayerController::StickTurn(float degrees)
{
    if (IsPaused() || isBerthaActive)
        return;
    // The added 90 turns the body's rotation into a heading measured from the x axis, so an
    // unrotated ship points up. A rotation of -100 gives -10, which becomes 350.
    float heading = (rb ? rb->Rotation() : GetTransform().Rotation()) + 90.0f;
    if (heading < 0.0f)
        heading += 360.0f;
    else if (heading > 360.0f)
        heading -= 360.0f;
    ShipDirectionNormalize(heading + degrees);
}

void PlayerController::ShipDirectionNormalize(float angle)
{
    const float radians = angle * engine::PI / 180.0f;
    // The target is set one unit ahead on the new heading: 90 degrees gives a point straight above
    // the ship. Angles beyond 360 need no wrapping, as sine and cosine repeat.
    AimAt(GetTransform().Position() + engine::Vec2{std::cos(radians), std::sin(radians)});
    NavigationVoiceRule();
}

void PlayerController::PlayNavigationAudio()
{
    engine::AudioSource* source = Source(UI_SOURCE);
    if (const engine::AudioClipPtr* clip = RandomClip(navClips, Instance().GetRandom()); source && clip)
        source->PlayOneShot(*clip);
}

void PlayerController::WaveParticleState(int state)
{
    // State 0 spawns the wave as a child of the ship, so it moves along, and state 1 removes it.
    // Other values do nothing.
    if (state == 0)
    {
        if (waveParticle.empty() || !Instance().GetResources().HasTemplate(waveParticle))
            return;
        if (engine::GameObject* wave = GetScene().Instantiate(waveParticle, GetTransform().Position(),
                                                              GetTransform().Rotation(), &GetObject()))
            trailParticle = wave;
    }
    else if (state == 1)
    {
        if (engine::GameObject* wave = trailParticle.Get())
            GetScene().Destroy(*wave);
    }
}

// ---------------------------------------------------------------- buttons

void PlayerController::FireOneButtonDown()
{
    Fire(true, true);
}

void PlayerController::FireOneButtonUp()
{
    Fire(true, false);
}

void PlayerController::FireTwoButtonDown()
{
    Fire(false, true);
}

void PlayerController::FireTwoButtonUp()
{
    Fire(false, false);
}

// All four cannon button handlers end here. The press and the release each check the button and
// the cannons anew, so a button disabled in between swallows the release.
void PlayerController::Fire(bool left, bool pressed)
{
    if (IsPaused() && actionBlocked)
        return;
    engine::Button* button = left ? leftCannon.Get() : rightCannon.Get();
    if (!Usable(button))
        return;
    if (!Cannons())
        return;
    if (pressed)
        BroadsidePress(left);
    else
        BroadsideRelease(left);
}

void PlayerController::RepairButtonUp()
{
    if (IsPaused())
        return;
    // healthRepaired is the amount that the third challenge upgrade raises.
    if (Usable(repairBtn.Get()))
        Repair(healthRepaired);
}

void PlayerController::OptionsButtonUp()
{
    CanvasController* canvas = Canvas();
    if (!canvas || !pauseBtn || !pauseBtn->Interactable())
        return;
    if (!canvas->isGamePaused)
        canvas->GoToPause();
    else if (GetScene().Find("MainPausePanel")) // found only while shown
        canvas->ReturnToGame();
    else
        PowerStackButtonUp();
}

void PlayerController::PowerStackButtonUp()
{
    CanvasController* canvas = Canvas();
    if (!canvas)
        return;
    if (canvas->isGamePaused)
    {
        // Find returns only panels being shown and InvokeNamed ignores null, so the calls for
        // hidden panels do nothing.
        InvokeNamed(GetScene().Find("MainPausePanel"), "Resume");
        InvokeNamed(GetScene().Find("OptionsPanel"), "Back");
        InvokeNamed(GetScene().Find("ChangeLangPanel"), "Back");
        return;
    }
    if (stackBtn && stackBtn->Interactable())
        canvas->DisplayStack();
}

void PlayerController::MiniMapButtonUp()
{
    if (IsPaused())
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    // A loaded mortar takes over the map button. The return below applies even when the mortar
    // cannot be activated now, so the map does not open by surprise while aiming.
    if (mortar && mortar->ActiveInHierarchy() && MortarLoaded())
    {
        if (!GBPointer && !isBerthaActive && !actionBlocked)
            GrosseBertha(BERTHA_ACTIVATE);
        return;
    }
    if (CanvasController* canvas = Canvas())
        canvas->DisplayMinimapCamera();
}

void PlayerController::SelectPadButtonUp()
{
    engine::Log::Error(TAG, "SelectPadButtonUp is not implemented on the solo ship");
}

} // namespace game
