#pragma once
// The save file "Dovk_Datas.dovk" in the game instance's data folder: reading the record from
// it and writing it. Writes go to a temporary file that is flushed and renamed into place, so a
// crash mid-write leaves the last good file; the file replaced becomes "Dovk_Datas.dovk.bak".
#include <filesystem>
#include <memory>

namespace engine
{
class GameInstance;
}

namespace game
{

class SaveData;

class ZarnDatabaseController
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
};

} // namespace game
