#pragma once
// File helpers for what the game keeps in its data folder (preferences, settings, the save file):
// whole-file reads and crash-safe writes that never leave a half-written file in place.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine
{

enum class BackupPolicy
{
    KeepPrevious, // the file being replaced becomes "<file>.bak"
    LeaveAsIs     // the current file is known bad: keep the older backup as it is
};

// The whole file as bytes. Empty optional with ec set when it is missing or unreadable.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& ec);
// Same, with the failure logged (tag "files"), except a missing file, which is not an error.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes "<file>.tmp", flushes it to disk, keeps the replaced file as the backup (see policy),
// then renames the new file into place. A crash at any point leaves the old or the new file
// whole, never a mix. Creates the folder when missing. The file is readable by its owner only.
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& ec,
                                       BackupPolicy backup = BackupPolicy::KeepPrevious);
// Same, with the failure logged (tag "files").
[[nodiscard]] bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       BackupPolicy backup = BackupPolicy::KeepPrevious);

// "<file>.bak": the copy of the previous write.
std::filesystem::path BackupPath(const std::filesystem::path& path);

} // namespace engine
