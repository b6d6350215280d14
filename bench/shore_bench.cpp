// One frame of the "GoldenRun" scene headless with the shore at its fullest: 200 buildings (a
// third of them burning), 6 forts with their cannons and bars, and 20 pirate bots hunting the
// ship in range of the forts.
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/GameInstance.h"
#include "engine/GameObject.h"
#include "engine/HeadlessRunner.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/GoldenRunScene.h"
#include "world/BuildingCollider.h"
#include "world/EnemyController.h"
#include "world/FortHealthController.h"
#include "world/ShoreTemplates.h"
#include "world/WorldNames.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

constexpr int BUILDINGS = 200;
constexpr int FORTS = 6;
constexpr int BOTS = 20;

struct ShoreRun
{
    std::filesystem::path data;
    std::unique_ptr<engine::GameInstance> game;
    std::unique_ptr<engine::GameInstance::Scope> scope;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

std::unique_ptr<ShoreRun> StartRun(const char* name)
{
    auto run = std::make_unique<ShoreRun>();
    run->data = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(run->data);
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    engine::GameInstanceDef def;
    def.dataFolder = run->data;
    def.name = name;
    run->game = std::make_unique<engine::GameInstance>(def);
    run->scope = std::make_unique<engine::GameInstance::Scope>(*run->game);
    engine::GameInstance& game = *run->game;
    game::SaveDataManager& saves = game::SaveDataManager::Of(game);
    saves.InitializeSaveDatas();
    saves.LoadDatas().data_TutoComplete = true;
    game::GameConfigurationManager::Of(game).loadConfiguration();
    game::GameConfigurationManager::Of(game).data_TutoComplete = true;
    game::RegisterGoldenRunScene(game, 3);
    if (!game.Scenes().LoadNow(game::GOLDEN_RUN_SCENE))
        return nullptr;
    run->runner = std::make_unique<engine::HeadlessRunner>(game);
    run->runner->Step(2);
    engine::Scene& scene = game.GetScene();
    engine::GameObject* ship = scene.FindWithTag("Player");
    if (!ship)
        return nullptr;
    if (auto* health = ship->GetComponent<game::HealthController>())
        health->Health = health->MaxHealth = 1000000;

    // The forts the run has raised so far make way for six placed along the ship's coast.
    for (auto* bar : scene.FindObjectsOfType<game::FortHealthController>())
        scene.Destroy(bar->GetObject());
    const engine::Vec2 at = ship->GetTransform().Position();
    for (int i = 0; i < FORTS; ++i)
        game::PlaceFort(scene, game::shore_templates::FORT, "BenchFort" + std::to_string(i),
                        at + engine::Vec2{-37.5f + 15.0f * i, 18.0f}, 0.0f, scene.Find("GoldenRun_Map"));
    // Existing buildings count; the rest stand in rows on the mainland.
    int buildings = static_cast<int>(scene.FindObjectsOfType<game::BuildingCollider>().size());
    for (int i = 0; buildings < BUILDINGS; ++i, ++buildings)
    {
        game::BuildingDef b;
        b.name = "BenchBuilding_" + std::to_string(i);
        b.id = b.name;
        b.kind = i % 3 == 0 ? game::BuildingArt::Hut : game::BuildingArt::House;
        b.at = {-40.0f + 4.5f * (i % 20), 38.0f + 4.5f * (i / 20)};
        game::PlaceBuilding(scene, b, scene.Find("GoldenRun_Map"));
    }
    for (int i = 0; i < BOTS; ++i)
    {
        const float angle = static_cast<float>(i) * 2.0f * engine::PI / BOTS;
        engine::GameObject* bot = scene.Instantiate(game::world_names::ENEMY_TEMPLATE,
                                                    at + engine::Vec2{std::cos(angle), std::sin(angle)} * 35.0f);
        if (!bot)
            continue;
        // As the patrol spawner launches one: a level-1 pirate.
        if (auto* health = bot->GetComponent<game::HealthController>())
            health->reloadBasicShip(100100402);
        bot->SetName("enemy_" + std::to_string(i));
        if (auto* brain = bot->GetComponent<game::EnemyController>())
        {
            brain->EnemyType = game::EnemyController::BotType::Patrol;
            brain->shipLevel = 1;
        }
    }
    run->runner->Step();
    // The bots ram, shoot and take fort balls for the whole measure without sinking.
    for (engine::GameObject* bot : scene.FindAllWithTag("Enemy"))
        if (auto* health = bot->GetComponent<game::HealthController>())
            health->Health = health->MaxHealth = 1000000;
    int n = 0;
    for (auto* b : scene.FindObjectsOfType<game::BuildingCollider>())
        if (n++ % 3 == 0)
            b->TreatDamage(b->maxHits / 2); // burning, with its fire loop and ticks
    run->runner->Step(30);
    return run;
}

void BM_GoldenRunFrameFullShore(benchmark::State& state)
{
    auto run = StartRun("varnholt_shore_bench");
    if (!run)
    {
        state.SkipWithError("GoldenRun did not load");
        return;
    }
    for (auto _ : state)
        run->runner->Step();
    engine::Scene& scene = run->game->GetScene();
    state.counters["buildings"] = static_cast<double>(scene.FindObjectsOfType<game::BuildingCollider>().size());
    state.counters["forts"] = static_cast<double>(scene.FindObjectsOfType<game::FortHealthController>().size());
    state.counters["bots"] = static_cast<double>(scene.FindAllWithTag("Enemy").size());
    const std::filesystem::path data = run->data;
    run.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunFrameFullShore)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
