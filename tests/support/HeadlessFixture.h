#pragma once
// A fresh headless game instance per test: fixed 1/60 s step, reseeded random source, its own
// temporary data folder, and a log capture that fails the test on any unexpected error line.
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace testing_support
{

// Temporary folder removed when the test passes, kept for a look when it fails.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class HeadlessFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Allows error lines with this tag (any number) until the end of the test.
    void ExpectErrors(std::string tag) { allowedErrorTags_.push_back(std::move(tag)); }

    engine::GameInstance& Game() { return *game_; }
    engine::Scene& GetScene() { return game_->GetScene(); }
    void Step(int frames = 1) { runner_->Step(frames); }
    void StepSeconds(float seconds) { runner_->StepSeconds(seconds); }
    template <class F> bool StepUntil(F&& condition, int maxFrames = 600)
    {
        return runner_->StepUntil(std::forward<F>(condition), maxFrames);
    }
    // A second instance for tests that run two games side by side.
    std::unique_ptr<engine::GameInstance> MakeInstance(uint64_t seed, const std::string& name);

    engine::LogCapture& Logs() { return *logs_; }
    const std::filesystem::path& DataFolder() const { return temp_->Path(); }

    uint64_t seed = 12345;

private:
    std::unique_ptr<TempFolder> temp_;
    std::unique_ptr<engine::LogCapture> logs_;
    std::unique_ptr<engine::GameInstance> game_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::vector<std::string> allowedErrorTags_;
};

} // namespace testing_support
