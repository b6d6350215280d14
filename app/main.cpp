// The game's entry point. Until the menus exist it starts in the scene named by --scene.
#include "app/DemoScene.h"
#include "app/FreeModeScene.h"
#include "app/UiDemoScene.h"
#include "engine/Display.h"
#include "engine/GameInstance.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/WindowRunner.h"

#include <memory>
#include <string>

namespace
{

constexpr int DEFAULT_HEADLESS_FRAMES = 1;
constexpr const char* UI_DEMO_SCENE = "UiDemo";

void RegisterScenes(engine::GameInstance& game)
{
    game::RegisterDemoScene(game, 0);
    game.Scenes().Register(UI_DEMO_SCENE, 1, BuildUiDemoScene);
    game::RegisterFreeModeScene(game, 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults, then settings.json in the data folder, then the flags.
    auto settings = std::make_shared<engine::Settings>(
        engine::Settings::FromCommandLine(engine::Settings::Arguments(argc, argv)));
    engine::GameInstanceDef def = settings->InstanceDef();
    def.name = "varnholt";
    engine::GameInstance game(def);
    engine::GameInstance::Scope current(game);
    game.ProvideService(settings);

    engine::Display& display = game.Service<engine::Display>();
    display.SetMobile(settings->IsMobile());

    RegisterScenes(game);
    const std::string scene = settings->scene.empty() ? std::string(game::DEMO_SCENE) : settings->scene;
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
