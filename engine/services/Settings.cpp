/*
 * Builds the settings of one run by layering sources over the built-in defaults. The JSON file and
 * the command-line flags both turn their values into text and pass them through ApplyKey, so a key
 * is checked by the same rules wherever it comes from. A value that fails its check leaves the
 * field as the earlier layer set it and is logged. FromCommandLine fixes the order: data folder
 * first, then the file found there, then the flags. InstanceDef finally hands the seed, data
 * folder and headless choice on to the game instance.
 */
#include "engine/services/Settings.h"

#include "engine/core/Log.h"
#include "engine/services/DataFolder.h"

#include <array>
#include <charconv>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>

namespace engine
{
namespace
{

uint64_t FreshSeed()
{
    // The clock is mixed in because random_device may be deterministic on some platforms; two
    // draws fill the upper and lower halves of the seed.
    std::random_device device;
    const auto now = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return (static_cast<uint64_t>(device()) << 32) ^ static_cast<uint64_t>(device()) ^ now;
}

using Json = nlohmann::json;

constexpr const char* TAG = "settings";
constexpr int MAX_WINDOW_SIDE = 16384;
constexpr std::array<std::string_view, 4> LAUNCH_TYPES = {"Release", "Debug", "Dev", "DevLocal"};

template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "12px" stops early at "p", and empty or overflowing text
    // sets ec. Spaces and a leading plus are refused too.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<int> ParseWindowSide(std::string_view text)
{
    auto v = ParseNumber<int>(text);
    if (!v || *v < 1 || *v > MAX_WINDOW_SIDE)
        return std::nullopt;
    return v;
}

// Both accepted spellings become the one constant, so IsMobile can compare exactly. Other mixes of
// case, such as "MOBILE", are refused.
std::optional<std::string> ParseDevice(std::string_view text)
{
    if (text == "PC" || text == "pc")
        return std::string(Settings::DEVICE_PC);
    if (text == "Mobile" || text == "mobile")
        return std::string(Settings::DEVICE_MOBILE);
    return std::nullopt;
}

std::optional<std::string> ParseUrl(std::string_view text)
{
    if (!text.starts_with("http://") && !text.starts_with("https://"))
        return std::nullopt;
    // Blanks are refused anywhere, not trimmed, so a stray newline at the end makes the address
    // invalid.
    if (text.find_first_of(" \t\r\n") != std::string_view::npos)
        return std::nullopt;
    std::string url(text);
    // Request paths are appended to the base, so it must end with a slash.
    if (!url.ends_with('/'))
        url += '/';
    return url;
}

std::optional<std::string> ParseAddress(std::string_view text)
{
    // Searching from the end lets the host hold colons itself: "[::1]:5056" gives port 5056. The
    // host is only required not to be empty.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    auto port = ParseNumber<int>(text.substr(colon + 1));
    if (!port || *port < 1 || *port > 65535)
        return std::nullopt;
    return std::string(text);
}

std::optional<std::string> ParseLaunchType(std::string_view text)
{
    for (std::string_view t : LAUNCH_TYPES)
        if (t == text)
            return std::string(t);
    return std::nullopt;
}

// Words are matched in lower case only. JSON true and the number 1 both pass, since ScalarText
// turns them into "true" and "1".
std::optional<bool> ParseBool(std::string_view text)
{
    if (text == "true" || text == "1" || text == "yes")
        return true;
    if (text == "false" || text == "0" || text == "no")
        return false;
    return std::nullopt;
}

// A settings value as text, whatever JSON scalar it was written as.
std::optional<std::string> ScalarText(const Json& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_boolean())
        return v.get<bool>() ? "true" : "false";
    // Whole numbers become plain digits that ParseNumber<int> accepts. A fraction goes through
    // dump below, so 800.0 becomes "800.0" and is refused as a window side.
    if (v.is_number_integer())
        return std::to_string(v.get<int64_t>());
    if (v.is_number())
        return v.dump();
    // Null, arrays and objects have no text form; ApplyFile reports them as bad values.
    return std::nullopt;
}

// Sets one known key from its text; false when the value is bad. Unknown keys go to extra.
bool ApplyKey(Settings& s, std::string_view key, std::string_view value)
{
    // Writes the field only when parsing succeeded, so a bad value keeps whatever an earlier layer
    // set.
    auto assign = [](auto& field, auto parsed)
    {
        if (!parsed)
            return false;
        field = *parsed;
        return true;
    };
    if (key == "backendUrl")
        return assign(s.backendUrl, ParseUrl(value));
    if (key == "roomServer")
        return assign(s.roomServer, ParseAddress(value));
    if (key == "deviceType")
        return assign(s.deviceType, ParseDevice(value));
    if (key == "windowWidth")
        return assign(s.windowWidth, ParseWindowSide(value));
    if (key == "windowHeight")
        return assign(s.windowHeight, ParseWindowSide(value));
    if (key == "launchType")
        return assign(s.launchType, ParseLaunchType(value));
    if (key == "scene")
    {
        s.scene = std::string(value);
        return true;
    }
    if (key == "internetReachable")
        return assign(s.internetReachable, ParseBool(value));
    // An unknown key counts as success, so a misspelt key gives no warning and is merely found
    // through Get. A later value for the same key replaces the earlier one.
    s.extra[std::string(key)] = std::string(value);
    return true;
}

struct FlagSpec
{
    std::string_view flag;
    std::string_view key; // settings key it sets; empty for flags handled by hand
    bool takesValue;
};

// A new flag that maps straight to a settings key needs only a row here, plus the array size. One
// with an empty key also needs its own branch in ApplyFlags.
constexpr std::array<FlagSpec, 15> FLAGS = {{
    {"--backend-url", "backendUrl", true},
    {"--rooms", "roomServer", true},
    {"--device", "deviceType", true},
    {"--width", "windowWidth", true},
    {"--height", "windowHeight", true},
    {"--launch-type", "launchType", true},
    {"--scene", "scene", true},
    {"--data", "", true},
    {"--frames", "", true},
    {"--screenshot", "", true},
    {"--seed", "", true},
    {"--set", "", true},
    {"--headless", "", false},
    {"--offline", "", false},
    {"--online", "", false},
}};

const FlagSpec* FindFlag(std::string_view name)
{
    for (const FlagSpec& f : FLAGS)
        if (f.flag == name)
            return &f;
    return nullptr;
}

} // namespace

