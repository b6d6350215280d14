// One frame of the "GoldenRun" scene headless with 40 cannon balls in flight: the ship, the gold
// economy, the HUD, the camera rig and every ball's flight, rays and wake.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "scenes/GoldenRunScene.h"
#include "solo/CannonBulletMove.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>

namespace
{

constexpr int BALLS = 40;
constexpr float SPAWN_RADIUS = 4.0f;
constexpr const char* BALL_TEMPLATE = "Solo/Ball";

// Fires balls from around the ship until BALLS fly; they live long enough to last the batch.
// Returns how many fly in the frame to come.
int KeepBallsFlying(engine::Scene& scene)
{
    const int flying = static_cast<int>(scene.FindObjectsOfType<game::CannonBulletMove>().size());
    engine::GameObject* ship = scene.FindWithTag("Player");
    if (!ship)
        return flying;
    const auto* health = ship->GetComponent<game::HealthController>();
    for (int i = flying; i < BALLS; ++i)
    {
        // Out of the hull, flying away from it over open water, as a broadside's balls do.
        const float angle = static_cast<float>(i * 9);
        const engine::Vec2 out =
            engine::Vec2{-std::sin(angle * engine::PI / 180.0f), std::cos(angle * engine::PI / 180.0f)};
        engine::GameObject* ball =
            scene.Instantiate(BALL_TEMPLATE, ship->GetTransform().Position() + out * SPAWN_RADIUS, angle);
        if (!ball)
            return i;
        auto* move = ball->GetComponent<game::CannonBulletMove>();
        move->shooterId = health ? health->PlayerId : 0;
        move->bulletSpeed = 10;
        move->bulletLife = 3.0f;
        move->direction = out;
        move->damage = 20;
    }
    return BALLS;
}

void BM_GoldenRunFrameFortyBalls(benchmark::State& state)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_goldenrun_bench";
    std::filesystem::create_directories(data);
    // The balls log their misses; writing lines to the console is not what is measured.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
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
    // Sailing the whole measure without sinking: the end screen is not part of a playing frame.
    if (engine::GameObject* ship = game.GetScene().FindWithTag("Player"))
        if (auto* health = ship->GetComponent<game::HealthController>())
            health->Health = health->MaxHealth = 1000000;
    std::size_t balls = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        balls += KeepBallsFlying(game.GetScene());
        state.ResumeTiming();
        runner.Step();
    }
    state.counters["balls"] = benchmark::Counter(static_cast<double>(balls), benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunFrameFortyBalls)->Unit(benchmark::kMicrosecond);

} // namespace
