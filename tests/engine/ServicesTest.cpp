#include "engine/services/Application.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Localisation.h"
#include "engine/services/Preferences.h"
#include "engine/services/Resources.h"
#include "engine/services/Settings.h"
#include "tests/support/HeadlessFixture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using engine::Localisation;
using engine::LogLevel;
using engine::Preferences;
using engine::PreferencesLoad;
using engine::Settings;

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadText(const fs::path& path)
{
    return engine::ReadFile(path).value_or("<missing>");
}

// ---- preferences ----

class PreferencesTest : public testing_support::HeadlessFixture
{
protected:
    fs::path File() { return Game().DataFolder() / Preferences::FILE_NAME; }
};

TEST_F(PreferencesTest, ValuesOfEachTypeSurviveAReload)
{
    {
        Preferences& prefs = Game().Service<Preferences>();
        EXPECT_EQ(prefs.LoadResult(), PreferencesLoad::Fresh);
        prefs.SetString("EmailAccount", "captain@example.org");
        prefs.SetString("Quoted", "line one\nline \"two\" \xC3\xA9t\xC3\xA9");
        prefs.SetString("../../outside", "a key is never a path");
        prefs.SetInt("ScreenAdvice", 1);
        prefs.SetInt("Low", INT_MIN);
        prefs.SetInt("High", INT_MAX);
        prefs.SetFloat("Vitesse_Base", 11.1f);
        prefs.SetFloat("Rotation_Base", -0.3f);
        ASSERT_TRUE(prefs.Save());
    }
    Preferences reloaded(File());
    EXPECT_EQ(reloaded.LoadResult(), PreferencesLoad::Loaded);
    EXPECT_EQ(reloaded.GetString("EmailAccount"), "captain@example.org");
    EXPECT_EQ(reloaded.GetString("Quoted"), "line one\nline \"two\" \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(reloaded.GetString("../../outside"), "a key is never a path");
    EXPECT_EQ(reloaded.GetInt("ScreenAdvice"), 1);
    EXPECT_EQ(reloaded.GetInt("Low"), INT_MIN);
    EXPECT_EQ(reloaded.GetInt("High"), INT_MAX);
    EXPECT_EQ(reloaded.GetFloat("Vitesse_Base"), 11.1f); // exact: the ship's speed is read back as stored
    EXPECT_EQ(reloaded.GetFloat("Rotation_Base"), -0.3f);

    // Absent keys and keys of another type read as the fallback.
    EXPECT_FALSE(reloaded.HasKey("ControlOverrides"));
    EXPECT_EQ(reloaded.GetString("ControlOverrides", "{}"), "{}");
    EXPECT_EQ(reloaded.GetFloat("Nothing"), 0.0f);
    EXPECT_EQ(reloaded.GetInt("EmailAccount", -7), -7);
    EXPECT_EQ(reloaded.GetString("ScreenAdvice", "none"), "none");
    EXPECT_EQ(reloaded.GetFloat("ScreenAdvice", 2.5f), 2.5f);

    // Only the store's own files were written, all inside the data folder.
    for (const auto& entry : fs::directory_iterator(Game().DataFolder()))
        EXPECT_EQ(entry.path().filename().string().rfind(Preferences::FILE_NAME, 0), 0u) << entry.path();
}

TEST_F(PreferencesTest, SettingAKeyAgainReplacesItsTypeAndValue)
{
    Preferences prefs(File());
    prefs.SetInt("ScreenAdvice", 1);
    prefs.SetString("ScreenAdvice", "seen");
    EXPECT_EQ(prefs.GetInt("ScreenAdvice", -1), -1);
    EXPECT_EQ(prefs.GetString("ScreenAdvice"), "seen");
    EXPECT_EQ(prefs.Keys(), std::vector<std::string>{"ScreenAdvice"});
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterAReload)
{
    {
        Preferences prefs(File());
        prefs.SetString("EmailAccount", "a@b.c");
        prefs.SetString("ControlOverrides", "{\"bindingList\":[]}");
        prefs.SetInt("ScreenAdvice", 1);
        prefs.DeleteKey("ControlOverrides");
        prefs.DeleteKey("NeverThere");
        EXPECT_FALSE(prefs.HasKey("ControlOverrides"));
        ASSERT_TRUE(prefs.Save());
    }
    {
        Preferences prefs(File());
        EXPECT_FALSE(prefs.HasKey("ControlOverrides"));
        EXPECT_EQ(prefs.GetString("EmailAccount"), "a@b.c");
        prefs.DeleteAll();
        ASSERT_TRUE(prefs.Save());
    }
    Preferences prefs(File());
    EXPECT_EQ(prefs.LoadResult(), PreferencesLoad::Loaded);
    EXPECT_TRUE(prefs.Keys().empty());
}

TEST_F(PreferencesTest, UnsavedChangesAreWrittenWhenTheGameEnds)
{
    auto other = MakeInstance(7, "other");
    other->Service<Preferences>().SetInt("ScreenAdvice", 1);
    const fs::path file = other->DataFolder() / Preferences::FILE_NAME;
    other.reset();
    EXPECT_EQ(Preferences(file).GetInt("ScreenAdvice"), 1);
}

TEST_F(PreferencesTest, TwoInstancesKeepSeparateStores)
{
    auto second = MakeInstance(99, "second");
    Preferences& mine = Game().Service<Preferences>();
    Preferences& theirs = second->Service<Preferences>();
    ASSERT_NE(&mine, &theirs);
    mine.SetString("EmailAccount", "first@example.org");
    theirs.SetFloat("Vitesse_Base", 3.0f);
    EXPECT_FALSE(theirs.HasKey("EmailAccount"));
    EXPECT_FALSE(mine.HasKey("Vitesse_Base"));
    ASSERT_TRUE(mine.Save());
    ASSERT_TRUE(theirs.Save());
    EXPECT_NE(mine.File(), theirs.File());
    EXPECT_FALSE(Preferences(theirs.File()).HasKey("EmailAccount"));
    EXPECT_EQ(Preferences(mine.File()).GetString("EmailAccount"), "first@example.org");
}

// Each case damages the file and/or its backup after two good writes:
// first {EmailAccount, ScreenAdvice 1}, then {EmailAccount, ScreenAdvice 2, Vitesse_Base 11.1}.
TEST_F(PreferencesTest, DamagedFileIsRecoveredFromTheLastGoodWriteOrReported)
{
    ExpectErrors("preferences");
    using Damage = std::function<void(const fs::path&)>;
    const Damage none = [](const fs::path&) {};
    const Damage cutInHalf = [](const fs::path& p)
    {
        const std::string text = ReadText(p);
        WriteText(p, text.substr(0, text.size() / 2));
    };
    const Damage emptied = [](const fs::path& p) { WriteText(p, ""); };
    const Damage garbage = [](const fs::path& p) { WriteText(p, std::string("\x00\xff\x13garbage", 10)); };
    const Damage removed = [](const fs::path& p) { fs::remove(p); };
    const Damage notAnObject = [](const fs::path& p) { WriteText(p, "[1, 2, 3]"); };
    // Still valid JSON, but a stored figure changed: only the checksum sees it.
    const Damage digitChanged = [](const fs::path& p)
    {
        std::string text = ReadText(p);
        const auto at = text.find("\"value\": 2");
        ASSERT_NE(at, std::string::npos) << text;
        text[at + 9] = '5';
        WriteText(p, text);
    };
    struct Case
    {
        const char* name;
        Damage main;
        Damage backup;
        PreferencesLoad want;
        int wantAdvice; // -1: the key must be absent
    };
    const Case cases[] = {
        {"whole", none, none, PreferencesLoad::Loaded, 2},
        {"cut in half", cutInHalf, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"emptied", emptied, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"garbage", garbage, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"removed", removed, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"not an object", notAnObject, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"digit changed", digitChanged, none, PreferencesLoad::RecoveredFromBackup, 1},
        {"both cut", cutInHalf, cutInHalf, PreferencesLoad::Damaged, -1},
        {"cut, no backup", cutInHalf, removed, PreferencesLoad::Damaged, -1},
        {"removed, backup garbage", removed, garbage, PreferencesLoad::Damaged, -1},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path file = DataFolder() / ("case" + std::to_string(index++)) / Preferences::FILE_NAME;
        {
            Preferences prefs(file);
            prefs.SetString("EmailAccount", "a@b.c");
            prefs.SetInt("ScreenAdvice", 1);
            ASSERT_TRUE(prefs.Save());
            prefs.SetInt("ScreenAdvice", 2);
            prefs.SetFloat("Vitesse_Base", 11.1f);
            ASSERT_TRUE(prefs.Save());
        }
        c.main(file);
        c.backup(engine::BackupPath(file));
        Logs().Clear();

        Preferences prefs(file);
        EXPECT_EQ(prefs.LoadResult(), c.want);
        if (c.wantAdvice < 0)
        {
            EXPECT_TRUE(prefs.Keys().empty());
            EXPECT_EQ(Logs().Count(LogLevel::Error, "preferences"), 1u);
        }
        else
        {
            EXPECT_EQ(prefs.GetInt("ScreenAdvice"), c.wantAdvice);
            EXPECT_EQ(prefs.GetString("EmailAccount"), "a@b.c");
            EXPECT_EQ(prefs.HasKey("Vitesse_Base"), c.wantAdvice == 2);
            EXPECT_EQ(Logs().Count(LogLevel::Error, "preferences"), 0u);
            EXPECT_EQ(Logs().Count(LogLevel::Warning, "preferences"), c.want == PreferencesLoad::Loaded ? 0u : 1u);
        }

        // The store works on after any damage: the next write loads whole.
        prefs.SetInt("AfterDamage", 3);
        ASSERT_TRUE(prefs.Save());
        Preferences again(file);
        EXPECT_EQ(again.LoadResult(), PreferencesLoad::Loaded);
        EXPECT_EQ(again.GetInt("AfterDamage"), 3);
    }
}

TEST_F(PreferencesTest, BothCopiesDamagedKeepsTheDamagedBytesAside)
{
    ExpectErrors("preferences");
    const fs::path file = File();
    WriteText(file, "{\"format\":\"varnholt-pref");
    WriteText(engine::BackupPath(file), "");
    Preferences prefs(file);
    EXPECT_EQ(prefs.LoadResult(), PreferencesLoad::Damaged);
    fs::path aside = file;
    aside += ".damaged";
    EXPECT_EQ(ReadText(aside), "{\"format\":\"varnholt-pref");
}

TEST_F(PreferencesTest, SavingAfterARecoveryKeepsTheGoodBackup)
{
    const fs::path file = File();
    {
        Preferences prefs(file);
        prefs.SetString("EmailAccount", "good@example.org");
        ASSERT_TRUE(prefs.Save());
        ASSERT_TRUE(prefs.Save()); // the backup now holds the same good write
    }
    WriteText(file, "{\"cut");
    {
        Preferences prefs(file);
        ASSERT_EQ(prefs.LoadResult(), PreferencesLoad::RecoveredFromBackup);
        // A save now must not push the damaged file over the only good copy.
        prefs.SetInt("ScreenAdvice", 1);
        ASSERT_TRUE(prefs.Save());
    }
    WriteText(file, "{\"cut again");
    Preferences prefs(file);
    EXPECT_EQ(prefs.LoadResult(), PreferencesLoad::RecoveredFromBackup);
    EXPECT_EQ(prefs.GetString("EmailAccount"), "good@example.org");
}

TEST_F(PreferencesTest, RecoveredValuesArePutBackInPlace)
{
    const fs::path file = File();
    {
        Preferences prefs(file);
        prefs.SetInt("ScreenAdvice", 1);
        ASSERT_TRUE(prefs.Save());
        ASSERT_TRUE(prefs.Save());
    }
    WriteText(file, "");
    Preferences(file).LoadResult(); // recovers, and writes the file back at its end
    EXPECT_EQ(Preferences(file).LoadResult(), PreferencesLoad::Loaded);
}

// ---- data folder files ----

TEST_F(PreferencesTest, AtomicWriteMakesFoldersAndLeavesNoTemporaryFile)
{
    const fs::path file = DataFolder() / "nested" / "deeper" / "save.dat";
    std::error_code ec;
    EXPECT_FALSE(engine::ReadFile(file, ec));
    EXPECT_EQ(ec, std::errc::no_such_file_or_directory);

    ASSERT_TRUE(engine::WriteFileAtomically(file, std::string("first\0binary", 12)));
    ASSERT_TRUE(engine::WriteFileAtomically(file, "second"));
    EXPECT_EQ(ReadText(file), "second");
    EXPECT_EQ(ReadText(engine::BackupPath(file)), std::string("first\0binary", 12));
    ASSERT_TRUE(engine::WriteFileAtomically(file, "third", engine::BackupPolicy::LeaveAsIs));
    EXPECT_EQ(ReadText(engine::BackupPath(file)), std::string("first\0binary", 12));

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.dat", "save.dat.bak"}));
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(PreferencesTest, AtomicWriteIntoAFileAsFolderFailsCleanly)
{
    ExpectErrors("files");
    WriteText(DataFolder() / "blocker", "a file, not a folder");
    std::error_code ec;
    EXPECT_FALSE(engine::WriteFileAtomically(DataFolder() / "blocker" / "x.json", "{}", ec));
    EXPECT_TRUE(ec);
    EXPECT_FALSE(engine::WriteFileAtomically(DataFolder() / "blocker" / "x.json", "{}"));
    EXPECT_EQ(Logs().Count(LogLevel::Error, "files"), 1u);
}

// ---- localisation ----

class LocalisationTest : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        auto& resources = Game().GetResources();
        resources.RegisterText("localisation/en.json",
                               R"({"Menu.Play":"Play","Menu.Quit":"Quit","Login.System.TryConnect":"Connecting"})");
        resources.RegisterText("localisation/fr.json", R"({"Menu.Play":"Jouer"})");
        resources.RegisterText("localisation/es.json", R"({"Menu.Play":"Jugar","Menu.Quit":"Salir"})");
    }
    Localisation& Loc() { return Game().Service<Localisation>(); }
};

