#pragma once
// Engine-wide log with levels and tags. Sinks receive every line; tests attach a capture sink.
// Thread-safe: worker threads may log. Never pass secrets to it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

enum class LogLevel
{
    Debug,
    Info,
    Warning,
    Error
};

std::string_view LogLevelName(LogLevel level);

struct LogEntry
{
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string text;
};

class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

class Log
{
public:
    static void Write(LogLevel level, std::string_view tag, std::string_view text);
    static void Debug(std::string_view tag, std::string_view text) { Write(LogLevel::Debug, tag, text); }
    static void Info(std::string_view tag, std::string_view text) { Write(LogLevel::Info, tag, text); }
    static void Warning(std::string_view tag, std::string_view text) { Write(LogLevel::Warning, tag, text); }
    static void Error(std::string_view tag, std::string_view text) { Write(LogLevel::Error, tag, text); }

    // The sink is not owned and must be removed before it dies.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Lines below this level are not printed to stderr (sinks still get them).
    static void SetConsoleLevel(LogLevel level);
};

// Records every line written while it lives.
class LogCapture final : public LogSink
{
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const LogEntry& entry) override;

    std::vector<LogEntry> Entries() const;
    // Counts lines at the level; an empty tag matches every tag, text matches as a substring.
    std::size_t Count(LogLevel level, std::string_view tag = {}, std::string_view text = {}) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    struct Impl;
    Impl* impl_;
};

} // namespace engine
