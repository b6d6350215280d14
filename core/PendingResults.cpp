/*
 * Holds uploads awaiting an answer in a list backed by a text file. The constructor fills the list
 * from the file, and Add and Remove change it and then have Write replace the file as a whole.
 * UrlOf turns a stored address back into one that can be called.
 */
#include "core/PendingResults.h"

#include "core/DataBaseHttpCallController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"

#include <fstream>
#include <system_error>

namespace game
{
namespace
{
constexpr const char* LOG_TAG = "save";
}

PendingResults::PendingResults(engine::GameInstance& instance)
    : instance_(&instance), file_(instance.DataFolder() / FILE_NAME)
{
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line))
    {
        // One upload a line: the address, a tab, the form as an encoded query.
        const auto tab = line.find('\t');
        auto form =
            tab == std::string::npos ? std::nullopt : engine::ParseQuery(std::string_view(line).substr(tab + 1));
        if (!form || tab == 0)
        {
            engine::Log::Warning(LOG_TAG, "a kept result that does not read is dropped");
            continue;
        }
        // Ids are not in the file. They are dealt afresh from 1 at each load, so an id means
        // nothing to a later run.
        entries_.push_back({nextId_++, line.substr(0, tab), std::move(*form)});
    }
}

std::uint64_t PendingResults::Add(std::string url, engine::UrlFields form)
{
    const std::string& base = DataBaseHttpCallController::Shared::Of(*instance_).urlBase;
    if (!base.empty() && url.starts_with(base))
        url.erase(0, base.size());
    const std::uint64_t id = nextId_++;
    entries_.push_back({id, std::move(url), std::move(form)});
    Write();
    return id;
}

std::string PendingResults::UrlOf(const Entry& entry) const
{
    // An address with its scheme was not shortened by Add, so it goes out unchanged.
    if (entry.url.starts_with("http://") || entry.url.starts_with("https://"))
        return entry.url;
    return DataBaseHttpCallController::Shared::Of(*instance_).urlBase + entry.url;
}

void PendingResults::Remove(std::uint64_t id)
{
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    inFlight.erase(id);
    Write();
}

void PendingResults::Write() const
{
    std::error_code error;
    if (entries_.empty())
    {
        std::filesystem::remove(file_, error);
        return;
    }
    // The list goes to a side file, renamed over the old one only after a good flush, so a failed
    // write leaves the earlier file in place. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = file_.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        for (const Entry& e : entries_)
            out << e.url << '\t' << engine::BuildQuery(e.form) << '\n';
        if (!out.flush())
        {
            engine::Log::Warning(LOG_TAG, "the kept results could not be written");
            return;
        }
    }
    std::filesystem::rename(temporary, file_, error);
    if (error)
        engine::Log::Warning(LOG_TAG, "the kept results could not be written: " + error.message());
}

} // namespace game
