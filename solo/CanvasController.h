#pragma once
// The solo HUD's controller on the object tagged "Canvas" of the three solo scenes: the run
// timer and multiplier, the pause menu with its options (volumes, language, frame counter), the
// minimap view, the item stack, and the end of the run with its leaderboard and results upload.
#include "core/Highscores.h"
#include "core/UIController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/Layers.h"
#include "engine/core/Routine.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace engine

namespace game
{
class GoldTracker;
class PlayerController;
class SoundManager;

class CanvasController final : public UIController, public SoloRunClock, public HighscoresDisplay
{
public:
    static constexpr int LEADERBOARD_ROWS = 5;
    static constexpr int GAME_OVER_TEXTS = 12;
    static constexpr float SAMPLE_EVERY = 2.0f;   // scaled seconds between two slider samples
    static constexpr float FREEZE_DEATH = 11.0f;  // scaled seconds from the end screen to the freeze
    static constexpr float SAVE_LOGO_LIFE = 4.0f; // scaled seconds
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnLateUpdate(float dt) override;

    // ---- pause menu and options (buttons, sliders and the language list of the scene)
    void GoToPause();
    void ReturnToGame();
    void Options();
    void Back();
    void LangButtonClicked();
    void CancelLangChange();
    // 0 English, 1 French, 2 Spanish; any other value changes nothing but is still saved.
    void LanguageChanged(int value);
    void MusicVolume();
    void EffectsVolume();
    void VoicesVolume();
    void DisplayFPSCounter();

    // ---- views
    void DisplayMinimapCamera();
    // state 1: minimum = camDistance, maximum = InGameOrthoSizeMax; state 0: both = camDistance.
    // Nothing happens without a framing camera.
    void ChangeCameraZoom(int state, float camDistance);
    // state 0 removes, 1 adds the first `number` named layers to the main camera's culling mask.
    void ChangeCameraCulling(int state, int number, const std::vector<std::string>& layerNames);
    void DisplayStack();
    void Anchorage();
    void GrosseBertha();

    // ---- UIController
    void ActivateBonus(int entityID) override;

    // ---- leaving the run
    void Retry();
    void GoToMenu();

    // ---- end of the run
    // Runs once per scene; later calls are counted and do nothing else.
    void GameOver();
    void DisplayTextScore();
    void OnHighscoresDownloaded(const std::vector<Highscore>& highscoreList) override;
    void OnGetPlayerScore(const Highscore& playerScore) override;
    engine::Routine FreezeDeath();
    // "hh:mm:ss" of whole seconds.
    static std::string FormatRunTime(int timeRun);
    // "m:ss" of the run timer (scaled seconds).
    static std::string FormatTimer(float seconds);

    // ---- SoloRunClock
    float TimePassed() const override { return timePassed; }

    bool isGamePaused = false;
    bool isMapDislayed = false;
    bool isGameOver = false;
    bool isStackDisplayed = false; // mirrors the stack controller's flag for the ship
    int gameOverCalls = 0;         // how often the end screen was asked for; only the first acts
    float timePassed = 0.0f;       // scaled seconds of the run
    engine::Handle<engine::Text> timeText;
    engine::Handle<engine::Text> GoldMultiplier;
    engine::Handle<engine::GameObject> gamePanel;
    engine::Handle<engine::GameObject> stackPanel;
    engine::Handle<engine::GameObject> pausePanel;
    engine::Handle<engine::GameObject> mainPausePanel;
    engine::Handle<engine::GameObject> optionsPanel;
    engine::Handle<engine::GameObject> langPanel;
    engine::Handle<engine::GameObject> gameOverPanel;
    engine::Handle<engine::GameObject> leaderboardPanel;
    engine::Handle<engine::GameObject> MerchantGonePanel;
    engine::Handle<engine::GameObject> btn_Pause;
    engine::Handle<engine::GameObject> btn_Options;
    engine::Handle<engine::GameObject> btn_GO;
    engine::Handle<engine::Slider> sliMusic;
    engine::Handle<engine::Slider> sliSFX;
    engine::Handle<engine::Slider> sliVoices;
    engine::Handle<engine::Slider> LeftLoader;
    engine::Handle<engine::Slider> RightLoader;
    float sfxTime = 0.0f;
    float voiceTime = 0.0f;
    engine::AudioClipPtr sfxClip;
    engine::AudioClipPtr voiceClip;
    engine::Handle<engine::Toggle> fpsToggle;
    engine::Handle<engine::GameObject> fpsDisplay;
    std::optional<float> camDamping;
    std::string lang;
    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<PlayerController> playerControl;
    engine::Handle<GoldTracker> goldTracker;
    engine::Handle<SoundManager> SMana;

    // ---- end of the run
    std::vector<std::string> GameOverTexts;
    engine::Handle<engine::Text> GOText;
    engine::Handle<engine::Text> GOScoreText;
    engine::Handle<engine::GameObject> retryButton;
    std::string saveLogo; // template of the saving indicator
    engine::Handle<Highscores> highscoresManager;
    std::array<engine::Handle<engine::Text>, LEADERBOARD_ROWS> highscoreFieldName;
    std::array<engine::Handle<engine::Text>, LEADERBOARD_ROWS> highscoreFieldScore;
    std::array<engine::Handle<engine::Text>, LEADERBOARD_ROWS> highscoreFieldTime;
    int bestGoldLair = 0;
    engine::Handle<engine::Text> saveStatusText; // "SaveStatusText": says when the run was not saved

private:
    bool HasMainMenu() const;
    engine::Routine ResetZDamping();
    void Select(engine::GameObject* object);
    void StartResultsUpload();
    void AfterUpload(bool confirmed);
    void WriteRow(int row, int place, const Highscore& entry, bool own);
    PlayerController* Ship() const;

    // What opening the minimap changed, given back when it closes.
    engine::LayerMask mapSavedMask_ = engine::ALL_LAYERS;
    float mapSavedMin_ = 0.0f;
    float mapSavedMax_ = 0.0f;
    bool mapSavedLimits_ = false;

    // The results upload of this run: sent at most once, and what it carried.
    bool resultsSent_ = false;
    int runScore_ = 0;
    int runTime_ = 0;
};

} // namespace game