TEST_F(LocalisationTest, EachKeyFallsBackToEnglish)
{
    EXPECT_EQ(Loc().Language(), "en");
    EXPECT_EQ(Loc().Text("Menu.Play"), "Play");
    ASSERT_TRUE(Loc().SetLanguage("fr"));
    EXPECT_EQ(Loc().Language(), "fr");
    EXPECT_EQ(Loc().Text("Menu.Play"), "Jouer");
    EXPECT_EQ(Loc().Text("Menu.Quit"), "Quit");
    ASSERT_TRUE(Loc().SetLanguage("es"));
    EXPECT_EQ(Loc().Text("Menu.Quit"), "Salir");
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "localisation"), 0u);
}

TEST_F(LocalisationTest, MissingKeyShowsNothingAndWarnsOnce)
{
    ASSERT_TRUE(Loc().SetLanguage("fr"));
    // The sign-up screen shows its time-out as a bare line break: "Time out" is no key.
    EXPECT_EQ("\n" + Loc().Text("Time out"), "\n");
    EXPECT_EQ(Loc().Text("Time out"), "");
    EXPECT_FALSE(Loc().Find("Time out"));
    EXPECT_FALSE(Loc().HasKey("Time out"));
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "localisation", "Time out"), 1u);

    Loc().SetMissingText(engine::MissingText::Key);
    EXPECT_EQ(Loc().Text("Menu.NotWrittenYet"), "Menu.NotWrittenYet");
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "localisation", "Menu.NotWrittenYet"), 1u);
}

