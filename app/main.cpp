// The game's entry point. Until the menus exist it starts in the scene named by --scene.
#include "app/DemoScene.h"
#include "engine/Display.h"
#include "engine/FrameCapture.h"
#include "engine/GameInstance.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/WindowRunner.h"

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>

namespace
{

constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;
constexpr int DEFAULT_HEADLESS_FRAMES = 1;

struct LaunchOptions
{
    std::string scene{game::DEMO_SCENE};
    bool headless = false;
    int frames = 0;
    std::filesystem::path screenshot;
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
};

bool ParseInt(std::string_view text, int& out)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    out = value;
    return true;
}

// Flags this entry point does not know are left for the settings layer and ignored here.
LaunchOptions ParseArguments(int argc, char** argv)
{
    LaunchOptions o;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view flag = argv[i];
        const bool hasValue = i + 1 < argc;
        auto number = [&](int& field)
        {
            int parsed = 0;
            if (hasValue && ParseInt(argv[i + 1], parsed) && parsed > 0)
                field = parsed;
            else
                engine::Log::Warning("app", std::string(flag) + " needs a positive whole number; ignored");
            if (hasValue)
                ++i;
        };
        if (flag == "--headless")
            o.headless = true;
        else if (flag == "--scene" && hasValue)
            o.scene = argv[++i];
        else if (flag == "--screenshot" && hasValue)
            o.screenshot = argv[++i];
        else if (flag == "--frames")
            number(o.frames);
        else if (flag == "--width")
            number(o.width);
        else if (flag == "--height")
            number(o.height);
    }
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    const LaunchOptions options = ParseArguments(argc, argv);
    engine::GameInstanceDef def;
    def.headless = options.headless;
    def.name = "varnholt";
    engine::GameInstance game(def);
    engine::GameInstance::Scope current(game);

    game::RegisterDemoScene(game, 0);
    if (!game.Scenes().LoadNow(options.scene))
        return 1; // the scene manager has logged the unknown name

    if (!options.headless)
    {
        engine::WindowRunnerDef window;
        window.width = options.width;
        window.height = options.height;
        window.frames = options.frames;
        window.screenshot = options.screenshot;
        return engine::WindowRunner(game, window).Run();
    }

    engine::Display& display = game.Service<engine::Display>();
    (void)display.SetResolution(options.width, options.height, engine::FullScreenMode::Windowed);
    engine::HeadlessRunner runner(game);
    runner.Step(options.frames > 0 ? options.frames : DEFAULT_HEADLESS_FRAMES);
    if (!options.screenshot.empty())
    {
        if (!display.CaptureScreenshot(options.screenshot))
            return 1;
        engine::Log::Info("app", "frame saved to " + options.screenshot.string());
    }
    return 0;
}
