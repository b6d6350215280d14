/*
 * Plays the part of a network for HTTP requests, using answers scripted beforehand. Begin records
 * a copy of what was sent, claims the oldest queued answer that fits the URL and parks the pair in
 * pending_. Each Poll counts the parked answers down and completes the due ones through the base
 * class helpers, while Abort drops a parked request uncompleted. Answers must be queued before the
 * request is sent, because matching happens once, in Begin.
 */
#include "engine/http/FakeHttpTransport.h"

#include <algorithm>
#include <utility>

namespace engine
{

namespace
{

// Returns the first match, so a repeated name yields its earliest value.
std::optional<std::string> FindField(const UrlFields& fields, const std::string& name)
{
    for (const auto& [key, value] : fields)
        if (key == name)
            return value;
    return std::nullopt;
}

} // namespace

FakeHttpAnswer FakeHttpAnswer::Status(int status, std::string body)
{
    const HttpResult kind = status >= 200 && status < 300 ? HttpResult::Success : HttpResult::HttpError;
    return {kind, status, std::move(body)};
}

UrlFields FakeHttpCall::Query() const
{
    const std::size_t mark = url.find('?');
    if (mark == std::string::npos)
        return {};
    std::string_view query(url);
    query = query.substr(mark + 1);
    // Without a "#", find gives npos and substr keeps the whole rest.
    query = query.substr(0, query.find('#'));
    return ParseQuery(query).value_or(UrlFields{});
}

UrlFields FakeHttpCall::Form() const
{
    return ParseQuery(body).value_or(UrlFields{});
}

std::optional<std::string> FakeHttpCall::QueryValue(const std::string& name) const
{
    return FindField(Query(), name);
}

std::optional<std::string> FakeHttpCall::FormValue(const std::string& name) const
{
    return FindField(Form(), name);
}

void FakeHttpTransport::Queue(std::string urlPrefix, FakeHttpAnswer answer)
{
    queued_.push_back({std::move(urlPrefix), std::move(answer)});
}

void FakeHttpTransport::Begin(std::shared_ptr<HttpRequest> request)
{
    if (!request)
        return;
    calls_.push_back({request->Method(), request->Url(), request->RequestBody(), request->ContentType()});
    // The search runs from the oldest entry, and an empty prefix matches every URL. The matched
    // entry is erased below, so each queued answer serves one request.
    const auto match =
        std::find_if(queued_.begin(), queued_.end(),
                     [&](const Queued& q) { return request->Url().compare(0, q.prefix.size(), q.prefix) == 0; });
    FakeHttpAnswer answer;
    if (match == queued_.end())
        answer = {HttpResult::ConnectionError, 0, "no scripted answer"};
    else
    {
        answer = std::move(match->answer);
        queued_.erase(match);
    }
    const int frames = answer.delayFrames;
    pending_.push_back({std::move(request), std::move(answer), frames});
}

void FakeHttpTransport::Abort(const HttpRequest& request)
{
    // Requests are matched by address, so two requests to the same URL stay distinct.
    std::erase_if(pending_, [&](const Pending& p) { return p.request.get() == &request; });
}

void FakeHttpTransport::Poll()
{
    // Due entries leave pending_ before any is completed, so ActiveCount no longer includes them
    // by then.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();)
    {
        // The counter is tested before it drops: a delay of 0 is due at the first Poll, a delay of
        // 2 at the third (2, 1, 0).
        if (!it->answer.never && it->framesLeft-- <= 0)
        {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        }
        else
            ++it;
    }
    for (Pending& p : due)
    {
        const FakeHttpAnswer& a = p.answer;
        // The kind only decides whether there is an answer; CompleteWithAnswer derives success or
        // HTTP error again from the status. For the other kinds the body serves as the error text.
        if (a.kind == HttpResult::Success || a.kind == HttpResult::HttpError)
            CompleteWithAnswer(*p.request, a.status, a.body);
        else
            CompleteWithoutAnswer(*p.request, a.kind == HttpResult::TimedOut,
                                  a.body.empty() ? "connection refused" : a.body);
    }
}

} // namespace engine
