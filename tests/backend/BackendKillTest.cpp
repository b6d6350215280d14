// The backend process killed outright (kill -9) again and again while captains write: every write it
// acknowledged is still there when it comes back.
#include "backend/Backend.h"
#include "backend/Crypto.h"
#include "backend/ServerLog.h"
#include "backend/SqliteStorage.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <random>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the server
// inherits the test's environment.
extern char** environ;

namespace
{
constexpr int CAPTAINS = 4;
// Every round restarts the server on the same file, so later rounds also run on data that has
// already lived through kills.
constexpr int KILLS = 12;

// Binding to port 0 makes the system choose, and getsockname tells which port it was. The socket
// is closed again so that the server process can bind the number itself. Returns 0 when a step
// fails.
int FreeTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

std::string Email(int captain)
{
    return "captain" + std::to_string(captain) + "@example.org";
}
// Derived from the index alone, so the seeded session and the writer thread arrive at the same
// token.
std::string Token(int captain)
{
    return "kill-test-token-" + std::to_string(captain);
}

// The last room each captain's presence names, read from the file while no server runs.
std::vector<long> StoredRooms(const std::string& db)
{
    auto storage = backend::SqliteStorage::Open(db);
    // -1 stands for a captain without a row, or for all of them if the file cannot be opened. It
    // lies below every number sent, so a lost row fails the check once something was acknowledged.
    std::vector<long> rooms(CAPTAINS, -1);
    if (!storage)
        return rooms;
    // Account ids start at 1, so captain 0 is account 1, as seeded by the test.
    for (int c = 0; c < CAPTAINS; ++c)
        if (auto rows = storage->Query("SELECT room FROM presence WHERE account_id = ?", {std::int64_t{c + 1}});
            rows && !rows->empty())
            rooms[static_cast<std::size_t>(c)] = std::stol((*rows)[0][0]);
    return rooms;
}
} // namespace

