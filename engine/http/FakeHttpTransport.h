#pragma once
// A scripted HTTP transport for tests of game code: answers are queued per URL prefix and handed
// out in order at the next frames; every request sent is recorded.
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpTransport.h"
#include "engine/http/Url.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct FakeHttpAnswer
{
    HttpResult kind = HttpResult::Success; // Success or HttpError: an answer; ConnectionError or TimedOut: none
    int status = 200;
    std::string body;
    int delayFrames = 0; // extra frames before it arrives; the first Poll after sending is frame 0
    bool never = false;  // never arrives, so the request waits for its time-out or a cancel

    static FakeHttpAnswer Ok(std::string body) { return {HttpResult::Success, 200, std::move(body)}; }
    static FakeHttpAnswer Status(int status, std::string body = {});
    static FakeHttpAnswer Refused() { return {HttpResult::ConnectionError, 0, {}}; }
    static FakeHttpAnswer NoAnswer() { return {HttpResult::Pending, 0, {}, 0, true}; }
};

struct FakeHttpCall
{
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;
    std::string contentType;

    // The query of the URL, decoded; empty fields when it has none or it is badly encoded.
    UrlFields Query() const;
    // The form body, decoded.
    UrlFields Form() const;
    // The first field of that name in the query or form, if any.
    std::optional<std::string> QueryValue(const std::string& name) const;
    std::optional<std::string> FormValue(const std::string& name) const;
};

class FakeHttpTransport final : public HttpTransport
{
public:
    // Each request takes the oldest queued answer whose prefix begins its URL. A request with no
    // matching answer fails as a connection error ("no scripted answer").
    void Queue(std::string urlPrefix, FakeHttpAnswer answer);

    void Begin(std::shared_ptr<HttpRequest> request) override;
    void Abort(const HttpRequest& request) override;
    void Poll() override;
    std::size_t ActiveCount() const override { return pending_.size(); }

    const std::vector<FakeHttpCall>& Calls() const { return calls_; }
    std::size_t QueuedCount() const { return queued_.size(); }

private:
    struct Queued
    {
        std::string prefix;
        FakeHttpAnswer answer;
    };
    struct Pending
    {
        std::shared_ptr<HttpRequest> request;
        FakeHttpAnswer answer;
        int framesLeft = 0;
    };

    std::vector<Queued> queued_;
    std::vector<Pending> pending_;
    std::vector<FakeHttpCall> calls_;
};

} // namespace engine
