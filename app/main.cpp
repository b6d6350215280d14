// The game's entry point. It opens on the main menu, or in the scene named by --scene.
#include "core/GameConfigurationManager.h"
#include "core/SaveDataManager.h"
#include "engine/Display.h"
#include "engine/GameInstance.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/WindowRunner.h"
#include "input/InputManagerListener.h"
#include "samples/SampleScenes.h"
#include "scenes/GameScenes.h"

#include <memory>
#include <string>

namespace
{

constexpr int DEFAULT_HEADLESS_FRAMES = 1;

// What the splash does before any other scene: the save record exists and is loaded, then the
// configuration (with the controls and the input dispatch) is built once.
void StartUp(engine::GameInstance& game)
{
    game::InputManagerListener::InstallConfigurationHooks(game);
    game::SaveDataManager& saves = game::SaveDataManager::Of(game);
    saves.InitializeSaveDatas();
    (void)saves.LoadDatas();
    game::GameConfigurationManager::Of(game).loadConfiguration();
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

    engine::Display& display = game.Service<engine::Display>();
    display.SetMobile(settings->IsMobile());

    game::RegisterGameScenes(game);
    game::RegisterSampleScenes(game);
    StartUp(game);
    const std::string scene = settings->scene.empty() ? std::string("MainMenu") : settings->scene;
    if (!game.Scenes().LoadNow(scene))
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
