// varnholt-backend: the game's stand-in backend on a SQLite file or a PostgreSQL database.
#include "backend/Backend.h"
#include "backend/HttpServer.h"
#include "backend/ServerLog.h"
#include "backend/OpenStorage.h"
#include "backend/TextRules.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <string>
#include <thread>

namespace
{
constexpr int DEFAULT_PORT = 8180;
constexpr const char* DEFAULT_BIND = "127.0.0.1";
constexpr const char* DEFAULT_DB = "varnholt-backend.db";

// Exit code 2 marks a bad command line; failures after the arguments are read return 1.
int Usage()
{
    std::fprintf(stderr, "usage: varnholt-backend [--db FILE|postgresql://URL] [--port N] [--bind ADDRESS] [--data DIR] [--dev]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string db = DEFAULT_DB;
    std::string bind = DEFAULT_BIND;
    int port = DEFAULT_PORT;
    backend::BackendConfig config;
    config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option given last without its value matches none of the value branches and ends in
        // Usage. Each value is taken with ++i, so the loop does not read it again as an option.
        const bool hasValue = i + 1 < argc;
        if (arg == "--db" && hasValue)
            db = argv[++i];
        else if (arg == "--bind" && hasValue)
            bind = argv[++i];
        else if (arg == "--data" && hasValue)
            config.dataDir = argv[++i];
        else if (arg == "--port" && hasValue)
        {
            // Port 0 is below the minimum, so "--port 0" prints the usage text instead of picking
            // a free port.
            auto value = backend::TextRules::ParseInteger(argv[++i], 1, 65535);
            if (!value)
                return Usage();
            port = static_cast<int>(*value);
        }
        else if (arg == "--dev")
            config.devMode = true;
        else
            return Usage();
    }

    // Signals are taken by one watcher thread, so the server threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so this has to run before the
    // storage, the server or the watcher can start one. sigwait also needs the signals blocked
    // beforehand.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto storage = backend::OpenStorage(db);
    if (!storage)
        return 1;
    // The service works on the storage and the server on the service; declared in this order, they
    // are destroyed in reverse, users first.
    backend::Backend service(*storage, config);
    if (!service.Initialise())
        return 1;
    backend::HttpServer server(service);
    if (server.Bind(bind, port) == 0)
    {
        backend::ServerLog::Error("server", "cannot listen on " + bind + ":" + std::to_string(port));
        return 1;
    }
    backend::ServerLog::Info("server", "listening on " + bind + ":" + std::to_string(port) +
                                           (config.devMode ? " (development mode)" : ""));
    std::thread watcher(
        [&]
        {
            int received = 0;
            sigwait(&signals, &received);
            backend::ServerLog::Info("server", "stopping");
            server.Stop();
        });
    // Blocks the main thread until the watcher calls Stop or the server ends by itself.
    server.Listen();
    // Listen can also end on its own (socket error): wake the watcher so it can be joined.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // The watcher uses signals and server by reference, so it must finish before they go out of
    // scope. Destroying a std::thread that is still joinable would also terminate the process.
    watcher.join();
    return 0;
}
