/*
 * Holds the one-way state change of a request, from pending to a single final result, and the
 * names of methods and results for logs. Both Cancel and the transports' completions end in
 * Finish, which alone writes the result, status, body and error.
 */
#include "engine/http/HttpRequest.h"

#include <utility>

namespace engine
{

HttpRequest::HttpRequest(HttpMethod method, std::string url, std::string body, std::string contentType,
                         float timeoutSeconds)
    : method_(method), url_(std::move(url)), requestBody_(std::move(body)), contentType_(std::move(contentType)),
      timeoutSeconds_(timeoutSeconds)
{
}

// Changes only the request itself; HttpClient::Poll sees the Cancelled result and aborts the
// transfer.
void HttpRequest::Cancel()
{
    Finish(HttpResult::Cancelled, 0, {}, "cancelled");
}

void HttpRequest::Finish(HttpResult result, int status, std::string body, std::string error)
{
    // The first result wins: an answer that comes after a cancel or time-out changes nothing.
    if (IsDone() || result == HttpResult::Pending)
        return;
    result_ = result;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
}

const char* HttpMethodName(HttpMethod method)
{
    switch (method)
    {
    case HttpMethod::Get:
        return "GET";
    case HttpMethod::Post:
        return "POST";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

const char* HttpResultName(HttpResult result)
{
    switch (result)
    {
    case HttpResult::Pending:
        return "pending";
    case HttpResult::Success:
        return "success";
    case HttpResult::HttpError:
        return "HTTP error";
    case HttpResult::ConnectionError:
        return "connection error";
    case HttpResult::TimedOut:
        return "timed out";
    case HttpResult::Cancelled:
        return "cancelled";
    }
    return "?";
}

} // namespace engine
