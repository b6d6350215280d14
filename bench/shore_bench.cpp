// One frame of the "GoldenRun" scene headless with the shore at its fullest: 200 buildings (a
// third of them burning), 6 forts with their cannons and bars, and 20 pirate bots hunting the
// ship in range of the forts.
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
#include "world/Buffer.h"
#include "world/BuildingCollider.h"
#include "world/EnemyController.h"
#include "world/FortHealthController.h"
#include "world/FortressCollider.h"
#include "world/MerchantController.h"
#include "world/PeopleController.h"
#include "world/PopulationTemplates.h"
#include "world/ShoreTemplates.h"
#include "world/WorldNames.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

// Measures the heaviest offline scene in three ways: a frame of the full shore, a frame of the
// whole world, and the culling pass by itself. StartRun loads the scene and fills the shore, and
// StartWholeWorld builds on its result by adding convoys and people and registering them with the
// culling buffer. Each benchmark then owns a ShoreRun, repeats one call in the timed loop, reads
// its counters from the live scene, and closes the run before deleting its folder. Setup happens
// before the loop and is not timed.
constexpr int BUILDINGS = 200;
constexpr int FORTS = 6;
constexpr int BOTS = 20;

// The order of the members is the order of construction, and destruction runs backwards: the
// runner goes first, then the scope, and the game they both refer to goes after them.
struct ShoreRun
{
    std::filesystem::path data;
    std::unique_ptr<engine::GameInstance> game;
    std::unique_ptr<engine::GameInstance::Scope> scope;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

// Returns null when the scene does not load or has no ship. The name serves as both the instance
// name and the temporary folder, so each benchmark passes its own.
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
    // The flag is set in the save data before the configuration is loaded and again on the manager
    // afterwards, so both hold it whatever the load does.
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
    // The ship has to outlast an unknown number of iterations under fire, so its health is put far
    // beyond what the run can take away.
    if (auto* health = ship->GetComponent<game::HealthController>())
        health->Health = health->MaxHealth = 1000000;

    // The forts the run has raised so far make way for six placed along the ship's coast.
    for (auto* bar : scene.FindObjectsOfType<game::FortHealthController>())
        scene.Destroy(bar->GetObject());
    const engine::Vec2 at = ship->GetTransform().Position();
    // The row is centred on the ship: x offsets run -37.5, -22.5, -7.5, 7.5, 22.5 and 37.5, all 18
    // units up.
    for (int i = 0; i < FORTS; ++i)
        game::PlaceFort(scene, game::shore_templates::FORT, "BenchFort" + std::to_string(i),
                        at + engine::Vec2{-37.5f + 15.0f * i, 18.0f}, 0.0f, scene.Find("GoldenRun_Map"));
    // Existing buildings count; the rest stand in rows on the mainland.
    int buildings = static_cast<int>(scene.FindObjectsOfType<game::BuildingCollider>().size());
    // i numbers the new buildings and buildings counts the total. With 150 already on the map, i
    // runs from 0 to 49; with 200 or more, nothing is added.
    for (int i = 0; buildings < BUILDINGS; ++i, ++buildings)
    {
        game::BuildingDef b;
        b.name = "BenchBuilding_" + std::to_string(i);
        b.id = b.name;
        b.kind = i % 3 == 0 ? game::BuildingArt::Hut : game::BuildingArt::House;
        // Twenty to a row, in map coordinates rather than relative to the ship: i = 19 lands at x
        // 45.5, y 38, and i = 20 starts the next row at x -40, y 42.5.
        b.at = {-40.0f + 4.5f * (i % 20), 38.0f + 4.5f * (i / 20)};
        game::PlaceBuilding(scene, b, scene.Find("GoldenRun_Map"));
    }
    for (int i = 0; i < BOTS; ++i)
    {
        // Twenty bots stand 18 degrees apart on a circle of radius 35 around the ship.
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
    // The bots get one frame before their health is raised, so a value set during that frame
    // cannot replace the one given below.
    run->runner->Step();
    // The bots ram, shoot and take fort balls for the whole measure without sinking.
    for (engine::GameObject* bot : scene.FindAllWithTag("Enemy"))
        if (auto* health = bot->GetComponent<game::HealthController>())
            health->Health = health->MaxHealth = 1000000;
    // Every third building is hit, starting with the first: of 200, indices 0, 3 and so on up to
    // 198, which makes 67.
    int n = 0;
    for (auto* b : scene.FindObjectsOfType<game::BuildingCollider>())
        if (n++ % 3 == 0)
            b->TreatDamage(b->maxHits / 2); // burning, with its fire loop and ticks
    // Thirty more frames let the fires and the bots get going before the caller starts its clock.
    run->runner->Step(30);
    return run;
}

// No iteration count is fixed, so the library may call this several times to find one. Each call
// builds a fresh scene and removes its folder at the end, so nothing carries over.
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
    // The counts are taken after the loop, so they show what was still standing at the end of the
    // measure and not what the setup asked for.
    engine::Scene& scene = run->game->GetScene();
    state.counters["buildings"] = static_cast<double>(scene.FindObjectsOfType<game::BuildingCollider>().size());
    state.counters["forts"] = static_cast<double>(scene.FindObjectsOfType<game::FortHealthController>().size());
    state.counters["bots"] = static_cast<double>(scene.FindAllWithTag("Enemy").size());
    // The path is copied because reset() destroys the ShoreRun that holds it. The folder is
    // deleted once the game using it is gone.
    const std::filesystem::path data = run->data;
    run.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunFrameFullShore)->Unit(benchmark::kMicrosecond);

