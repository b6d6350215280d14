// Requests per second of one backend on SQLite beside one and two backends on one PostgreSQL database,
// under the same client load (8 threads, half profile reads, half profile writes).
// PostgreSQL: VARNHOLT_BENCH_POSTGRES_URL names a server; without it a throw-away one is started.
#include "backend/Backend.h"
#include "backend/Crypto.h"
#include "backend/HttpServer.h"
#include "backend/OpenStorage.h"
#include "backend/PgStorage.h"
#include "backend/ServerLog.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int ACCOUNTS = 200;
constexpr int CLIENT_THREADS = 8;
constexpr int REQUESTS_PER_THREAD = 1500;

// Cuts out the value of the first element with this name; a missing opening or closing tag gives
// an empty string, the same as an empty element.
std::string Tag(const std::string& body, const std::string& name)
{
    const auto start = body.find("<" + name + ">");
    const auto end = body.find("</" + name + ">");
    return start == std::string::npos || end == std::string::npos
               ? ""
               : body.substr(start + name.size() + 2, end - start - name.size() - 2);
}

// The PostgreSQL server of this run: the one named, or one started here for the run.
class PgServer
{
public:
    // Leaves the URL empty when no server could be started; BM_BackendsOnPostgres checks for that
    // and skips.
    PgServer()
    {
        if (const char* url = std::getenv("VARNHOLT_BENCH_POSTGRES_URL"); url && *url)
        {
            url_ = url;
            return;
        }
        // The random part keeps two bench runs at the same time from using one folder.
        dir_ = std::filesystem::temp_directory_path() / ("varnholt-pg-bench-" + std::to_string(std::random_device{}()));
        const std::string command =
            std::string(VARNHOLT_SOURCE_DIR) + "/scripts/pg-test-server.sh start " + dir_.string();
        if (FILE* out = popen(command.c_str(), "r"))
        {
            char line[512] = {};
            // The script's first output line is taken as the URL, without its line break.
            if (std::fgets(line, sizeof line, out))
                url_ = std::string(line).substr(0, std::string(line).find('\n'));
            pclose(out);
        }
    }
    // The folder is set only when the server was started here, so a server named in the
    // environment is left running.
    ~PgServer()
    {
        if (!dir_.empty())
            std::system(
                (std::string(VARNHOLT_SOURCE_DIR) + "/scripts/pg-test-server.sh stop " + dir_.string()).c_str());
    }
    const std::string& Url() const { return url_; }

    // A fresh database on the server, by URL.
    std::string FreshDatabase()
    {
        // A database name cannot be a bound parameter, so it is joined into the SQL; it holds only
        // fixed text and digits.
        const std::string name =
            "varnholt_bench_" + std::to_string(++made_) + "_" + std::to_string(std::random_device{}());
        auto admin = backend::OpenStorage(url_);
        // Runs outside Transaction, because PostgreSQL refuses CREATE DATABASE inside a
        // transaction block.
        if (!admin || !admin->Execute("CREATE DATABASE " + name))
            return {};
        return backend::PgStorage::WithDatabase(url_, name);
    }

private:
    std::string url_;
    std::filesystem::path dir_;
    int made_ = 0;
};

PgServer& Postgres()
{
    // Built on the first call, so a run that picks only the SQLite benchmark starts no PostgreSQL
    // server.
    static PgServer server; // one per bench run, stopped at exit
    return server;
}

// One backend service (its own store and HTTP server), as one process would be.
struct Service
{
    // The order of the members matters: they are destroyed from the last to the first, so the
    // server goes before the backend and the backend before its storage.
    std::unique_ptr<backend::Storage> storage;
    std::unique_ptr<backend::Backend> backend;
    std::unique_ptr<backend::HttpServer> server;
    std::thread thread;
    int port = 0;

    // The port stays 0 if the storage does not open or the backend does not initialise, and
    // Measure takes a port of 0 or less as a failed start.
    explicit Service(const std::string& db)
    {
        storage = backend::OpenStorage(db);
        if (!storage)
            return;
        backend::BackendConfig config;
        config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
        config.hashIterations = 1000; // set-up only: the load measured never hashes
        backend = std::make_unique<backend::Backend>(*storage, config);
        if (!backend->Initialise())
            return;
        server = std::make_unique<backend::HttpServer>(*backend);
        port = server->Bind("127.0.0.1", 0);
        thread = std::thread([this] { server->Listen(); });
    }
    // Stop lets Listen return so that the join can end. Both checks are needed for a service whose
    // constructor gave up early.
    ~Service()
    {
        if (server)
            server->Stop();
        if (thread.joinable())
            thread.join();
    }
};

struct Session
{
    std::string email;
    std::string token;
};

