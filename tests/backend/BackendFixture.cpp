/*
 * Runs a complete backend inside the test process and talks to it through a real HTTP client.
 * SetUp builds storage, backend, server, listening thread and client in that order, each resting
 * on the one before, and TearDown stops the thread before releasing them. Post and Get go through
 * the socket, while Query1 reads the storage directly, so a test can compare an answer with what
 * was stored. Time is the plain member now_, which tests move forward by hand.
 */
#include "tests/backend/BackendFixture.h"

#include "backend/Crypto.h"
#include "backend/OpenStorage.h"
#include "backend/PgStorage.h"
#include "backend/ServerLog.h"

#include <cstdlib>
#include <random>

using backend::Crypto;

// A failed assertion or a skip returns from here early, leaving later members null. GoogleTest
// still calls TearDown, which is why that checks what exists.
void BackendFixture::SetUp()
{
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() / ("varnholt-backend-test-" + std::to_string(seed()));
    std::filesystem::create_directories(dir_);
    backend::ServerLog::SetSink([](std::string_view, std::string_view, std::string_view) {});
    if (const char* store = std::getenv("VARNHOLT_TEST_STORE"); store && std::string(store) == "postgresql")
    {
        const char* url = std::getenv("VARNHOLT_TEST_POSTGRES_URL");
        if (!url || !*url)
            GTEST_SKIP() << "VARNHOLT_TEST_POSTGRES_URL names no PostgreSQL server (scripts/test.sh starts one)";
        pgAdminUrl_ = url;
        // The name is pasted into the SQL text, as CREATE DATABASE takes no bound parameters. A
        // lower-case prefix and digits need no quoting, and two draws give at most 34 characters,
        // within PostgreSQL's limit of 63.
        pgDatabase_ = "varnholt_test_" + std::to_string(seed()) + std::to_string(seed());
        auto admin = backend::OpenStorage(pgAdminUrl_);
        ASSERT_TRUE(admin) << "cannot reach " << pgAdminUrl_;
        ASSERT_TRUE(admin->Execute("CREATE DATABASE " + pgDatabase_));
        storage_ = backend::OpenStorage(backend::PgStorage::WithDatabase(pgAdminUrl_, pgDatabase_));
    }
    else
        storage_ = backend::OpenStorage((dir_ / "backend.db").string());
    ASSERT_TRUE(storage_);
    backend::BackendConfig config;
    config.dataDir = VARNHOLT_BACKEND_DATA_DIR;
    config.devMode = true;
    config.hashIterations = 1000; // the slow hash is slow on purpose; tests only need it to be the same hash
    // Reads now_ at each call, so a test that adds 30 to it moves the backend's clock by 30
    // seconds at once.
    config.clock = [this] { return now_; };
    backend_ = std::make_unique<backend::Backend>(*storage_, config);
    ASSERT_TRUE(backend_->Initialise());
    server_ = std::make_unique<backend::HttpServer>(*backend_);
    // Port 0 lets the system pick a free one. Binding happens before the thread starts, so the
    // port is known when the client is made.
    const int port = server_->Bind("127.0.0.1", 0);
    ASSERT_GT(port, 0);
    port_ = port;
    thread_ = std::thread([this] { server_->Listen(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(5, 0);
}

void BackendFixture::TearDown()
{
    // Stop must come before the join, which waits for Listen to return.
    if (server_)
        server_->Stop();
    if (thread_.joinable())
        thread_.join();
    client_.reset();
    server_.reset();
    backend_.reset();
    storage_.reset();
    // Empty unless PostgreSQL was chosen. The name is set before the database is created, hence IF
    // EXISTS; FORCE ends connections that are still open to it.
    if (!pgDatabase_.empty())
        if (auto admin = backend::OpenStorage(pgAdminUrl_))
            (void)admin->Execute("DROP DATABASE IF EXISTS " + pgDatabase_ + " WITH (FORCE)");
    backend::ServerLog::SetSink({});
    // After a failure the directory stays on disk, with the SQLite file if that store was used.
    if (!HasFailure())
        std::filesystem::remove_all(dir_);
}

// The query is appended as it stands, so it must begin with "&" and be encoded already. Refusals
// are expected to carry status 200 too; the outcome is in the body. The text for a lost answer
// holds no tags, so IsSuccess is false for it.
std::string BackendFixture::Post(const std::string& script, const std::string& action, const httplib::Params& form,
                                 const std::string& query)
{
    auto result = client_->Post(("/" + script + "?Action=" + action + query).c_str(), form);
    if (!result)
        return "no answer";
    EXPECT_EQ(result->status, 200) << action;
    return result->body;
}

// Without an answer the status is left untouched, so callers should initialise it.
std::string BackendFixture::Get(const std::string& path, int* status)
{
    auto result = client_->Get(path.c_str());
    if (!result)
        return "no answer";
    if (status)
        *status = result->status;
    return result->body;
}

std::string BackendFixture::LatestCode(const std::string& email)
{
    return Query1("SELECT body FROM outbox WHERE email = ? ORDER BY id DESC LIMIT 1", {email});
}

// Gives the first column of the first row. A failed query, no rows and an empty value all come
// back as "".
std::string BackendFixture::Query1(const std::string& sql, const std::vector<backend::SqlValue>& params)
{
    auto rows = storage_->Query(sql, params);
    if (!rows || rows->empty() || (*rows)[0].empty())
        return "";
    return (*rows)[0][0];
}

BackendFixture::Account BackendFixture::Register(const std::string& email, const std::string& nick,
                                                 const std::string& password)
{
    Account account{email, nick, password, "", ""};
    const auto salt = *Crypto::RandomBytes(20);
    const auto key = Crypto::Pbkdf2Sha1(password, salt, 1000, 20);
    // Sign-up sends the derived key and its salt, while the login further down sends the password
    // itself and expects the same key back in its "password" tag.
    auto body = Post("VarnholtLogin", "CreationAccount",
                     {{"AccountEmail", email},
                      {"AccountPlayerName", nick},
                      {"Password", Crypto::Base64Encode(key)},
                      {"Salt", Crypto::Base64Encode(salt)}});
    EXPECT_TRUE(IsSuccess(body)) << body;
    body =
        Post("VarnholtLogin", "ValidateEmailByTemporaryCode", {{"AccountEmail", email}, {"Code", LatestCode(email)}});
    EXPECT_TRUE(IsSuccess(body)) << body;
    body = Post("VarnholtLogin", "Login", {{"AccountEmail", email}, {"Password", password}});
    EXPECT_TRUE(IsSuccess(body)) << body;
    EXPECT_EQ(Tag(body, "password"), Crypto::Base64Encode(key));
    EXPECT_EQ(Tag(body, "pseudo"), nick);
    account.token = Tag(body, "SessionToken");
    account.id = Query1("SELECT id FROM accounts WHERE email = ?", {email});
    return account;
}

// Takes the first match. In "<Status>Success</Status>" the opening tag is 8 long and the closing
// one starts at 15, so 7 characters are cut from position 8. An empty element gives "", a missing
// one "(absent)".
std::string BackendFixture::Tag(const std::string& body, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const auto start = body.find(open);
    const auto end = body.find("</" + name + ">");
    if (start == std::string::npos || end == std::string::npos)
        return "(absent)";
    return body.substr(start + open.size(), end - start - open.size());
}
