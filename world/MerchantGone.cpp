/*
 * Turns the count of merchants at the port into paused dialogue: two warnings, then a mutiny that
 * ends with the player's health at zero. The panels are loaded first, then found by name, wired to
 * their buttons and hidden. CheckNumber reads the count, fills and shows the matching panel, and
 * stops time. From there the continue buttons drive everything: one press closes a warning, while
 * the mutiny steps through its lines with a counter before time runs again.
 */
#include "world/MerchantGone.h"

#include "core/HealthController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/InputDevices.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLoader.h"
#include "solo/CanvasController.h"
#include "solo/PlayerController.h"
#include "solo/SoundManager.h"
#include "world/MerchantSpawn.h"
#include "world/WorldNames.h"

namespace game
{
namespace
{
namespace names = world_names;
constexpr const char* TAG = "world";
constexpr const char* WARNING_PANEL = "FirstMerchantGonePanel";
constexpr const char* MUTINY_PANEL = "MutinyPanel";
constexpr const char* CONTINUE = "ContinueButton";
constexpr const char* CONTINUE_MUTINY = "ContinueMutinyButton";
constexpr const char* HEARTIES = "Chara.Hearties";
constexpr const char* VASKEL = "Chara.Vaskel";

// Returns the first match, or null when the scene has no object of that name.
engine::GameObject* FindAnywhere(engine::Scene& scene, const char* name)
{
    for (engine::GameObject* o : scene.FindAllNamed(name, true))
        return o;
    return nullptr;
}

// A null root or a missing child gives null, so lookups can be chained without checking that the
// panel was found.
template <class T> T* Under(engine::GameObject* root, const char* path)
{
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

} // namespace

// OnStart looks the panels up by name, so they have to be in the scene before it runs. The warning
// panel stands for the pair: when it is present nothing is loaded, which avoids duplicates. A
// failed load is only logged, and the later lookups then yield null handles.
void MerchantGone::OnCreate()
{
    engine::Scene& scene = GetScene();
    if (FindAnywhere(scene, WARNING_PANEL))
        return;
    engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG);
    if (!canvas)
        return;
    std::string error;
    if (!engine::UiLoader(Instance()).Load(scene, PANELS_FILE, canvas, &error))
        engine::Log::Error(TAG, "the merchant panels do not load: " + error);
}

void MerchantGone::OnStart()
{
    engine::Scene& scene = GetScene();
    if (engine::GameObject* canvas = scene.FindWithTag(names::CANVAS_TAG))
        canvasControl = canvas->GetComponent<CanvasController>();
    if (engine::GameObject* player = scene.FindWithTag(names::PLAYER_TAG))
        playerControl = player->GetComponent<PlayerController>();
    if (engine::GameObject* pointer = FindAnywhere(scene, "Pointer"))
        pointerRender = pointer->GetComponent<engine::ShapeRenderer>();
    soundMana = SoundManager::Find(scene);
    tutorialPanel = FindAnywhere(scene, WARNING_PANEL);
    gamePanel = FindAnywhere(scene, "GamePanel");
    mutinyPanel = FindAnywhere(scene, MUTINY_PANEL);
    merchantVaskel = FindAnywhere(scene, "Vaskel");
    mutinyLads = FindAnywhere(scene, "MutinyLads");
    mutinyVaskel = FindAnywhere(scene, "MutinyVaskel");
    charaName = Under<engine::Text>(tutorialPanel.Get(), "CharaName");
    charaText = Under<engine::Text>(tutorialPanel.Get(), "CharaText");
    mutinyName = Under<engine::Text>(mutinyPanel.Get(), "MutinyName");
    mutinyText = Under<engine::Text>(mutinyPanel.Get(), "MutinyText");
    merchantSpawn = GetComponent<MerchantSpawn>();
    // The listeners hold a handle rather than a raw pointer, so a press that comes after this
    // component is gone does nothing.
    engine::Handle<MerchantGone> self(this);
    if (auto* button = Under<engine::Button>(tutorialPanel.Get(), CONTINUE))
        button->onClick.AddListener(
            [self]
            {
                if (MerchantGone* gone = self.Get())
                    gone->EndMerchantTuto();
            });
    if (auto* button = Under<engine::Button>(mutinyPanel.Get(), CONTINUE_MUTINY))
        button->onClick.AddListener(
            [self]
            {
                if (MerchantGone* gone = self.Get())
                    gone->EndMutiny();
            });
    if (engine::GameObject* panel = tutorialPanel.Get())
        panel->SetActive(false);
    if (engine::GameObject* panel = mutinyPanel.Get())
        panel->SetActive(false);
    merchantsAtPort = 0;
    merchantDone = false;
}

void MerchantGone::CheckNumber()
{
    // A missing player is treated like a lost ship. The arrival stays counted, but no panel opens
    // and time is not stopped.
    const PlayerController* player = playerControl.Get();
    const auto* health = player ? player->GetComponent<HealthController>() : nullptr;
    if (!health || health->Health <= 0)
        return;
    // The count is matched exactly, so this must run once after each increment: a second call with
    // the count still at 1 would open the first warning again. The third arrival moves the count
    // on to 4, so the next one makes it 5 and matches no branch.
    if (merchantsAtPort == 1)
        OpenWarning(firstWarning);
    else if (merchantsAtPort == 2)
        OpenWarning(secondWarning);
    else if (merchantsAtPort == 3)
    {
        // Sets the first line and also arms the continue button, since EndMutiny ignores presses
        // until mutinyContinue is set.
        DisplayMutiny();
        merchantsAtPort += 1; // no later arrival acts again
        if (engine::GameObject* panel = mutinyPanel.Get())
            panel->SetActive(true);
        Focus(CONTINUE_MUTINY);
        if (engine::GameObject* panel = gamePanel.Get())
            panel->SetActive(false);
        // The crew speaks the first three lines, so its picture is shown and the other one hidden;
        // EndMutiny swaps them for the fourth.
        if (engine::GameObject* lads = mutinyLads.Get())
            lads->SetActive(true);
        if (engine::GameObject* vaskel = mutinyVaskel.Get())
            vaskel->SetActive(false);
        Instance().Service<engine::InputDevices>().ResetHaptics();
        if (MerchantSpawn* spawn = merchantSpawn.Get())
            spawn->spawning = false;
        Pause(true);
    }
}

// A null portrait leaves the picture already on the image in place, and a missing picture object
// does not keep the panel from opening.
void MerchantGone::OpenWarning(const engine::SpritePtr& portrait)
{
    if (engine::GameObject* vaskel = merchantVaskel.Get())
    {
        vaskel->SetActive(true);
        if (auto* image = vaskel->GetComponent<engine::Image>(); image && portrait)
            image->sprite = portrait;
    }
    if (engine::GameObject* panel = tutorialPanel.Get())
        panel->SetActive(true);
    Focus(CONTINUE);
    if (engine::GameObject* panel = gamePanel.Get())
        panel->SetActive(false);
    // This must happen before the player can press continue: it sets merchantDone, without which
    // EndMerchantTuto returns early and the game would stay paused.
    DisplayDialogue();
    Instance().Service<engine::InputDevices>().ResetHaptics();
    Pause(true);
}

void MerchantGone::DisplayDialogue()
{
    // Any count other than 1 gives the second text; OpenWarning gets here only with 1 or 2.
    Say(charaName.Get(), charaText.Get(), HEARTIES,
        merchantsAtPort == 1 ? "GoldenRun.MerchantWarning01" : "GoldenRun.MerchantWarning02");
    merchantDone = true;
}

void MerchantGone::DisplayMutiny()
{
    Say(mutinyName.Get(), mutinyText.Get(), HEARTIES, "GoldenRun.Mutiny1");
    mutinyContinue = true;
    if (SoundManager* sounds = soundMana.Get(); sounds && mutinyClip)
        if (engine::AudioSource* voice = sounds->playerVoice.Get())
            voice->PlayOneShot(mutinyClip);
}

// The flag is checked first and cleared at the end, so a repeated press cannot resume time or
// touch the panels a second time.
void MerchantGone::EndMerchantTuto()
{
    if (!merchantDone)
        return;
    if (engine::GameObject* panel = gamePanel.Get())
        panel->SetActive(true);
    if (engine::GameObject* panel = tutorialPanel.Get())
        panel->SetActive(false);
    Pause(false);
    merchantDone = false;
    if (MerchantSpawn* spawn = merchantSpawn.Get())
        spawn->spawning = false;
}

// The counter holds the number of presses so far. Line one is already on screen, so presses at 0,
// 1 and 2 bring up lines two, three and four, and the press at 3 closes the panel and ends the
// run. Later presses find 4 or more and change nothing on screen.
void MerchantGone::EndMutiny()
{
    if (!mutinyContinue)
        return;
    switch (mutiny)
    {
    case 0:
        Say(mutinyName.Get(), mutinyText.Get(), HEARTIES, "GoldenRun.Mutiny2");
        break;
    case 1:
        Say(mutinyName.Get(), mutinyText.Get(), HEARTIES, "GoldenRun.Mutiny3");
        break;
    case 2:
        if (engine::GameObject* lads = mutinyLads.Get())
            lads->SetActive(false);
        if (engine::GameObject* vaskel = mutinyVaskel.Get())
            vaskel->SetActive(true);
        Say(mutinyName.Get(), mutinyText.Get(), VASKEL, "GoldenRun.Mutiny4");
        break;
    case 3:
        if (engine::GameObject* panel = gamePanel.Get())
            panel->SetActive(true);
        if (engine::GameObject* panel = mutinyPanel.Get())
            panel->SetActive(false);
        // Time is restored before the player is handled. Health is set to zero ahead of the Mutiny
        // call, and from then on CheckNumber opens no further panel while it stays there.
        Pause(false);
        if (PlayerController* player = playerControl.Get())
        {
            if (auto* health = player->GetComponent<HealthController>())
                health->Health = 0;
            player->Mutiny();
        }
        // Only the alpha changes, so the arrow turns invisible while keeping its colour and its
        // object stays active.
        if (engine::ShapeRenderer* arrow = pointerRender.Get())
            arrow->color = arrow->color.WithAlpha(0.0f);
        break;
    default:
        break;
    }
    ++mutiny;
}

// Speaker and line are both localisation keys. Either text may be null, in which case only the
// other is filled.
void MerchantGone::Say(engine::Text* name, engine::Text* line, const char* speaker, const char* key)
{
    const engine::Localisation& texts = Instance().Service<engine::Localisation>();
    if (name)
        name->text = texts.Text(speaker);
    if (line)
        line->text = texts.Text(key);
}

// Resuming sets the scale to 1 rather than to what it was before the pause, so pauses do not nest.
void MerchantGone::Pause(bool paused)
{
    Instance().GetTime().SetTimeScale(paused ? 0.0f : 1.0f);
}

void MerchantGone::Focus(const char* button)
{
    // The button is searched for inside its own panel: the warning panel for its continue button,
    // the mutiny panel for any other name. The comparison is made on text, not on pointers.
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    engine::GameObject* root = mutinyPanel.Get();
    if (std::string(button) == CONTINUE)
        root = tutorialPanel.Get();
    if (events && root)
        if (engine::GameObject* target = root->FindChild(button))
            events->SetSelectedGameObject(target);
}

} // namespace game
