// The backend on loopback, from several client threads: profile and fleet downloads against 1,000 signed-up
// accounts; then reads beside a bare cpp-httplib handler doing no work (the library's limit), run in
// turns and printed as a ratio; writes; and reads against 10,000 and 100,000 accounts.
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

// What a client needs to sign its requests: both values go into the form of each read and write.
struct Session
{
    std::string email;
    std::string token;
};

// Returns the text between the first opening and the first closing tag, or an empty string if
// either is missing. For "<SessionToken>abc</SessionToken>" the name has 12 letters, so the value
// starts at 0 + 12 + 2 = 14 and its length is 17 - 0 - 12 - 2 = 3.
std::string Tag(const std::string& body, const std::string& name)
{
    const auto start = body.find("<" + name + ">");
    const auto end = body.find("</" + name + ">");
    return start == std::string::npos || end == std::string::npos
               ? ""
               : body.substr(start + name.size() + 2, end - start - name.size() - 2);
}

// Signs up the accounts over HTTP before the timed loop, then lets the client threads download
// with the sessions that gave. Rate and p99 come from the function's own clock readings, not from
// the library's timing.
void BM_ProfileAndFleetDownloads(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "varnholt-backend-bench";
    // Clears what an interrupted earlier run may have left, so that sign-up starts on an empty
    // database.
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
        // This client lives in its own block, so its connection is closed before the measured
        // clients open theirs.
        httplib::Client client("127.0.0.1", port);
        const auto salt = *backend::Crypto::RandomBytes(20);
        // One salt and one key serve all the accounts, so the derivation runs once and not 1,000
        // times. Sign-up sends this derived key, while the login further down sends the password
        // itself.
        const auto key = backend::Crypto::Base64Encode(backend::Crypto::Pbkdf2Sha1("bench-pass", salt, 1000, 20));
        for (int i = 0; i < ACCOUNTS; ++i)
        {
            const std::string email = "captain" + std::to_string(i) + "@bench.org";
            client.Post("/VarnholtLogin?Action=CreationAccount",
                        httplib::Params{{"AccountEmail", email},
                                        {"AccountPlayerName", "Captain" + std::to_string(i)},
                                        {"Password", key},
                                        {"Salt", backend::Crypto::Base64Encode(salt)}});
            // The validation code is read from the outbox table instead of a mailbox; the highest
            // id is the newest mail to that address.
            auto code = storage->Query("SELECT body FROM outbox WHERE email = ? ORDER BY id DESC LIMIT 1", {email});
            client.Post("/VarnholtLogin?Action=ValidateEmailByTemporaryCode",
                        httplib::Params{{"AccountEmail", email}, {"Code", (*code)[0][0]}});
            auto login = client.Post("/VarnholtLogin?Action=Login",
                                     httplib::Params{{"AccountEmail", email}, {"Password", "bench-pass"}});
            // A failed login leaves an empty token and still adds a session, so the list keeps one
            // entry per account and the index arithmetic below stays in range.
            sessions.push_back({email, login ? Tag(login->body, "SessionToken") : ""});
        }
    }

    for (auto _ : state)
    {
        // One inner vector per thread, made before the threads start. Each thread appends only to
        // its own, so no lock is needed.
        std::vector<std::vector<double>> latencies(CLIENT_THREADS);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int t = 0; t < CLIENT_THREADS; ++t)
            clients.emplace_back(
                [&, t]
                {
                    // Each thread has its own client and waits for every answer, so at most 8
                    // requests are under way at once.
                    httplib::Client client("127.0.0.1", port);
                    client.set_keep_alive(true);
                    client.set_tcp_nodelay(true);
                    for (int i = 0; i < REQUESTS_PER_THREAD; ++i)
                    {
                        // Spreads the threads over the accounts: thread 1 at request 2 uses (7919
                        // + 62) % 1000 = 981. As 31 shares no factor with 1000, a thread visits
                        // all 1,000 accounts before it repeats one.
                        const Session& s = sessions[static_cast<std::size_t>((t * 7919 + i * 31) % ACCOUNTS)];
                        // Even requests read the profile and odd ones the fleet, half of each.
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
        // The join has to come before the latencies are read, as the threads write to them until
        // they end.
        for (auto& c : clients)
            c.join();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        // With 8 * 2000 = 16000 sorted samples this is index 15840, so 159 samples lie above it.
        const double p99 = all[all.size() * 99 / 100];
        state.counters["requests_per_second"] = static_cast<double>(all.size()) / seconds;
        state.counters["p99_ms"] = p99;
        std::printf("backend: %zu requests, %d client threads, %.0f requests/s, p99 %.3f ms\n", all.size(),
                    CLIENT_THREADS, static_cast<double>(all.size()) / seconds, p99);
    }
    // The server has to stop before the join, because the serving thread sits in Listen until
    // then.
    server.Stop();
    serving.join();
    backend::ServerLog::SetSink({});
    std::filesystem::remove_all(dir);
}
// One iteration already holds 16000 requests, so the library is told not to repeat it.
BENCHMARK(BM_ProfileAndFleetDownloads)->Iterations(1)->Unit(benchmark::kMillisecond);

// Result of one Drive call: requests per second over all threads, and the 99th percentile latency
// in milliseconds.
struct Load
{
    double perSecond = 0;
    double p99 = 0;
};

// `threads` clients each sending `requests` requests (POST path + form from `make`) over keep-alive.
template <class Make> Load Drive(int port, int threads, int requests, Make&& make)
{
    // Sized here and never resized while the threads run, so the reference each thread takes to
    // its own entry stays valid.
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(threads));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t)
        clients.emplace_back(
            [&, t]
            {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                auto& mine = latencies[static_cast<std::size_t>(t)];
                // Reserving up front keeps the vector from growing between two requests.
                mine.reserve(static_cast<std::size_t>(requests));
                for (int i = 0; i < requests; ++i)
                {
                    // The request is built before the clock is read, so its cost stays out of the
                    // latency, though it still counts in the overall rate. All threads call make
                    // at the same time, so it must not change shared state.
                    const auto [path, form] = make(t, i);
                    const auto before = std::chrono::steady_clock::now();
                    auto result = client.Post(path.c_str(), form);
                    mine.push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
                    benchmark::DoNotOptimize(result);
                }
            });
    for (auto& c : clients)
        c.join();
    // Measured from before the first thread starts to after the last one ends, so thread start and
    // connecting are included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies)
        all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    // Needs at least one sample, so neither threads nor requests may be 0. With 40000 samples the
    // p99 is element 39600 in sorted order.
    return {static_cast<double>(all.size()) / seconds, all[all.size() * 99 / 100]};
}

