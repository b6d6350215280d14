#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace backend
{

// The backend's log: tagged lines on stderr, or to a sink a test installs. Callers never pass secrets
// (passwords, keys, salts, codes, tokens, mail bodies); e-mails go through MaskEmail first.
class ServerLog
{
public:
    using Sink = std::function<void(std::string_view level, std::string_view tag, std::string_view text)>;

    static void Info(std::string_view tag, std::string_view text);
    static void Warning(std::string_view tag, std::string_view text);
    static void Error(std::string_view tag, std::string_view text);

    // Replaces the output (empty: back to stderr). Meant for process start-up and tests.
    static void SetSink(Sink sink);

    // "alice@example.org" -> "a***@e***".
    static std::string MaskEmail(std::string_view email);
};

} // namespace backend