// Signs up, validates and logs in each account through one service. An account without a mailed
// code is skipped, so the list can be shorter than ACCOUNTS.
std::vector<Session> MakeAccounts(Service& service)
{
    std::vector<Session> sessions;
    httplib::Client client("127.0.0.1", service.port);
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
        // Reads the code through the service's own storage, newest mail first, since no mail is
        // fetched here.
        auto code = service.storage->Query("SELECT body FROM outbox WHERE email = ? ORDER BY id DESC LIMIT 1", {email});
        if (!code || code->empty())
            continue;
        client.Post("/VarnholtLogin?Action=ValidateEmailByTemporaryCode",
                    httplib::Params{{"AccountEmail", email}, {"Code", (*code)[0][0]}});
        auto login = client.Post("/VarnholtLogin?Action=Login",
                                 httplib::Params{{"AccountEmail", email}, {"Password", "bench-pass"}});
        sessions.push_back({email, login ? Tag(login->body, "SessionToken") : ""});
    }
    return sessions;
}

// The same load over the services' ports, spread request by request; the number of good answers.
long RunLoad(const std::vector<int>& ports, const std::vector<Session>& sessions)
{
    std::vector<std::thread> threads;
    // One counter per thread, so the threads count without a lock; they are added up after the
    // joins.
    std::vector<long> good(CLIENT_THREADS, 0);
    for (int t = 0; t < CLIENT_THREADS; ++t)
        threads.emplace_back(
            [&, t]
            {
                std::vector<std::unique_ptr<httplib::Client>> clients;
                // Every thread opens its own connection to every port, so no client object is
                // shared between threads.
                for (int port : ports)
                    clients.push_back(std::make_unique<httplib::Client>("127.0.0.1", port));
                for (int i = 0; i < REQUESTS_PER_THREAD; ++i)
                {
                    // Threads start 37 accounts apart: with 200 sessions, thread 1 begins at 37
                    // and thread 6 at 222 % 200 = 22. The list must not be empty, or the modulo
                    // would divide by zero.
                    const Session& s = sessions[static_cast<std::size_t>((t * 37 + i) % sessions.size())];
                    auto& client = *clients[static_cast<std::size_t>(i) % clients.size()];
                    httplib::Params form{{"AccountEmail", s.email}, {"SessionToken", s.token}};
                    // Only odd requests are writes and carry an avatar; i = 1, 3, 5, 7, 9 give 2,
                    // 4, 1, 3, 5.
                    if (i % 2 == 1)
                        form.emplace("AvatarID", std::to_string(1 + i % 5));
                    auto answer = client.Post(i % 2 == 0 ? "/Varnholt?Action=DisplayOnlineProfil&Format=Pipe"
                                                         : "/Varnholt?Action=ChangePlayerIcon",
                                              form);
                    // The answer is empty when the connection failed, so it is tested before its
                    // status is read.
                    if (answer && answer->status == 200)
                        ++good[static_cast<std::size_t>(t)];
                }
            });
    for (auto& t : threads)
        t.join();
    long total = 0;
    for (long g : good)
        total += g;
    return total;
}

// Starts one service per entry in databases, and an entry may appear twice to put two services on
// one database. Accounts are made through the first service only, so the others must share its
// database to know the sessions.
void Measure(benchmark::State& state, const std::vector<std::string>& databases)
{
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    std::vector<std::unique_ptr<Service>> services;
    std::vector<int> ports;
    for (const std::string& db : databases)
    {
        services.push_back(std::make_unique<Service>(db));
        if (services.back()->port <= 0)
        {
            state.SkipWithError("backend did not start");
            return;
        }
        ports.push_back(services.back()->port);
    }
    const std::vector<Session> sessions = MakeAccounts(*services.front());
    if (sessions.empty())
    {
        state.SkipWithError("no accounts");
        return;
    }
    long answered = 0;
    for (auto _ : state)
        answered += RunLoad(ports, sessions);
    // Three iterations of 8 * 1500 requests give at most 36000 items, from which the library works
    // out the items per second; only good answers count.
    state.SetItemsProcessed(answered);
    // Shuts the services down here, so their stores are closed before the caller deletes the
    // database folder.
    services.clear();
    backend::ServerLog::SetSink({});
}

void BM_OneBackendOnSqlite(benchmark::State& state)
{
    const auto dir = std::filesystem::temp_directory_path() / "varnholt-backend-pg-bench-sqlite";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Measure(state, {(dir / "bench.db").string()});
    std::filesystem::remove_all(dir);
}

void BM_BackendsOnPostgres(benchmark::State& state)
{
    if (Postgres().Url().empty())
    {
        state.SkipWithError("no PostgreSQL server");
        return;
    }
    // Each run gets its own database, because the runs for one and for two backends sign up the
    // same e-mails and names.
    const std::string db = Postgres().FreshDatabase();
    if (db.empty())
    {
        state.SkipWithError("cannot make a database");
        return;
    }
    // Repeats the same URL, once per backend: an argument of 2 gives two services on one database.
    Measure(state, std::vector<std::string>(static_cast<std::size_t>(state.range(0)), db));
}

} // namespace

// The requests run in other threads, so the rate is taken from wall time; the CPU time of the main
// thread, which mostly waits, would make it far too high.
BENCHMARK(BM_OneBackendOnSqlite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BackendsOnPostgres)
    ->Arg(1)
    ->Arg(2)
    ->ArgName("processes")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK_MAIN();
