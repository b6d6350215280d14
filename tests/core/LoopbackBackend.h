#pragma once
// The stand-in backend executable on a free loopback port with a fresh database, for tests of the
// game's backend clients over real HTTP. Development mode, so e-mail codes reach its log.
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/http/Url.h"
#include "tests/support/HeadlessFixture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace testing_support
{

class LoopbackBackend
{
public:
    // Starts the process and waits until it accepts connections; Running() tells whether it did.
    explicit LoopbackBackend(const std::filesystem::path& folder);
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    bool Running() const { return pid_ > 0 && port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    // The last code the backend mailed (to its log) for an address; empty when none came.
    std::string LatestCode() const;

    // A loopback port nothing listens on (bound once, then released).
    static int FreePort();

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Blocking helpers on a game instance's HTTP client, stepping its frames until the answer comes.
struct BackendCalls
{
    engine::GameInstance& game;
    engine::HeadlessRunner& runner;
    std::string baseUrl;

    // The body of the answer, or "(no answer)".
    std::string Post(const std::string& script, const std::string& action, const engine::UrlFields& form,
                     const engine::UrlFields& query = {});
    std::string Get(const std::string& script, const std::string& action, const engine::UrlFields& query = {});
    // Signs up with the client's own key derivation, validates through the mailed code, logs in;
    // returns the session token (empty on failure).
    std::string Register(LoopbackBackend& backend, const std::string& email, const std::string& nick,
                         const std::string& password);

    std::string lastFailure; // the answer that stopped the last Register

    static std::string Tag(const std::string& body, const std::string& name);
};

// A headless game whose backend base address is the stand-in running on loopback.
class BackendLoopbackFixture : public HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // As the headless fixture's, but each frame also gives the backend process a millisecond of
    // the wall clock: an answer from another process takes wall time, while frames of a small scene
    // pass in microseconds, so a busy machine would otherwise run out the game's own 5 s time-out
    // (counted in frame time here) before the answer could come.
    template <class F> bool StepUntil(F&& condition, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
                return true;
            Step();
            PaceForBackend();
        }
        return condition();
    }

public:
    static void PaceForBackend();

protected:
    std::unique_ptr<LoopbackBackend> backend_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
    std::unique_ptr<BackendCalls> calls_;
};

} // namespace testing_support