// A backend whose accounts, ships and sessions are written straight into its store (signing up
// 100,000 captains through the slow hash would take minutes).
class SeededBackend
{
public:
    // Opens the store and initialises the service first, then inserts the rows, and starts serving
    // only when the data is in. If Initialise fails it returns early, with port 0 and no server or
    // thread.
    explicit SeededBackend(int accounts)
    {
        // The account count is part of the folder name, so instances of 10,000 and 100,000 can
        // live side by side. Two live instances with the same count would share a folder, and the
        // second would delete the first one's files.
        dir_ = std::filesystem::temp_directory_path() / ("varnholt-backend-bench-" + std::to_string(accounts));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
        storage_ = backend::SqliteStorage::Open((dir_ / "bench.db").string());
        backend::BackendConfig config;
        config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
        service_ = std::make_unique<backend::Backend>(*storage_, config);
        if (!service_->Initialise())
            return;
        (void)storage_->Transaction(
            [&]
            {
                // One transaction holds four inserts per account, 400,000 for 100,000 accounts;
                // without it each insert would be committed by itself.
                for (int i = 1; i <= accounts; ++i)
                {
                    // Account ids start at 1 but the list starts at 0, so sessions[0] belongs to
                    // captain1.
                    const std::string email = "captain" + std::to_string(i) + "@bench.org";
                    const std::string token = "token-" + std::to_string(i);
                    storage_->Execute(
                        "INSERT INTO accounts (id, email, nick, nick_lower, key_hash, hash_salt,"
                        " client_salt, validated, current_ship, gold, created)"
                        " VALUES (?, ?, ?, ?, '', '', '', 1, 100100201, 5000, 0)",
                        {std::int64_t{i}, email, "Captain" + std::to_string(i), "captain" + std::to_string(i)});
                    // The second ship is the one the account row above names as current_ship, so
                    // the current ship is also an owned one.
                    for (std::int64_t ship : {std::int64_t{100100100}, std::int64_t{100100201}})
                        storage_->Execute("INSERT INTO owned_ships (account_id, entity_id) VALUES (?, ?)",
                                          {std::int64_t{i}, ship});
                    // The table gets the hex SHA-256 of the token, while the sessions list keeps
                    // the plain token that clients send.
                    storage_->Execute("INSERT INTO sessions (token_hash, account_id, expires) VALUES (?, ?, ?)",
                                      {backend::Crypto::Hex(backend::Crypto::Sha256(token)), std::int64_t{i},
                                       std::int64_t{4000000000}});
                    sessions.push_back({email, token});
                }
                return true;
            });
        server_ = std::make_unique<backend::HttpServer>(*service_);
        port = server_->Bind("127.0.0.1", 0);
        // Bind has already returned the port, so clients can be pointed at it as soon as the
        // constructor ends.
        serving_ = std::thread([this] { server_->Listen(); });
    }
    // Takes things down in the order of their use: stop the server, join its thread, then release
    // server, service and storage, and delete the folder once the database is closed. The two
    // checks cover a constructor that returned early.
    ~SeededBackend()
    {
        if (server_)
            server_->Stop();
        if (serving_.joinable())
            serving_.join();
        server_.reset();
        service_.reset();
        storage_.reset();
        backend::ServerLog::SetSink({});
        std::filesystem::remove_all(dir_);
    }
    // A profile or fleet read of one of the accounts.
    std::pair<std::string, httplib::Params> Read(int t, int i) const
    {
        // The same spreading rule as in the first benchmark, taken modulo the real number of
        // sessions. Only reads members, so many threads may call it at once.
        const Session& s = sessions[static_cast<std::size_t>((t * 7919 + i * 31) % static_cast<int>(sessions.size()))];
        return {i % 2 ? "/Varnholt?Action=DisplayOwnedShip&Format=Pipe"
                      : "/Varnholt?Action=DisplayOnlineProfil&Format=Pipe",
                httplib::Params{{"AccountEmail", s.email}, {"SessionToken", s.token}}};
    }
    // An avatar change: a session check, then one write.
    std::pair<std::string, httplib::Params> Write(int t, int i) const
    {
        const Session& s = sessions[static_cast<std::size_t>((t * 7919 + i * 31) % static_cast<int>(sessions.size()))];
        // AvatarID runs from 1 to 20: request 0 sends 1, request 19 sends 20 and request 20 starts
        // again at 1.
        return {"/Varnholt?Action=ChangePlayerIcon", httplib::Params{{"AccountEmail", s.email},
                                                                     {"SessionToken", s.token},
                                                                     {"AvatarID", std::to_string(1 + i % 20)}}};
    }

