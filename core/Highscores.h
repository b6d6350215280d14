#pragma once
// Talks to the backend about solo results: downloads the gold-run leaderboard for the screen that
// shows it, downloads the logged-in player's solo statistics into the save record, and uploads the
// statistics of a solo run when it ends. Lives on the object "LeaderboardManager".
#include "core/Highscore.h"
#include "core/names/SceneNames.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/http/Url.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class SaveData;

// A screen that shows the leaderboard: the main menu's player panel and the solo HUD.
class HighscoresDisplay
{
public:
    virtual ~HighscoresDisplay() = default;
    virtual void OnHighscoresDownloaded(const std::vector<Highscore>& list) = 0;
    virtual void OnGetPlayerScore(const Highscore&) {}
};

// The counters of the run that just ended, as the solo ship (tag "Player") keeps them.
struct SoloRunCounters
{
    int piratesKilled = 0;
    int merchantsKilled = 0;
    int guardsKilled = 0;
    int DeathNum = 0;
    int cannonsFired = 0;
    int shotsHit = 0;
    int missedShot = 0;
    int buildingShooted = 0;
    int casualtiesKilled = 0;
    int goldMultiplier = 0;
    int experienceGained = 0;
};

// Implemented by the solo ship controller so core can read the run without linking to it.
class SoloRunCounterSource
{
public:
    virtual ~SoloRunCounterSource() = default;
    virtual SoloRunCounters GetSoloRunCounters() const = 0;
};

// Implemented by the solo HUD on the "Canvas" object: the run's time in scaled seconds.
class SoloRunClock
{
public:
    virtual ~SoloRunClock() = default;
    virtual float TimePassed() const = 0;
};

class Highscores : public engine::Component
{
public:
    static constexpr const char* LEADERBOARD_MANAGER = "LeaderboardManager";
    static constexpr const char* PLAYER_PANEL = "MenuCanvas/PlayerPanel";
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";
    static constexpr const char* GOLDEN_RUN_SCENE = named::scene::GOLDEN_RUN;
    static constexpr const char* EMPTY_STATISTICS = "||||||||||||";
    static constexpr int STATISTICS_COLUMNS = 13;

    void OnCreate() override;
    void OnStart() override;

    // The main menu's one, once it has been created there (null before, and after it is gone).
    static Highscores* instance(engine::GameInstance& game);

    // The leaderboard, handed to the player panel in "MainMenu" or the solo HUD in "GoldenRun".
    void DownloadHighscores();
    // Logged-in players only: the solo statistics into the cached save record, then the file.
    void LoadDatasFromDB();
    // The statistics of the solo run that ended. Named like the record type, so the record is
    // written ::game::SaveData inside this class.
    void SaveData();

    // Empty lines dropped; one entry per line, one fewer when the first line is a header without
    // "|"; rows fill it from the start. A row that does not read is skipped (logged).
    void FormatHighscores(std::string_view textStream);
    // Reads the statistics rows into the record (the last readable row wins; the empty row zeroes
    // the counters and ends the reading).
    static void FormatProfilData(std::string_view textStream, ::game::SaveData& record);
    void GetPlayerHighscore(std::string_view textStream);
    void CheckName(std::string_view) {}

    // The solo result form of a run, in the order the backend reads it.
    static engine::UrlFields BuildResultForm(engine::GameInstance& instance, const SoloRunCounters& run,
                                             float timePassed, const ::game::SaveData& record);
    // Where the result form goes: "UpdateProfilData" with the logged-in player's e-mail, else
    // "UpdateGuestData".
    static std::string BuildResultUrl(engine::GameInstance& instance);
    // The run's counters from the "Player"-tagged ship and its time (seconds) from the
    // "Canvas"-tagged HUD; zero for what the scene does not hold.
    static SoloRunCounters ReadRunCounters(engine::Scene& scene);
    static float ReadTimePassed(engine::Scene& scene);

    engine::Routine DownloadHighscoresFromDatabase();
    engine::Routine Download(std::string url);
    // kept: the entry of the kept results this upload clears once the backend answers it.
    engine::Routine Upload(std::string url, engine::UrlFields form, std::uint64_t kept);
    // Sends every kept result that is not already on its way.
    void RetryPendingUploads();

    engine::Handle<HighscoresDisplay> highscoreDisplay; // the solo HUD, set in "GoldenRun"
    engine::Handle<HighscoresDisplay> scoreDisplay;     // the player panel, found in "MainMenu"
    std::vector<Highscore> highscoresList;
    std::vector<Highscore> placesList;
    Highscore playerScore;
    std::string currentScene;
};

} // namespace game
