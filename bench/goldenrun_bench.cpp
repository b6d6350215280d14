// One frame of the "GoldenRun" scene headless with 40 cannon balls in flight: the ship, the gold
// economy, the HUD, the camera rig and every ball's flight, rays and wake.
#include "app/GoldenRunScene.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "solo/CannonBulletMove.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

constexpr int BALLS = 40;
constexpr const char* BALL_TEMPLATE = "Solo/Ball";

// Fires balls from around the ship until BALLS fly; they live long enough to last the batch.
void KeepBallsFlying(engine::Scene& scene)
{
    int flying = static_cast<int>(scene.FindObjectsOfType<game::CannonBulletMove>().size());
    engine::GameObject* ship = scene.FindWithTag("Player");
    if (!ship)
        return;
    for (; flying < BALLS; ++flying)
    {
        const float angle = static_cast<float>(flying * 9);
        engine::GameObject* ball = scene.Instantiate(BALL_TEMPLATE, ship->GetTransform().Position(), angle);
        if (!ball)
            return;
        auto* move = ball->GetComponent<game::CannonBulletMove>();
        move->bulletSpeed = 10;
        move->bulletLife = 3.0f;
        move->direction = ball->GetTransform().Up();
        move->damage = 20;
    }
}

void BM_GoldenRunFrameFortyBalls(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_goldenrun_bench";
    std::filesystem::create_directories(data);
    engine::LogCapture quiet; // the first run has no save file; that warning is not the measure
    engine::GameInstanceDef def;
    def.dataFolder = data;
    def.name = "goldenrun_bench";
    engine::GameInstance game(def);
    engine::GameInstance::Scope scope(game);
    game::SaveDataManager& saves = game::SaveDataManager::Of(game);
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true; // the tutorial would freeze the sea
    game::GameConfigurationManager::Of(game).loadConfiguration();
    game::GameConfigurationManager::Of(game).data_TutoComplete = true;
    game::RegisterGoldenRunScene(game, 3);
    if (!game.Scenes().LoadNow(game::GOLDEN_RUN_SCENE))
    {
        state.SkipWithError("GoldenRun did not load");
        return;
    }
    engine::HeadlessRunner runner(game);
    runner.Step(30);
    std::size_t balls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        KeepBallsFlying(game.GetScene());
        state.ResumeTiming();
        runner.Step();
        balls += game.GetScene().FindObjectsOfType<game::CannonBulletMove>().size();
    }
    state.counters["balls"] = benchmark::Counter(static_cast<double>(balls), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunFrameFortyBalls)->Unit(benchmark::kMicrosecond);

} // namespace
