// The splash: the title card, the orientation choice, the advice screen and the skip control.
#include "account/AccountScenes.h"
#include "account/IntroVideoPlayer.h"
#include "account/LangageLoader.h"
#include "account/VideoSkipButton.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Text.h"
#include "scenes/AccountUiKit.h"
#include "scenes/StartUpScenes.h"

#include <string>

namespace game
{
namespace
{
using engine::Color;
using engine::GameObject;
namespace ui = account_ui;

constexpr float DEFAULT_INTRO_SECONDS = 4.0f;

float IntroSeconds(engine::Scene& scene)
{
    const std::string text = scene.Instance().Service<engine::Settings>().Get("introSeconds", "");
    if (text.empty())
        return DEFAULT_INTRO_SECONDS;
    try
    {
        const float seconds = std::stof(text);
        return seconds >= 0.0f && seconds < 60.0f ? seconds : DEFAULT_INTRO_SECONDS;
    }
    catch (...)
    {
        return DEFAULT_INTRO_SECONDS;
    }
}
} // namespace

void BuildSplashScene(engine::Scene& scene)
{
    GameObject& cameraObject = ui::BuildCamera(scene);
    auto& video = cameraObject.AddComponent<IntroVideoPlayer>();
    video.length = IntroSeconds(scene);
    auto& sound = cameraObject.AddComponent<engine::AudioSource>();
    sound.clip = engine::AudioClip::Tone("IntroChord", 220.0f, video.length, 0.2f);
    video.sound = &sound;

    scene.CreateObject(LangageLoader::OBJECT_NAME).AddComponent<LangageLoader>();
    GameObject& canvas = ui::BuildCanvas(scene, "SplashCanvas");

    GameObject& videoPanel = ui::Stretched(scene, "VideoPanel", canvas);
    videoPanel.AddComponent<engine::Image>().color = Color::Rgba8(8, 20, 38);
    GameObject& card = ui::Stretched(scene, "TitleCard", videoPanel);
    engine::Text& title =
        ui::Label(scene, "Title", card, {0.5f, 0.5f}, {0.0f, 40.0f}, {900.0f, 120.0f}, "VARNHOLT", 64.0f);
    title.color = Color::Rgba8(232, 184, 60);
    ui::Label(scene, "Subtitle", card, {0.5f, 0.5f}, {0.0f, -50.0f}, {900.0f, 40.0f}, ui::Tr(scene, "Splash.Tagline"),
              24.0f);
    video.card = &card;
    video.title = &title;
    engine::Text& skipText = ui::Label(scene, "SkipText", videoPanel, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 36.0f},
                                       ui::Tr(scene, "Splash.SkipVideo"), 20.0f);

    GameObject& orientation =
        ui::Screen(scene, "MobileControlsPanel", canvas, {640.0f, 320.0f}, ui::Tr(scene, "Splash.ChooseOrientation"));
    GameObject& orientationCard = orientation;
    engine::Button& portrait = ui::Button(scene, "PortraitButton", orientationCard, {0.5f, 0.5f}, {-140.0f, -20.0f},
                                          {240.0f, 64.0f}, ui::Tr(scene, "Splash.Portrait"));
    engine::Button& landscape = ui::Button(scene, "LandscapeButton", orientationCard, {0.5f, 0.5f}, {140.0f, -20.0f},
                                           {240.0f, 64.0f}, ui::Tr(scene, "Splash.Landscape"));

    GameObject& advice =
        ui::Screen(scene, "AdvicePanel", canvas, {760.0f, 360.0f}, ui::Tr(scene, "Splash.AdviceTitle"));
    const bool mobile = scene.Instance().Service<engine::Settings>().IsMobile();
    ui::Label(scene, "AdviceText", advice, {0.5f, 0.5f}, {0.0f, -10.0f}, {700.0f, 220.0f},
              ui::Tr(scene, mobile ? "Splash.AdviceMobile" : "Splash.AdvicePC"), 22.0f);

    GameObject& skipAdvice = ui::Box(scene, "SkipAdvice", canvas, {0.5f, 0.0f}, {0.0f, 30.0f}, {600.0f, 44.0f});
    ui::Label(scene, "Text", skipAdvice, {0.5f, 0.5f}, {}, {600.0f, 44.0f}, "", 24.0f);

    GameObject& controller = scene.CreateObject("SplashController");
    auto& splash = controller.AddComponent<VideoSkipButton>();
    splash.videoPanel = &videoPanel;
    splash.mobileControlsPanel = &orientation;
    splash.advicePanel = &advice;
    splash.skipAdvice = &skipAdvice;
    splash.skipText = &skipText;
    splash.playVideo = &video;
    engine::Handle<VideoSkipButton> handle(&splash);
    portrait.onClick.AddListener(
        [handle]
        {
            if (VideoSkipButton* s = handle.Get())
                s->SwitchScreen(1);
        });
    landscape.onClick.AddListener(
        [handle]
        {
            if (VideoSkipButton* s = handle.Get())
                s->SwitchScreen(3);
        });
}

void RegisterSplashScene(engine::GameInstance& instance)
{
    instance.Scenes().Register(std::string(SPLASH_SCENE), SPLASH_BUILD_INDEX, BuildSplashScene);
}

} // namespace game