TEST_F(LocalisationTest, LanguageChangeTellsListenersOnce)
{
    std::vector<std::string> heard;
    const auto id = Loc().AddLanguageListener([&](const std::string& code) { heard.push_back(code); });
    Localisation::ListenerId selfRemoving = 0;
    int selfCalls = 0;
    selfRemoving = Loc().AddLanguageListener(
        [&](const std::string&)
        {
            ++selfCalls;
            Loc().RemoveLanguageListener(selfRemoving);
        });

    EXPECT_TRUE(Loc().SetLanguage("fr"));
    EXPECT_TRUE(Loc().SetLanguage("fr")); // no change, no call
    EXPECT_FALSE(Loc().SetLanguage("de"));
    EXPECT_FALSE(Loc().SetLanguage(""));
    EXPECT_EQ(Loc().Language(), "fr");
    EXPECT_TRUE(Loc().SetLanguage("es"));
    Loc().RemoveLanguageListener(id);
    EXPECT_TRUE(Loc().SetLanguage("en"));

    EXPECT_EQ(heard, (std::vector<std::string>{"fr", "es"}));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "localisation", "unknown language"), 2u);
}

TEST_F(LocalisationTest, BrokenTableFallsBackToEnglish)
{
    ExpectErrors("localisation");
    Game().GetResources().RegisterText("localisation/fr.json", R"({"Menu.Play": "Jou)");
    Game().GetResources().RegisterText("localisation/es.json", R"({"Menu.Play": 5, "Menu.Quit": "Salir"})");
    ASSERT_TRUE(Loc().SetLanguage("fr"));
    EXPECT_EQ(Loc().Text("Menu.Play"), "Play");
    EXPECT_EQ(Logs().Count(LogLevel::Error, "localisation"), 1u);
    ASSERT_TRUE(Loc().SetLanguage("es"));
    EXPECT_EQ(Loc().Text("Menu.Play"), "Play");
    EXPECT_EQ(Loc().Text("Menu.Quit"), "Salir");
}