constexpr int CONVOYS = 6;
constexpr int PEOPLE = 100;

// The shore above plus 6 merchant convoys sailing their routes and 100 people on the shore, all
// under the map's culling.
std::unique_ptr<ShoreRun> StartWholeWorld(const char* name)
{
    auto run = StartRun(name);
    if (!run)
        return nullptr;
    engine::Scene& scene = run->game->GetScene();
    engine::GameObject* root = scene.Find("GoldenRun_Map");
    auto* buffer = root ? root->GetComponent<game::Buffer>() : nullptr;
    engine::GameObject* ship = scene.FindWithTag("Player");
    // Returning here also closes the started run, since the unique_ptr owns it.
    if (!buffer || !ship)
        return nullptr;
    const engine::Vec2 at = ship->GetTransform().Position();
    for (int i = 0; i < CONVOYS; ++i)
    {
        // A route of two legs out on the open sea, south of the ship.
        engine::GameObject& start = scene.CreateObject("BenchRoute" + std::to_string(i));
        // The starts lie at x offsets from -50 to 50 in steps of 20, 30 units below the ship. Each
        // leg ends another 30 units further down.
        start.GetTransform().SetPosition(at + engine::Vec2{-50.0f + 20.0f * i, -30.0f});
        engine::GameObject& leg = scene.CreateObject("Leg", &start);
        leg.GetTransform().SetPosition(at + engine::Vec2{-50.0f + 20.0f * i, -60.0f});
        engine::GameObject* merchant =
            scene.Instantiate(game::world_names::MERCHANT_TEMPLATE, start.GetTransform().Position());
        // The merchant is handed the start object alone; the second point of the route hangs under
        // it as a child.
        if (auto* control = merchant ? merchant->GetComponent<game::MerchantController>() : nullptr)
            control->spawnerName = &start;
    }
    // What the run placed after the culling gathered its lists joins them, as if placed in the map.
    for (auto* b : scene.FindObjectsOfType<game::BuildingCollider>())
        if (std::find(buffer->allBuildings.begin(), buffer->allBuildings.end(),
                      engine::Handle<game::BuildingCollider>(b)) == buffer->allBuildings.end())
            buffer->allBuildings.emplace_back(b);
    // Unlike the buildings, this list is rebuilt from nothing, because StartRun destroyed the
    // forts the run had raised and placed others.
    buffer->fortressColliders.clear();
    for (auto* s : scene.FindObjectsOfType<game::FortressCollider>())
        buffer->fortressColliders.emplace_back(s);
    // People already on the map count towards the hundred. A template that fails to spawn is
    // counted too, so the loop still ends.
    int people = static_cast<int>(buffer->allPeople.size());
    for (int i = 0; people < PEOPLE; ++i, ++people)
    {
        engine::GameObject* person = scene.Instantiate(game::population_templates::CIVILIAN,
                                                       {-40.0f + 4.0f * (i % 20), 50.0f + 3.0f * (i / 20)}, 0.0f, root);
        if (person)
            buffer->allPeople.emplace_back(person->GetComponent<game::PeopleController>());
    }
    // This runs after the convoys are placed, so the merchants are covered along with the ship and
    // the bots.
    for (auto* health : scene.FindObjectsOfType<game::HealthController>())
        health->Health = health->MaxHealth = 1000000;
    run->runner->Step(30);
    return run;
}

void BM_GoldenRunFrameWholeWorld(benchmark::State& state)
{
    auto run = StartWholeWorld("varnholt_world_bench");
    if (!run)
    {
        state.SkipWithError("GoldenRun did not load");
        return;
    }
    for (auto _ : state)
        run->runner->Step();
    engine::Scene& scene = run->game->GetScene();
    state.counters["merchants"] = static_cast<double>(scene.FindAllWithTag("Merchant").size());
    state.counters["people"] = static_cast<double>(scene.FindObjectsOfType<game::PeopleController>().size());
    state.counters["bots"] = static_cast<double>(scene.FindAllWithTag("Enemy").size());
    const std::filesystem::path data = run->data;
    run.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_GoldenRunFrameWholeWorld)->Unit(benchmark::kMicrosecond);

// The culling pass alone, over the whole world's lists.
void BM_CullingPass(benchmark::State& state)
{
    auto run = StartWholeWorld("varnholt_culling_bench");
    // The map object needs no check of its own: StartWholeWorld returns a run only after finding
    // that object with its Buffer.
    auto* buffer = run ? run->game->GetScene().Find("GoldenRun_Map")->GetComponent<game::Buffer>() : nullptr;
    if (!buffer)
    {
        state.SkipWithError("GoldenRun did not load");
        return;
    }
    // No frame is stepped between passes, so the ship and the listed objects stay put and each
    // pass works on the same positions.
    for (auto _ : state)
        buffer->Pass();
    // These are the lengths of the lists the pass walks, not counts of objects in the scene.
    state.counters["buildings"] = static_cast<double>(buffer->allBuildings.size());
    state.counters["people"] = static_cast<double>(buffer->allPeople.size());
    const std::filesystem::path data = run->data;
    run.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_CullingPass)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
