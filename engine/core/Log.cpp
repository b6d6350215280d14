/*
 * Sends a log line to stderr if its level reaches the console threshold, then to the registered
 * sinks in the order they were added. The threshold and the sink list share one process-wide state
 * behind a mutex. LogCapture is a sink that registers itself for its own lifetime and keeps copies
 * of the lines under a second mutex. Failed assertions come through here as error lines.
 */
#include "engine/core/Log.h"

#include "engine/core/Assert.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine
{
namespace
{

struct LogState
{
    std::mutex mutex;
    std::vector<LogSink*> sinks;
    LogLevel consoleLevel = LogLevel::Info;
};

LogState& State()
{
    // Built on first use, which the language makes thread-safe, so code that logs during static
    // initialisation also finds it ready.
    static LogState state; // process-wide output channel, not game state
    return state;
}

} // namespace

std::string_view LogLevelName(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view text)
{
    LogEntry entry{level, std::string(tag), std::string(text)};
    LogState& state = State();
    // Held while the sinks run, so a sink's Write must not log or add or remove sinks: this mutex
    // is not recursive.
    std::lock_guard lock(state.mutex);
    // Relies on LogLevel being declared from least to most severe. The level name is a
    // string_view, which need not end in a zero, so its length is passed along.
    if (level >= state.consoleLevel)
        std::fprintf(stderr, "[%.*s] %s: %s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), entry.tag.c_str(), entry.text.c_str());
    for (LogSink* sink : state.sinks)
        sink->Write(entry);
}

void Log::AddSink(LogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(sink);
}

void Log::RemoveSink(LogSink* sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Removes every occurrence, so a sink that was added twice is gone after one call.
    std::erase(state.sinks, sink);
}

void Log::SetConsoleLevel(LogLevel level)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.consoleLevel = level;
}

struct LogCapture::Impl
{
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

LogCapture::LogCapture() : impl_(new Impl)
{
    Log::AddSink(this);
}

LogCapture::~LogCapture()
{
    // Comes before the delete: RemoveSink waits for the log's mutex, so no Write can still be
    // using impl_ afterwards.
    Log::RemoveSink(this);
    delete impl_;
}

void LogCapture::Write(const LogEntry& entry)
{
    std::lock_guard lock(impl_->mutex);
    impl_->entries.push_back(entry);
}

std::vector<LogEntry> LogCapture::Entries() const
{
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // logging.
    std::lock_guard lock(impl_->mutex);
    return impl_->entries;
}

std::size_t LogCapture::Count(LogLevel level, std::string_view tag, std::string_view text) const
{
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::size_t>(std::count_if(impl_->entries.begin(), impl_->entries.end(),
                                                  [&](const LogEntry& e)
                                                  {
                                                      return e.level == level && (tag.empty() || e.tag == tag) &&
                                                             (text.empty() || e.text.find(text) != std::string::npos);
                                                  }));
}

bool LogCapture::Contains(std::string_view text) const
{
    std::lock_guard lock(impl_->mutex);
    return std::any_of(impl_->entries.begin(), impl_->entries.end(),
                       [&](const LogEntry& e) { return e.text.find(text) != std::string::npos; });
}

void LogCapture::Clear()
{
    std::lock_guard lock(impl_->mutex);
    impl_->entries.clear();
}

namespace detail
{
// Logs and returns; it does not stop the program itself.
void AssertFailed(std::string_view expr, std::string_view file, int line)
{
    Log::Error("assert", std::string(expr) + " failed at " + std::string(file) + ":" + std::to_string(line));
}
} // namespace detail

} // namespace engine
