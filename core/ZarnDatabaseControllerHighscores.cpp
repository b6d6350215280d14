// The high-score half of ZarnDatabaseController; the save-file half is in ZarnDatabaseController.cpp.
#include "core/DataBaseHttpCallController.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/Log.h"
#include "engine/http/HttpRequest.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "highscores";
constexpr const char* DISPLAY_SCORE = "DisplayScore";
constexpr const char* ERROR_DOWNLOADING = "Error Downloading: ";

} // namespace

// The download runs as a routine, so the wait for the backend is spread over frames instead of
// holding up start-up.
void ZarnDatabaseController::OnStart()
{
    StartRoutine(DownloadHighscoresFromDatabase());
}

// Suspends until the request is done, then hands the body to FormatHighscores. A failed request is
// logged and ends the routine there, so highscoresList keeps whatever it held before.
engine::Routine ZarnDatabaseController::DownloadHighscoresFromDatabase()
{
    engine::GameInstance& instance = Instance();
    const std::string url =
        DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                    DISPLAY_SCORE, {{"ListType", "complete"}, {"Format", "Pipe"}});
    // The HTTP client's own time-out ends a request the backend never answers.
    auto request = DataBaseHttpCallController::SendGet(instance, url);
    co_await engine::WaitForRequest(request);
    if (request->Result() != engine::HttpResult::Success)
    {
        engine::Log::Warning(LOG_TAG, ERROR_DOWNLOADING + DataBaseHttpCallController::DescribeFailure(*request));
        co_return;
    }
    FormatHighscores(request->Body());
}

// Reads each line as name, score and time split by '|'. The old list is first replaced by as many
// default entries as there are lines, then rows are written by index. With "A|120|35", "B|x|40"
// and "C|90|50", entry 0 is filled, row 2 is logged, and entries 1 and 2 stay at their defaults.
void ZarnDatabaseController::FormatHighscores(std::string_view textStream)
{
    const std::vector<std::string_view> lines = DataBaseHttpCallController::AnswerLines(textStream);
    highscoresList.assign(lines.size(), Highscore{});
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        // A line without a separator is passed over but keeps its default entry, so list positions
        // still match line positions.
        if (lines[i].find('|') == std::string_view::npos)
            continue;
        const auto fields = DataBaseHttpCallController::SplitFields(lines[i], '|');
        // The size checks come first so that a short row yields nullopt rather than an index past
        // its last field.
        const auto score = fields.size() > 1 ? DataBaseHttpCallController::ParseWholeNumber(fields[1]) : std::nullopt;
        const auto time = fields.size() > 2 ? DataBaseHttpCallController::ParseWholeNumber(fields[2]) : std::nullopt;
        if (!score || !time)
        {
            engine::Log::Warning(LOG_TAG, "high-score row " + std::to_string(i + 1) + " unreadable; list cut there");
            return;
        }
        highscoresList[i] = Highscore(std::string(fields[0]), *score, *time);
    }
}

} // namespace game
