/*
 * Gives each test its own game inside its own folder. Set-up goes from the folder to the log
 * capture, the instance and last the runner, since the instance's data folder lies in the
 * temporary folder and the runner works on the instance. Tear-down first drops the runner and the
 * game, then reads the captured log, so errors logged while the game shuts down are judged as
 * well. A further instance can only be made between the two, while the temporary folder exists.
 */
#include "tests/support/HeadlessFixture.h"

#include <atomic>
#include <random>
#include <unistd.h>

namespace testing_support
{
namespace
{
std::atomic<int> g_counter{0};
}

// The process id keeps parallel runs apart and the counter keeps folders within one process apart;
// the test name only helps a person find the right one.
TempFolder::TempFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "varnholt";
    // Parameterised and typed tests have slashes in their names, which would turn one folder into
    // a nested path.
    for (char& c : name)
        if (c == '/')
            c = '_';
    path_ = std::filesystem::temp_directory_path() /
            ("varnholt-test-" + std::to_string(::getpid()) + "-" + std::to_string(g_counter++) + "-" + name);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (info && info->result() && info->result()->Failed())
        return;
    // With an error code the removal reports failure without throwing, which matters in a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void HeadlessFixture::SetUp()
{
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    temp_ = std::make_unique<TempFolder>();
    logs_ = std::make_unique<engine::LogCapture>();
    engine::GameInstanceDef def;
    def.seed = seed;
    def.dataFolder = temp_->Path() / "data";
    def.headless = true;
    def.name = "test";
    std::filesystem::create_directories(def.dataFolder);
    game_ = std::make_unique<engine::GameInstance>(def);
    runner_ = std::make_unique<engine::HeadlessRunner>(*game_);
}

void HeadlessFixture::TearDown()
{
    runner_.reset();
    game_.reset();
    for (const engine::LogEntry& e : logs_->Entries())
    {
        if (e.level != engine::LogLevel::Error)
            continue;
        // Tags must match exactly, and one allowed tag excuses any number of entries.
        bool allowed = false;
        for (const std::string& tag : allowedErrorTags_)
            allowed = allowed || tag == e.tag;
        if (!allowed)
            ADD_FAILURE() << "unexpected error log [" << e.tag << "]: " << e.text;
    }
    logs_.reset();
    temp_.reset();
}

// The new data folder is a sibling of the main game's "data", so a name of "data" would make both
// instances share one folder.
std::unique_ptr<engine::GameInstance> HeadlessFixture::MakeInstance(uint64_t instanceSeed, const std::string& name)
{
    engine::GameInstanceDef def;
    def.seed = instanceSeed;
    def.dataFolder = temp_->Path() / name;
    def.headless = true;
    def.name = name;
    std::filesystem::create_directories(def.dataFolder);
    return std::make_unique<engine::GameInstance>(def);
}

} // namespace testing_support
