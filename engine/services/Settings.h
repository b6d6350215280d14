#pragma once
// How this run of the game is set up: where the backend and the room server are, the device
// type, the window, and the runner's options. Built-in defaults, then "settings.json" in the data
// folder, then command-line flags, each overriding the one before.
#include "engine/core/GameInstance.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Settings
{
public:
    static constexpr const char* FILE_NAME = "settings.json";
    static constexpr const char* DEVICE_PC = "PC";
    static constexpr const char* DEVICE_MOBILE = "Mobile";

    // Built-in defaults only.
    Settings() = default;
    // Defaults, then the settings file of the instance's data folder. The runner installs the
    // version with the command-line flags applied (ProvideService) before anything asks for this.
    explicit Settings(GameInstance& instance);

    // The whole chain for the game's entry point: the flags say where the data folder is, the
    // settings file there is read, then the flags win over it.
    static Settings FromCommandLine(const std::vector<std::string>& args);
    static std::vector<std::string> Arguments(int argc, const char* const* argv);

    // Applies the keys of a settings file. A missing file changes nothing and is no error; a
    // malformed one logs an error, changes nothing and returns false. Bad values of single keys
    // are logged and skipped.
    bool ApplyFile(const std::filesystem::path& file);
    // Applies flags ("--name value"). Unknown flags and bad values are kept in unknownFlags and
    // logged as warnings; they never stop the game.
    void ApplyFlags(const std::vector<std::string>& args);

    // The data folder this run uses: the override, else the user's.
    std::filesystem::path DataFolderPath() const;
    // A game instance definition for these settings.
    GameInstanceDef InstanceDef() const;
    bool IsMobile() const { return deviceType == DEVICE_MOBILE; }

    // Keys without a field of their own, from the file or "--set key=value".
    std::optional<std::string> Get(std::string_view key) const;
    std::string Get(std::string_view key, std::string_view fallback) const;

    std::string backendUrl = "http://127.0.0.1:8180/";
    std::string roomServer = "127.0.0.1:5056";
    std::string deviceType = DEVICE_PC; // "PC" on a desktop; "Mobile" only when forced
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string launchType = "Release"; // build flavour: Release, Debug, Dev or DevLocal
    std::filesystem::path dataFolder;   // empty: the user's data folder
    std::string scene;                  // empty: the game's first scene
    bool headless = false;
    int frames = 0;                   // frames to run before quitting; 0 runs until the game quits
    std::filesystem::path screenshot; // PNG of the last frame when set
    bool internetReachable = true;    // what the default reachability provider reports
    std::optional<uint64_t> seed;     // --seed; unset, each start draws its own
    std::map<std::string, std::string, std::less<>> extra;
    std::vector<std::string> unknownFlags;
};

} // namespace engine
