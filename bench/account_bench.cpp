// From a cold game instance to the first frame of the login scene, with the stand-in backend
// answering on loopback: start-up work, the splash, its version check and the scene change. The
// intro's own length is left out (0 s) and the player taps as soon as the splash lets them.
#include "account/AccountScenes.h"
#include "account/VideoSkipButton.h"
#include "backend/Backend.h"
#include "backend/BackendConfig.h"
#include "backend/HttpServer.h"
#include "backend/ServerLog.h"
#include "backend/SqliteStorage.h"
#include "core/DataBaseHttpCallController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Settings.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <thread>

namespace
{

// One backend serves all the runs, while each run builds its own game instance and steps it until
// the login scene is active. Creating the player folder and tearing the instance down happen
// inside the loop, so they are part of the measured time.
void BM_ColdStartToLoginScene(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "varnholt-account-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    auto storage = backend::SqliteStorage::Open((dir / "bench.db").string());
    backend::BackendConfig config;
    config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
    backend::Backend service(*storage, config);
    if (!storage || !service.Initialise())
    {
        state.SkipWithError("backend did not start");
        return;
    }
    backend::HttpServer server(service);
    // Port 0 lets the system choose a free port; the one it chose goes into the URL below.
    const int port = server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Listen(); });
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";

    int run = 0;
    for (auto _ : state)
    {
        engine::GameInstanceDef def;
        // A new folder for each run, player0, player1 and so on, keeps a run from finding files
        // left by the one before.
        def.dataFolder = dir / ("player" + std::to_string(run++));
        std::filesystem::create_directories(def.dataFolder);
        engine::GameInstance game(def);
        engine::GameInstance::Scope scope(game);
        auto settings = std::make_shared<engine::Settings>();
        settings->backendUrl = url;
        settings->extra["introSeconds"] = "0";
        // The settings are handed over before the splash is loaded, so scene code that runs from
        // then on can find the loopback URL.
        game.ProvideService(settings);
        game::RegisterGameScenes(game);
        if (!game.Scenes().LoadNow(std::string(game::SPLASH_SCENE)))
        {
            state.SkipWithError("no splash");
            break;
        }
        int frames = 0;
        // The cap of 100000 frames ends the loop even if the login scene never comes.
        while (game.Scenes().ActiveSceneName() != game::LOGIN_SCENE && frames < 100000)
        {
            game.Step();
            ++frames;
            // Looked up again on every frame, because a scene change inside Step can remove the
            // object a kept pointer would refer to.
            if (engine::GameObject* o = game.GetScene().Find("SplashController"))
                if (auto* splash = o->GetComponent<game::VideoSkipButton>())
                    splash->SkipAdvice();
        }
        game.Step(); // the login scene's first frame
        benchmark::DoNotOptimize(frames);
    }
    // Stop makes Listen return; only then can the join finish and the folder go.
    server.Stop();
    serving.join();
    std::filesystem::remove_all(dir);
}
// The count is fixed at 20, so the library does not choose how many cold starts to run.
BENCHMARK(BM_ColdStartToLoginScene)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
