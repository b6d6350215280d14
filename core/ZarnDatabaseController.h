#pragma once
// The save file "Dovk_Datas.dovk" in the game instance's data folder: reading the record from
// it and writing it. Writes go to a temporary file that is flushed and renamed into place, so a
// crash mid-write leaves the last good file; the file replaced becomes "Dovk_Datas.dovk.bak".
// Placed in a scene, it also downloads the complete high-score list once when it starts.
#include "core/Highscore.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace engine
{
class GameInstance;
}

namespace game
{

class SaveData;

class ZarnDatabaseController : public engine::Component
{
public:
    static constexpr const char* SAVE_FILE_NAME = "Dovk_Datas.dovk";

    static std::filesystem::path SaveFilePath(const engine::GameInstance& instance);
    static bool SaveFileExists(const engine::GameInstance& instance);

    // The record of the running instance's save file, or null: a missing file logs "Savefile not
    // found"; a damaged or foreign one is moved aside (logged as an error) and the backup of the
    // last write is used when it is whole.
    static std::shared_ptr<SaveData> LoadLocalDataSave();
    static std::shared_ptr<SaveData> LoadLocalDataSave(engine::GameInstance& instance);
    // False, with an error logged, when the record could not be written; the old file stays.
    static bool SaveLocalDataSave(const SaveData& sd);
    static bool SaveLocalDataSave(engine::GameInstance& instance, const SaveData& sd);

    // ---- complete high-score list (scene component) ----
    void OnStart() override;
    // GET of the complete "DisplayScore" list; on an error only a log line, the list unchanged.
    engine::Routine DownloadHighscoresFromDatabase();
    // One entry per non-empty line; a line without "|" stays an empty entry. A field that is not
    // a whole number ends the parse (logged), keeping the entries read before it.
    void FormatHighscores(std::string_view textStream);

    std::vector<Highscore> highscoresList;
    std::vector<Highscore> placesList;
    Highscore playerScore;
};

} // namespace game
