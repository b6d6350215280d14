#pragma once
// What carries the HTTP client's requests: libcurl in the game, a scripted fake in tests.
#include <cstddef>
#include <memory>
#include <string>

namespace engine
{

class HttpRequest;

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;

    // Starts carrying the request. Called by the client on the main thread; must not block.
    virtual void Begin(std::shared_ptr<HttpRequest> request) = 0;
    // Forgets a request the client has ended (cancelled or timed out); it must not be completed.
    virtual void Abort(const HttpRequest& request) = 0;
    // Advances every transfer and completes the finished ones. Called once per frame (BeginFrame);
    // may wait for socket activity only as long as the transport was set up to.
    virtual void Poll() = 0;
    // Requests begun and not yet completed or aborted.
    virtual std::size_t ActiveCount() const = 0;

protected:
    // For transports: an answer arrived with this status (any status, 2xx or not).
    static void CompleteWithAnswer(HttpRequest& request, int status, std::string body);
    // For transports: no answer (a connection error, or a time-out); error must hold no URL query.
    static void CompleteWithoutAnswer(HttpRequest& request, bool timedOut, std::string error);
};

} // namespace engine
