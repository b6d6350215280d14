#pragma once
// The game's HTTP service (one per game instance): asynchronous GET and form POST to the backend,
// completed at the start of a frame, so game code polls a request or waits for it in a routine.
//
//   auto& http = instance.Service<engine::HttpClient>();
//   auto request = http.PostForm(url, {{"AccountEmail", email}, {"Password", password}});
//   co_await engine::WaitForRequest(request); // or poll request->IsDone() each frame
//
// Only the method, host and path of a request are logged: queries and bodies carry passwords,
// tokens and codes.
#include "engine/core/GameInstance.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/Url.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class HttpTransport;

class HttpClient
{
public:
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 30.0f;
    static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

    // Carries requests over libcurl. A headless instance lets each frame wait a few milliseconds
    // for loopback answers; a windowed one never blocks the frame.
    explicit HttpClient(GameInstance& instance);
    // Carries requests over the given transport (a FakeHttpTransport in tests).
    HttpClient(GameInstance& instance, std::shared_ptr<HttpTransport> transport);
    // Requests still running end as Cancelled; whoever holds them may still read them safely.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // timeoutSeconds: real seconds on the instance's unscaled clock (a time scale of 0 does not
    // stretch it); 0 or less takes the default. The request is sent at once and completes at the
    // start of a later frame, never inside this call.
    std::shared_ptr<HttpRequest> Get(std::string url, float timeoutSeconds = 0.0f);
    // The fields are sent in order as application/x-www-form-urlencoded, each value whole.
    std::shared_ptr<HttpRequest> PostForm(std::string url, const UrlFields& fields, float timeoutSeconds = 0.0f);

    // Same as request->Cancel(), and frees the transfer at once.
    void Cancel(const std::shared_ptr<HttpRequest>& request);
    void CancelAll();

    void SetDefaultTimeout(float seconds);
    float DefaultTimeout() const { return defaultTimeout_; }
    // Requests sent and not yet done.
    std::size_t ActiveCount() const { return active_.size(); }
    HttpTransport& Transport() { return *transport_; }

    // Advances transfers, ends those past their time-out and drops finished ones. Runs from the
    // BeginFrame hook; call it directly only to drive a client with no frames.
    void Poll();

private:
    std::shared_ptr<HttpRequest> Send(HttpMethod method, std::string url, std::string body, std::string contentType,
                                      float timeoutSeconds);
    void Retire(const std::shared_ptr<HttpRequest>& request);

    GameInstance* instance_;
    std::shared_ptr<HttpTransport> transport_;
    std::vector<std::shared_ptr<HttpRequest>> active_;
    GameInstance::HookId hook_ = 0;
    float defaultTimeout_ = DEFAULT_TIMEOUT_SECONDS;
};

} // namespace engine
