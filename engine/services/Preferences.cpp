/*
 * Keeps typed values by key in memory and stores them as one JSON document with a checksum.
 * Construction loads the main file, or its backup when the main one is missing or unusable, and
 * otherwise starts empty. Setters and deletions change only memory and mark it dirty; Save
 * rewrites the whole document, and the destructor saves what is still dirty. A flag for a damaged
 * main file passes from Load to Save, where it stops bad bytes from replacing the good backup.
 */
#include "engine/services/Preferences.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{
namespace
{

using Json = nlohmann::json;

constexpr const char* TAG = "preferences";
// This name and the version are compared exactly on load, so changing either makes existing files
// count as an unknown format.
constexpr const char* FORMAT_NAME = "varnholt-preferences";
constexpr int FORMAT_VERSION = 1;
// The type tags are written into each entry, so renaming one makes stored entries unreadable.
constexpr const char* TYPE_STRING = "string";
constexpr const char* TYPE_INT = "int";
constexpr const char* TYPE_FLOAT = "float";

// Save and Parse must both hash this compact form with sorted keys, so the file's indentation does
// not affect the check.
std::string DumpEntries(const Json& entries)
{
    // Replace, not throw, on bytes that are not UTF-8: a stored text must never stop a save.
    return entries.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A checksum over the entries catches damage that still parses (a changed digit, a lost entry).
std::string Checksum(const std::string& text)
{
    // The start value and multiplier are part of the file format: other numbers would fail the
    // check of files already saved. Multiplication wraps at 64 bits, and unsigned char keeps bytes
    // above 127 from being sign-extended.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
    {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Room for 16 hex digits and the terminator.
    char out[17];
    std::snprintf(out, sizeof out, "%016" PRIx64, hash);
    return out;
}

template <class Map> std::optional<Map> Parse(const std::string& text, std::string& why)
{
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object())
    {
        why = "not a readable document";
        return std::nullopt;
    }
    // contains comes first, since [] on a constant object requires the key to exist.
    if (!root.contains("format") || root["format"] != FORMAT_NAME || !root.contains("version") ||
        root["version"] != FORMAT_VERSION)
    {
        why = "unknown format";
        return std::nullopt;
    }
    if (!root.contains("entries") || !root["entries"].is_object() || !root.contains("check") ||
        !root["check"].is_string())
    {
        why = "entries missing";
        return std::nullopt;
    }
    const Json& entries = root["entries"];
    if (root["check"].get<std::string>() != Checksum(DumpEntries(entries)))
    {
        why = "checksum mismatch";
        return std::nullopt;
    }
    Map values;
    // One bad entry refuses the whole document, so Load never takes over part of the values.
    for (auto it = entries.begin(); it != entries.end(); ++it)
    {
        const Json& e = it.value();
        if (!e.is_object() || !e.contains("type") || !e.contains("value") || !e["type"].is_string())
        {
            why = "bad entry";
            return std::nullopt;
        }
        const std::string type = e["type"].get<std::string>();
        const Json& v = e["value"];
        // The tag must fit the JSON kind. An "int" of 2147483648, one above the largest int, is
        // refused and not cut down; a "float" may be written as a whole number such as 2.
        if (type == TYPE_STRING && v.is_string())
            values.emplace(it.key(), v.get<std::string>());
        else if (type == TYPE_INT && v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                 v.get<int64_t>() <= std::numeric_limits<int>::max())
            values.emplace(it.key(), static_cast<int>(v.get<int64_t>()));
        else if (type == TYPE_FLOAT && v.is_number())
            values.emplace(it.key(), static_cast<float>(v.get<double>()));
        else
        {
            why = "bad entry";
            return std::nullopt;
        }
    }
    return values;
}

} // namespace

Preferences::Preferences(GameInstance& instance) : Preferences(instance.DataFolder() / FILE_NAME) {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file))
{
    Load();
}

Preferences::~Preferences()
{
    if (dirty_ && !Save())
        Log::Error(TAG, "changes lost at shutdown");
}

