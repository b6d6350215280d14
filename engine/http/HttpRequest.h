#pragma once
// One HTTP exchange with the backend, shared between the game code that reads it and the client
// that completes it at a frame boundary. Read it on the main thread only.
#include "engine/core/Routine.h"

#include <memory>
#include <string>

namespace engine
{

class HttpClient;
class HttpTransport;

enum class HttpMethod
{
    Get,
    Post
};

enum class HttpResult
{
    Pending,
    Success,         // an answer with a 2xx status
    HttpError,       // an answer with any other status; its body is kept
    ConnectionError, // no answer: refused, unreachable, name unknown, TLS refused, dropped
    TimedOut,        // no complete answer within the request's time-out
    Cancelled        // given up by the game, or by the client shutting down
};

class HttpRequest
{
public:
    HttpRequest(HttpMethod method, std::string url, std::string body, std::string contentType, float timeoutSeconds);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsDone() const { return result_ != HttpResult::Pending; }
    HttpResult Result() const { return result_; }
    // True for ConnectionError and TimedOut: the server gave no status to act on.
    bool NoAnswer() const { return result_ == HttpResult::ConnectionError || result_ == HttpResult::TimedOut; }
    // 0 unless an answer arrived.
    int StatusCode() const { return status_; }
    const std::string& Body() const { return body_; }
    // Why there was no answer, in words fit for a log (no URL query, no body). Empty on an answer.
    const std::string& Error() const { return error_; }

    HttpMethod Method() const { return method_; }
    // The full URL and request body hold the values sent: never log them.
    const std::string& Url() const { return url_; }
    const std::string& RequestBody() const { return requestBody_; }
    const std::string& ContentType() const { return contentType_; }
    // Real seconds (the instance's unscaled clock).
    float TimeoutSeconds() const { return timeoutSeconds_; }

    // Ends the request at once as Cancelled; a later answer is dropped. Does nothing once done.
    void Cancel();

private:
    friend class HttpClient;
    friend class HttpTransport;
    void Finish(HttpResult result, int status, std::string body, std::string error);

    HttpMethod method_;
    std::string url_;
    std::string requestBody_;
    std::string contentType_;
    float timeoutSeconds_;
    double startedAt_ = 0.0;
    HttpResult result_ = HttpResult::Pending;
    int status_ = 0;
    std::string body_;
    std::string error_;
};

const char* HttpMethodName(HttpMethod method);
const char* HttpResultName(HttpResult result);

// Waits (in a routine) until the request is done; a null request does not wait.
//   auto request = instance.Service<engine::HttpClient>().Get(url);
//   co_await engine::WaitForRequest(request);
//   if (request->Result() == engine::HttpResult::Success) ...
inline detail::WaitAwaiter WaitForRequest(std::shared_ptr<const HttpRequest> request)
{
    return WaitUntil([request = std::move(request)] { return !request || request->IsDone(); });
}

} // namespace engine
