#pragma once
// The player's small key-value settings (remembered e-mail, control overrides, advice shown...),
// one store per game instance, kept in a file of its data folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

class GameInstance;

enum class PreferencesLoad
{
    Fresh,               // no file yet: first run
    Loaded,              // the file was whole
    RecoveredFromBackup, // the file was damaged or missing; the last good copy was used
    Damaged              // the file and its backup were both unusable: the store started empty
};

class Preferences
{
public:
    static constexpr const char* FILE_NAME = "preferences.json";

    // The store of the instance's data folder, loaded at once.
    explicit Preferences(GameInstance& instance);
    // A store in any file, loaded at once.
    explicit Preferences(std::filesystem::path file);
    // Unsaved changes are saved, so quitting keeps them.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    bool HasKey(std::string_view key) const;
    // A key holding another type reads as the fallback, as an absent key does.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;

    // Changes stay in memory until Save (or the store's end).
    void SetString(std::string_view key, std::string value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store atomically, keeping the previous good file as backup. False (logged) on failure;
    // the values stay in memory and the next Save tries again.
    [[nodiscard]] bool Save();

    std::vector<std::string> Keys() const;
    PreferencesLoad LoadResult() const { return load_; }
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

private:
    using Value = std::variant<std::string, int, float>;
    void Load();
    void Set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    PreferencesLoad load_ = PreferencesLoad::Fresh;
    bool dirty_ = false;
    // The file on disk is damaged: replacing it must not push it over the good backup.
    bool fileDamaged_ = false;
};

} // namespace engine
