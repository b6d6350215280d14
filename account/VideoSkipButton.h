#pragma once
// The splash's controller: makes the game ready (save record, configuration, language), plays the
// intro, asks the backend which versions are released, shows the orientation choice or the
// advice, then opens the login scene, the "Disconnected" scene or the version-obsolete scene.
#include "core/DataBaseHttpCallController.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine
{
class GameInstance;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class IntroVideoPlayer;

class VideoSkipButton final : public DataBaseHttpCallController
{
public:
    enum class LoadApplicationStatus
    {
        CheckVersion = 0,
        WaitingForCheckVersionResponse = 1,
        Standby = 2
    };

    static constexpr const char* SCREEN_ADVICE_KEY = "ScreenAdvice";
    static constexpr float ADVICE_SECONDS = 8.0f;
    static constexpr float SKIP_TEXT_DELAY = 1.5f;
    static constexpr float SKIP_ADVICE_DELAY = 1.0f;

    // The game's start-up work, in this order: the save record exists and is cached, then the
    // configuration (controls, input dispatch) is built. Safe to call again: a scene opened
    // directly (--scene, tests) calls it too.
    static void StartUp(engine::GameInstance& instance);
    // Kept by the game instance across scene loads.
    static LoadApplicationStatus& loadApplicationStatus(engine::GameInstance& instance);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void LoadGameSettingApplicationDefinition();
    void SkipVideo();
    void SkipAdvice();
    void SwitchScreen(int orientation);
    engine::Routine VideoToAdvice();
    engine::Routine DisplayButton(engine::Handle<engine::GameObject> objToDisplay, float timeBeforeDisplay);

    float timerAdvice = 0.0f;
    engine::Handle<engine::GameObject> advicePanel;
    engine::Handle<engine::GameObject> mobileControlsPanel;
    engine::Handle<engine::GameObject> videoPanel;
    engine::Handle<engine::GameObject> skipAdvice;
    engine::Handle<engine::Text> skipText;
    engine::Handle<IntroVideoPlayer> playVideo;
    bool isVersionObsolete = false;
    // The version answer failed or never came: the splash offers the offline road instead of
    // waiting for ever.
    bool versionCheckFailed = false;

private:
    bool Visible(const engine::Handle<engine::GameObject>& object) const;
    void ShowAfterVideo();
    bool TappedThisFrame() const;
};

} // namespace game
