#pragma once
// Solo results not yet taken by the backend, kept in a file of the data folder so a run's banked
// gold and records are not lost to an outage: written before the upload leaves, removed once the
// backend has answered it, sent again when the main menu opens. One store per game instance.
#include "engine/http/Url.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace engine
{
class GameInstance;
}

namespace game
{

class PendingResults
{
public:
    static constexpr const char* FILE_NAME = "PendingResults.txt";

    struct Entry
    {
        std::uint64_t id = 0;
        std::string url;
        engine::UrlFields form;
    };

    // Reads the instance's file; lines that do not read are dropped with a warning.
    explicit PendingResults(engine::GameInstance& instance);

    // Keeps an upload and writes the file; the id names it for Remove. An address under the
    // backend's base is kept without it, so a result waits out a change of server address too.
    std::uint64_t Add(std::string url, engine::UrlFields form);
    // The address to send an entry to now.
    std::string UrlOf(const Entry& entry) const;
    void Remove(std::uint64_t id);
    const std::vector<Entry>& All() const { return entries_; }

    // Uploads under way, so a retry does not send one twice.
    std::set<std::uint64_t> inFlight;

private:
    void Write() const;

    engine::GameInstance* instance_;
    std::filesystem::path file_;
    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

} // namespace game
