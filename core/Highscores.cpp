/*
 * Moves solo results and statistics between the game and the backend, by HTTP requests that run as
 * routines. Downloads come back as text rows with '|' between the fields; they are parsed into the
 * leaderboard list shown by the current scene's display, or into the local save record. At the end
 * of a run the counters are gathered into a form, the record's run values are reset, and the form
 * is stored in PendingResults before it is sent. An entry leaves that store once the backend gives
 * an answer below status 500, and what remains is sent again when the main menu starts.
 */
#include "core/Highscores.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/GameSettings.h"
#include "core/PendingResults.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/http/HttpRequest.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "highscores";
constexpr const char* ERROR_DOWNLOADING = "Error Downloading: ";
constexpr const char* DOWNLOAD_HEADER = "[SaveData Download Header]  ";
constexpr const char* UPLOAD_HEADER = "[SaveData Upload Header]  ";
constexpr const char* PLAYER_TAG = "Player";
constexpr const char* CANVAS_TAG = "Canvas";

// Reads name, score and time in that order, so "Ann|1200|95" gives username Ann, score 1200 and 95
// seconds. Fields after the third are ignored; fewer than three, or a score or time that is not a
// whole number, gives no row at all.
std::optional<Highscore> ReadScoreRow(std::string_view line)
{
    const auto fields = DataBaseHttpCallController::SplitFields(line, '|');
    if (fields.size() < 3)
        return std::nullopt;
    const auto score = DataBaseHttpCallController::ParseWholeNumber(fields[1]);
    const auto time = DataBaseHttpCallController::ParseWholeNumber(fields[2]);
    if (!score || !time)
        return std::nullopt;
    return Highscore(std::string(fields[0]), *score, *time);
}

// These words go to the backend: BuildResultForm appends "Solo", so FreeMode is sent as
// "FreeModeSolo". The return after the switch covers a value outside the listed modes.
const char* SoloModeName(SoloMode mode)
{
    switch (mode)
    {
    case SoloMode::GoldenRun:
        return "GoldenRun";
    case SoloMode::Challenge:
        return "Challenge";
    case SoloMode::TryShip:
        return "TryShip";
    case SoloMode::FreeMode:
        return "FreeMode";
    }
    return "GoldenRun";
}

// What the original kept in a static: one per game instance.
struct MainMenuHighscores
{
    engine::Handle<Highscores> instance;
};

} // namespace

// The handle is filled by OnCreate in the main menu scene only, so a component created in another
// scene is not reachable from here.
Highscores* Highscores::instance(engine::GameInstance& game)
{
    return game.Service<MainMenuHighscores>().instance.Get();
}

void Highscores::OnStart()
{
    // Results an outage kept back leave as soon as the menu opens again.
    if (GetScene().Name() == MAIN_MENU_SCENE)
        RetryPendingUploads();
}

void Highscores::OnCreate()
{
    // Outside the main menu only the scene name is recorded: the panel lookup and the registration
    // below are skipped, which leaves the menu's instance in place.
    currentScene = GetScene().Name();
    if (currentScene != MAIN_MENU_SCENE)
        return;
    if (engine::GameObject* panel = GetScene().Find(PLAYER_PANEL))
        scoreDisplay = panel->GetComponent<HighscoresDisplay>();
    Instance().Service<MainMenuHighscores>().instance = this;
}

// ---- leaderboard ----

void Highscores::DownloadHighscores()
{
    StartRoutine(DownloadHighscoresFromDatabase());
}

engine::Routine Highscores::DownloadHighscoresFromDatabase()
{
    // Read again for each download, because the name decides after the wait which display gets the
    // list.
    currentScene = GetScene().Name();
    const std::string url = DataBaseHttpCallController::BuildRequestUrl(
        Instance(), DataBaseHttpCallController::ControllerSuffix, "DisplayScore", {{"Format", "Pipe"}});
    auto request = DataBaseHttpCallController::SendGet(Instance(), url);
    co_await engine::WaitForRequest(request);
    if (request->Result() != engine::HttpResult::Success)
    {
        engine::Log::Warning(LOG_TAG, ERROR_DOWNLOADING + DataBaseHttpCallController::DescribeFailure(*request));
        co_return;
    }
    FormatHighscores(request->Body());
    // Stays null in any scene other than the two below; the list is then filled but not shown.
    HighscoresDisplay* display = nullptr;
    if (currentScene == MAIN_MENU_SCENE)
        display = scoreDisplay.Get();
    else if (currentScene == GOLDEN_RUN_SCENE)
        display = highscoreDisplay.Get();
    if (display)
        display->OnHighscoresDownloaded(highscoresList);
}

