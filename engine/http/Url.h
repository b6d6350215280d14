#pragma once
// Building and reading the URLs and forms the game sends to its backend.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

// Named values in the order they are sent. A value is carried whole: "&" or "=" in it is encoded,
// never taken as a separator.
using UrlFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~). A space becomes %20.
std::string UrlEncode(std::string_view text);
// Reverses UrlEncode; "+" is read as a space, as form bodies may carry it. Empty when a "%" is not
// followed by two hex digits.
std::optional<std::string> UrlDecode(std::string_view text);

// "a=1&b=x%26y": names and values encoded. Used both for query strings and for form bodies
// (application/x-www-form-urlencoded).
std::string BuildQuery(const UrlFields& fields);
// Reads a query or form body back into fields; empty when any part is badly encoded.
std::optional<UrlFields> ParseQuery(std::string_view text);

// "host/path" of a URL: no scheme, user, password, port, query or fragment, so it is safe to log.
std::string UrlForLog(std::string_view url);

} // namespace engine
