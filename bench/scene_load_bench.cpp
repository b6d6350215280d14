// Loading the "GoldenRun" scene headless from its files: the map file read and placed, the HUD and
// its screens read from their UI files and built, the economy and the ship wired. Target: under
// 50 ms a load.
#include "core/GameConfigurationManager.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/GoldenRunScene.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void BM_GoldenRunLoadFromFiles(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_scene_load_bench";
    std::filesystem::create_directories(data);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::GameInstanceDef def;
    def.dataFolder = data;
    def.name = "scene_load_bench";
    engine::GameInstance game(def);
    engine::GameInstance::Scope scope(game);
    game::SaveDataManager& saves = game::SaveDataManager::Of(game);
    saves.InitializeSaveDatas();
    game::GameConfigurationManager::Of(game).loadConfiguration();
    game::RegisterGoldenRunScene(game, 3);
    for (auto _ : state)
        if (!game.Scenes().LoadNow(game::GOLDEN_RUN_SCENE))
        {
            state.SkipWithError("GoldenRun did not load");
            break;
        }
    state.counters["objects"] = static_cast<double>(game.GetScene().ObjectCount());
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunLoadFromFiles)->Unit(benchmark::kMillisecond);

} // namespace