TEST_F(LocalisationTest, TwoInstancesKeepTheirOwnLanguage)
{
    auto second = MakeInstance(5, "second");
    second->GetResources().RegisterText("localisation/en.json", R"({"Menu.Play":"Play"})");
    second->GetResources().RegisterText("localisation/fr.json", R"({"Menu.Play":"Jouer!"})");
    ASSERT_TRUE(second->Service<Localisation>().SetLanguage("fr"));
    EXPECT_EQ(Loc().Language(), "en");
    EXPECT_EQ(Loc().Text("Menu.Play"), "Play");
    EXPECT_EQ(second->Service<Localisation>().Text("Menu.Play"), "Jouer!");
}

TEST(PartLocalisation, FilesOfEachPartJoinTheLanguageTable)
{
    engine::LogCapture logs;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnholt-loc-parts";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "localisation" / "en");
    const auto write = [&](const std::string& path, const std::string& text)
    { std::ofstream(folder / path) << text; };
    write("localisation/en.json", R"({"Menu.Play":"Play"})");
    write("localisation/en/world.json", R"({"World.Fort":"Fort","Menu.Play":"Again"})");
    write("localisation/en/menu.json", R"({"Menu.Quit":"Quit"})");
    write("localisation/en/notes.txt", R"({"Menu.Notes":"not a table"})");
    const engine::Resources resources(folder);
    Localisation loc(resources);
    EXPECT_EQ(loc.Text("World.Fort"), "Fort");
    EXPECT_EQ(loc.Text("Menu.Quit"), "Quit");
    EXPECT_EQ(loc.Text("Menu.Play"), "Play"); // the main table wins a key given twice
    EXPECT_FALSE(loc.Find("Menu.Notes"));
    EXPECT_EQ(logs.Count(LogLevel::Warning, "localisation", "given twice"), 1u);
    std::filesystem::remove_all(folder);
}

