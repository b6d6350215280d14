#include "account/VideoSkipButton.h"

#include "account/AccountScenes.h"
#include "account/ApplicationVersion.h"
#include "account/IntroVideoPlayer.h"
#include "account/LangageLoader.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Application.h"
#include "engine/services/Display.h"
#include "engine/services/Localisation.h"
#include "engine/services/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "input/InputManagerListener.h"

#include <algorithm>

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "splash";
constexpr const char* LOG_HEADER = "[SaveData  Header]  ";
constexpr const char* MAIN_CAMERA_TAG = "MainCamera";
constexpr const char* SKIP_ADVICE_KEY = "Splash.SkipMobile";

struct SplashState
{
    VideoSkipButton::LoadApplicationStatus status = VideoSkipButton::LoadApplicationStatus::CheckVersion;
    bool startedUp = false;
};

engine::Text* ChildText(engine::GameObject* object)
{
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}
} // namespace

void VideoSkipButton::StartUp(engine::GameInstance& instance)
{
    SplashState& state = instance.Service<SplashState>();
    if (state.startedUp)
        return;
    state.startedUp = true;
    InputManagerListener::InstallConfigurationHooks(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    saves.InitializeSaveDatas();
    (void)saves.LoadDatas();
    GameConfigurationManager::Of(instance).loadConfiguration();
}

VideoSkipButton::LoadApplicationStatus& VideoSkipButton::loadApplicationStatus(engine::GameInstance& instance)
{
    return instance.Service<SplashState>().status;
}

void VideoSkipButton::OnCreate()
{
    engine::GameInstance& instance = Instance();
    StartUp(instance);
    if (!playVideo)
        if (engine::GameObject* camera = GetScene().FindWithTag(MAIN_CAMERA_TAG))
            playVideo = camera->GetComponent<IntroVideoPlayer>();
    if (IntroVideoPlayer* video = playVideo.Get())
        video->SetDirectAudioVolume(0, SaveDataManager::Of(instance).LoadDatas().data_Music);
}

void VideoSkipButton::OnStart()
{
    engine::GameInstance& instance = Instance();
    // The window runner keeps the screen awake (SDL's screensaver is off while the game runs).
    // Pointer presses count as touches only on a touch device: on a desktop the mouse stays a
    // mouse for the scenes that follow.
    if (instance.Service<engine::Application>().IsMobilePlatform())
        instance.Service<engine::InputDevices>().SetTouchSimulation(true);
    for (auto* hidden : {&mobileControlsPanel, &advicePanel, &skipAdvice})
        if (engine::GameObject* o = hidden->Get())
            o->SetActive(false);
    if (engine::Text* text = skipText.Get())
        text->GetObject().SetActive(false);
    if (engine::GameObject* panel = videoPanel.Get())
        panel->SetActive(true);

    StartRoutine(VideoToAdvice());
    engine::Handle<engine::GameObject> skipTextObject(skipText ? &skipText.Get()->GetObject() : nullptr);
    StartRoutine(DisplayButton(skipTextObject, SKIP_TEXT_DELAY));
    if (engine::GameObject* lang = GetScene().Find(LangageLoader::OBJECT_NAME))
        if (auto* loader = lang->GetComponent<LangageLoader>())
            loader->CheckLangage();
    isRunningInbackground = true;
    LoadGameSettingApplicationDefinition();
}

void VideoSkipButton::LoadGameSettingApplicationDefinition()
{
    engine::GameInstance& instance = Instance();
    loadApplicationStatus(instance) = LoadApplicationStatus::WaitingForCheckVersionResponse;
    versionCheckFailed = false;
    LoadPanel();
    const std::string url = VersionRequestUrl(instance, true);
    engine::Log::Info(LOG_TAG, LOG_HEADER + MaskRequestForLog(url));
    StartRoutine(DownLoad(url));
}

void VideoSkipButton::OnUpdate(float dt)
{
    engine::GameInstance& instance = Instance();
    LoadApplicationStatus& status = loadApplicationStatus(instance);
    const bool waiting = status == LoadApplicationStatus::WaitingForCheckVersionResponse;
    // A dead backend must not keep the player on the splash: after 5 s the check counts as failed.
    (void)ApplyRequestTimeOut(instance.GetTime().unscaledDeltaTime, waiting);

    // 1. Version verdict.
    if (requestReponseTreated && waiting)
    {
        const VersionVerdict verdict = JudgeVersionAnswer(statusRequest, StringValue, engine::Application::Version());
        isVersionObsolete = verdict == VersionVerdict::Obsolete;
        versionCheckFailed = verdict == VersionVerdict::Unknown;
        if (versionCheckFailed)
            engine::Log::Warning(LOG_TAG, "version check failed: " + informationRequest);
        status = LoadApplicationStatus::Standby;
    }

    // 2. Advice timer.
    if (Visible(skipAdvice))
    {
        timerAdvice += dt;
        if (timerAdvice >= ADVICE_SECONDS)
            SkipAdvice();
    }

    // 3. Tap.
    if (TappedThisFrame())
    {
        if (skipText && skipText.Get()->GetObject().ActiveInHierarchy())
            SkipVideo();
        if (Visible(skipAdvice))
            SkipAdvice();
    }
}

bool VideoSkipButton::TappedThisFrame() const
{
    engine::InputDevices& devices = Instance().Service<engine::InputDevices>();
    const engine::Touchscreen& touch = devices.GetTouchscreen();
    if (touch.IsPresent() && touch.PrimaryReleasedThisFrame())
        return true;
    // On a desktop a click, Enter, Space or the pad's south button does what a tap does; a click
    // on one of the splash's buttons belongs to that button.
    if (devices.GetMouse().WasReleasedThisFrame(engine::MouseButton::Left))
    {
        engine::EventSystem* events = engine::EventSystem::Current(Instance());
        return !events || !events->IsPointerOverGameObject();
    }
    const engine::Keyboard& keys = devices.GetKeyboard();
    if (keys.WasPressedThisFrame(engine::Key::Enter) || keys.WasPressedThisFrame(engine::Key::Space) ||
        keys.WasPressedThisFrame(engine::Key::Escape))
        return true;
    const engine::Gamepad* pad = devices.CurrentGamepad();
    return pad && pad->WasPressedThisFrame(engine::GamepadButton::ButtonSouth);
}

bool VideoSkipButton::Visible(const engine::Handle<engine::GameObject>& object) const
{
    const engine::GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

void VideoSkipButton::ShowAfterVideo()
{
    const bool adviceKnown = Instance().Service<engine::Preferences>().HasKey(SCREEN_ADVICE_KEY);
    if (engine::GameObject* o = advicePanel.Get())
        o->SetActive(adviceKnown);
    if (engine::GameObject* o = mobileControlsPanel.Get())
        o->SetActive(!adviceKnown);
}

void VideoSkipButton::SkipVideo()
{
    if (IntroVideoPlayer* video = playVideo.Get())
    {
        video->targetCameraAlpha = 0.0f;
        video->SetDirectAudioVolume(0, 0.0f);
    }
    if (engine::GameObject* panel = videoPanel.Get())
        panel->SetActive(false);
    ShowAfterVideo();
}

void VideoSkipButton::SkipAdvice()
{
    engine::GameInstance& instance = Instance();
    engine::SceneManager& scenes = instance.Scenes();
    if (scenes.LoadPending())
        return;
    if (isVersionObsolete)
    {
        (void)scenes.LoadScene(VERSION_OBSOLETE_BUILD_INDEX);
        return;
    }
    if (!instance.Service<engine::Application>().InternetReachable() || versionCheckFailed)
    {
        (void)scenes.LoadScene(DISCONNECTED_SCENE);
        return;
    }
    if (loadApplicationStatus(instance) == LoadApplicationStatus::Standby)
        (void)scenes.LoadScene(LOGIN_BUILD_INDEX);
}

void VideoSkipButton::SwitchScreen(int orientation)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    if (orientation == 1 || orientation == 3)
    {
        instance.Service<engine::Display>().SetOrientation(engine::Display::OrientationFromNumber(orientation));
        (void)SaveDataManager::Of(instance).SaveOtherData(config.data_TutoComplete, config.data_Langage, orientation);
        config.screenChanged = GameConfigurationManager::HasScreenChanged::Yes;
    }
    config.ReloadData();
    engine::Preferences& preferences = instance.Service<engine::Preferences>();
    preferences.SetInt(SCREEN_ADVICE_KEY, 1);
    (void)preferences.Save();
    if (engine::GameObject* o = mobileControlsPanel.Get())
        o->SetActive(false);
    if (engine::GameObject* o = advicePanel.Get())
        o->SetActive(true);
    StartRoutine(DisplayButton(skipAdvice, SKIP_ADVICE_DELAY));
}

engine::Routine VideoSkipButton::VideoToAdvice()
{
    const float length = playVideo ? playVideo.Get()->length : 0.0f;
    co_await engine::WaitSeconds(length);
    StartRoutine(DisplayButton(skipAdvice, SKIP_ADVICE_DELAY));
    if (IntroVideoPlayer* video = playVideo.Get())
        video->targetCameraAlpha = 0.0f;
    if (engine::GameObject* panel = videoPanel.Get())
        panel->SetActive(false);
    ShowAfterVideo();
    if (engine::Text* text = ChildText(skipAdvice.Get()))
        text->text = Instance().Service<engine::Localisation>().Text(SKIP_ADVICE_KEY);
}

engine::Routine VideoSkipButton::DisplayButton(engine::Handle<engine::GameObject> objToDisplay, float timeBeforeDisplay)
{
    co_await engine::WaitSeconds(timeBeforeDisplay);
    engine::GameObject* shown = objToDisplay.Get();
    if (!shown)
        co_return;
    shown->SetActive(true);
    float t = 0.0f;
    while (t < timeBeforeDisplay)
    {
        shown = objToDisplay.Get();
        if (!shown)
            co_return;
        if (engine::Text* text = ChildText(shown))
        {
            const float grey = std::min(t, 1.0f);
            text->color = {grey, grey, grey, 1.0f};
        }
        co_await engine::WaitSeconds(0.0f);
        t += Instance().GetTime().deltaTime;
    }
}

} // namespace game
