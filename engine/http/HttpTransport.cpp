/*
 * Lets transports end a request: HttpRequest::Finish is private and friendship is not inherited,
 * so derived classes must go through these two helpers.
 */
#include "engine/http/HttpTransport.h"

#include "engine/http/HttpRequest.h"

#include <utility>

namespace engine
{

void HttpTransport::CompleteWithAnswer(HttpRequest& request, int status, std::string body)
{
    // 200 to 299 succeed; a 304 becomes HttpError.
    const HttpResult result = status >= 200 && status < 300 ? HttpResult::Success : HttpResult::HttpError;
    request.Finish(result, status, std::move(body), {});
}

void HttpTransport::CompleteWithoutAnswer(HttpRequest& request, bool timedOut, std::string error)
{
    request.Finish(timedOut ? HttpResult::TimedOut : HttpResult::ConnectionError, 0, {}, std::move(error));
}

} // namespace engine
