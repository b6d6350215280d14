// varnholt-rooms: the room server. Usage: varnholt-rooms [--port N] [--bind ADDRESS] [--peers N] [--peers-per-address
// N]
#include "engine/core/Log.h"
#include "net/EnetServer.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Set from the signal handler only; the one piece of process state a signal may touch.
volatile std::sig_atomic_t g_stop = 0;

// Does no more than set the flag, since little else is allowed inside a signal handler; main sees
// it between two Service calls and shuts down there.
void OnSignal(int)
{
    g_stop = 1;
}

// Gives main its exit code for a bad command line, 2, which a caller can tell from 1, a server
// that failed to start.
int Usage()
{
    std::fprintf(stderr, "usage: varnholt-rooms [--port N] [--bind ADDRESS] [--peers N] [--peers-per-address N]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    net::EnetServerDef def;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option given last without its value fails the i + 1 test, matches no branch and ends
        // in Usage.
        if (arg == "--port" && i + 1 < argc)
        {
            const char* text = argv[++i];
            unsigned value = 0;
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
            // from_chars takes no sign or leading space and stops at the first non-digit, so "80x"
            // leaves end on 'x' and is refused; 70000 fits the unsigned but not a port.
            if (ec != std::errc() || *end != '\0' || value == 0 || value > 65535)
                return Usage();
            def.port = static_cast<uint16_t>(value);
        }
        else if (arg == "--bind" && i + 1 < argc)
            def.bind = argv[++i];
        else if (arg == "--peers-per-address" && i + 1 < argc)
        {
            const char* text = argv[++i];
            unsigned value = 0;
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
            if (ec != std::errc() || *end != '\0' || value == 0 || value > 4095)
                return Usage();
            def.peersPerAddress = value;
        }
        else if (arg == "--peers" && i + 1 < argc)
        {
            const char* text = argv[++i];
            unsigned value = 0;
            auto [end, ec] = std::from_chars(text, text + std::strlen(text), value);
            // ENet numbers its peers in 12 bits.
            if (ec != std::errc() || *end != '\0' || value == 0 || value > 4095)
                return Usage();
            def.maxPeers = value;
        }
        else
            return Usage();
    }
    // Installed before Start, so an early signal is kept in g_stop: once Start succeeds, the loop
    // is skipped and Stop still runs.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    net::EnetServer server(def);
    if (!server.Start())
        return 1;
    std::printf("varnholt-rooms listening on %s:%u\n", def.bind.c_str(), static_cast<unsigned>(def.port));
    // Piped output is usually block buffered; without the flush the line could stay unseen while
    // the loop runs.
    std::fflush(stdout);
    while (!g_stop)
        server.Service(10);
    server.Stop();
    return 0;
}
