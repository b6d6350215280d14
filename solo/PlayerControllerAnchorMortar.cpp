/*
 * Ties the heavy mortar to the anchor: its button appears once the anchor holds and goes away when
 * the anchor is weighed. MortarLoader fills the loader slider over time, and MortarLoaded reads it
 * wherever a button has to open or stay shut. GrosseBertha steps through string states: activation
 * zooms the camera out and starts a delayed pointer, while both closing states cancel that
 * pointer, give input back to the ship and schedule the zoom back in. isBerthaActive marks the
 * span between, and AnchorFinished ends it if the ship weighs anchor while aiming.
 */
#include "solo/PlayerController.h"
#include "solo/PlayerControllerParts.h"

// The anchor and the heavy mortar: dropping and raising, the mortar's loader, pointer and view.
namespace game
{
using namespace player_parts;

// ---------------------------------------------------------------- anchor and mortar loader

void PlayerController::StopButtonUp()
{
    if (IsPaused() || atBase)
        return;
    // False while the anchor is moving; AnchorFinished sets it again and ends the looped sound.
    // Raising calls AnchorFinished(1) within the same press, but dropping only sets isAnchorOn
    // here, so the loop plays on until AnchorFinished(0) is called.
    isAnchorageDone = false;
    if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorageLoop)
    {
        ui->clip = anchorageLoop;
        ui->loop = true;
        ui->Play();
    }
    if (isAnchorOn)
    {
        isAnchorOn = false;
        AnchorFinished(1);
        Rumble(0.1f, 0.1f, 3.0f);
        if (HealthController* health = Health())
            if (auto* renderer = GetComponent<engine::SpriteRenderer>(); renderer && health->spriteSail)
                renderer->SetSprite(health->spriteSail);
    }
    else
    {
        isAnchorOn = true;
        Rumble(0.1f, 0.1f, 3.0f);
    }
}

// True once the slider has reached the configured loading time; >= also accepts a last step that
// went past it. Without a slider the answer is false, so the mortar cannot be activated.
bool PlayerController::MortarLoaded() const
{
    const engine::Slider* loader = grosseBerthaLoader.Get();
    return loader && loader->Value() >= GameConfigurationManager::Get().GrosseBerthaLoading;
}

void PlayerController::AnchorFinished(int anchorState)
{
    isAnchorageDone = true;
    if (engine::AudioSource* ui = Source(UI_SOURCE))
    {
        ui->loop = false;
        ui->Stop();
    }
    // At base the sound loop still ends and the flag is still set, but the mortar and map buttons
    // keep their state.
    if (atBase)
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    if (anchorState == 1)
    {
        if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorUp)
            ui->PlayOneShot(anchorUp);
        if (mortar)
            mortar->SetActive(false);
        if (isBerthaActive)
        {
            Instance().Service<engine::InputDevices>().GetMouse().SetCursor("");
            GrosseBertha(BERTHA_DEACTIVATE);
        }
        if (MortarLoaded())
            SetInteractable(mapBtn.Get(), true);
    }
    else if (anchorState == 0)
    {
        if (engine::AudioSource* ui = Source(UI_SOURCE); ui && anchorDown)
            ui->PlayOneShot(anchorDown);
        if (mortar)
            mortar->SetActive(true);
        SetInteractable(mapBtn.Get(), false);
        engine::Button* button = mortar ? mortar->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (MortarLoaded())
        {
            SetInteractable(button, !actionBlocked);
            // Green and blue share this value: blocked gives (1, 0, 0, 1), a red tint, and free
            // gives (1, 1, 1, 1), the picture untinted.
            const float a = actionBlocked ? 0.0f : 1.0f;
            if (engine::GameObject* image = mortar ? mortar->FindChild("BerthaButton/ImageGB") : nullptr)
                if (auto* picture = image->GetComponent<engine::Image>())
                    picture->color = engine::Color{1.0f, a, a, 1.0f};
        }
        else
            SetInteractable(button, false);
    }
}

void PlayerController::MortarLoader(float dt)
{
    engine::Slider* loader = grosseBerthaLoader.Get();
    if (!loader)
        return;
    const float full = GameConfigurationManager::Get().GrosseBerthaLoading;
    if (loader->Value() <= full)
        loader->SetValue(loader->Value() + dt);
    // Loading above goes on while actions are blocked or the mortar is aimed; only reopening the
    // button waits. Without the isBerthaActive test, a full loader would reopen the button that
    // activation has just closed.
    if (actionBlocked || isBerthaActive)
        return;
    engine::GameObject* mortar = grosseBerthaButton.Get();
    engine::Button* button = mortar ? mortar->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (button && !button->Interactable() && MortarLoaded())
        button->SetInteractable(true);
}

// ---------------------------------------------------------------- heavy mortar

