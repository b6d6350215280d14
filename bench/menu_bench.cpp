// One frame of the main menu, headless: the panels' layout and drawing lists, the event system,
// the music rotation and the menu's per-frame step, with the pad moving the focus now and then.
#include "core/GameConfigurationManager.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "input/InputManagerListener.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void BM_MainMenuFrame(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_menu_bench";
    std::filesystem::create_directories(data);
    engine::GameInstanceDef def;
    def.dataFolder = data;
    def.name = "menu_bench";
    {
        engine::GameInstance game(def);
        engine::GameInstance::Scope scope(game);
        game::RegisterGameScenes(game);
        game::InputManagerListener::InstallConfigurationHooks(game);
        game::SaveDataManager::Of(game).InitializeSaveDatas();
        (void)game::SaveDataManager::Of(game).LoadDatas();
        game::GameConfigurationManager::Of(game).loadConfiguration();
        if (!game.Scenes().LoadNow("MainMenu"))
        {
            state.SkipWithError("MainMenu did not load");
            return;
        }
        engine::HeadlessRunner runner(game);
        runner.Step(60);
        engine::InputDevices& devices = game.Service<engine::InputDevices>();
        int frame = 0;
        for (auto _ : state)
        {
            // Down the main panel's buttons and back up, one step every half second.
            ++frame;
            if (frame % 30 == 0)
                devices.InjectKeyDown(frame % 120 < 60 ? engine::Key::DownArrow : engine::Key::UpArrow);
            else if (frame % 30 == 1)
            {
                devices.InjectKeyUp(engine::Key::DownArrow);
                devices.InjectKeyUp(engine::Key::UpArrow);
            }
            runner.Step();
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
