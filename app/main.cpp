// The game's entry point: it starts on the splash (build index 0), or in the scene named by --scene.
#include "account/AccountScenes.h"
#include "account/VideoSkipButton.h"
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WindowRunner.h"
#include "engine/http/HostReachability.h"
#include "engine/services/Application.h"
#include "engine/services/Display.h"
#include "engine/services/SecretStore.h"
#include "engine/services/Settings.h"
#include "samples/SampleScenes.h"
#include "scenes/GameScenes.h"

#include <memory>
#include <string>

namespace
{

constexpr int DEFAULT_HEADLESS_FRAMES = 1;

// Reachability is whether the backend's host answers, probed off the main thread; --offline
// forces unreachable and "--set reachability=assume" forces reachable.
std::shared_ptr<engine::HostReachability> InstallReachability(engine::GameInstance& game,
                                                              const engine::Settings& settings)
{
    if (!settings.internetReachable || settings.Get("reachability", "probe") == "assume")
        return nullptr;
    const auto host = engine::HostReachability::HostOfUrl(settings.backendUrl);
    if (!host)
        return nullptr;
    auto probe = std::make_shared<engine::HostReachability>(host->first, host->second);
    engine::GameInstance* instance = &game;
    game.AddFrameHook(engine::FramePhase::BeginFrame,
                      [probe, instance] { probe->Poll(instance->GetTime().realtimeSinceStartup); });
    game.Service<engine::Application>().SetReachabilityProvider([probe] { return probe->Reachable(); });
    return probe;
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults, then settings.json in the data folder, then the flags.
    auto settings =
        std::make_shared<engine::Settings>(engine::Settings::FromCommandLine(engine::Settings::Arguments(argc, argv)));
    engine::GameInstanceDef def = settings->InstanceDef();
    def.name = "varnholt";
    engine::GameInstance game(def);
    engine::GameInstance::Scope current(game);
    game.ProvideService(settings);
    // Remember-me keeps the password only in the desktop's keyring, when there is one.
    game.ProvideService<engine::SecretStore>(engine::SystemSecretStore(def.name));

    engine::Display& display = game.Service<engine::Display>();
    display.SetMobile(settings->IsMobile());

    game::RegisterGameScenes(game);
    game::RegisterSampleScenes(game);
    const auto reachability = InstallReachability(game, *settings);
    bool loaded = false;
    if (settings->scene.empty())
        loaded = game.Scenes().LoadNow(std::string(game::SPLASH_SCENE));
    else
    {
        // A scene opened directly gets the start-up work the splash would have done.
        game::VideoSkipButton::StartUp(game);
        loaded = game.Scenes().LoadNow(settings->scene);
    }
    if (!loaded)
        return 1; // the scene manager has logged the unknown name

    if (!settings->headless)
    {
        engine::WindowRunnerDef window;
        window.width = settings->windowWidth;
        window.height = settings->windowHeight;
        window.frames = settings->frames;
        window.screenshot = settings->screenshot;
        return engine::WindowRunner(game, window).Run();
    }

    (void)display.SetResolution(settings->windowWidth, settings->windowHeight, engine::FullScreenMode::Windowed);
    engine::HeadlessRunner runner(game);
    runner.Step(settings->frames > 0 ? settings->frames : DEFAULT_HEADLESS_FRAMES);
    if (!settings->screenshot.empty())
    {
        if (!display.CaptureScreenshot(settings->screenshot))
            return 1;
        engine::Log::Info("app", "frame saved to " + settings->screenshot.string());
    }
    return 0;
}
