/*
 * Sends requests through a transport and settles their outcome once per frame. Send creates the
 * request, stamps its start time, hands it to the transport and keeps it in active_. Poll, run by
 * the BeginFrame hook, then clears out cancelled requests, lets the transport complete others,
 * ends the overdue ones and finally drops and logs whatever is done. Callers share ownership of
 * each request, so its result remains readable after the client lets go of it.
 */
#include "engine/http/HttpClient.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/http/HttpTransport.h"
#include "engine/platform/CurlHttpTransport.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{

constexpr const char* LOG_TAG = "http";
// Long enough for a loopback answer, short enough that a frame of a headless test stays quick.
constexpr int HEADLESS_POLL_WAIT_MS = 5;

// Goes through UrlForLog, so log lines built from it hold no query, user or password.
std::string Describe(const HttpRequest& request)
{
    return std::string(HttpMethodName(request.Method())) + " " + UrlForLog(request.Url());
}

} // namespace

HttpClient::HttpClient(GameInstance& instance)
    : HttpClient(instance, std::make_shared<CurlHttpTransport>(
                               CurlHttpTransportDef{instance.IsHeadless() ? HEADLESS_POLL_WAIT_MS : 0}))
{
}

HttpClient::HttpClient(GameInstance& instance, std::shared_ptr<HttpTransport> transport)
    : instance_(&instance), transport_(std::move(transport))
{
    ENGINE_ASSERT(transport_);
    if (!transport_)
        transport_ = std::make_shared<CurlHttpTransport>();
    // The hook captures this, so the client must not move and has to remove the hook before it
    // dies.
    hook_ = instance.AddFrameHook(FramePhase::BeginFrame, [this] { Poll(); });
}

HttpClient::~HttpClient()
{
    // The hook goes first, so no frame can call Poll on a client being torn down.
    instance_->RemoveFrameHook(hook_);
    CancelAll();
}

std::shared_ptr<HttpRequest> HttpClient::Get(std::string url, float timeoutSeconds)
{
    return Send(HttpMethod::Get, std::move(url), {}, {}, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(std::string url, const UrlFields& fields, float timeoutSeconds)
{
    return Send(HttpMethod::Post, std::move(url), BuildQuery(fields), FORM_CONTENT_TYPE, timeoutSeconds);
}

std::shared_ptr<HttpRequest> HttpClient::Send(HttpMethod method, std::string url, std::string body,
                                              std::string contentType, float timeoutSeconds)
{
    // Written as a negation so that NaN also takes the default; "timeoutSeconds <= 0" would let it
    // through, and such a request would never time out.
    if (!(timeoutSeconds > 0.0f))
        timeoutSeconds = defaultTimeout_;
    auto request =
        std::make_shared<HttpRequest>(method, std::move(url), std::move(body), std::move(contentType), timeoutSeconds);
    // Poll measures the time-out from this stamp, on the same clock, so it is set before the
    // transport sees the request.
    request->startedAt_ = instance_->GetTime().realtimeSinceStartup;
    Log::Debug(LOG_TAG, "sending " + Describe(*request));
    transport_->Begin(request);
    // A transport may refuse at once; the request is then done but still reported next frame.
    active_.push_back(request);
    return request;
}

void HttpClient::Cancel(const std::shared_ptr<HttpRequest>& request)
{
    if (!request)
        return;
    // Does nothing to a request that is already done, which keeps its result; Retire still removes
    // it from the transport and the active list.
    request->Cancel();
    Retire(request);
}

void HttpClient::CancelAll()
{
    // Each request is ended before its transfer is aborted, and the list is cleared only after the
    // loop because the loop iterates over it.
    for (const auto& request : active_)
    {
        request->Cancel();
        transport_->Abort(*request);
    }
    active_.clear();
}

void HttpClient::SetDefaultTimeout(float seconds)
{
    // Zero, negative and NaN values are ignored and the former default stays.
    if (seconds > 0.0f)
        defaultTimeout_ = seconds;
}

void HttpClient::Retire(const std::shared_ptr<HttpRequest>& request)
{
    transport_->Abort(*request);
    std::erase(active_, request);
}

void HttpClient::Poll()
{
    // Requests cancelled since the last frame give their transfers back first.
    for (const auto& request : active_)
        if (request->Result() == HttpResult::Cancelled)
            transport_->Abort(*request);
    // Cancelled requests leave here, ahead of the reporting below, so a cancellation is not logged
    // as a warning.
    std::erase_if(active_, [](const auto& r) { return r->Result() == HttpResult::Cancelled; });

    // Runs before the time-out check, so an answer delivered in this very frame wins over a
    // time-out due in the same frame.
    transport_->Poll();

    const double now = instance_->GetTime().realtimeSinceStartup;
    for (const auto& request : active_)
        if (!request->IsDone() && now - request->startedAt_ >= request->TimeoutSeconds())
        {
            // The transport must forget the request before it is finished here, since an aborted
            // request may not be completed by it any more.
            transport_->Abort(*request);
            request->Finish(HttpResult::TimedOut, 0, {}, "no answer in time");
        }

    // Done requests are moved out of active_ first and logged afterwards, so ActiveCount already
    // excludes them.
    std::vector<std::shared_ptr<HttpRequest>> finished;
    std::erase_if(active_,
                  [&](const auto& r)
                  {
                      if (!r->IsDone())
                          return false;
                      finished.push_back(r);
                      return true;
                  });
    for (const auto& request : finished)
    {
        const HttpRequest& r = *request;
        // The error text and status only: bodies and queries may carry secrets.
        if (r.Result() == HttpResult::Success)
            Log::Debug(LOG_TAG, Describe(r) + ": " + std::to_string(r.StatusCode()));
        else if (r.Result() == HttpResult::HttpError)
            Log::Warning(LOG_TAG, Describe(r) + ": HTTP status " + std::to_string(r.StatusCode()));
        else
            Log::Warning(LOG_TAG, Describe(r) + ": " + HttpResultName(r.Result()) + " (" + r.Error() + ")");
    }
}

} // namespace engine
