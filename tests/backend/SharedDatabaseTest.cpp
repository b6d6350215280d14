// Two backend processes serving one PostgreSQL database, as behind a load balancer.
#include "backend/Crypto.h"
#include "backend/PgStorage.h"
#include "tests/backend/BackendFixture.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this. It hands the test's own environment on to the
// spawned processes.
extern char** environ;

namespace
{

using backend::Crypto;

// Used when VARNHOLT_SOAK_SECONDS is not set.
constexpr int DEFAULT_SOAK_SECONDS = 30;
constexpr int SOAK_THREADS = 8;
constexpr std::int64_t ITEM_ID = 100101104; // 1,200 gold in the shop
// Has to equal what the shop charges for ITEM_ID: one test gives a captain exactly this much gold,
// the other multiplies it by the number of items bought.
constexpr std::int64_t ITEM_PRICE = 1200;
constexpr const char* SHIP_ID = "100100201";

// The address is zeroed, so the port asked for is 0 and the kernel picks a free one, which
// getsockname then reads back. The socket is closed before returning because the backend must bind
// the port itself. Returns 0 if either call fails.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// One varnholt-backend process on a loopback port, stopped when this goes.
class BackendProcess
{
public:
    // Starts the process and waits up to ten seconds for it to answer. It returns in either case,
    // so the caller has to ask Running() whether the start worked.
    BackendProcess(const std::string& db, const std::filesystem::path& log)
    {
        port_ = FreePort();
        std::vector<std::string> args = {VARNHOLT_BACKEND_PATH, "--db", db, "--port", std::to_string(port_), "--dev"};
        // These pointers lead into the strings of args, which must stay alive and unchanged until
        // posix_spawn has returned. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard error goes to the log that TearDown searches for errors, and standard output is
        // thrown away.
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, VARNHOLT_BACKEND_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(10, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Any HTTP response ends the wait, even an error status, since it proves that the server
        // is listening. Without a child the loop is skipped.
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline && !client_->Get("/"))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~BackendProcess()
    {
        // The guard matters: kill with -1 would signal every process this user may signal. Waiting
        // for the exit also means that the log is complete once the destructor returns.
        if (pid_ > 0)
        {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Asks over HTTP instead of looking at the pid, because a child that exited right after
    // starting still has one.
    bool Running() const { return pid_ > 0 && static_cast<bool>(client_->Get("/")); }
    int Port() const { return port_; }

private:
    // -1 means that no child was started.
    pid_t pid_ = -1;
    int port_ = 0;
    // Serves only the start-up wait and Running(). The requests of the tests go through PostTo
    // with clients of their own.
    std::unique_ptr<httplib::Client> client_;
};

// Adds two backend processes to the database the base fixture has set up. Tests register captains
// and inspect rows through the base fixture while the processes serve the requests under test, so
// both sides must see the same data.
class SharedDatabase : public BackendFixture
{
protected:
    void SetUp() override
    {
        // The processes run on the real clock: sessions opened here must not look stale to them.
        now_ = static_cast<std::int64_t>(std::time(nullptr));
        BackendFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be noticed here before any process is started.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (pgDatabase_.empty())
            GTEST_SKIP() << "two processes share a database only on PostgreSQL";
        const std::string db = backend::PgStorage::WithDatabase(pgAdminUrl_, pgDatabase_);
        for (int i = 0; i < 2; ++i)
        {
            // Stored before it is checked, so a process that did not start properly is still
            // cleaned up by TearDown.
            processes_.push_back(
                std::make_unique<BackendProcess>(db, dir_ / ("backend-" + std::to_string(i) + ".log")));
            ASSERT_TRUE(processes_.back()->Running()) << "backend process " << i << " did not start";
        }
    }
    void TearDown() override
    {
        // Stopping the processes comes first, so that the logs are finished before they are read
        // and nobody is using the database when the base fixture tears down.
        processes_.clear();
        // Conflicts between the processes are replayed, never reported as failures.
        for (int i = 0; i < 2 && !pgDatabase_.empty(); ++i)
        {
            std::ifstream log(dir_ / ("backend-" + std::to_string(i) + ".log"));
            for (std::string line; std::getline(log, line);)
                EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
        }
        BackendFixture::TearDown();
    }

    // A request to one of the two processes, on a connection of the calling thread's own.
    static std::string PostTo(int port, const std::string& script, const std::string& action,
                              const httplib::Params& form)
    {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(10, 0);
        auto result = client.Post(("/" + script + "?Action=" + action).c_str(), form);
        // A refusal comes with status 200 and is returned as its body. "no answer" stands for a
        // failed connection, a timeout or another status, and the soak test counts it by this
        // exact text.
        return result && result->status == 200 ? result->body : "no answer";
    }
    // Works on its own copy of the form, so the caller lists just the fields of the action.
    static httplib::Params Session(const Account& a, httplib::Params more = {})
    {
        more.emplace("AccountEmail", a.email);
        more.emplace("SessionToken", a.token);
        return more;
    }
    std::int64_t Gold(const Account& a)
    {
        return std::stoll(Query1("SELECT gold FROM accounts WHERE email = ?", {a.email}));
    }

    // Held by pointer because a BackendProcess can be neither copied nor moved: it has its own
    // destructor and a unique_ptr member.
    std::vector<std::unique_ptr<BackendProcess>> processes_;
};

// The captain can pay for exactly one item and asks both processes for it at the same moment.
// Without protection both could read 1200, both write 0 and both report success. The race is not
// certain to happen in a given round, so ten rounds run, each with a new captain.
TEST_F(SharedDatabase, TheSameGoldSpentAtOnceOnBothProcessesIsChargedOnce)
{
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE(round);
        const Account captain =
            Register("spender" + std::to_string(round) + "@example.org", "Spender" + std::to_string(round));
        ASSERT_TRUE(storage_->Execute("UPDATE accounts SET gold = ? WHERE email = ?", {ITEM_PRICE, captain.email}));
        // A starting gate: each thread reports in and spins until both are there, so that the
        // requests leave as close together as possible.
        std::atomic<int> ready{0};
        // Each thread writes only its own element and the results are read after the joins, so no
        // lock is needed.
        std::string answers[2];
        std::vector<std::thread> buyers;
        for (int side = 0; side < 2; ++side)
            buyers.emplace_back(
                [&, side]
                {
                    ++ready;
                    while (ready.load() < 2)
                        std::this_thread::yield();
                    answers[side] = PostTo(
                        processes_[side]->Port(), "VarnholtShopTransaction", "BuyItem",
                        Session(captain, {{"EntityID", SHIP_ID}, {"ConsumableEntityID", std::to_string(ITEM_ID)}}));
                });
        for (auto& t : buyers)
            t.join();
        // The two flags add up as 0 or 1. A sum of 2 is a double sale, a sum of 0 means that both
        // buyers were turned away although one could pay.
        EXPECT_EQ(IsSuccess(answers[0]) + IsSuccess(answers[1]), 1) << answers[0] << "\n" << answers[1];
        EXPECT_EQ(Gold(captain), 0);
        EXPECT_EQ(Query1("SELECT item_count FROM ship_items s JOIN accounts a ON a.id = s.account_id"
                         " WHERE a.email = ? AND s.item_id = ?",
                         {captain.email, ITEM_ID}),
                  "1");
    }
}

// Threads write through both processes for a while and note only what was acknowledged. Afterwards
// the notes are held against the database, so both a lost write and one applied twice come to
// light.
TEST_F(SharedDatabase, EveryAcknowledgedWriteIsThereOnceAndBalancesMatchTheirCharges)
{
    int seconds = DEFAULT_SOAK_SECONDS;
    // Text that is no number reads as 0 and is raised to one second.
    if (const char* text = std::getenv("VARNHOLT_SOAK_SECONDS"))
        seconds = std::max(1, std::atoi(text));

    // Two captains a thread, befriended so they can mail each other, with gold for a few items.
    std::vector<std::pair<Account, Account>> crews;
    for (int t = 0; t < SOAK_THREADS; ++t)
    {
        const std::string n = std::to_string(t);
        Account a = Register("a" + n + "@example.org", "CaptainA" + n);
        Account b = Register("b" + n + "@example.org", "CaptainB" + n);
        const std::int64_t ida = std::stoll(a.id), idb = std::stoll(b.id);
        ASSERT_TRUE(storage_->Execute("INSERT INTO friendships (account_id, friend_id) VALUES (?, ?), (?, ?)",
                                      {ida, idb, idb, ida}));
        crews.emplace_back(std::move(a), std::move(b));
    }
    // Taken before the threads start, as the base from which the charges are subtracted at the
    // end.
    std::map<std::string, std::int64_t> startGold;
    for (const auto& [a, b] : crews)
    {
        startGold[a.email] = Gold(a);
        startGold[b.email] = Gold(b);
    }

    // Guards the two lists and the two maps below while the threads run. After the joins they are
    // read without it.
    std::mutex mutex;
    std::vector<std::string> signedUp, mailed;
    std::map<std::string, std::int64_t> charged;
    std::map<std::string, int> bought;
    std::atomic<int> requests{0}, unanswered{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < SOAK_THREADS; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Only refers to the pair, so crews must not grow or shrink while the threads run.
                const auto& [a, b] = crews[static_cast<std::size_t>(t)];
                for (int i = 0; std::chrono::steady_clock::now() < until; ++i)
                {
                    // A thread changes process with each request. There are three actions and two
                    // processes, so six turns bring each action to both: thread 0 signs up on
                    // process 0 at i = 0 and on process 1 at i = 3.
                    const int port = processes_[static_cast<std::size_t>((t + i) % 2)]->Port();
                    // The thread and turn together are unique in the run, which lets the final
                    // checks find a single sign-up or mail by its text.
                    const std::string tag = std::to_string(t) + "-" + std::to_string(i);
                    std::string body;
                    switch (i % 3)
                    {
                    case 0:
                    {
                        const auto salt = *Crypto::RandomBytes(20);
                        const std::string email = "new" + tag + "@example.org";
                        body =
                            PostTo(port, "VarnholtLogin", "CreationAccount",
                                   {{"AccountEmail", email},
                                    {"AccountPlayerName", "New" + std::to_string(t) + "x" + std::to_string(i)},
                                    {"Password", Crypto::Base64Encode(Crypto::Pbkdf2Sha1("pw-" + tag, salt, 1000, 20))},
                                    {"Salt", Crypto::Base64Encode(salt)}});
                        if (IsSuccess(body))
                        {
                            std::lock_guard lock(mutex);
                            signedUp.push_back(email);
                        }
                        break;
                    }
                    case 1:
                    {
                        // Purchases fall on i = 1, 4, 7 and so on, alternately odd and even, so
                        // the two captains take turns as buyer.
                        const Account& buyer = i % 2 ? a : b;
                        body = PostTo(
                            port, "VarnholtShopTransaction", "BuyItem",
                            Session(buyer, {{"EntityID", SHIP_ID}, {"ConsumableEntityID", std::to_string(ITEM_ID)}}));
                        // A captain's starting 5000 gold pays for four items at most, so later
                        // purchases are refused as a matter of course. They add nothing to the
                        // notes, and they still count as answered.
                        if (IsSuccess(body))
                        {
                            std::lock_guard lock(mutex);
                            // Adds what the server says it charged, not ITEM_PRICE, so the end can
                            // compare the balance with the answers and the answers with the price
                            // separately.
                            charged[buyer.email] += std::stoll(Tag(body, "IntegerValue"));
                            ++bought[buyer.email];
                        }
                        break;
                    }
                    default:
                    {
                        const std::string text = "msg " + tag;
                        body = PostTo(port, "Varnholt", "SendMessageToFriend",
                                      Session(a, {{"FKReceptorPlayerID", b.id}, {"Message", text}}));
                        if (IsSuccess(body))
                        {
                            std::lock_guard lock(mutex);
                            mailed.push_back(text);
                        }
                        break;
                    }
                    }
                    ++requests;
                    if (body == "no answer")
                        ++unanswered;
                }
            });
    for (auto& t : threads)
        t.join();

    // More than 24 requests in all, which is more than one full round of the three actions per
    // thread on average.
    EXPECT_GT(requests.load(), SOAK_THREADS * 3);
    EXPECT_EQ(unanswered.load(), 0);
    EXPECT_FALSE(signedUp.empty());
    EXPECT_FALSE(mailed.empty());
    // A count of 0 is an acknowledged write that was lost, a count of 2 one that was applied
    // twice, for instance by a replay.
    for (const std::string& email : signedUp)
        EXPECT_EQ(Query1("SELECT COUNT(*) FROM accounts WHERE email = ?", {email}), "1") << email;
    for (const std::string& text : mailed)
        EXPECT_EQ(Query1("SELECT COUNT(*) FROM mails WHERE message = ?", {text}), "1") << text;
    for (const auto& [email, gold] : startGold)
    {
        SCOPED_TRACE(email);
        // For a captain who never bought anything, charged[email] inserts and yields 0, so the
        // balance must equal the starting gold.
        EXPECT_EQ(std::stoll(Query1("SELECT gold FROM accounts WHERE email = ?", {email})), gold - charged[email]);
        EXPECT_EQ(charged[email], bought[email] * ITEM_PRICE);
        const std::string items = Query1("SELECT COALESCE(SUM(s.item_count), 0) FROM ship_items s JOIN accounts a"
                                         " ON a.id = s.account_id WHERE a.email = ? AND s.item_id = ?",
                                         {email, ITEM_ID});
        // The third side of the same account: gold could be right while an item was lost or
        // delivered twice.
        EXPECT_EQ(std::stoll(items), bought[email]);
    }
    std::printf("%d requests over two processes in %d s; %zu sign-ups, %zu mails acknowledged\n", requests.load(),
                seconds, signedUp.size(), mailed.size());
}

} // namespace

// Translate works on text alone, so this needs neither the fixture nor a server and also runs
// where PostgreSQL is missing.
TEST(PostgresStatements, PlacesAndTableTypesTranslate)
{
    struct Case
    {
        const char* portable;
        const char* postgres;
    };
    // Question marks become $1, $2 in order, but one inside quotes is text and uses up no number.
    // INTEGER becomes BIGINT because PostgreSQL's own INTEGER has only 32 bits. Only the primary
    // key named id gets generated values, so account_id stays a plain BIGINT key. The last case
    // shows that INTEGER is replaced as a whole word, not as part of a name.
    const Case cases[] = {
        {"SELECT gold FROM accounts WHERE id = ? AND email = ?",
         "SELECT gold FROM accounts WHERE id = $1 AND email = $2"},
        {"SELECT '?' || name FROM a WHERE b = ?", "SELECT '?' || name FROM a WHERE b = $1"},
        {"CREATE TABLE IF NOT EXISTS outbox (id INTEGER PRIMARY KEY, created INTEGER NOT NULL)",
         "CREATE TABLE IF NOT EXISTS outbox (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, created BIGINT "
         "NOT NULL)"},
        {"CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, account_id INTEGER PRIMARY KEY)",
         "CREATE TABLE t (id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, account_id BIGINT PRIMARY KEY)"},
        {"UPDATE t SET INTEGER_count = ?", "UPDATE t SET INTEGER_count = $1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.portable);
        EXPECT_EQ(backend::PgStorage::Translate(c.portable), c.postgres);
    }
}
