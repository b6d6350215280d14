// Profile and fleet downloads against a loopback backend holding 1,000 accounts, from several client threads.
#include "backend/Backend.h"
#include "backend/Crypto.h"
#include "backend/HttpServer.h"
#include "backend/ServerLog.h"
#include "backend/SqliteStorage.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <thread>
#include <vector>

namespace
{
constexpr int ACCOUNTS = 1000;
constexpr int CLIENT_THREADS = 8;
constexpr int REQUESTS_PER_THREAD = 2000;

struct Session
{
    std::string email;
    std::string token;
};

std::string Tag(const std::string& body, const std::string& name)
{
    const auto start = body.find("<" + name + ">");
    const auto end = body.find("</" + name + ">");
    return start == std::string::npos || end == std::string::npos
               ? ""
               : body.substr(start + name.size() + 2, end - start - name.size() - 2);
}

void BM_ProfileAndFleetDownloads(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "varnholt-backend-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    auto storage = backend::SqliteStorage::Open((dir / "bench.db").string());
    backend::BackendConfig config;
    config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
    config.hashIterations = 1000; // account set-up only; the downloads measured never hash
    backend::Backend service(*storage, config);
    if (!storage || !service.Initialise())
    {
        state.SkipWithError("backend did not start");
        return;
    }
    backend::HttpServer server(service);
    const int port = server.Bind("127.0.0.1", 0);
    std::thread serving([&] { server.Listen(); });

    std::vector<Session> sessions;
    {
        httplib::Client client("127.0.0.1", port);
        const auto salt = *backend::Crypto::RandomBytes(20);
        const auto key = backend::Crypto::Base64Encode(backend::Crypto::Pbkdf2Sha1("bench-pass", salt, 1000, 20));
        for (int i = 0; i < ACCOUNTS; ++i)
        {
            const std::string email = "captain" + std::to_string(i) + "@bench.org";
            client.Post("/VarnholtLogin?Action=CreationAccount",
                        httplib::Params{{"AccountEmail", email},
                                        {"AccountPlayerName", "Captain" + std::to_string(i)},
                                        {"Password", key},
                                        {"Salt", backend::Crypto::Base64Encode(salt)}});
            auto code = storage->Query("SELECT body FROM outbox WHERE email = ? ORDER BY id DESC LIMIT 1", {email});
            client.Post("/VarnholtLogin?Action=ValidateEmailByTemporaryCode",
                        httplib::Params{{"AccountEmail", email}, {"Code", (*code)[0][0]}});
            auto login = client.Post("/VarnholtLogin?Action=Login",
                                     httplib::Params{{"AccountEmail", email}, {"Password", "bench-pass"}});
            sessions.push_back({email, login ? Tag(login->body, "SessionToken") : ""});
        }
    }

    for (auto _ : state)
    {
        std::vector<std::vector<double>> latencies(CLIENT_THREADS);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int t = 0; t < CLIENT_THREADS; ++t)
            clients.emplace_back(
                [&, t]
                {
                    httplib::Client client("127.0.0.1", port);
                    client.set_keep_alive(true);
                    client.set_tcp_nodelay(true);
                    for (int i = 0; i < REQUESTS_PER_THREAD; ++i)
                    {
                        const Session& s = sessions[static_cast<std::size_t>((t * 7919 + i * 31) % ACCOUNTS)];
                        const char* path = i % 2 ? "/Varnholt?Action=DisplayOwnedShip&Format=Pipe"
                                                 : "/Varnholt?Action=DisplayOnlineProfil&Format=Pipe";
                        const auto before = std::chrono::steady_clock::now();
                        auto result =
                            client.Post(path, httplib::Params{{"AccountEmail", s.email}, {"SessionToken", s.token}});
                        latencies[static_cast<std::size_t>(t)].push_back(
                            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                                .count());
                        benchmark::DoNotOptimize(result);
                    }
                });
        for (auto& c : clients)
            c.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        const double p99 = all[all.size() * 99 / 100];
        state.counters["requests_per_second"] = static_cast<double>(all.size()) / seconds;
        state.counters["p99_ms"] = p99;
        std::printf("backend: %zu requests, %d client threads, %.0f requests/s, p99 %.3f ms\n", all.size(),
                    CLIENT_THREADS, static_cast<double>(all.size()) / seconds, p99);
    }
    server.Stop();
    serving.join();
    backend::ServerLog::SetSink({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileAndFleetDownloads)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
