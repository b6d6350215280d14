// One frame of the "OnlineMap" scene of one client in an eight-player free-for-all on the
// in-process hub: every ship spawned, the broadcast, pings and stat displays flowing; and the same
// with 60 networked cannon balls in flight.
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "input/InputManagerListener.h"
#include "net/Client.h"
#include "net/InProcessHub.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online_ship/Bullet.h"
#include "online_ship/OnlineShip.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace
{

// Builds eight complete game instances in one process, joins them to one room through a shared
// in-process hub, and times the frame of the last one. Both benchmarks go through
// RunOnlineMapFrames and differ in the number of balls they ask for. The setup order matters:
// connect, create the room, open the match scene, join, report ready, wait for the ships. Progress
// comes from stepping every client and then pumping the hub. In the timed loop the other seven
// clients and the hub advance while the clock is paused.
constexpr int PLAYERS = 8;

struct Player
{
    // The runner is built on the instance, so it is declared after it: members are destroyed in
    // reverse order and the runner goes first.
    std::unique_ptr<engine::GameInstance> game;
    std::unique_ptr<engine::HeadlessRunner> runner;
};

// Keeps about `count` cannon balls in flight, fired in turn by every ship's owner.
void TopUpBalls(std::vector<Player>& players, int count, int& next)
{
    // The count comes from the measured client's scene. Shots fired below are added to it by hand,
    // so the loop ends without waiting for them to show up there.
    engine::Scene& seen = players.back().game->GetScene();
    int flying = static_cast<int>(seen.FindAllWithTag(game::Bullet::TAG).size());
    while (flying < count)
    {
        // The caller keeps next, so the turn carries over between calls: 7 picks the last player
        // and 8 starts again at the first.
        Player& p = players[static_cast<std::size_t>(next++ % PLAYERS)];
        engine::GameInstance::Scope scope(*p.game);
        game::GameManager* gm = game::GameManager::instance(*p.game);
        engine::GameObject* ship = gm ? gm->localPlayer.Get() : nullptr;
        auto* online = ship ? ship->GetComponent<game::OnlineShip>() : nullptr;
        engine::GameObject* cannon = ship ? ship->FindChild("CannonRight0") : nullptr;
        // Giving up here, rather than trying the next player, keeps the loop from spinning for
        // ever when nobody can fire. The turn has already moved on, so the next call starts with
        // another player.
        if (!online || !cannon)
            return;
        // next has already been incremented, so player 0 fires with 1, 9, 17 and gets 1, while
        // player 1 gets -1. With an even number of players each one keeps its sign.
        online->CannonSimpleShot(game::Bullet::TEMPLATE, cannon->GetTransform(), next % 2 ? 1 : -1, 0, "Normal");
        ++flying;
    }
}

void RunOnlineMapFrames(benchmark::State& state, int projectiles)
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "varnholt_online_bench";
    net::InProcessHubDef hubDef;
    hubDef.core.regions = {"eu"};
    net::InProcessHub hub(hubDef);
    std::vector<Player> players(PLAYERS);
    for (int i = 0; i < PLAYERS; ++i)
    {
        engine::GameInstanceDef def;
        def.dataFolder = data / ("p" + std::to_string(i));
        def.seed = 100 + i;
        def.name = "online_bench" + std::to_string(i);
        std::filesystem::create_directories(def.dataFolder);
        players[i].game = std::make_unique<engine::GameInstance>(def);
        engine::GameInstance& g = *players[i].game;
        engine::GameInstance::Scope scope(g);
        game::RegisterGameScenes(g);
        g.Scenes().Register("Boot", 99, [](engine::Scene&) {});
        game::InputManagerListener::InstallConfigurationHooks(g);
        game::SaveDataManager& saves = game::SaveDataManager::Of(g);
        saves.InitializeSaveDatas();
        (void)saves.LoadDatas();
        game::GameConfigurationManager::Of(g).loadConfiguration();
        net::Client::Install(g, hub.MakeTransport()).SetNickName("Captain" + std::to_string(i));
        g.Scenes().LoadNow("Boot");
        players[i].runner = std::make_unique<engine::HeadlessRunner>(g);
    }
    auto round = [&](int count)
    {
        for (int n = 0; n < count; ++n)
        {
            for (Player& p : players)
                p.runner->Step();
            hub.Pump();
        }
    };
    auto until = [&](auto condition, int rounds)
    {
        // The condition is tested before each round and once more after the last, so success in
        // the final round still counts.
        for (int n = 0; n < rounds && !condition(); ++n)
            round(1);
        return condition();
    };
    for (Player& p : players)
        net::Client::Of(*p.game)->ConnectUsingSettings({"eu", ""});
    if (!until([&] { return net::Client::Of(*players.back().game)->IsConnectedAndReady(); }, 300))
        return state.SkipWithError("no connection");
    net::RoomOptions options;
    options.maxPlayers = PLAYERS;
    options.customProperties = {{"map", 3}, {"mode", std::string("FFA")}, {"kills", 40}};
    net::Client& master = *net::Client::Of(*players[0].game);
    master.CreateRoom("Bench", options);
    until([&] { return master.InRoom(); }, 300);
    // Only the master is told to load the match. The others just join the room, and the wait below
    // checks that their clients followed it into the scene.
    master.LoadLevel(game::online::MATCH_SCENE);
    round(3);
    for (int i = 1; i < PLAYERS; ++i)
        net::Client::Of(*players[i].game)->JoinRoom("Bench");
    if (!until(
            [&]
            {
                for (Player& p : players)
                    if (p.game->GetScene().Name() != game::online::MATCH_SCENE)
                        return false;
                return true;
            },
            600))
        return state.SkipWithError("the match did not open everywhere");
    round(3);
    for (Player& p : players)
    {
        engine::GameInstance::Scope scope(*p.game);
        if (game::GameManager* gm = game::GameManager::instance(*p.game))
            gm->PlayerReady();
    }
    // Each of the eight scenes must hold all eight ships, its own included, before anything is
    // measured.
    if (!until(
            [&]
            {
                for (Player& p : players)
                    if (p.game->GetScene().FindAllWithTag(game::OnlineShip::TAG_PLAYER).size() != PLAYERS)
                        return false;
                return true;
            },
            900))
        return state.SkipWithError("not every ship spawned");
    round(120);

    engine::HeadlessRunner& measured = *players[PLAYERS - 1].runner;
    int next = 0;
    for (int warm = 0; warm < 10 && projectiles > 0; ++warm)
    {
        TopUpBalls(players, projectiles, next);
        round(1);
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        if (projectiles > 0)
            TopUpBalls(players, projectiles, next);
        for (int i = 0; i < PLAYERS - 1; ++i)
            players[i].runner->Step();
        hub.Pump();
        state.ResumeTiming();
        measured.Step();
    }
    state.counters["balls"] =
        static_cast<double>(players.back().game->GetScene().FindAllWithTag(game::Bullet::TAG).size());
    // The instances are closed before their data folders are deleted.
    players.clear();
    std::filesystem::remove_all(data);
}
void BM_OnlineMapFrameEightPlayers(benchmark::State& state)
{
    RunOnlineMapFrames(state, 0);
}
// The fixed iteration count makes the library run this function, with its long setup, once instead
// of repeating it to search for a count.
BENCHMARK(BM_OnlineMapFrameEightPlayers)->Unit(benchmark::kMicrosecond)->Iterations(3100);

// The same frame with 60 networked cannon balls in flight.
void BM_OnlineMapFrameEightShipsSixtyBalls(benchmark::State& state)
{
    RunOnlineMapFrames(state, 60);
}
BENCHMARK(BM_OnlineMapFrameEightShipsSixtyBalls)->Unit(benchmark::kMicrosecond)->Iterations(3100);

} // namespace
BENCHMARK_MAIN();