// Rebuilds the list from the answer. The slots are counted first: a header without '|' followed by
// three rows gives three slots. Readable rows are packed from the front, so if the second of those
// rows is unreadable, slots 0 and 1 are filled and slot 2 keeps an empty name with zero score and
// time.
void Highscores::FormatHighscores(std::string_view textStream)
{
    const auto lines = DataBaseHttpCallController::AnswerLines(textStream);
    std::size_t size = lines.size();
    if (!lines.empty() && lines.front().find('|') == std::string_view::npos)
        --size;
    highscoresList.assign(size, Highscore{});
    std::size_t next = 0;
    for (std::string_view line : lines)
    {
        if (line.find('|') == std::string_view::npos)
            continue;
        const auto row = ReadScoreRow(line);
        if (!row)
        {
            engine::Log::Warning(LOG_TAG, "unreadable leaderboard row skipped");
            continue;
        }
        // More rows than slots only happens with several header lines; the extra rows have no slot.
        if (next < highscoresList.size())
            highscoresList[next++] = *row;
    }
}

// Only the first line counts. Without a line break find returns npos and substr takes the whole
// text. An unreadable row leaves the previous playerScore as it was and does not notify the
// display.
void Highscores::GetPlayerHighscore(std::string_view textStream)
{
    const auto row = ReadScoreRow(textStream.substr(0, textStream.find('\n')));
    if (!row)
        return;
    playerScore = *row;
    if (GetScene().Name() == GOLDEN_RUN_SCENE)
        if (HighscoresDisplay* display = highscoreDisplay.Get())
            display->OnGetPlayerScore(playerScore);
}

// ---- statistics download ----

void Highscores::LoadDatasFromDB()
{
    engine::GameInstance& instance = Instance();
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    // The profile is requested by login name, so other kinds of user keep their local statistics.
    if (config.appUserType != GameConfigurationManager::AppUserType::Login)
        return;
    StartRoutine(Download(DataBaseHttpCallController::BuildRequestUrl(
        instance, DataBaseHttpCallController::ControllerSuffix, "DisplayProfil",
        {{"AccountEmail", config.appUserLoginName}, {"Format", "Pipe"}})));
}

