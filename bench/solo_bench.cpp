// One frame of the FreeMode solo scene, headless: the ship sailing and steering, its health and
// cannons, the camera rig and the HUD's UI pass.
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputDevices.h"
#include "scenes/FreeModeScene.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void BM_FreeModeFrame(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_solo_bench";
    std::filesystem::create_directories(data);
    engine::GameInstanceDef def;
    def.dataFolder = data;
    def.name = "solo_bench";
    engine::GameInstance game(def);
    engine::GameInstance::Scope scope(game);
    game::RegisterFreeModeScene(game, 0);
    if (!game.Scenes().LoadNow(game::FREE_MODE_SCENE))
    {
        state.SkipWithError("FreeMode did not load");
        return;
    }
    engine::HeadlessRunner runner(game);
    runner.Step(60);
    engine::InputDevices& devices = game.Service<engine::InputDevices>();
    int frame = 0;
    for (auto _ : state)
    {
        // A new course every two seconds keeps the ship turning.
        if (++frame % 120 == 0)
        {
            devices.InjectMouseMove({static_cast<float>(200 + (frame * 37) % 900), 300.0f});
            devices.InjectMouseButton(engine::MouseButton::Left, true);
            devices.InjectMouseButton(engine::MouseButton::Left, false);
        }
        runner.Step();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_FreeModeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
