/*
 * Runs the backend program as a child process on a free loopback port and lets tests call it as if
 * the calls were blocking. LoopbackBackend starts the process, waits until its port accepts
 * connections and stops it again when destroyed. BackendCalls sends requests through the game's
 * own HTTP client and steps frames until the answer is there. BackendLoopbackFixture ties these
 * together and points the game at the child's address.
 */
#include "tests/core/LoopbackBackend.h"

#include "core/DataBaseHttpCallController.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "engine/services/Crypto.h"

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to the child at the spawn, so the backend gets the same environment as the test.
extern char** environ;

namespace testing_support
{
namespace
{

// Tells whether something is listening on the loopback port by connecting once and closing again
// at once; no data is sent.
bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

// Binds to port 0, which makes the system choose a free port, and reads the choice back. The
// socket is closed before returning, so the port is only probably free when the backend binds it.
// Returns 0 if a step fails.
int LoopbackBackend::FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = 0;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Leaves pid_ and port_ set only when the backend answers on its port, so a caller has to check
// Running() afterwards. Up to five ports are tried, each with its own process and its own waiting
// time.
LoopbackBackend::LoopbackBackend(const std::filesystem::path& folder) : log_(folder / "backend.log")
{
    std::filesystem::create_directories(folder);
    const std::string db = (folder / "backend.db").string();
    // A port taken by someone else between the probe and the start: try another.
    for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt)
    {
        const int port = FreePort();
        const std::string portText = std::to_string(port);
        std::vector<std::string> args = {VARNHOLT_BACKEND_PATH, "--db", db, "--port", portText, "--dev"};
        // The pointers lead into the strings of args, which therefore must stay unchanged until
        // the spawn.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // The argument list has to end with a null pointer; that is how its length is found.
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The error output goes to the log file, where LatestCode looks for the codes. It is
        // appended, so a second attempt does not wipe what the first one wrote.
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, VARNHOLT_BACKEND_PATH, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The program could not be started at all, which another port would not cure, so no
        // further attempt is made.
        if (spawned != 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            int status = 0;
            // With WNOHANG this returns the pid only if the child has ended, and it also collects
            // it. Setting pid to -1 then keeps the clean-up below from signalling a process that
            // is gone.
            if (::waitpid(pid, &status, WNOHANG) == pid)
            {
                pid = -1; // it stopped: the port was taken
                break;
            }
            if (Accepts(port))
            {
                pid_ = pid;
                port_ = port;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Still alive after ten seconds but not accepting: it is killed and collected before the
        // next attempt, so no child is left behind.
        if (pid > 0)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

LoopbackBackend::~LoopbackBackend()
{
    if (pid_ <= 0)
        return;
    // The server may sit out a kept-alive connection before it stops; the test is over either way.
    ::kill(pid_, SIGTERM);
    // Gives the child 20 times 10 ms, about a fifth of a second, to end by itself. After that it
    // is killed, and the last wait blocks until it has been collected.
    for (int i = 0; i < 20; ++i)
    {
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

std::string LoopbackBackend::BaseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

// Reads the whole log and keeps the last match, so the newest code wins. A line ending in
// "development code for ann: 4711" gives "4711"; the search for the colon runs from the end of the
// line. Empty if no code was logged.
std::string LoopbackBackend::LatestCode() const
{
    std::ifstream in(log_);
    std::string line;
    std::string code;
    constexpr std::string_view marker = "development code for ";
    while (std::getline(in, line))
    {
        const auto at = line.find(marker);
        if (at == std::string::npos)
            continue;
        const auto colon = line.rfind(": ");
        if (colon != std::string::npos && colon > at)
            code = line.substr(colon + 2);
    }
    return code;
}

// Returns the text between the first opening and the first closing tag. For
// "<Status>Success</Status>" the closing tag is at 15 and the opening one takes 8, which leaves 7
// characters. "(absent)" keeps a missing tag apart from an empty one.
std::string BackendCalls::Tag(const std::string& body, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const auto start = body.find(open);
    const auto end = body.find("</" + name + ">");
    if (start == std::string::npos || end == std::string::npos || end < start)
        return "(absent)";
    return body.substr(start + open.size(), end - start - open.size());
}

namespace
{
// Turns a request into a plain result by stepping the game until it is done, for at most 2000
// frames. With the pause of a millisecond per frame that is at least two seconds before it gives
// up with "(no answer)".
std::string Wait(engine::HeadlessRunner& runner, const std::shared_ptr<engine::HttpRequest>& request)
{
    for (int frame = 0; frame < 2000 && !request->IsDone(); ++frame)
    {
        runner.Step();
        BackendLoopbackFixture::PaceForBackend();
    }
    if (request->NoAnswer() || !request->IsDone())
        return "(no answer)";
    return request->Body();
}

// Puts the action first and other fields after it, as in
// "Varnholt?Action=DisplayScore&Format=Pipe"; without fields no stray ampersand is left at the
// end.
std::string Url(const std::string& base, const std::string& script, const std::string& action,
                const engine::UrlFields& query)
{
    std::string url = base + script + "?Action=" + action;
    if (!query.empty())
        url += "&" + engine::BuildQuery(query);
    return url;
}
} // namespace

std::string BackendCalls::Post(const std::string& script, const std::string& action, const engine::UrlFields& form,
                               const engine::UrlFields& query)
{
    return Wait(runner, game.Service<engine::HttpClient>().PostForm(Url(baseUrl, script, action, query), form));
}

std::string BackendCalls::Get(const std::string& script, const std::string& action, const engine::UrlFields& query)
{
    return Wait(runner, game.Service<engine::HttpClient>().Get(Url(baseUrl, script, action, query)));
}

// Creates an account, confirms it and logs in, and returns the session token, or an empty string
// if a step fails. When the backend turned a step down, its answer is kept in lastFailure for the
// test's message.
std::string BackendCalls::Register(LoopbackBackend& backend, const std::string& email, const std::string& nick,
                                   const std::string& password)
{
    const auto salt = engine::RandomSalt(20);
    if (!salt)
        return {};
    // The account is created with a 20-byte key derived from password and salt, both sent as
    // Base64. The login further down sends the password itself.
    const auto key = engine::Pbkdf2HmacSha1(password, *salt, 1000, 20);
    if (!key)
        return {};
    const std::string created = Post("VarnholtLogin", "CreationAccount",
                                     {{"AccountEmail", email},
                                      {"AccountPlayerName", nick},
                                      {"Password", engine::Base64Encode(*key)},
                                      {"Salt", engine::Base64Encode(*salt)}});
    if (Tag(created, "Status") != "Success")
    {
        lastFailure = created;
        return {};
    }
    // The code is read from the log only after the creation succeeded, so the newest one is that
    // of this account.
    const std::string validated = Post("VarnholtLogin", "ValidateEmailByTemporaryCode",
                                       {{"AccountEmail", email}, {"Code", backend.LatestCode()}});
    if (Tag(validated, "Status") != "Success")
    {
        lastFailure = validated;
        return {};
    }
    const std::string login = Post("VarnholtLogin", "Login", {{"AccountEmail", email}, {"Password", password}});
    const std::string token = Tag(login, "SessionToken");
    if (token == "(absent)")
        lastFailure = login;
    return token == "(absent)" ? std::string() : token;
}

void BackendLoopbackFixture::PaceForBackend()
{
    // Frames without a pause would use up the frame limit before another process had time to
    // answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void BackendLoopbackFixture::SetUp()
{
    HeadlessFixture::SetUp();
    backend_ = std::make_unique<LoopbackBackend>(DataFolder() / "backend");
    // Stops the set-up here if the backend is not running, since the steps below need its address.
    ASSERT_TRUE(backend_->Running()) << "varnholt-backend did not start";
    runner_ = std::make_unique<engine::HeadlessRunner>(Game());
    calls_ = std::make_unique<BackendCalls>(BackendCalls{Game(), *runner_, backend_->BaseUrl(), {}});
    game::DataBaseHttpCallController::Shared::Of(Game()).urlBase = backend_->BaseUrl();
}

void BackendLoopbackFixture::TearDown()
{
    // Taken down in the reverse order of the set-up: the calls were built on the runner and the
    // runner on the game, so each goes before what it uses.
    calls_.reset();
    runner_.reset();
    backend_.reset();
    HeadlessFixture::TearDown();
}

} // namespace testing_support