    int port = 0;
    std::vector<Session> sessions;

private:
    std::filesystem::path dir_;
    std::unique_ptr<backend::SqliteStorage> storage_;
    std::unique_ptr<backend::Backend> service_;
    std::unique_ptr<backend::HttpServer> server_;
    std::thread serving_;
};

// The library's own limit: a handler that answers a fixed body at once.
class BareHandler
{
public:
    BareHandler()
    {
        // Turns off the delay that TCP may put on small packets, which could otherwise hide how
        // fast the handler is.
        server_.set_tcp_nodelay(true);
        server_.Post("/Varnholt",
                     [](const httplib::Request&, httplib::Response& res) {
                         // The answer is the same for both kinds of read, since the route looks at
                         // the path and not at the query behind it.
                         res.set_content("1|Captain1|1|100100201|1|0|0|0|5000|0|0|0|0|0", "text/plain; charset=utf-8");
                     });
        // Binding before the thread starts makes the port known at once; the thread then only has
        // to listen.
        port = server_.bind_to_any_port("127.0.0.1");
        serving_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits until the server really runs, so the first request finds it ready and a stop in
        // the destructor takes effect.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BareHandler()
    {
        server_.stop();
        serving_.join();
    }
    int port = 0;

private:
    httplib::Server server_;
    std::thread serving_;
};

void BM_ReadsBesideBareHandler(benchmark::State& state)
{
    const int threads = static_cast<int>(state.range(0));
    // Keeps the total at 40000 whatever the thread count: 5000 requests each for 8 threads, 1250
    // each for 32.
    const int requests = 40000 / threads;
    SeededBackend backend(1000);
    BareHandler bare;
    for (auto _ : state)
    {
        // In turns, so that whatever else the machine does falls on both alike.
        double ours = 0, theirs = 0, oursP99 = 0, theirsP99 = 0;
        for (int round = 0; round < 3; ++round)
        {
            const Load a = Drive(backend.port, threads, requests, [&](int t, int i) { return backend.Read(t, i); });
            // Sends the bare handler the very same requests, form included, so the client side
            // costs the same in both measurements.
            const Load b = Drive(bare.port, threads, requests, [&](int t, int i) { return backend.Read(t, i); });
            // The rates are averaged over the three rounds, while the p99 kept is that of the
            // worst round.
            ours += a.perSecond / 3;
            theirs += b.perSecond / 3;
            oursP99 = std::max(oursP99, a.p99);
            theirsP99 = std::max(theirsP99, b.p99);
        }
        state.counters["backend_rps"] = ours;
        state.counters["bare_rps"] = theirs;
        state.counters["ratio"] = ours / theirs;
        std::printf("reads, %d clients: backend %.0f requests/s (p99 %.2f ms), bare httplib handler %.0f requests/s "
                    "(p99 %.2f ms), ratio %.2fx (target at least 0.5x)\n",
                    threads, ours, oursP99, theirs, theirsP99, ours / theirs);
    }
}
BENCHMARK(BM_ReadsBesideBareHandler)->Arg(8)->Arg(32)->Iterations(1)->Unit(benchmark::kMillisecond);

// Sends 8 * 5000 = 40000 avatar changes in one iteration, spread over 1,000 accounts so that the
// clients do not all write to one row.
void BM_Writes(benchmark::State& state)
{
    SeededBackend backend(1000);
    for (auto _ : state)
    {
        const Load w = Drive(backend.port, 8, 5000, [&](int t, int i) { return backend.Write(t, i); });
        state.counters["requests_per_second"] = w.perSecond;
        state.counters["p99_ms"] = w.p99;
        std::printf("writes, 8 clients: %.0f requests/s, p99 %.2f ms (target at least 10,000/s, p99 under 10 ms)\n",
                    w.perSecond, w.p99);
    }
}
BENCHMARK(BM_Writes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReadsByAccountCount(benchmark::State& state)
{
    for (auto _ : state)
    {
        double perSecond[2] = {};
        // Seeding happens inside the timed loop, so the time the library prints includes it. The
        // figures that matter are the ratio and the printed line, which come from Drive alone.
        SeededBackend small(10000);
        SeededBackend large(100000);
        SeededBackend* backends[2] = {&small, &large};
        for (SeededBackend* b : backends)
            Drive(b->port, 8, 500, [&](int t, int i) { return b->Read(t, i); }); // warm the caches
        // In turns, so that whatever else the machine does falls on both alike.
        for (int round = 0; round < 4; ++round)
            for (int k = 0; k < 2; ++k)
                perSecond[k] +=
                    Drive(backends[k]->port, 8, 3000, [&](int t, int i) { return backends[k]->Read(t, i); }).perSecond /
                    4;
        // A value of 1 means that ten times the accounts cost nothing; 0.9 means reads are 10%
        // slower on the large store.
        state.counters["ratio"] = perSecond[1] / perSecond[0];
        std::printf("reads, 8 clients: %.0f requests/s with 10,000 accounts, %.0f with 100,000 (%.0f%%; target "
                    "within 10%%)\n",
                    perSecond[0], perSecond[1], 100.0 * perSecond[1] / perSecond[0]);
    }
}
BENCHMARK(BM_ReadsByAccountCount)->Iterations(1)->Unit(benchmark::kMillisecond);

// A refused login must take as long for an unknown e-mail as for a wrong password, with the real hash.
void BM_FailedLoginPaths(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "varnholt-backend-bench-logins";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    auto storage = backend::SqliteStorage::Open((dir / "bench.db").string());
    backend::BackendConfig config;
    config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
    // The wrong-password tries all hit one account from one caller, so ordinary limits could
    // refuse them before the password is checked.
    config.loginLimit = 1000000; // the limits are not what is measured here
    config.loginAddressLimit = 1000000;
    backend::Backend service(*storage, config);
    if (!storage || !service.Initialise())
    {
        state.SkipWithError("backend did not start");
        return;
    }
    const auto salt = *backend::Crypto::RandomBytes(20);
    const auto key = backend::Crypto::Pbkdf2Sha1("bench-pass", salt, 1000, 20);
    (void)service.Handle(backend::ActionRequest("VarnholtLogin", "CreationAccount",
                                                {{"AccountEmail", "known@bench.org"},
                                                 {"AccountPlayerName", "Known"},
                                                 {"Password", backend::Crypto::Base64Encode(key)},
                                                 {"Salt", backend::Crypto::Base64Encode(salt)}}));
    // Calls the service directly, without HTTP, so the time holds no network share. The answer
    // goes to DoNotOptimize so that the call cannot be dropped.
    auto attempt = [&](const std::string& email)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(service.Handle(
            backend::ActionRequest("VarnholtLogin", "Login", {{"AccountEmail", email}, {"Password", "wrong"}})));
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state)
    {
        constexpr int TRIES = 12;
        double unknown = 0, wrong = 0;
        for (int i = 0; i < TRIES; ++i)
        {
            // Each try uses a new unknown address, and the two kinds alternate so that a slow
            // moment on the machine falls on both. Dividing by TRIES while adding gives the mean.
            unknown += attempt("nobody" + std::to_string(i) + "@bench.org") / TRIES;
            wrong += attempt("known@bench.org") / TRIES;
        }
        state.counters["unknown_ms"] = unknown;
        state.counters["wrong_password_ms"] = wrong;
        // The difference is relative to the wrong-password time: 50 ms against 40 ms prints 25.0%,
        // and a negative value means the unknown address was answered faster.
        std::printf("refused logins: unknown e-mail %.2f ms, wrong password %.2f ms (difference %.1f%%)\n", unknown,
                    wrong, 100.0 * (unknown - wrong) / wrong);
    }
    storage.reset();
    backend::ServerLog::SetSink({});
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FailedLoginPaths)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