void Preferences::Load()
{
    using Map = decltype(values_);
    std::error_code ec;
    std::string why;
    const auto mainBytes = ReadFile(file_, ec);
    // Taken now because ec is reused for the backup. A file that is there but cannot be read
    // counts as existing.
    const bool mainExists = ec != std::errc::no_such_file_or_directory;
    if (mainBytes)
    {
        if (auto parsed = Parse<Map>(*mainBytes, why))
        {
            values_ = std::move(*parsed);
            load_ = PreferencesLoad::Loaded;
            return;
        }
    }
    else if (mainExists)
        why = ec.message();

    const std::filesystem::path backup = BackupPath(file_);
    std::string backupWhy;
    const auto backupBytes = ReadFile(backup, ec);
    const bool backupExists = ec != std::errc::no_such_file_or_directory;
    if (backupBytes)
    {
        if (auto parsed = Parse<Map>(*backupBytes, backupWhy))
        {
            values_ = std::move(*parsed);
            load_ = PreferencesLoad::RecoveredFromBackup;
            // A damaged main file must not become the backup at the next save. A missing one has
            // nothing to keep, so the flag stays false.
            fileDamaged_ = mainExists;
            dirty_ = true; // puts the good copy back in place at the next save
            Log::Warning(TAG, file_.string() + (mainExists ? " is damaged (" + why + ")" : " is missing") +
                                  "; restored the last good copy");
            return;
        }
    }
    else if (backupExists)
        backupWhy = ec.message();

    // Neither file exists, as on a first run. Nothing is dirty, so no file is written just for
    // starting up.
    if (!mainExists && !backupExists)
    {
        load_ = PreferencesLoad::Fresh;
        return;
    }
    load_ = PreferencesLoad::Damaged;
    fileDamaged_ = true;
    // Keep the damaged bytes aside for a look; the next save replaces the file.
    if (mainBytes)
    {
        std::filesystem::path aside = file_;
        aside += ".damaged";
        // LeaveAsIs replaces an earlier aside copy without making a backup of it.
        if (!WriteFileAtomically(aside, *mainBytes, ec, BackupPolicy::LeaveAsIs))
            Log::Warning(TAG, "cannot keep the damaged file aside: " + ec.message());
    }
    Log::Error(TAG, file_.string() + " and its backup are unusable (" + (why.empty() ? "missing" : why) + "; " +
                        (backupWhy.empty() ? "missing" : backupWhy) + "); starting with no preferences");
}

bool Preferences::Save()
{
    Json entries = Json::object();
    for (const auto& [key, value] : values_)
    {
        Json e = Json::object();
        if (const auto* s = std::get_if<std::string>(&value))
        {
            e["type"] = TYPE_STRING;
            e["value"] = *s;
        }
        else if (const auto* i = std::get_if<int>(&value))
        {
            e["type"] = TYPE_INT;
            e["value"] = *i;
        }
        else
        {
            // Float is the one type left here; a type added to Value needs its own branch in Save
            // and in Parse, or std::get throws.
            e["type"] = TYPE_FLOAT;
            // Widening to double is exact, so 0.1f is written as 0.10000000149011612 and narrows
            // back to the same float.
            e["value"] = static_cast<double>(std::get<float>(value));
        }
        entries[key] = std::move(e);
    }
    Json root = Json::object();
    root["format"] = FORMAT_NAME;
    root["version"] = FORMAT_VERSION;
    // Must precede the move below, which empties entries.
    root["check"] = Checksum(DumpEntries(entries));
    root["entries"] = std::move(entries);
    const std::string text = root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";

    std::error_code ec;
    // On failure both flags keep their values, so a later Save tries again under the same policy.
    if (!WriteFileAtomically(file_, text, ec, fileDamaged_ ? BackupPolicy::LeaveAsIs : BackupPolicy::KeepPrevious))
    {
        Log::Error(TAG, "cannot save " + file_.string() + ": " + ec.message());
        return false;
    }
    dirty_ = false;
    fileDamaged_ = false;
    return true;
}

bool Preferences::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

// A value of another type gives the fallback, with no conversion: after SetInt with 3, GetString
// and GetFloat both return theirs.
std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* s = std::get_if<std::string>(&it->second))
            return *s;
    return std::string(fallback);
}

int Preferences::GetInt(std::string_view key, int fallback) const
{
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* i = std::get_if<int>(&it->second))
            return *i;
    return fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* f = std::get_if<float>(&it->second))
            return *f;
    return fallback;
}

// The new value may have another type than the old one. Setting an equal value still marks the
// data dirty.
void Preferences::Set(std::string_view key, Value value)
{
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string value)
{
    Set(key, std::move(value));
}

void Preferences::SetInt(std::string_view key, int value)
{
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value)
{
    // The file has no spelling for these; keeping the old value beats writing one that cannot be read.
    if (!std::isfinite(value))
    {
        // JSON output would turn it into null, which Parse refuses along with the whole document.
        Log::Warning(TAG, "ignored a non-finite value for \"" + std::string(key) + "\"");
        return;
    }
    Set(key, value);
}

// Deleting a missing key does not mark the data dirty, so no needless save follows.
void Preferences::DeleteKey(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end())
        return;
    values_.erase(it);
    dirty_ = true;
}

// The stored file keeps its values until the next save.
void Preferences::DeleteAll()
{
    if (values_.empty())
        return;
    values_.clear();
    dirty_ = true;
}

// Returns copies, so the caller may delete keys while going through the list.
std::vector<std::string> Preferences::Keys() const
{
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_)
        keys.push_back(entry.first);
    return keys;
}

} // namespace engine