Settings::Settings(GameInstance& instance)
{
    // The folder is recorded as well, so DataFolderPath names the folder whose file was read.
    dataFolder = instance.DataFolder();
    (void)ApplyFile(instance.DataFolder() / FILE_NAME);
}

std::vector<std::string> Settings::Arguments(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            args.emplace_back(argv[i]);
    return args;
}

Settings Settings::FromCommandLine(const std::vector<std::string>& args)
{
    Settings settings;
    // The data folder must be known before its settings file can be read.
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        // Accepts both "--data x" and "--data=x", as ApplyFlags does. The last one wins, and 7 is
        // the length of "--data=".
        if (args[i] == "--data" && i + 1 < args.size())
            settings.dataFolder = args[i + 1];
        else if (args[i].starts_with("--data="))
            settings.dataFolder = args[i].substr(7);
    }
    (void)settings.ApplyFile(settings.DataFolderPath() / FILE_NAME);
    // Must follow the file, since whichever is applied last overrides. It handles "--data" again
    // and also reports the bad flags, which the scan above passes over silently.
    settings.ApplyFlags(args);
    return settings;
}

bool Settings::ApplyFile(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto text = ReadFile(file, ec);
    if (!text)
    {
        if (ec == std::errc::no_such_file_or_directory)
            return true;
        Log::Error(TAG, "cannot read " + file.string() + " (" + ec.message() + "); using the defaults");
        return false;
    }
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value
    // and is handled here instead of ending the program.
    const Json doc = Json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
    {
        Log::Error(TAG, file.string() + " is not a settings object; using the defaults");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
    {
        const auto value = ScalarText(it.value());
        // One bad entry is skipped and the loop goes on, so the other keys of the file still
        // apply. The warning names the key but not its value.
        if (!value || !ApplyKey(*this, it.key(), *value))
            Log::Warning(TAG, file.string() + ": bad value for \"" + it.key() + "\", ignored");
    }
    return true;
}

void Settings::ApplyFlags(const std::vector<std::string>& args)
{
    // Only the flag's name reaches the log: a value may hold an address with credentials.
    auto reject = [this](const std::string& flag, const std::string& kept, const char* why)
    {
        unknownFlags.push_back(kept);
        Log::Warning(TAG, "flag " + flag + " " + why + ", ignored");
    };
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first equals sign only: "--set=windowWidth=800" gives the name "--set" and
        // the value "windowWidth=800", which is split again further down.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos)
        {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const FlagSpec* spec = FindFlag(name);
        if (!spec)
        {
            reject(name, arg, "is unknown");
            continue;
        }
        if (spec->takesValue && !value)
        {
            if (i + 1 >= args.size())
            {
                reject(name, arg, "needs a value");
                continue;
            }
            // Consumes the next argument whatever it looks like, even one starting with dashes,
            // and moves i past it so it is not read as a flag.
            value = args[++i];
        }
        // Only the "=" form can get here: "--headless=1" is refused, while in "--headless 1" the
        // flag works and "1" is then reported as unknown.
        if (!spec->takesValue && value)
        {
            reject(name, arg, "takes no value");
            continue;
        }
        bool ok = true;
        // Every row with a key takes a value, so value is set by now.
        if (!spec->key.empty())
            ok = ApplyKey(*this, spec->key, *value);
        else if (name == "--data")
            dataFolder = *value;
        else if (name == "--frames")
            ok = [&]
            {
                auto n = ParseNumber<int>(*value);
                // from_chars accepts a minus sign for int, so negative counts need their own
                // check.
                if (!n || *n < 0)
                    return false;
                frames = *n;
                return true;
            }();
        else if (name == "--screenshot")
            screenshot = *value;
        else if (name == "--seed")
            ok = [&]
            {
                auto n = ParseNumber<uint64_t>(*value);
                if (!n)
                    return false;
                seed = *n;
                return true;
            }();
        else if (name == "--set")
        {
            const auto eq = value->find('=');
            // Goes through ApplyKey, so "--set windowWidth=800" sets the field just as "--width
            // 800" does, while an unknown key lands in extra. An empty key, as in "=5", is
            // refused.
            ok = eq != std::string::npos && eq > 0 && ApplyKey(*this, value->substr(0, eq), value->substr(eq + 1));
        }
        else if (name == "--headless")
            headless = true;
        else if (name == "--offline")
            internetReachable = false;
        else if (name == "--online")
            internetReachable = true;
        // A refused value is kept in one piece, so "--width abc" is stored in unknownFlags as
        // "--width=abc" although it came as two arguments.
        if (!ok)
            reject(name, spec->takesValue ? name + "=" + value.value_or("") : name, "has a bad value");
    }
}

std::filesystem::path Settings::DataFolderPath() const
{
    return dataFolder.empty() ? DefaultDataFolder() : dataFolder;
}

GameInstanceDef Settings::InstanceDef() const
{
    GameInstanceDef def;
    // Tests and replays fix the seed; players get a fresh one each start, so guest names and
    // every draw of a run differ from one start to the next.
    def.seed = seed ? *seed : FreshSeed();
    def.dataFolder = DataFolderPath();
    def.headless = headless;
    return def;
}

// Looks only in extra. Keys with their own field, such as "scene", are not found here even when
// the file or a flag set them.
std::optional<std::string> Settings::Get(std::string_view key) const
{
    if (auto it = extra.find(key); it != extra.end())
        return it->second;
    return std::nullopt;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const
{
    auto v = Get(key);
    // The fallback stands in only for an absent key; one stored with empty text returns that empty
    // text.
    return v ? *v : std::string(fallback);
}

} // namespace engine
