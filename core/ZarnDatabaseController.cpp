/*
 * Loads and stores the save record of a game instance, using savefile::Decode and savefile::Encode
 * for the content. Loading tries the main file first; if that cannot be read or decoded, it is
 * renamed out of the way and the backup is decoded and written back in its place. Saving encodes
 * the record and replaces the file. The overloads without an instance use the current one, and
 * failures are reported by the return value and the log.
 */
#include "core/ZarnDatabaseController.h"

#include "core/SaveData.h"
#include "core/SaveFileCodec.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"

#include <string>
#include <system_error>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "save";
constexpr const char* NOT_FOUND = "Savefile not found";
constexpr const char* PATH_NOT_FOUND = "path  not found : ";
constexpr int MAX_DAMAGED_COPIES = 20;

// "<file>.damaged", "<file>.damaged1"...; once all are taken the last one is replaced, so a
// file that keeps breaking cannot fill the disk.
std::filesystem::path DamagedPath(const std::filesystem::path& file)
{
    std::error_code ec;
    std::filesystem::path candidate;
    for (int i = 0; i < MAX_DAMAGED_COPIES; ++i)
    {
        candidate = file;
        candidate += i == 0 ? std::string(".damaged") : ".damaged" + std::to_string(i);
        // Names run from ".damaged" to ".damaged19". If the check itself fails, exists returns
        // false and the name is taken as free.
        if (!std::filesystem::exists(candidate, ec))
            return candidate;
    }
    return candidate;
}

// A failed rename is only logged, so loading still goes on to the backup.
void MoveAside(const std::filesystem::path& file, const std::string& why)
{
    const std::filesystem::path aside = DamagedPath(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec)
        engine::Log::Error(LOG_TAG, "save file unreadable (" + why + "); could not move it aside: " + ec.message());
    else
        engine::Log::Error(LOG_TAG, "save file unreadable (" + why + "); kept as " + aside.filename().string());
}

} // namespace

std::filesystem::path ZarnDatabaseController::SaveFilePath(const engine::GameInstance& instance)
{
    // An instance without a folder of its own uses the default one.
    const std::filesystem::path folder =
        instance.DataFolder().empty() ? engine::DefaultDataFolder() : instance.DataFolder();
    return folder / SAVE_FILE_NAME;
}

bool ZarnDatabaseController::SaveFileExists(const engine::GameInstance& instance)
{
    // The error code form does not throw on a file system error; such a file counts as missing.
    std::error_code ec;
    return std::filesystem::exists(SaveFilePath(instance), ec);
}

std::shared_ptr<SaveData> ZarnDatabaseController::LoadLocalDataSave()
{
    return LoadLocalDataSave(engine::CurrentInstance());
}

// The backup is tried only when the main file exists but gives no record; a missing main file
// returns null at once.
std::shared_ptr<SaveData> ZarnDatabaseController::LoadLocalDataSave(engine::GameInstance& instance)
{
    const std::filesystem::path path = SaveFilePath(instance);
    if (!SaveFileExists(instance))
    {
        engine::Log::Error(LOG_TAG, NOT_FOUND);
        return nullptr;
    }
    std::error_code ec;
    std::string why;
    std::shared_ptr<SaveData> record;
    // A failed read and a failed decode both leave record null, so they share the recovery below.
    if (auto bytes = engine::ReadFile(path, ec))
        record = savefile::Decode(*bytes, why);
    else
        why = ec.message();
    if (record)
        return record;

    // Has to come before the restore, which writes to this same path and would otherwise replace
    // the damaged file.
    MoveAside(path, why);
    // The previous write is the best the player has left; it becomes the save file again.
    const std::filesystem::path backup = engine::BackupPath(path);
    auto backupBytes = engine::ReadFile(backup, ec);
    if (!backupBytes)
        return nullptr;
    std::string backupWhy;
    record = savefile::Decode(*backupBytes, backupWhy);
    if (!record)
        return nullptr;
    engine::Log::Warning(LOG_TAG, "save record restored from " + backup.filename().string());
    // Writes back the bytes just decoded, without encoding them again. If this fails the record is
    // still returned, since it is already in memory.
    if (!engine::WriteFileAtomically(path, *backupBytes, ec, engine::BackupPolicy::LeaveAsIs))
        engine::Log::Error(LOG_TAG, "could not restore the save file: " + ec.message());
    return record;
}

bool ZarnDatabaseController::SaveLocalDataSave(const SaveData& sd)
{
    return SaveLocalDataSave(engine::CurrentInstance(), sd);
}

bool ZarnDatabaseController::SaveLocalDataSave(engine::GameInstance& instance, const SaveData& sd)
{
    const std::filesystem::path path = SaveFilePath(instance);
    std::error_code ec;
    if (!engine::WriteFileAtomically(path, savefile::Encode(sd), ec))
    {
        engine::Log::Error(LOG_TAG, "cannot write the save file " + path.string() + ": " + ec.message());
        return false;
    }
    // Success is reported only once the file is seen at its final path.
    if (!std::filesystem::exists(path, ec))
    {
        engine::Log::Error(LOG_TAG, PATH_NOT_FOUND + path.string());
        return false;
    }
    return true;
}

} // namespace game