void PlayerController::GrosseBertha(const std::string& state)
{
    engine::GameObject* mortar = grosseBerthaButton.Get();
    // Without the mortar button nothing is aimed, and steering must not lock up waiting for it.
    if (!mortar)
        return;
    std::vector<engine::Image*> images = mortar->GetComponentsInChildren<engine::Image>(true);
    if (images.empty())
        return;
    engine::Button* button = mortar->GetComponentInChildren<engine::Button>(true);
    const GameConfigurationManager& config = GameConfigurationManager::Get();
    if (state == BERTHA_ACTIVATE)
    {
        const bool loaded = MortarLoaded();
        // The fade is applied even when activation is refused: half transparent tells the player
        // that the mortar is still loading.
        for (engine::Image* image : images)
            image->color.a = loaded ? 1.0f : 0.5f;
        if (!loaded)
            return;
        isBerthaActive = true;
        SetInteractable(stackBtn.Get(), false);
        SetInteractable(repairBtn.Get(), false);
        SetInteractable(button, false);
        if (CanvasController* canvas = Canvas())
        {
            if (canvas->isMapDislayed)
                canvas->DisplayMinimapCamera();
            if (canvas->isStackDisplayed)
                canvas->DisplayStack();
            engine::Log::Warning(TAG, "InGameOrthoSizeMax " + std::to_string(config.InGameOrthoSizeMax));
            if (config.screenOrient == LANDSCAPE)
                canvas->ChangeCameraZoom(0, config.InGameOrthoSizeMax * BERTHA_ZOOM_LANDSCAPE);
            else if (config.screenOrient == PORTRAIT)
                canvas->ChangeCameraZoom(0, config.InGameOrthoSizeMax * BERTHA_ZOOM_PORTRAIT);
        }
        // A second activation during the delay would otherwise leave two routines, each creating a
        // pointer, with GBPointer holding just the later one.
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = StartRoutine(GrosseBerthaPointer());
    }
    else if (state == BERTHA_RELOADING || state == BERTHA_DEACTIVATE)
    {
        // A pointer still on its way must not arrive after the mortar was put away.
        if (berthaPointerRoutine_)
            StopRoutine(berthaPointerRoutine_);
        berthaPointerRoutine_ = 0;
        // The loader is not emptied here. If a pointer exists and the loader still reads full,
        // this call reopens the mortar button, so after a shot the loader has to be reset before
        // this state is entered.
        GrosseBertha(BERTHA_POINTER_OFF);
        isBerthaActive = false;
        InputManagerListener::Of(Instance()).SetCurrentInputListener(this);
        StartRoutine(ReturnToPlayerView(BERTHA_VIEW_BACK));
        SetInteractable(mapBtn.Get(), true);
        SetInteractable(stackBtn.Get(), true);
        SetInteractable(repairBtn.Get(), true);
    }
    else if (state == BERTHA_POINTER_OFF)
    {
        if (!GBPointer)
            return;
        if (engine::GameObject* pointer = GBPointer.Get())
            GetScene().Destroy(*pointer);
        if (engine::GameObject* range = GBCanvas.Get())
            GetScene().Destroy(*range);
        // Cleared handles make a repeated pointer-off return early.
        GBPointer = {};
        GBCanvas = {};
        if (MortarLoaded())
            SetInteractable(button, true);
    }
}

engine::Routine PlayerController::GrosseBerthaPointer()
{
    co_await engine::WaitSeconds(BERTHA_POINTER_DELAY);
    // The wait is over, so there is no pending routine left for GrosseBertha to stop.
    berthaPointerRoutine_ = 0;
    const engine::Vec2 at = GetTransform().Position();
    engine::Resources& resources = Instance().GetResources();
    if (!grosseBethaPointer.empty() && resources.HasTemplate(grosseBethaPointer))
        GBPointer = GetScene().Instantiate(grosseBethaPointer, at + BERTHA_POINTER_OFFSET);
    // The range display is a child of the ship, while the pointer above is created without a
    // parent.
    if (!grosseBethaCanvas.empty() && resources.HasTemplate(grosseBethaCanvas))
        if (engine::GameObject* range = GetScene().Instantiate(grosseBethaCanvas, at, 0.0f, &GetObject()))
        {
            range->GetTransform().SetPosition(at);
            range->GetTransform().SetRotation(0.0f);
            GBCanvas = range;
        }
}

engine::Routine PlayerController::ReturnToPlayerView(float duration)
{
    co_await engine::WaitSeconds(duration);
    CanvasController* canvas = Canvas();
    // Tested after the wait, so a map opened in the meantime keeps its own zoom.
    if (canvas && !canvas->isMapDislayed)
        canvas->ChangeCameraZoom(1, GameConfigurationManager::Get().InGameOrthoSizeMin);
}

} // namespace game