// Each round starts the server, lets four threads write, kills it and reads the file. Two bounds
// are kept per captain, the last number acknowledged and the last one sent, and the stored number
// must lie between them.
TEST(BackendKills, NoAcknowledgedWriteIsLost)
{
    std::random_device seed;
    const auto dir = std::filesystem::temp_directory_path() / ("varnholt-kill-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "backend.db").string();
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    {
        // Captains with open sessions, written straight into the file.
        auto storage = backend::SqliteStorage::Open(db);
        ASSERT_TRUE(storage);
        backend::BackendConfig config;
        config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
        backend::Backend service(*storage, config);
        ASSERT_TRUE(service.Initialise());
        for (int c = 0; c < CAPTAINS; ++c)
        {
            ASSERT_TRUE(storage->Execute(
                "INSERT INTO accounts (id, email, nick, nick_lower, key_hash, hash_salt,"
                " client_salt, validated, current_ship, created)"
                " VALUES (?, ?, ?, ?, '', '', '', 1, 100100201, 0)",
                {std::int64_t{c + 1}, Email(c), "Kill" + std::to_string(c), "kill" + std::to_string(c)}));
            // The table holds the hex SHA-256 of the token, while the writers send the token
            // itself. The expiry lies far enough ahead for the sessions to last through all
            // rounds.
            ASSERT_TRUE(storage->Execute("INSERT INTO sessions (token_hash, account_id, expires) VALUES (?, ?, ?)",
                                         {backend::Crypto::Hex(backend::Crypto::Sha256(Token(c))), std::int64_t{c + 1},
                                          std::int64_t{4000000000}}));
        }
    }

    // Both lists outlive the rounds, so a captain with no acknowledgement in one round is still
    // held to its earlier one. Each thread writes only its own element, and the main thread reads
    // them after the joins, so no lock is needed.
    std::vector<long> acknowledged(CAPTAINS, -1);
    std::vector<long> sent(CAPTAINS, -1);
    long next = 0;
    for (int round = 0; round < KILLS; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        const int port = FreeTcpPort();
        std::vector<std::string> args = {VARNHOLT_BACKEND_PATH, "--db", db, "--port", std::to_string(port)};
        // The pointers refer to the strings in args, which must stay unchanged until the spawn.
        // The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        // posix_spawn returns the error number itself, so 0 is the only success.
        ASSERT_EQ(posix_spawn(&pid, VARNHOLT_BACKEND_PATH, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        {
            httplib::Client probe("127.0.0.1", port);
            bool up = false;
            // Any HTTP answer counts as up, whatever its status. The pauses add up to about 5
            // seconds before the test gives up.
            for (int i = 0; i < 500 && !up; ++i)
                if (!(up = static_cast<bool>(probe.Get("/"))))
                    std::this_thread::sleep_for(std::chrono::milliseconds(10)); // waiting for the process
            ASSERT_TRUE(up);
        }

        // Each captain writes its presence in turn, a rising number as its room; the server is killed
        // once a round's share of writes has been acknowledged, in the middle of whatever comes next.
        std::atomic<int> acks{0};
        std::vector<std::thread> writers;
        std::vector<long> seq(CAPTAINS);
        for (int c = 0; c < CAPTAINS; ++c)
        {
            // Captain 3 starts round 2 at 200000 + 3000000 = 3200000. Only the order within one
            // captain matters, as captains are never compared with each other.
            seq[static_cast<std::size_t>(c)] = next + c * 1000000L;
            writers.emplace_back(
                [&, c]
                {
                    httplib::Client client("127.0.0.1", port);
                    client.set_read_timeout(5, 0);
                    long& mine = seq[static_cast<std::size_t>(c)];
                    while (true)
                    {
                        // Noted before the request goes out. If the server stores the write but
                        // dies before answering, the stored number is still within this bound.
                        sent[static_cast<std::size_t>(c)] = mine;
                        auto result = client.Post("/VarnholtLogin?Action=UpdateOnlineStatusOnBDD",
                                                  httplib::Params{{"AccountEmail", Email(c)},
                                                                  {"SessionToken", Token(c)},
                                                                  {"OnlineStatus", "True"},
                                                                  {"RoomName", std::to_string(mine)}});
                        if (!result || result->body.find("<Status>Success</Status>") == std::string::npos)
                            return; // the server is gone
                        // Set only after a success. With mine at 5, this records 5 and the next
                        // turn sends 6, so a kill at that point may leave 5 or 6 in the file.
                        acknowledged[static_cast<std::size_t>(c)] = mine++;
                        ++acks;
                    }
                });
        }
        // Counted over all captains: 150 in the first round, 187 in the second, 557 in the last,
        // so the kill comes at a different point each time.
        const int share = 150 + 37 * round;
        // The writers do not stop by themselves at the share, so requests are still under way when
        // the signal is sent.
        while (acks < share)
            std::this_thread::yield();
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // With the process dead, each writer's next request fails and its loop ends.
        for (auto& w : writers)
            w.join();
        // Keeps a captain's numbers rising from round to round, provided it writes fewer than
        // 100000 in one. Without that, an old row could pass for a new one.
        next += 100000;

        // Read only after waitpid and the joins, so neither the server nor a writer can change
        // anything during the comparison.
        const auto stored = StoredRooms(db);
        for (int c = 0; c < CAPTAINS; ++c)
        {
            // What was acknowledged is there; at most the one write in flight got in beyond it.
            const long have = stored[static_cast<std::size_t>(c)];
            EXPECT_GE(have, acknowledged[static_cast<std::size_t>(c)]) << "captain " << c;
            EXPECT_LE(have, sent[static_cast<std::size_t>(c)]) << "captain " << c;
        }
    }
    backend::ServerLog::SetSink({});
    // A failed run leaves the database file behind; a passing one removes it.
    if (!::testing::Test::HasFailure())
        std::filesystem::remove_all(dir);
}
