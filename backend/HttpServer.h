#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <utility> // before Boost.Asio, whose 1.74 headers use std::exchange without it

namespace backend
{
class Backend;

// What one client may hold of the server. The defaults are the production ones; tests shorten them.
struct HttpLimits
{
    std::size_t maxBodyBytes = 64 * 1024;  // whatever the transfer encoding
    std::size_t maxHeaderBytes = 8 * 1024; // request line and header fields together
    int headerSeconds = 10;                // to send a whole header, counted from the first wait
    int bodySeconds = 10;                  // to send a whole body once the header is in
    int writeSeconds = 10;                 // to take a whole answer
    int connectionsPerAddress = 64;        // open connections from one address
    int maxConnections = 8192;             // open connections in all
    int ioThreads = 2;                     // threads moving bytes; they never wait on the store
    int workers = 0;                       // threads running actions; 0: one per core
};

// Serves a Backend over HTTP: /VarnholtLogin, /VarnholtShopTransaction, /VarnholtDefinition and /Varnholt,
// each with ?Action=Name, query fields and, for a POST, a url-encoded or multipart form.
// Event-driven: a slow or idle client costs a few kilobytes, never a thread.
class HttpServer
{
public:
    explicit HttpServer(Backend& backend, HttpLimits limits = {});
    ~HttpServer();

    // Binds `host`:`port` (port 0: any free port); the bound port, or 0 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop; call after a successful Bind, from the thread that owns the server.
    void Listen();
    // Safe from any thread or a signal-watching thread.
    void Stop();

    // Connections open now (for the attack programs' reports).
    int OpenConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
