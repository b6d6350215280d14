/*
 * Reads whole files and replaces them in steps that can each fail without harming the file in
 * place. A write goes to a temporary neighbour and is flushed, the old file is linked or copied to
 * the backup name, and a rename then swaps the new one in. The overloads without an error code
 * wrap the others and log the failure.
 */
#include "engine/services/DataFolder.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{

// Owner only: the preferences hold the player's e-mail.
constexpr mode_t FILE_MODE = 0600;

// Appends to the full name and keeps the extension: "save.json" with ".tmp" gives "save.json.tmp".
std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix)
{
    std::filesystem::path out = path;
    out += suffix;
    return out;
}

// Must run right after the failing call, since a later one such as close may overwrite errno.
std::error_code LastError()
{
    return {errno, std::generic_category()};
}

bool WriteAndSync(const std::filesystem::path& path, std::string_view bytes, std::error_code& ec)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, FILE_MODE);
    if (fd < 0)
    {
        ec = LastError();
        return false;
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from the count reached: 100 bytes
    // with 60 taken leaves 40 from offset 60.
    while (written < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            ec = LastError();
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Without this the rename may reach the disk before the data and a power cut leaves an empty file.
    if (::fsync(fd) != 0)
    {
        ec = LastError();
        ::close(fd);
        return false;
    }
    // Some file systems report a delayed write error only here, so a failed close fails the write.
    if (::close(fd) != 0)
    {
        ec = LastError();
        return false;
    }
    return true;
}

// Flushes the folder entry that the rename changed. A bare file name has an empty parent path,
// hence ".".
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return; // best effort: the data itself is already on disk
    ::fsync(fd);
    ::close(fd);
}

// Makes "<file>.bak" a copy of the current file, replacing the old backup only once the new one is whole.
bool KeepBackup(const std::filesystem::path& path, std::error_code& ec)
{
    namespace fs = std::filesystem;
    std::error_code existsEc;
    if (!fs::is_regular_file(path, existsEc))
        return true;
    const fs::path backup = BackupPath(path);
    const fs::path backupTmp = WithSuffix(backup, ".tmp");
    // A link cannot be made over an existing name, so a leftover from an interrupted run goes
    // first.
    fs::remove(backupTmp, ec);
    ec.clear();
    fs::create_hard_link(path, backupTmp, ec);
    if (ec)
    {
        // Some file systems have no hard links; a copy does as well, only slower.
        ec.clear();
        auto bytes = ReadFile(path, ec);
        if (!bytes || !WriteAndSync(backupTmp, *bytes, ec))
            return false;
    }
    fs::rename(backupTmp, backup, ec);
    return !ec;
}

} // namespace

std::filesystem::path BackupPath(const std::filesystem::path& path)
{
    return WithSuffix(path, ".bak");
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code& ec)
{
    ec.clear();
    if (!std::filesystem::is_regular_file(path, ec))
    {
        // A folder at the path gives no error of its own and is reported as missing.
        if (!ec)
            ec = std::make_error_code(std::errc::no_such_file_or_directory);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        ec = std::make_error_code(std::errc::permission_denied);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
    {
        ec = std::make_error_code(std::errc::io_error);
        return std::nullopt;
    }
    return std::move(ss).str();
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    std::error_code ec;
    auto bytes = ReadFile(path, ec);
    if (!bytes && ec != std::errc::no_such_file_or_directory)
        Log::Error("files", "cannot read " + path.string() + ": " + ec.message());
    return bytes;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code& ec,
                         BackupPolicy backup)
{
    namespace fs = std::filesystem;
    ec.clear();
    const fs::path folder = path.parent_path();
    if (!folder.empty())
    {
        fs::create_directories(folder, ec);
        if (ec)
            return false;
    }
    // In the same folder, so the rename stays within one file system, where it replaces the target
    // in one step.
    const fs::path tmp = WithSuffix(path, ".tmp");
    if (!WriteAndSync(tmp, bytes, ec))
    {
        // A separate code, so the cleanup cannot overwrite the cause held in ec.
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    // Runs only once the new bytes are on disk, so a failed write leaves the older backup alone.
    // The current file keeps its name meanwhile, because it is linked or copied, not moved.
    if (backup == BackupPolicy::KeepPrevious && !KeepBackup(path, ec))
    {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    fs::rename(tmp, path, ec);
    if (ec)
    {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, BackupPolicy backup)
{
    std::error_code ec;
    if (WriteFileAtomically(path, bytes, ec, backup))
        return true;
    Log::Error("files", "cannot write " + path.string() + ": " + ec.message());
    return false;
}

} // namespace engine
