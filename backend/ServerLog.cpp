/*
 * Sends tagged lines to stderr or to an installed sink, with one mutex shared by writing and by
 * swapping the sink, so no line meets a half-replaced sink. Nothing here masks text: callers apply
 * MaskEmail themselves.
 */
#include "backend/ServerLog.h"

#include <cstdio>
#include <mutex>

namespace backend
{

namespace
{
// The log is process-wide by nature (one stderr); guarded because server threads write at once.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}
ServerLog::Sink& CurrentSink()
{
    static ServerLog::Sink sink;
    return sink;
}

void Write(std::string_view level, std::string_view tag, std::string_view text)
{
    std::lock_guard lock(LogMutex());
    if (CurrentSink())
    {
        // Runs with the mutex held, so a sink must not log or call SetSink itself: the lock is not
        // recursive.
        CurrentSink()(level, tag, text);
        return;
    }
    // A string_view need not end in a null byte, hence the explicit lengths.
    std::fprintf(stderr, "[%.*s] %.*s: %.*s\n", static_cast<int>(level.size()), level.data(),
                 static_cast<int>(tag.size()), tag.data(), static_cast<int>(text.size()), text.data());
}
} // namespace

void ServerLog::Info(std::string_view tag, std::string_view text)
{
    Write("info", tag, text);
}
void ServerLog::Warning(std::string_view tag, std::string_view text)
{
    Write("warning", tag, text);
}
void ServerLog::Error(std::string_view tag, std::string_view text)
{
    Write("error", tag, text);
}

void ServerLog::SetSink(Sink sink)
{
    std::lock_guard lock(LogMutex());
    CurrentSink() = std::move(sink);
}

// "bob" gives "b***" and "@x.org" gives "***@x***".
std::string ServerLog::MaskEmail(std::string_view email)
{
    const auto at = email.find('@');
    if (email.empty())
        return "(none)";
    if (at == std::string_view::npos)
        return std::string(1, email.front()) + "***";
    std::string masked = at > 0 ? std::string(1, email.front()) : std::string();
    masked += "***@";
    if (at + 1 < email.size())
        masked += email[at + 1];
    masked += "***";
    return masked;
}

} // namespace backend
