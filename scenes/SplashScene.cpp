// The splash: its UI file (title card, orientation choice, advice, skip control), the intro
// player on the camera, the language loader and the controller.
#include "account/AccountScenes.h"
#include "account/IntroVideoPlayer.h"
#include "account/LangageLoader.h"
#include "account/SplashScreenNames.h"
#include "account/VideoSkipButton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Localisation.h"
#include "engine/services/Settings.h"
#include "engine/ui/Text.h"
#include "scenes/AccountUiKit.h"
#include "scenes/StartUpScenes.h"

#include <charconv>
#include <string>

namespace game
{
namespace
{
using engine::GameObject;
namespace ui = account_ui;
namespace names = splash_screen;

constexpr float DEFAULT_INTRO_SECONDS = 4.0f;
constexpr float LONGEST_INTRO_SECONDS = 60.0f;

// Reads the intro length from the settings and falls back to the default instead of clamping.
// "7.5" gives 7.5 and "0" is accepted, but "90" is over the limit and gives 4, as do an empty text
// and a negative number.
float IntroSeconds(engine::Scene& scene)
{
    const std::string text = scene.Instance().Service<engine::Settings>().Get("introSeconds", "");
    float seconds = DEFAULT_INTRO_SECONDS;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The parse must use up the whole text: "7s" stops before the "s", so it counts as invalid
    // even though a number was read.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || seconds < 0.0f ||
        seconds > LONGEST_INTRO_SECONDS)
        return DEFAULT_INTRO_SECONDS;
    return seconds;
}

// Gives an empty handle when the path finds no object or the object lacks the component, so
// callers need no check of the path itself.
template <class T> engine::Handle<T> Part(GameObject& canvas, const char* path)
{
    GameObject* o = canvas.FindChild(path);
    return engine::Handle<T>(o ? o->GetComponent<T>() : nullptr);
}
} // namespace

void BuildSplashScene(engine::Scene& scene)
{
    GameObject& cameraObject = ui::BuildCamera(scene);
    auto& video = cameraObject.AddComponent<IntroVideoPlayer>();
    // Set before the sound is made, because the generated tone takes its duration from this field.
    video.length = IntroSeconds(scene);
    auto& sound = cameraObject.AddComponent<engine::AudioSource>();
    sound.clip = engine::AudioClip::Tone("IntroChord", 220.0f, video.length, 0.2f);
    video.sound = &sound;
    scene.CreateObject(LangageLoader::OBJECT_NAME).AddComponent<LangageLoader>();

    GameObject& canvas = ui::BuildCanvas(scene, names::CANVAS);
    // Without its UI the scene keeps the camera, the intro player and the language loader, but
    // gets no controller and no button wiring.
    if (!ui::LoadUi(scene, names::UI_FILE, canvas))
        return;
    video.card = canvas.FindChild(names::TITLE_CARD);
    video.title = Part<engine::Text>(canvas, names::TITLE);
    // Mobile replaces the advice that came with the UI file; other platforms keep the file's text.
    // A missing advice widget is skipped.
    if (scene.Instance().Service<engine::Settings>().IsMobile())
        if (engine::Text* advice = Part<engine::Text>(canvas, names::ADVICE_TEXT).Get())
            advice->text = scene.Instance().Service<engine::Localisation>().Text("Splash.AdviceMobile");

    GameObject& controller = scene.CreateObject(names::CONTROLLER);
    auto& splash = controller.AddComponent<VideoSkipButton>();
    splash.videoPanel = canvas.FindChild(names::VIDEO_PANEL);
    splash.mobileControlsPanel = canvas.FindChild(names::ORIENTATION_PANEL);
    splash.advicePanel = canvas.FindChild(names::ADVICE_PANEL);
    splash.skipAdvice = canvas.FindChild(names::SKIP_ADVICE);
    splash.skipText = Part<engine::Text>(canvas, names::SKIP_TEXT);
    splash.playVideo = &video;
    // The click callbacks hold this handle instead of a reference to the controller, and test it
    // at each click, so an empty handle makes the click do nothing.
    engine::Handle<VideoSkipButton> handle(&splash);
    // Each button passes its own number to SwitchScreen: 1 for portrait, 3 for landscape. The
    // lambda copies the number into a capture of its own, so it does not depend on the loop
    // variable after the loop ends.
    for (const auto& [path, orientation] : {std::pair{names::PORTRAIT_BUTTON, 1}, {names::LANDSCAPE_BUTTON, 3}})
        ui::OnClick(canvas, path,
                    [handle, orientation = orientation]
                    {
                        if (VideoSkipButton* s = handle.Get())
                            s->SwitchScreen(orientation);
                    });
}

void RegisterSplashScene(engine::GameInstance& instance)
{
    instance.Scenes().Register(std::string(SPLASH_SCENE), SPLASH_BUILD_INDEX, BuildSplashScene);
}

} // namespace game