TEST(PackagedLocalisation, TablesLoadAndOnlyTranslateEnglishKeys)
{
    engine::LogCapture logs;
    const engine::Resources resources(engine::DefaultResourceFolder());
    for (const std::string& code : Localisation::Languages())
    {
        SCOPED_TRACE(code);
        const auto text = resources.TryReadText("localisation/" + code + ".json");
        ASSERT_TRUE(text);
        Localisation english(resources);
        Localisation other(resources);
        ASSERT_TRUE(other.SetLanguage(code));
        // Every key of the language must exist in English, or the fallback would show nothing.
        std::size_t keys = 0;
        for (std::size_t at = text->find("\""); at != std::string::npos;)
        {
            const std::size_t end = text->find("\"", at + 1);
            const std::string key = text->substr(at + 1, end - at - 1);
            ++keys;
            EXPECT_TRUE(english.Find(key)) << key;
            EXPECT_FALSE(other.Text(key).empty()) << key;
            // Skip the value: the next key starts after the line's end.
            const std::size_t line = text->find('\n', end);
            at = line == std::string::npos ? line : text->find("\"", line);
        }
        EXPECT_GE(keys, 5u);
    }
    EXPECT_EQ(logs.Count(LogLevel::Warning, "localisation"), 0u);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST(SystemLanguage, OnlyKnownLanguagesElseEnglish)
{
    const char* saved = std::getenv("LC_ALL");
    const std::optional<std::string> restore = saved ? std::optional<std::string>(saved) : std::nullopt;
    struct Case
    {
        const char* locale;
        const char* want;
    };
    const Case cases[] = {{"fr_FR.UTF-8", "fr"}, {"es_ES.UTF-8", "es"}, {"en_GB.UTF-8", "en"},
                          {"de_DE.UTF-8", "en"}, {"C", "en"},           {"f", "en"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(Localisation::SystemLanguage(), c.want);
    }
    if (restore)
        ::setenv("LC_ALL", restore->c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

// ---- settings ----

class SettingsTest : public testing_support::HeadlessFixture
{
protected:
    fs::path SettingsFile() { return Game().DataFolder() / Settings::FILE_NAME; }
};

TEST_F(SettingsTest, DefaultsPointAtTheLocalServers)
{
    const Settings s;
    EXPECT_EQ(s.backendUrl, "http://127.0.0.1:8180/");
    EXPECT_EQ(s.roomServer, "127.0.0.1:5056");
    EXPECT_EQ(s.deviceType, "PC");
    EXPECT_FALSE(s.IsMobile());
    EXPECT_EQ(s.launchType, "Release");
    EXPECT_TRUE(s.unknownFlags.empty());
    EXPECT_EQ(s.DataFolderPath(), engine::DefaultDataFolder());
}

TEST_F(SettingsTest, FlagsWinOverTheFileWhichWinsOverDefaults)
{
    WriteText(SettingsFile(), R"({"backendUrl": "http://10.0.0.2:9000", "roomServer": "10.0.0.2:6000",
                                  "windowWidth": 1920, "deviceType": "PC", "Region": "eu"})");
    const Settings s = Settings::FromCommandLine({"--data", Game().DataFolder().string(), "--rooms", "192.168.1.5:7000",
                                                  "--device", "Mobile", "--scene", "Demo", "--headless", "--frames=30",
                                                  "--screenshot", "frame.png", "--set", "Region=us"});
    EXPECT_EQ(s.backendUrl, "http://10.0.0.2:9000/"); // file; a slash added for the request paths
    EXPECT_EQ(s.roomServer, "192.168.1.5:7000");      // flag over file
    EXPECT_EQ(s.windowWidth, 1920);                   // file
    EXPECT_EQ(s.windowHeight, 720);                   // default
    EXPECT_EQ(s.deviceType, "Mobile");                // flag over file
    EXPECT_TRUE(s.IsMobile());
    EXPECT_EQ(s.scene, "Demo");
    EXPECT_TRUE(s.headless);
    EXPECT_EQ(s.frames, 30);
    EXPECT_EQ(s.screenshot, fs::path("frame.png"));
    EXPECT_EQ(s.Get("Region", ""), "us");
    EXPECT_EQ(s.Get("Missing", "fallback"), "fallback");
    EXPECT_EQ(s.DataFolderPath(), Game().DataFolder());
    EXPECT_EQ(s.InstanceDef().dataFolder, Game().DataFolder());
    EXPECT_TRUE(s.unknownFlags.empty());
}

TEST_F(SettingsTest, MalformedFileGivesTheDefaults)
{
    ExpectErrors("settings");
    const char* files[] = {"{\"backendUrl\": \"http://10.0.0.2/\"", "[1, 2]", "", "\"text\"", "\x01\x02"};
    for (const char* text : files)
    {
        SCOPED_TRACE(text);
        WriteText(SettingsFile(), text);
        Logs().Clear();
        Settings s;
        EXPECT_FALSE(s.ApplyFile(SettingsFile()));
        EXPECT_EQ(s.backendUrl, Settings().backendUrl);
        EXPECT_EQ(s.roomServer, Settings().roomServer);
        EXPECT_EQ(Logs().Count(LogLevel::Error, "settings"), 1u);
    }
    Settings s;
    EXPECT_TRUE(s.ApplyFile(DataFolder() / "absent.json")); // no file is no error
}

TEST_F(SettingsTest, BadValuesInTheFileAreSkippedOneByOne)
{
    WriteText(SettingsFile(), R"({"windowWidth": -5, "windowHeight": 600, "deviceType": "Tablet",
                                  "backendUrl": "ftp://x", "roomServer": "nohost", "launchType": "DevLocal",
                                  "internetReachable": false, "list": [1]})");
    Settings& s = Game().Service<Settings>();
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 600);
    EXPECT_EQ(s.deviceType, "PC");
    EXPECT_EQ(s.backendUrl, "http://127.0.0.1:8180/");
    EXPECT_EQ(s.roomServer, "127.0.0.1:5056");
    EXPECT_EQ(s.launchType, "DevLocal");
    EXPECT_FALSE(s.internetReachable);
    EXPECT_FALSE(s.Get("list"));
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "settings"), 5u);
}

