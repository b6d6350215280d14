// One frame of the "GoldenRun" scene headless with 20 pirate bots chasing the ship and firing:
// their whiskers, gunnery rays, volleys and balls, on top of everything the gold run runs.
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
#include "engine/physics/Rigidbody2D.h"
#include "scenes/GoldenRunScene.h"
#include "world/EnemyController.h"
#include "world/MerchantController.h"
#include "world/WorldNames.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>

namespace
{

constexpr int BOTS = 20;

// Bots on rings round the ship, out at sea, as the spawner would bring them in.
void KeepBotsOut(engine::Scene& scene)
{
    engine::GameObject* ship = scene.FindWithTag("Player");
    if (!ship)
        return;
    int standing = 0;
    for (engine::GameObject* o : scene.FindAllWithTag(game::world_names::ENEMY_TAG))
        if (!o->IsDestroyed())
            ++standing;
    for (int i = standing; i < BOTS; ++i)
    {
        const float a = static_cast<float>(i) * 2.0f * engine::PI / BOTS;
        const float r = 18.0f + static_cast<float>(i % 3) * 8.0f;
        const engine::Vec2 at = ship->GetTransform().Position() + engine::Vec2{std::cos(a), std::sin(a)} * r;
        engine::GameObject* bot = scene.Instantiate(game::world_names::ENEMY_TEMPLATE, at, a * 57.29578f + 90.0f);
        if (!bot)
            return;
        bot->GetComponent<game::HealthController>()->reloadBasicShip(100100401 + 1 + i % 4);
        bot->SetName("enemy_bench_" + std::to_string(i));
        bot->GetComponent<game::EnemyController>()->shipLevel = 1 + i % 4;
    }
}

// Merchants sailing their routes round the ship; the spawner's one-at-a-time rule is set
// aside to measure six at once.
void KeepConvoysOut(engine::Scene& scene, int convoys)
{
    engine::GameObject* ship = scene.FindWithTag("Player");
    if (!ship)
        return;
    const auto sailing = scene.FindAllWithTag(game::world_names::MERCHANT_TAG);
    const char* routes[] = {"MerchantSpawnPointWest", "MerchantSpawnPointSouth", "MerchantSpawnPointEast"};
    for (int i = static_cast<int>(sailing.size()); i < convoys; ++i)
    {
        const float a = static_cast<float>(i) * 2.0f * engine::PI / static_cast<float>(convoys) + 0.3f;
        const engine::Vec2 at = ship->GetTransform().Position() + engine::Vec2{std::cos(a), std::sin(a)} * 22.0f;
        engine::GameObject* merchant = scene.Instantiate(game::world_names::MERCHANT_TEMPLATE, at);
        if (!merchant)
            return;
        merchant->GetComponent<game::MerchantController>()->spawnerName = scene.Find(routes[i % 3]);
    }
}

// Both groups are kept at strength before each frame, outside the measure.
void RunGoldenRunFrames(benchmark::State& state, int convoys)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_world_bench";
    std::filesystem::create_directories(data);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::GameInstanceDef def;
    def.dataFolder = data;
    def.name = "world_bench";
    engine::GameInstance game(def);
    engine::GameInstance::Scope scope(game);
    game::SaveDataManager& saves = game::SaveDataManager::Of(game);
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true;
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
    engine::GameObject* ship = game.GetScene().FindWithTag("Player");
    auto* health = ship ? ship->GetComponent<game::HealthController>() : nullptr;
    KeepBotsOut(game.GetScene());
    KeepConvoysOut(game.GetScene(), convoys);
    runner.Step(120); // they close in and open fire before the measure
    std::size_t bots = 0;
    const engine::Vec2 station = ship ? ship->GetTransform().Position() : engine::Vec2{};
    auto* body = ship ? ship->GetComponent<engine::Rigidbody2D>() : nullptr;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Held at sea: rammed off its spot it would drift into the shop or the lair and pause.
        if (body)
            body->SetPosition(station);
        // Afloat for the whole measure: the end screen is not part of a playing frame.
        if (health)
            health->Health = health->MaxHealth = 1000000;
        KeepBotsOut(game.GetScene());
        KeepConvoysOut(game.GetScene(), convoys);
        bots += game.GetScene().FindAllWithTag(game::world_names::ENEMY_TAG).size();
        state.ResumeTiming();
        runner.Step();
    }
    state.counters["bots"] = benchmark::Counter(static_cast<double>(bots), benchmark::Counter::kAvgIterations);
    state.counters["convoys"] =
        static_cast<double>(game.GetScene().FindAllWithTag(game::world_names::MERCHANT_TAG).size());
    state.counters["timeScale"] = game.GetTime().TimeScale();

    std::filesystem::remove_all(data);
}
void BM_GoldenRunFrameTwentyBots(benchmark::State& state)
{
    RunGoldenRunFrames(state, 0);
}
BENCHMARK(BM_GoldenRunFrameTwentyBots)->Unit(benchmark::kMicrosecond);

void BM_GoldenRunFrameSixConvoysTwentyBots(benchmark::State& state)
{
    RunGoldenRunFrames(state, 6);
}
BENCHMARK(BM_GoldenRunFrameSixConvoysTwentyBots)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