engine::Routine Highscores::Download(std::string url)
{
    // The masked copy has to be made before the URL is moved into the request, since the error log
    // below still needs it.
    const std::string logged = DataBaseHttpCallController::MaskRequestForLog(url);
    auto request = DataBaseHttpCallController::SendGet(Instance(), std::move(url));
    co_await engine::WaitForRequest(request);
    if (request->Result() == engine::HttpResult::Cancelled)
        co_return; // the game is closing
    // Only a request without any answer stops here; an error page has a body and goes on to be
    // logged.
    if (request->NoAnswer())
    {
        engine::Log::Error(LOG_TAG, DOWNLOAD_HEADER + logged + " " + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, DOWNLOAD_HEADER + DataBaseHttpCallController::MaskAnswerForLog(request->Body()));
    SaveDataManager& saves = SaveDataManager::Of(Instance());
    ::game::SaveData& record = saves.LoadDatas();
    // An error page is no statistics row: the record is left as it was.
    if (request->Result() == engine::HttpResult::Success)
        FormatProfilData(request->Body(), record);
    saves.SetVhSaveData(saves.VhSaveData());
}

// Copies one statistics row into the record. Lines without '|' are passed over, and if several
// rows are readable the last one wins. The type is written ::game::SaveData because inside this
// class the plain name SaveData means the method.
void Highscores::FormatProfilData(std::string_view textStream, ::game::SaveData& record)
{
    for (std::string_view line : DataBaseHttpCallController::AnswerLines(textStream))
    {
        if (line.find('|') == std::string_view::npos)
            continue;
        // Compared as a whole line before any parsing: a match zeroes the statistics and ends the
        // reading, whereas an unreadable row leaves them untouched.
        if (line == EMPTY_STATISTICS)
        {
            record.data_TimePassed = 0.0f;
            record.data_KillPirates = record.data_KillMerchants = record.data_KillGuards = 0;
            record.data_Deaths = record.data_Cannons = record.data_Hits = record.data_HitMiss = 0;
            record.data_BuildingShooted = record.data_CasualtiesKilled = record.data_Multiplier = 0;
            record.data_BestGoldInOneRun = 0;
            return;
        }
        const auto fields = DataBaseHttpCallController::SplitFields(line, '|');
        int v[STATISTICS_COLUMNS] = {};
        bool readable = fields.size() >= static_cast<std::size_t>(STATISTICS_COLUMNS);
        // Testing readable in the condition stops at the first bad value, and also keeps a row
        // with too few fields from being indexed past its end.
        for (int i = 0; readable && i < STATISTICS_COLUMNS; ++i)
        {
            const auto value = DataBaseHttpCallController::ParseWholeNumber(fields[static_cast<std::size_t>(i)]);
            readable = value.has_value();
            v[i] = value.value_or(0);
        }
        // A row that does not read changes nothing, so a bad answer cannot wipe the statistics.
        if (!readable)
        {
            engine::Log::Warning(LOG_TAG, "unreadable statistics row skipped");
            continue;
        }
        record.data_TimePassed = static_cast<float>(v[0]);
        record.data_KillPirates = v[1];
        record.data_KillMerchants = v[2];
        record.data_KillGuards = v[3];
        record.data_Deaths = v[4];
        record.data_Cannons = v[5];
        record.data_Hits = v[6];
        // Misses are derived rather than read: 40 cannons fired and 25 hits give 15.
        record.data_HitMiss = v[5] - v[6];
        record.data_BuildingShooted = v[7];
        record.data_CasualtiesKilled = v[8];
        record.data_Multiplier = v[9];
        // Columns 10 and 11 are not stored, yet they must still be whole numbers for the row to be
        // accepted. Reading index 12 requires STATISTICS_COLUMNS to be at least 13.
        record.data_BestGoldInOneRun = v[12];
    }
}

// ---- results upload ----

engine::UrlFields Highscores::BuildResultForm(engine::GameInstance& instance, const SoloRunCounters& run,
                                              float timePassed, const ::game::SaveData& record)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const bool loggedIn = config.appUserType == GameConfigurationManager::AppUserType::Login;
    const SoloMode mode = GameSettings::Of(instance).SoloMode;
    // The time loses its fraction, so 95.8 is sent as "95". The multiplier is the higher of the
    // run's and the record's: 3 in the run against 5 in the record sends 5. The best gold of one
    // run is sent for logged-in users only; others send 0.
    engine::UrlFields form = {{"AccountPlayerName", record.data_CaptName.value_or("")},
                              {"data_TimePassed", std::to_string(static_cast<int>(timePassed))},
                              {"data_KillPirates", std::to_string(run.piratesKilled)},
                              {"data_KillMerchants", std::to_string(run.merchantsKilled)},
                              {"data_KillGuards", std::to_string(run.guardsKilled)},
                              {"data_Deaths", std::to_string(run.DeathNum)},
                              {"data_Cannons", std::to_string(run.cannonsFired)},
                              {"data_Hits", std::to_string(run.shotsHit)},
                              {"data_HitMiss", std::to_string(run.missedShot)},
                              {"data_BuildingShooted", std::to_string(run.buildingShooted)},
                              {"data_ExperienceGain", std::to_string(run.experienceGained)},
                              {"data_CasualtiesKilled", std::to_string(run.casualtiesKilled)},
                              {"data_Multiplier", std::to_string(std::max(run.goldMultiplier, record.data_Multiplier))},
                              {"data_GoldInLair", std::to_string(record.data_GoldInSoloMod)},
                              {"data_GoldInOneRun", std::to_string(loggedIn ? record.data_BestGoldInOneRun : 0)},
                              {"data_SaveGameCategory", std::string(SoloModeName(mode)) + "Solo"}};
    // The ship is named only in free mode, and only when one is set; otherwise the field is absent
    // rather than empty.
    if (mode == SoloMode::FreeMode && config.CurrentShip)
        form.emplace_back("data_EntityID", std::to_string(config.CurrentShip->entityID));
    return form;
}

