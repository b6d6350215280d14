#include "backend/HttpServer.h"

#include "backend/Backend.h"

#include <atomic>
#include <chrono>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace backend
{

namespace
{
constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
constexpr std::chrono::seconds STOP_WAIT{5};
constexpr const char* CONTENT_TYPE = "text/plain; charset=utf-8";
constexpr const char* SCRIPTS[] = {"VarnholtLogin", "VarnholtShopTransaction", "VarnholtDefinition", "Varnholt"};
} // namespace

struct HttpServer::Impl
{
    Backend& backend;
    httplib::Server server;
    std::mutex mutex;
    bool listening = false;         // Listen has been entered
    bool stopRequested = false;     // Stop came, perhaps before Listen
    std::atomic<bool> done = false; // Listen has returned

    explicit Impl(Backend& b) : backend(b) {}

    void Answer(const httplib::Request& request, httplib::Response& response, const std::string& script)
    {
        std::multimap<std::string, std::string> fields(request.params.begin(), request.params.end());
        for (const auto& [name, part] : request.files)
            if (part.filename.empty())
                fields.emplace(name, part.content);
        // Exactly one Action: two would leave the request meaning two things.
        std::string actionName;
        if (fields.count("Action") == 1)
            actionName = fields.find("Action")->second;
        fields.erase("Action");
        const ActionRequest call(script, actionName, std::move(fields));
        // Every known script answers 200 with a status, even a refusal: clients read the body, not the code.
        response.status = 200;
        response.set_content(backend.Handle(call).Body(), CONTENT_TYPE);
    }
};

HttpServer::HttpServer(Backend& backend) : impl_(std::make_unique<Impl>(backend))
{
    impl_->server.set_payload_max_length(MAX_BODY_BYTES);
    // Small answers must not wait for Nagle and delayed acknowledgements.
    impl_->server.set_tcp_nodelay(true);
    for (const char* script : SCRIPTS)
    {
        const std::string path = std::string("/") + script;
        auto handler = [this, name = std::string(script)](const httplib::Request& req, httplib::Response& res)
        { impl_->Answer(req, res, name); };
        impl_->server.Get(path, handler);
        impl_->server.Post(path, handler);
    }
    impl_->server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr)
        {
            res.status = 500;
            res.set_content("<Status>Error</Status><Information>Login.System.ServerError</Information>", CONTENT_TYPE);
        });
}

HttpServer::~HttpServer()
{
    Stop();
}

int HttpServer::Bind(const std::string& host, int port)
{
    if (port == 0)
    {
        const int bound = impl_->server.bind_to_any_port(host);
        return bound > 0 ? bound : 0;
    }
    return impl_->server.bind_to_port(host, port) ? port : 0;
}

void HttpServer::Listen()
{
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopRequested)
            return;
        impl_->listening = true;
    }
    impl_->server.listen_after_bind();
    impl_->done = true;
}

void HttpServer::Stop()
{
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopRequested = true;
        if (!impl_->listening)
            return; // Listen will not start now
    }
    // The server ignores a stop until its loop runs, which would leave Listen serving for ever.
    const auto deadline = std::chrono::steady_clock::now() + STOP_WAIT;
    while (!impl_->server.is_running() && !impl_->done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    impl_->server.stop();
}

} // namespace backend