TEST_F(SettingsTest, UnknownAndBadFlagsAreKeptAndReported)
{
    Settings s;
    s.ApplyFlags({"--fullscreen", "level2", "--width", "wide", "--height=0", "--device", "Tablet", "--headless=yes",
                  "--backend-url=http://user:hunter2@10.0.0.9/", "--rooms"});
    EXPECT_EQ(s.unknownFlags, (std::vector<std::string>{"--fullscreen", "level2", "--width=wide", "--height=0",
                                                        "--device=Tablet", "--headless=yes", "--rooms"}));
    EXPECT_EQ(s.windowWidth, 1280);
    EXPECT_EQ(s.windowHeight, 720);
    EXPECT_EQ(s.deviceType, "PC");
    EXPECT_FALSE(s.headless);
    EXPECT_EQ(s.backendUrl, "http://user:hunter2@10.0.0.9/");
    EXPECT_EQ(Logs().Count(LogLevel::Warning, "settings"), 7u);
    EXPECT_FALSE(Logs().Contains("hunter2"));
}

// ---- application ----

class ApplicationTest : public testing_support::HeadlessFixture
{
};

TEST_F(ApplicationTest, VersionIsTheProjectVersion)
{
    const std::string version = engine::Application::Version();
    int dots = 0;
    for (char c : version)
    {
        EXPECT_TRUE(c == '.' || (c >= '0' && c <= '9')) << version;
        dots += c == '.';
    }
    EXPECT_EQ(dots, 2) << version;
    EXPECT_NE(version, "0.0.0"); // the build passed the real version
    EXPECT_STREQ(engine::Application::PlatformName(), "Linux");
}

TEST_F(ApplicationTest, QuitStopsTheGame)
{
    EXPECT_FALSE(Game().QuitRequested());
    Game().Service<engine::Application>().Quit();
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(ApplicationTest, ReachabilityFollowsTheProviderElseTheSetting)
{
    auto offline = std::make_shared<Settings>();
    offline->ApplyFlags({"--offline", "--device", "Mobile"});
    Game().ProvideService(offline);
    engine::Application& app = Game().Service<engine::Application>();
    EXPECT_FALSE(app.InternetReachable());
    EXPECT_TRUE(app.IsMobilePlatform());

    std::vector<bool> script = {true, false, true};
    std::size_t next = 0;
    app.SetReachabilityProvider([&] { return script[next++ % script.size()]; });
    EXPECT_TRUE(app.InternetReachable());
    EXPECT_FALSE(app.InternetReachable());
    EXPECT_TRUE(app.InternetReachable());

    app.SetReachabilityProvider(nullptr);
    EXPECT_FALSE(app.InternetReachable());

    auto other = MakeInstance(3, "other");
    EXPECT_TRUE(other->Service<engine::Application>().InternetReachable());
    EXPECT_FALSE(other->Service<engine::Application>().IsMobilePlatform());
}

} // namespace