// A logged-in player's result is addressed by account in the URL, while other users go to a
// separate guest action that carries no account. The form is the same for both.
std::string Highscores::BuildResultUrl(engine::GameInstance& instance)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    if (config.appUserType == GameConfigurationManager::AppUserType::Login)
        return DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                           "UpdateProfilData",
                                                           {{"AccountEmail", config.appUserLoginName}});
    return DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::ControllerSuffix,
                                                       "UpdateGuestData");
}

// Without a tagged player, or when it has no counter source, the run is reported with default
// counters instead of failing.
SoloRunCounters Highscores::ReadRunCounters(engine::Scene& scene)
{
    if (engine::GameObject* player = scene.FindWithTag(PLAYER_TAG))
        if (const auto* source = player->GetComponent<SoloRunCounterSource>())
            return source->GetSoloRunCounters();
    return {};
}

// Gives 0 when the scene has no tagged canvas or the canvas has no clock, so the result can still
// be sent.
float Highscores::ReadTimePassed(engine::Scene& scene)
{
    if (engine::GameObject* canvas = scene.FindWithTag(CANVAS_TAG))
        if (const auto* clock = canvas->GetComponent<SoloRunClock>())
            return clock->TimePassed();
    return 0.0f;
}

// Ends a run by reading its counters, building the form, resetting the record, then storing and
// sending the result. The order matters, since each step uses up what the one before it has read.
void Highscores::SaveData()
{
    engine::GameInstance& instance = Instance();
    engine::Scene& scene = GetScene();
    const SoloRunCounters run = ReadRunCounters(scene);
    const float timePassed = ReadTimePassed(scene);

    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    const bool loggedIn = config.appUserType == GameConfigurationManager::AppUserType::Login;
    ::game::SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    // Must come before the resets below: the form takes its multiplier, best gold and solo gold
    // from this record.
    engine::UrlFields form = BuildResultForm(instance, run, timePassed, record);
    // A logged-in user restarts from 0, while other users keep the multiplier this run ended with.
    record.data_Multiplier = loggedIn ? 0 : run.goldMultiplier;
    record.data_BestGoldInOneRun = 0;
    record.data_GoldInSoloMod = 0;

    const std::string url = BuildResultUrl(instance);
    engine::Log::Info(LOG_TAG, UPLOAD_HEADER + DataBaseHttpCallController::MaskRequestForLog(url, form));
    config.ReloadData();
    // The counters were just reset: the result is kept on disk until the backend has it.
    const std::uint64_t kept = instance.Service<PendingResults>().Add(url, form);
    // The form is moved only here, after the log line and the pending store have used it. The id
    // in kept lets Upload find the stored entry again.
    StartRoutine(Upload(url, std::move(form), kept));
}

// Entries whose upload is still running are skipped, so returning to the menu does not send the
// same result a second time alongside it.
void Highscores::RetryPendingUploads()
{
    PendingResults& pending = Instance().Service<PendingResults>();
    for (const PendingResults::Entry& e : pending.All())
        if (!pending.inFlight.contains(e.id))
        {
            engine::Log::Info(LOG_TAG, std::string(UPLOAD_HEADER) + "sending a kept result again");
            StartRoutine(Upload(pending.UrlOf(e), e.form, e.id));
        }
}

// The URL and form are taken by value because the routine outlives the call that started it. It
// serves both new results and kept ones, with kept naming the entry in PendingResults.
engine::Routine Highscores::Upload(std::string url, engine::UrlFields form, std::uint64_t kept)
{
    engine::GameInstance& instance = Instance();
    // Marked before sending, so that RetryPendingUploads sees this entry as busy during the wait.
    instance.Service<PendingResults>().inFlight.insert(kept);
    auto request = DataBaseHttpCallController::SendForm(instance, std::move(url), std::move(form));
    co_await engine::WaitForRequest(request);
    PendingResults& pending = instance.Service<PendingResults>();
    // Cleared before the outcome is looked at, so a failed upload can be picked up by a later
    // retry.
    pending.inFlight.erase(kept);
    if (request->NoAnswer())
    {
        // The entry is not removed on this path, so the result stays available for the next main
        // menu start.
        engine::Log::Error(LOG_TAG, UPLOAD_HEADER + request->Error());
        co_return;
    }
    engine::Log::Info(LOG_TAG, UPLOAD_HEADER + DataBaseHttpCallController::MaskAnswerForLog(request->Body()));
    // A server in trouble may take it later; any other answer is final, so the result is let go.
    if (request->StatusCode() < 500)
        pending.Remove(kept);
}

} // namespace game
