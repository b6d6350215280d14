/*
 * Looks up the HUD's panels, sliders and texts by name and then drives them from button presses
 * and frame updates through a solo run. OnCreate has to fill the handles before OnStart writes
 * texts and hides panels, and most later steps skip a handle that is empty. Time is stopped
 * through named holds in PauseOwners, one for the pause menu and one for the end screen. A run
 * ends in GameOver, Retry or GoToMenu; these share StartResultsUpload, which sends one result per
 * scene and hands the answer to AfterUpload. On the gold run's end screen AfterUpload then asks
 * for the leaderboard, which comes back through OnHighscoresDownloaded. The flag isGameOver ties
 * this together: it blocks pause and stack and allows the downloads.
 */
#include "solo/CanvasController.h"

#include "core/BonusAndStackController.h"
#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/PlayerCannonsManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TextHelpers.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/services/Localisation.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "input/CrossPlatformDisplayManager.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/InteractiveTutorial.h"
#include "solo/PauseOwners.h"
#include "solo/PlayerController.h"
#include "solo/SoloResultsUpload.h"
#include "solo/SoundManager.h"
#include "solo/StoreManager.h"
#include "solo/names/SoloHudNames.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace game
{
namespace
{
namespace hud = named::solo_hud;
constexpr const char* TAG = "solo";
constexpr const char* CAMERA_RIG_PATH = "Main Camera/CM vcam1";
constexpr float Z_DAMPING_RESET = 0.3f;         // scaled seconds
constexpr float DEFAULT_MINIMAP_ORTHO = 140.0f; // when the configuration has no orientation yet
constexpr const char* ELLIPSIS = "...";
const engine::Color OWN_ROW{0.0f, 1.0f, 0.0f, 1.0f};
// These names go to LayerByName exactly as spelled. ChangeCameraCulling passes over a name that
// has no layer without logging it, so a misspelt entry simply stays visible on the map.
const std::vector<std::string> WORLD_LAYERS = {"Clouds", "Player", "Ennemy", "PlayerBullet", "Merchant", "NPC"};
const std::vector<std::string> MINIMAP_LAYER = {"Minimap"};

// Null passes through, so lookups can be chained: an object absent from the scene gives a null
// component and thus an empty handle, not a crash.
template <class T> T* ComponentOf(engine::GameObject* object)
{
    return object ? object->GetComponent<T>() : nullptr;
}

// By name anywhere in the scene, hidden or shown: panels start hidden in some scenes.
engine::GameObject* FindAny(engine::Scene& scene, std::string_view name)
{
    if (engine::GameObject* o = scene.Find(name))
        return o;
    // When several objects share the name, the first of the list is taken. A name that is not
    // unique has to be narrowed by the caller, as OnCreate does for the stack panel.
    auto all = scene.FindAllNamed(name, true);
    return all.empty() ? nullptr : all.front();
}

// An empty handle, or one whose object is gone, is skipped, so callers can show and hide panels
// that a given scene does not have.
void Show(const engine::Handle<engine::GameObject>& object, bool shown)
{
    if (engine::GameObject* o = object.Get())
        o->SetActive(shown);
}

using engine::text::ReplaceAll;

// Looked up afresh on each call instead of being kept, so callers must expect null each time, even
// after an earlier call found the rig.
engine::VirtualCamera* Rig(engine::Scene& scene)
{
    return ComponentOf<engine::VirtualCamera>(scene.Find(CAMERA_RIG_PATH));
}

std::string Tr(engine::GameInstance& instance, std::string_view key)
{
    return instance.Service<engine::Localisation>().Text(key);
}

} // namespace

// ---------------------------------------------------------------- set-up

void CanvasController::OnCreate()
{
    engine::GameInstance& instance = Instance();
    engine::Scene& scene = GetScene();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    // Holds are kept per game instance, and Retry and GoToMenu load a scene without giving theirs
    // back. Without this reset a run started from the pause menu or the end screen would begin
    // with those holds still in place.
    PauseOwners::Clear(instance);
    GameSettings::Of(instance).GameMode = GameMode::SoloMode;

    LeftLoader = ComponentOf<engine::Slider>(scene.Find(hud::LEFT_LOADER));
    RightLoader = ComponentOf<engine::Slider>(scene.Find(hud::RIGHT_LOADER));
    // The cannons' manager reaches the two loader sliders through its shared state, so they are
    // handed over here for this scene, empty handles included.
    PlayerCannonsManager::Shared::Of(instance).LeftLoader = LeftLoader;
    PlayerCannonsManager::Shared::Of(instance).RightLoader = RightLoader;

    timePassed = 0.0f;
    isMapDislayed = false;

    mainCamera = ComponentOf<engine::Camera>(scene.Find("Main Camera"));
    if (engine::VirtualCamera* vcam = Rig(scene))
        // Without an orientation chosen yet the configuration has no limits: the rig keeps its own.
        if (config.InGameOrthoSizeMin > 0.0f && config.InGameOrthoSizeMax > 0.0f)
        {
            vcam->minimumOrthoSize = config.InGameOrthoSizeMin;
            vcam->maximumOrthoSize = config.InGameOrthoSizeMax;
            // The framing size is optional even when both limits are set: at zero or below, the
            // rig keeps its own value.
            if (config.InGameGroupFarmingSize > 0.0f)
                vcam->groupFramingSize = config.InGameGroupFarmingSize;
        }

    CrossPlatformDisplayManager::DisplayButtonInformationController();

    gamePanel = FindAny(scene, hud::GAME_PANEL);
    // The HUD's stack is the canvas's own; the in-run shop holds another "StackPanel".
    stackPanel = GetObject().FindChild("StackPanel");
    if (!stackPanel)
        stackPanel = FindAny(scene, "StackPanel");
    pausePanel = FindAny(scene, "PausePanel");
    mainPausePanel = FindAny(scene, "MainPausePanel");
    optionsPanel = FindAny(scene, "OptionsPanel");
    langPanel = FindAny(scene, "ChangeLangPanel");
    gameOverPanel = FindAny(scene, "GameOverPanel");
    leaderboardPanel = FindAny(scene, "LeaderboardPanel");
    MerchantGonePanel = FindAny(scene, "MerchantGonePanel");
    // A handle that is already set is kept, and the lookup by name only fills an empty one. The
    // same holds for the other guarded handles below. This one is the button that gets the focus
    // when the pause menu opens.
    if (!btn_Pause)
        btn_Pause = FindAny(scene, "ResumeButton");
    if (!btn_Options)
        btn_Options = FindAny(scene, "OptionsBackButton");
    if (!btn_GO)
        btn_GO = FindAny(scene, "RetryButton");
    sliMusic = ComponentOf<engine::Slider>(FindAny(scene, "MusicSlider"));
    sliSFX = ComponentOf<engine::Slider>(FindAny(scene, "EffectsSlider"));
    sliVoices = ComponentOf<engine::Slider>(FindAny(scene, "VoicesSlider"));
    fpsToggle = ComponentOf<engine::Toggle>(FindAny(scene, "FPSToggle"));
    fpsDisplay = FindAny(scene, "FPSDisplay");
    if (!timeText)
        timeText = ComponentOf<engine::Text>(FindAny(scene, "TimeText"));
    if (!GoldMultiplier)
        GoldMultiplier = ComponentOf<engine::Text>(FindAny(scene, "MultiplierText"));
    if (!GOText)
        GOText = ComponentOf<engine::Text>(FindAny(scene, "GameOverText"));
    if (!GOScoreText)
        GOScoreText = ComponentOf<engine::Text>(FindAny(scene, "GameOverScoreText"));
    // Searched below the end panel only, because it is this panel's own button that GameOver hides
    // or shows according to the mode.
    if (engine::GameObject* panel = gameOverPanel.Get())
        retryButton = panel->FindChild("RetryButton");
    if (engine::GameObject* board = leaderboardPanel.Get())
        for (int row = 0; row < LEADERBOARD_ROWS; ++row)
        {
            // The path is relative to the board: row 0 gives "Row0/Name", "Row0/Score" and
            // "Row0/Time", and the last of the five rows starts with "Row4/".
            const std::string prefix = "Row" + std::to_string(row) + "/";
            if (!highscoreFieldName[row])
                highscoreFieldName[row] = ComponentOf<engine::Text>(board->FindChild(prefix + "Name"));
            if (!highscoreFieldScore[row])
                highscoreFieldScore[row] = ComponentOf<engine::Text>(board->FindChild(prefix + "Score"));
            if (!highscoreFieldTime[row])
                highscoreFieldTime[row] = ComponentOf<engine::Text>(board->FindChild(prefix + "Time"));
        }
    // The player may not be found yet at this point. Ship() therefore searches by tag again
    // whenever this handle is empty.
    if (engine::GameObject* player = scene.FindWithTag("Player"))
        playerControl = player->GetComponent<PlayerController>();
    goldTracker = GetComponent<GoldTracker>();
    SMana = SoundManager::Find(scene);
    // The map's proximity culling follows isMapDislayed itself, from the world's side.
}

void CanvasController::OnStart()
{
    engine::GameInstance& instance = Instance();
    engine::Scene& scene = GetScene();
    const SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    isGameOver = false;
    // Set without notifying, so that putting the toggle in its starting state does not run its
    // change handler. The sliders below are filled the same way; otherwise loading a volume would
    // count as the player moving the slider.
    if (engine::Toggle* toggle = fpsToggle.Get())
        toggle->SetIsOnWithoutNotify(false);
    Show(fpsDisplay, false);
    if (engine::Camera* camera = mainCamera.Get())
        camera->postProcessing = false;

    GameOverTexts.clear();
    // The keys count from 1 while the list counts from 0: "GoldenRun.GameOver1" lands at index 0
    // and "GoldenRun.GameOver12" at index 11. The random pick below must stay within 0 to 11.
    for (int i = 1; i <= GAME_OVER_TEXTS; ++i)
        GameOverTexts.push_back(Tr(instance, "GoldenRun.GameOver" + std::to_string(i)));
    if (engine::Text* text = GOText.Get())
        text->text = GameOverTexts[static_cast<std::size_t>(instance.GetRandom().Range(0, GAME_OVER_TEXTS))];

    Show(gamePanel, true);
    for (auto* panel : {&stackPanel, &pausePanel, &mainPausePanel, &optionsPanel, &langPanel, &gameOverPanel})
        Show(*panel, false);

    if (engine::Slider* s = sliMusic.Get())
        s->SetValueWithoutNotify(record.data_Music);
    if (engine::Slider* s = sliSFX.Get())
        s->SetValueWithoutNotify(record.data_FX);
    if (engine::Slider* s = sliVoices.Get())
        s->SetValueWithoutNotify(record.data_Voices);

    voiceTime = sfxTime = timePassed = 0.0f;
    // A zero step writes the timer as "0:00" and fills in the multiplier at once, without moving
    // the clock, so the texts from the scene are not seen first.
    OnLateUpdate(0.0f);

    // The buttons that lead to the menu are hidden when that scene is not available. GoToMenu
    // makes the same check itself, because keys and pads can reach it without a button.
    if (!HasMainMenu())
    {
        Show(FindAny(scene, "PauseMenuButton"), false);
        if (engine::GameObject* panel = gameOverPanel.Get())
            Show(panel->FindChild("MenuButton"), false);
    }
    saveStatusText = ComponentOf<engine::Text>(FindAny(scene, "SaveStatusText"));
    if (engine::Text* status = saveStatusText.Get())
        status->text.clear();

    if (engine::GameObject* board = scene.Find(Highscores::LEADERBOARD_MANAGER))
        if (Highscores* highscores = board->GetComponent<Highscores>())
        {
            // The manager is remembered in every mode, but the canvas registers as its display
            // only for the gold run, the one mode whose end screen shows the leaderboard.
            highscoresManager = highscores;
            if (GameSettings::Of(instance).SoloMode == SoloMode::GoldenRun)
                highscores->highscoreDisplay = engine::Handle<HighscoresDisplay>(this);
        }
}

void CanvasController::OnUpdate(float dt)
{
    // These two counters only space out the sound samples of the effects and voices sliders. They
    // grow until the matching handler plays a sample and sets its counter back to zero.
    sfxTime += dt;
    voiceTime += dt;
}

void CanvasController::OnLateUpdate(float dt)
{
    // The clock is not stopped by GameOver and runs on while time does. The time that counts for
    // the result is the copy StartResultsUpload takes.
    timePassed += dt;
    if (engine::Text* text = timeText.Get())
        text->text = FormatTimer(timePassed);
    if (engine::Text* text = GoldMultiplier.Get())
        if (PlayerController* ship = Ship())
        {
            const std::string value = std::to_string(ship->goldMultiplier);
            // A multiplier of 3 reads "3" in Challenge and "x3" in the other modes. GameOver uses
            // the same number as the enemy count in its text.
            text->text = GameSettings::Of(Instance()).SoloMode == SoloMode::Challenge ? value : "x" + value;
        }
}

std::string CanvasController::FormatTimer(float seconds)
{
    // For 125.7 seconds the minutes are floor(2.095) = 2 and the rest is 5.7 cut to 5, giving
    // "2:05". There is no hour field, so 3600 seconds read "60:00".
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    const int rest = static_cast<int>(std::fmod(seconds, 60.0f));
    char out[32];
    std::snprintf(out, sizeof out, "%d:%02d", minutes, rest);
    return out;
}

std::string CanvasController::FormatRunTime(int timeRun)
{
    char out[32];
    // For 3725 seconds: 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, giving "01:02:05".
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", timeRun / 3600, (timeRun / 60) % 60, timeRun % 60);
    return out;
}

PlayerController* CanvasController::Ship() const
{
    if (PlayerController* ship = playerControl.Get())
        return ship;
    // The fallback result is not stored, because this method is const; the search repeats on each
    // call until the handle itself is set. The result can still be null, so callers check it.
    engine::GameObject* player = GetScene().FindWithTag("Player");
    return player ? player->GetComponent<PlayerController>() : nullptr;
}

void CanvasController::Select(engine::GameObject* object)
{
    if (engine::EventSystem* events = engine::EventSystem::Current(Instance()))
        events->SetSelectedGameObject(object);
}

// ---------------------------------------------------------------- pause menu

void CanvasController::GoToPause()
{
    // The end screen is the last panel of a run: nothing opens behind it.
    if (isGameOver)
        return;
    engine::GameInstance& instance = Instance();
    if (PlayerController* ship = Ship())
        if (auto* cannons = ship->GetComponent<PlayerCannonsManager>())
        {
            if (engine::GameObject* charge = cannons->fireChargeL.Get())
                GetScene().Destroy(*charge);
            else if (engine::GameObject* other = cannons->fireChargeR.Get())
                GetScene().Destroy(*other);
        }
    // Retry, GoToMenu and FreezeDeath do the same reset. Any new way of stopping or leaving the
    // run needs it too, or a vibration in progress may carry on.
    instance.Service<engine::InputDevices>().ResetHaptics();
    PauseOwners::Hold(instance, PauseOwners::PAUSE_MENU);
    Show(pausePanel, true);
    goldrun::BringToFront(pausePanel.Get());
    Show(mainPausePanel, true);
    Show(gamePanel, false);
    Show(optionsPanel, false);
    Select(btn_Pause.Get());
    isGamePaused = true;
}

void CanvasController::ReturnToGame()
{
    // Only the pause menu's own hold is given back: a bank or shop panel underneath keeps time stopped.
    PauseOwners::Release(Instance(), PauseOwners::PAUSE_MENU);
    Show(pausePanel, false);
    Show(mainPausePanel, false);
    Show(optionsPanel, false);
    Show(langPanel, false);
    Show(gamePanel, true);
    // Pausing leaves this flag untouched, so it still tells whether the stack was open beforehand,
    // and the stack controller is asked to bring it back.
    if (isStackDisplayed)
        if (auto* stack = GetComponent<BonusAndStackController>())
            stack->StackAppear();
    isGamePaused = false;
}

void CanvasController::Options()
{
    Show(mainPausePanel, false);
    Show(optionsPanel, true);
    Instance().Service<engine::InputDevices>().GetMouse().SetCursor({});
    Select(btn_Options.Get());
}

void CanvasController::Back()
{
    // A slider the scene does not have counts as 0, and that 0 is saved with the others.
    const float music = sliMusic ? sliMusic->Value() : 0.0f;
    const float effects = sliSFX ? sliSFX->Value() : 0.0f;
    const float voices = sliVoices ? sliVoices->Value() : 0.0f;
    // The slider handlers only change the running configuration. Closing the options is what
    // writes the three volumes to the save, and a failed write is logged without keeping the
    // player in the panel.
    if (!SaveDataManager::Of(Instance()).SaveVolumeData(music, effects, voices))
        engine::Log::Warning(TAG, "volumes not saved");
    Show(mainPausePanel, true);
    Select(btn_Pause.Get());
    Show(optionsPanel, false);
    // TODO: the mortar's aiming cursor comes back here once the pointer hands its image over.
}

void CanvasController::MusicVolume()
{
    // UpdateVolumeTreatment is given no value, so the new setting has to be in the configuration
    // before the call. The effects and voices handlers keep the same order.
    GameConfigurationManager::Of(Instance()).MusicVolumeSetting = sliMusic ? sliMusic->Value() : 0.0f;
    if (SoundManager* sounds = SMana.Get())
        sounds->UpdateVolumeTreatment();
}

void CanvasController::EffectsVolume()
{
    SoundManager* sounds = SMana.Get();
    // Dragging a slider can call this many times in a row, so a sample is played at most once
    // every 2 seconds. A call with the counter at 2.1 plays and resets it; one 0.4 seconds later
    // only changes the volume.
    if (sfxTime >= SAMPLE_EVERY)
    {
        if (engine::AudioSource* ui = sounds ? sounds->UISounds.Get() : nullptr; ui && sfxClip)
            ui->PlayOneShot(sfxClip);
        sfxTime = 0.0f;
    }
    GameConfigurationManager::Of(Instance()).SFXVolumeSetting = sliSFX ? sliSFX->Value() : 0.0f;
    if (sounds)
        sounds->UpdateVolumeTreatment();
}

void CanvasController::VoicesVolume()
{
    SoundManager* sounds = SMana.Get();
    // Paced like the effects sample but with its own counter, so trying one slider does not
    // silence the other.
    if (voiceTime >= SAMPLE_EVERY)
    {
        if (engine::AudioSource* ui = sounds ? sounds->UISounds.Get() : nullptr; ui && voiceClip)
            ui->PlayOneShot(voiceClip);
        voiceTime = 0.0f;
    }
    GameConfigurationManager::Of(Instance()).VoicesVolumeSetting = sliVoices ? sliVoices->Value() : 0.0f;
    if (sounds)
        sounds->UpdateVolumeTreatment();
}

void CanvasController::DisplayFPSCounter()
{
    // Without a toggle the counter is hidden. The choice lasts for this scene only, as OnStart
    // switches it off again.
    Show(fpsDisplay, fpsToggle && fpsToggle->IsOn());
}

void CanvasController::LangButtonClicked()
{
    Show(langPanel, true);
    Show(optionsPanel, false);
    // The focus goes to the English entry whatever language is in use.
    Select(FindAny(GetScene(), "English"));
}

void CanvasController::CancelLangChange()
{
    Show(langPanel, false);
    Show(optionsPanel, true);
    Select(btn_Options.Get());
}

void CanvasController::LanguageChanged(int value)
{
    static constexpr const char* CODES[] = {"en", "fr", "es"};
    static constexpr const char* NAMES[] = {"English", "French", "Spanish"};
    engine::GameInstance& instance = Instance();
    // The range is tested first because it guards the array access. If the value is out of range
    // or the language cannot be set, lang keeps what it held before.
    if (value >= 0 && value < 3 && instance.Service<engine::Localisation>().SetLanguage(CODES[value]))
        lang = NAMES[value];
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    // What is saved is the name, such as "French", not the code "fr". While no change has
    // succeeded on this canvas, lang is empty and the stored language is written back as it was.
    std::optional<std::string> saved = lang.empty() ? config.data_Langage : std::optional<std::string>(lang);
    // The three values are saved together, so the tutorial flag and the screen orientation are
    // passed along unchanged.
    if (!SaveDataManager::Of(instance).SaveOtherData(config.data_TutoComplete, saved, config.screenOrient))
        engine::Log::Warning(TAG, "language not saved");
    // Has to follow the save: reloading first would leave the configuration with the previous
    // language.
    config.ReloadData();
    CancelLangChange();
}

// ---------------------------------------------------------------- views

void CanvasController::DisplayMinimapCamera()
{
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    engine::Camera* camera = mainCamera.Get();
    engine::VirtualCamera* vcam = Rig(GetScene());
    if (!isMapDislayed)
    {
        // What the map changes is remembered, so closing it gives the view back as it was.
        mapSavedLimits_ = vcam != nullptr;
        if (vcam)
        {
            // Both limits must be read before ChangeCameraZoom overwrites them. A rig with limits
            // 20 and 60 goes to 140 and 140 on the default map size, and closing the map writes 20
            // and 60 back.
            mapSavedMin_ = vcam->minimumOrthoSize;
            mapSavedMax_ = vcam->maximumOrthoSize;
        }
        if (camera)
            mapSavedMask_ = camera->cullingMask;
        ChangeCameraZoom(0, config.MiniMapViewOrthoSize > 0.0f ? config.MiniMapViewOrthoSize : DEFAULT_MINIMAP_ORTHO);
        // The world's layers are taken out before the map's layer is added, both on top of the
        // mask remembered above.
        ChangeCameraCulling(0, static_cast<int>(WORLD_LAYERS.size()), WORLD_LAYERS);
        ChangeCameraCulling(1, 1, MINIMAP_LAYER);
        if (camera)
            camera->postProcessing = true;
        isMapDislayed = true;
        return;
    }
    // This call is needed for the damping, which it switches off so that the view jumps back at
    // once. The limits it sets from the configuration are then replaced by the remembered ones, if
    // there are any.
    ChangeCameraZoom(1, config.InGameOrthoSizeMin);
    if (vcam && mapSavedLimits_)
    {
        vcam->minimumOrthoSize = mapSavedMin_;
        vcam->maximumOrthoSize = mapSavedMax_;
    }
    if (camera)
    {
        camera->postProcessing = false;
        // The whole mask is put back instead of reversing the layer changes one by one, so a layer
        // that was hidden before the map opened stays hidden.
        camera->cullingMask = mapSavedMask_;
    }
    isMapDislayed = false;
}

void CanvasController::ChangeCameraZoom(int state, float camDistance)
{
    engine::VirtualCamera* vcam = Rig(GetScene());
    if (!vcam || !vcam->IsEnabled())
        return;
    // Read once, before the first time the damping is zeroed. A second zoom within 0.3 seconds
    // would otherwise remember 0 as the rig's own value, and the damping would never return.
    if (!camDamping)
        camDamping = vcam->depthDamping;
    // With no damping the new size applies immediately instead of being eased in; ResetZDamping
    // restores the easing afterwards.
    vcam->depthDamping = 0.0f;
    if (state == 1)
    {
        const float max = GameConfigurationManager::Of(Instance()).InGameOrthoSizeMax;
        vcam->minimumOrthoSize = camDistance;
        // A configured maximum of zero means there is no limit yet, so the rig's current maximum
        // stays.
        if (max > 0.0f)
            vcam->maximumOrthoSize = max;
    }
    else if (state == 0)
        vcam->minimumOrthoSize = vcam->maximumOrthoSize = camDistance;
    // Each zoom starts its own routine and an earlier one is not cancelled. With zooms at 0.0 and
    // 0.2 seconds the damping is back at 0.3, only 0.1 after the second; the later routine then
    // writes the same value again.
    StartRoutine(ResetZDamping());
}

engine::Routine CanvasController::ResetZDamping()
{
    co_await engine::WaitSeconds(Z_DAMPING_RESET);
    // The rig is looked up again after the wait, as it may have gone in the meantime.
    if (engine::VirtualCamera* vcam = Rig(GetScene()); vcam && camDamping)
        vcam->depthDamping = *camDamping;
}

void CanvasController::ChangeCameraCulling(int state, int number, const std::vector<std::string>& layerNames)
{
    engine::Camera* camera = mainCamera.Get();
    if (!camera)
        return;
    // The count is capped by the list, so a number larger than the list handles just the names
    // there are, and zero or less does nothing.
    for (int i = 0; i < number && i < static_cast<int>(layerNames.size()); ++i)
    {
        const int layer = engine::LayerByName(layerNames[static_cast<std::size_t>(i)]);
        if (layer < 0)
            continue;
        if (state == 0)
            camera->cullingMask &= ~engine::MaskOf(layer);
        else if (state == 1)
            camera->cullingMask |= engine::MaskOf(layer);
    }
}

void CanvasController::DisplayStack()
{
    if (isGameOver)
        return; // nothing opens over the end screen
    // In the gold run an open shop has priority: the request is dropped, not remembered for later.
    if (GameSettings::Of(Instance()).SoloMode == SoloMode::GoldenRun)
        if (StoreManager* store = StoreManager::Find(GetScene()); store && store->isStoreActive)
            return;
    if (auto* stack = GetComponent<BonusAndStackController>())
    {
        stack->DisplayStack();
        // The stack controller decides whether the stack is open, and its flag is copied after the
        // call. Setting the canvas's flag alone would not open anything, and would mislead
        // ReturnToGame.
        isStackDisplayed = stack->isStackDisplayed;
        return;
    }
    // Without a stack controller on this object the canvas toggles the bare panel itself.
    isStackDisplayed = !isStackDisplayed;
    Show(stackPanel, isStackDisplayed);
}

void CanvasController::Anchorage()
{
    if (PlayerController* ship = Ship())
        ship->StopButtonUp();
}

void CanvasController::GrosseBertha()
{
    PlayerController* ship = Ship();
    engine::Slider* loader = ship ? ship->grosseBerthaLoader.Get() : nullptr;
    // The shot is passed on only once the loader has reached the configured value. With no ship or
    // no loader the press does nothing.
    if (loader && loader->Value() >= GameConfigurationManager::Of(Instance()).GrosseBerthaLoading)
        ship->GrosseBertha("Activate");
}

void CanvasController::ActivateBonus(int entityID)
{
    PlayerController* ship = Ship();
    auto* stack = GetComponent<BonusAndStackController>();
    if (!ship || !ship->currentShip || !stack)
        return;
    // An item no longer in the hold (two taps on a stale slot) is not used twice.
    if (!ship->currentShip->UseItemFromStorage(entityID))
        return;
    // The item has already left the hold here, so the bonus is applied once per item. The slots
    // are refreshed last, to show the hold without it.
    stack->Bonus(entityID, *this);
    stack->GetStackCases(*ship->currentShip, *this);
}

// ---------------------------------------------------------------- leaving the run

void CanvasController::Retry()
{
    engine::GameInstance& instance = Instance();
    instance.Service<engine::InputDevices>().ResetHaptics();
    PlayerController* ship = Ship();
    // Leaving in mid-run still counts as a result. Once the ship's game is over this step is
    // skipped, since GameOver does the sending.
    if (ship && !ship->isGameOver)
        StartResultsUpload();
    if (!instance.Scenes().LoadScene(GetScene().BuildIndex()))
        engine::Log::Warning(TAG, "the run cannot be reloaded");
}

void CanvasController::GoToMenu()
{
    engine::GameInstance& instance = Instance();
    // Without a main menu in this build the buttons are hidden; a key or pad press stays here.
    if (!HasMainMenu())
    {
        engine::Log::Warning(TAG, "no main menu to go back to");
        return;
    }
    instance.Service<engine::InputDevices>().ResetHaptics();
    PlayerController* ship = Ship();
    // Leaving a TryShip run through the menu sends no result.
    if (GameSettings::Of(instance).SoloMode != SoloMode::TryShip && ship && !ship->isGameOver)
        StartResultsUpload();
    if (!instance.Scenes().LoadScene(MAIN_MENU_SCENE))
        engine::Log::Warning(TAG, "no main menu to go back to");
}

bool CanvasController::HasMainMenu() const
{
    return Instance().Scenes().Has(MAIN_MENU_SCENE);
}

void CanvasController::StartResultsUpload()
{
    // One run, one result: leaving after the end screen, or pressing a leaving button twice
    // while its scene loads, sends nothing more.
    if (resultsSent_)
        return;
    // Set before the upload starts, so that no second call can get through while the first is
    // waiting for its answer.
    resultsSent_ = true;
    // Score and time are copied at this moment because the clock runs on. OnHighscoresDownloaded
    // compares them with the list to find this run; 83.9 seconds are kept as 83.
    runScore_ = SaveDataManager::Of(Instance()).LoadDatas().data_GoldInSoloMod;
    runTime_ = static_cast<int>(timePassed);
    // The answer may come after Retry or GoToMenu has replaced the scene. The handle then gives
    // null and the answer is dropped, where a plain pointer would dangle.
    engine::Handle<CanvasController> self(this);
    SoloResultsUpload::Start(GetScene(),
                             [self](bool confirmed)
                             {
                                 if (CanvasController* canvas = self.Get())
                                     canvas->AfterUpload(confirmed);
                             });
}

// The downloads wait for the upload: the leaderboard then holds this run, and the statistics
// download cannot land between the upload and the reset of the figures it carried.
void CanvasController::AfterUpload(bool confirmed)
{
    if (!confirmed)
    {
        // The run's gold stays in the record (the upload only clears what was confirmed) and goes
        // with the next result; written now, it survives the game being closed.
        SaveDataManager& saves = SaveDataManager::Of(Instance());
        (void)saves.SaveData(saves.LoadDatas());
        if (engine::Text* status = saveStatusText.Get())
            status->text = Tr(Instance(), "GameOver.NotSaved");
    }
    // A run left before its end has no end screen to fill, so nothing is downloaded for it.
    if (!isGameOver || GameSettings::Of(Instance()).SoloMode != SoloMode::GoldenRun)
        return;
    Highscores* highscores = highscoresManager.Get();
    if (!highscores)
        return;
    highscores->DownloadHighscores();
    // Left out after a failed upload, because the local record then still holds figures that have
    // not been confirmed.
    if (confirmed)
        highscores->LoadDatasFromDB();
}

// ---------------------------------------------------------------- end of the run

void CanvasController::GameOver()
{
    ++gameOverCalls;
    if (isGameOver)
        return;
    // Must be set before StartResultsUpload below: AfterUpload downloads the leaderboard only if
    // it finds this flag set.
    isGameOver = true;
    engine::Log::Info(TAG, "GameOver");
    engine::GameInstance& instance = Instance();
    engine::Scene& scene = GetScene();
    if (auto* tutorial = GetComponent<InteractiveTutorial>())
        tutorial->StopForGameOver();
    Show(gameOverPanel, true);
    goldrun::BringToFront(gameOverPanel.Get());
    // The HUD's buttons around the end screen stay on view but do nothing any more.
    for (const char* name :
         {"PauseButton", "MapButton", "StackButton", "LeftFire", "RightFire", "Repair", "StopButton", "BerthaButton"})
        if (engine::Button* button = goldrun::FindButton(scene, name))
            button->SetInteractable(false);
    Show(gamePanel, false);
    Select(btn_GO.Get());
    (void)SaveDataManager::Of(instance).LoadDatas();

    // The indicator is optional: with no name, or a name without a template, the end screen
    // appears without it. Otherwise it hangs under the end panel and removes itself after 4
    // seconds.
    if (!saveLogo.empty() && instance.GetResources().HasTemplate(saveLogo))
        if (engine::GameObject* logo = scene.Instantiate(saveLogo, {}, 0.0f, gameOverPanel.Get()))
        {
            logo->GetTransform().SetLocalScale({1.0f, 1.0f});
            scene.Destroy(*logo, SAVE_LOGO_LIFE);
        }

    StartResultsUpload();

    const SoloMode mode = GameSettings::Of(instance).SoloMode;
    Show(leaderboardPanel, mode == SoloMode::GoldenRun); // the leaderboard is the gold run's
    if (mode == SoloMode::GoldenRun)
        DisplayTextScore();
    else
    {
        PlayerController* ship = Ship();
        std::string text = Tr(instance, "Challenge.EndGame");
        // The enemy count is taken from the ship's multiplier, so a multiplier of 7 puts "7" in
        // the text. Without a ship both figures read 0.
        text = ReplaceAll(std::move(text), "#enemiesNBR#", std::to_string(ship ? ship->goldMultiplier : 0));
        text = ReplaceAll(std::move(text), "#experience#", std::to_string(ship ? ship->experienceGained : 0));
        if (engine::Text* score = GOScoreText.Get())
            score->text = text;
    }
    if (mode == SoloMode::TryShip)
    {
        // The focus was put on the retry button above. With that button hidden, a keyboard or pad
        // would have nothing to act on, so the focus moves to the menu button.
        Show(retryButton, false);
        if (engine::GameObject* panel = gameOverPanel.Get())
            Select(panel->FindChild("MenuButton"));
    }
    else
        Show(retryButton, true);
    // Runs alongside the end screen, so the world keeps moving behind it for 11 more seconds
    // before time is held.
    StartRoutine(FreezeDeath());
}

void CanvasController::DisplayTextScore()
{
    GoldTracker* tracker = goldTracker.Get();
    PlayerController* ship = Ship();
    std::string text = Tr(Instance(), "GoldenRun.EndGame");
    // Each placeholder is replaced by its figure, wherever the translation puts it. Without a
    // tracker or a ship the figure is 0, so no raw placeholder remains for the player to see.
    text = ReplaceAll(std::move(text), "#goldinlair#", std::to_string(tracker ? tracker->goldLair : 0));
    text = ReplaceAll(std::move(text), "#goldpieces#", std::to_string(tracker ? tracker->Gold() : 0));
    text = ReplaceAll(std::move(text), "#experience#", std::to_string(ship ? ship->experienceGained : 0));
    if (engine::Text* score = GOScoreText.Get())
        score->text = text;
}

engine::Routine CanvasController::FreezeDeath()
{
    co_await engine::WaitSeconds(FREEZE_DEATH);
    Instance().Service<engine::InputDevices>().ResetHaptics();
    // Nothing in this class releases this hold; it ends when the next solo scene's canvas clears
    // all holds in OnCreate.
    PauseOwners::Hold(Instance(), PauseOwners::GAME_OVER);
}

void CanvasController::WriteRow(int row, int place, const Highscore& entry, bool own)
{
    engine::Text* texts[] = {highscoreFieldName[row].Get(), highscoreFieldScore[row].Get(),
                             highscoreFieldTime[row].Get()};
    // The row is the line on the board and the place is the rank in the downloaded list, and the
    // two can differ: the entry ranked 9 may stand in row 4 as "9. " and its name.
    const std::string values[] = {std::to_string(place) + ". " + entry.username, std::to_string(entry.score),
                                  FormatRunTime(entry.timeRun)};
    for (int i = 0; i < 3; ++i)
        if (engine::Text* text = texts[i])
        {
            text->text = values[i];
            if (own)
                text->color = OWN_ROW;
        }
}

void CanvasController::OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList)
{
    if (highscoreList.empty())
        return;
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const std::string captain = SaveDataManager::Of(instance).LoadDatas().data_CaptName.value_or("");
    // A guest is treated as already shown, which turns off the gap kept for the player's own row:
    // the first five named entries are listed in order.
    bool playerShown = config.appUserType == GameConfigurationManager::AppUserType::Guest;
    bool ownWritten = false;
    // The row of the run just played (the name, score and time it was sent with); without it
    // on the list, the captain's first row.
    const Highscore* own = nullptr;
    if (!captain.empty())
    {
        // One captain can have several entries, so the name alone is not enough; score and time
        // must also match what was sent.
        for (const Highscore& entry : highscoreList)
            if (entry.username == captain && resultsSent_ && entry.score == runScore_ && entry.timeRun == runTime_)
            {
                own = &entry;
                break;
            }
        for (std::size_t i = 0; !own && i < highscoreList.size(); ++i)
            if (highscoreList[i].username == captain)
                own = &highscoreList[i];
    }
    int row = 0;
    for (std::size_t i = 0; i < highscoreList.size() && row < LEADERBOARD_ROWS; ++i)
    {
        const Highscore& entry = highscoreList[i];
        // The place comes from the position in the list, so an unfilled slot still uses up its
        // number: if the second is empty, the next row reads "3.".
        const int place = static_cast<int>(i) + 1;
        if (entry.username.empty())
            continue; // a slot the answer left unfilled is no captain
        // Compared by address, not by name, so exactly one entry is coloured and the captain's
        // other runs are written as ordinary rows.
        if (!ownWritten && &entry == own)
        {
            WriteRow(row++, place, entry, true);
            ownWritten = playerShown = true;
            continue;
        }
        // The top three are out and the player is not among them. With the own entry at place 9,
        // places 1 to 3 fill rows 0 to 2, place 4 becomes the ellipsis in row 3, places 5 to 8 are
        // skipped and place 9 takes row 4. An own entry at place 4 is caught above and needs no
        // ellipsis.
        if (!playerShown && row == 3)
        {
            for (auto* field : {&highscoreFieldName, &highscoreFieldScore, &highscoreFieldTime})
                if (engine::Text* text = (*field)[3].Get())
                    text->text = ELLIPSIS;
            // Rows 3 and 4 are written as plain numbers that fit a board of five; a change of
            // LEADERBOARD_ROWS has to revisit them.
            row = 4;
            continue;
        }
        // The last row stays reserved for the player. If the captain is nowhere in the list, it is
        // never written.
        if (!playerShown && row == 4)
            continue;
        WriteRow(row++, place, entry, false);
    }
}

void CanvasController::OnGetPlayerScore(const Highscore& playerScore)
{
    bestGoldLair = playerScore.score;
}

} // namespace game
