#pragma once
#include <memory>
#include <string>

namespace backend
{
class Backend;

// Serves a Backend over HTTP: /VarnholtLogin, /VarnholtShopTransaction, /VarnholtDefinition and /Varnholt,
// each with ?Action=Name, query fields and, for a POST, a url-encoded or multipart form.
class HttpServer
{
public:
    explicit HttpServer(Backend& backend);
    ~HttpServer();

    // Binds `host`:`port` (port 0: any free port); the bound port, or 0 on failure.
    int Bind(const std::string& host, int port);
    // Serves until Stop; call after a successful Bind, from the thread that owns the server.
    void Listen();
    // Safe from any thread or a signal-watching thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace backend
