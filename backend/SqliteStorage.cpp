#include "backend/SqliteStorage.h"

#include "backend/ServerLog.h"

#include <chrono>
#include <sqlite3.h>

namespace backend
{

namespace
{
constexpr int BUSY_TIMEOUT_MS = 5000;
constexpr std::chrono::milliseconds CHECKPOINT_PERIOD{100};
constexpr int TRUNCATE_FRAMES = 1000;
constexpr const char* TAG = "storage";
// Reads through a memory map share the system's cache of the file instead of each connection keeping a
// small cache of its own, so a large player base reads as fast as a small one.
constexpr const char* MAP_PRAGMA = "PRAGMA mmap_size=1073741824";

bool RunPlain(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        ServerLog::Error(TAG, std::string("statement failed: ") + (message ? message : "?"));
        sqlite3_free(message);
        return false;
    }
    return true;
}
} // namespace

struct SqliteStorage::Connection
{
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements; // prepared once, kept
    int depth = 0;                                                // transactions open on this connection

    ~Connection()
    {
        for (auto& [sql, statement] : statements)
            sqlite3_finalize(statement);
        sqlite3_close(db);
    }

    sqlite3_stmt* Prepare(std::string_view sql)
    {
        if (auto found = statements.find(sql); found != statements.end())
        {
            sqlite3_reset(found->second);
            sqlite3_clear_bindings(found->second);
            return found->second;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
        {
            ServerLog::Error(TAG, std::string("cannot prepare: ") + sqlite3_errmsg(db));
            return nullptr;
        }
        statements.emplace(std::string(sql), statement);
        return statement;
    }

    bool Bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params)
    {
        for (std::size_t i = 0; i < params.size(); ++i)
        {
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            if (const auto* number = std::get_if<std::int64_t>(&params[i]))
                rc = sqlite3_bind_int64(statement, index, *number);
            else if (const auto* real = std::get_if<double>(&params[i]))
                rc = sqlite3_bind_double(statement, index, *real);
            else if (const auto* text = std::get_if<std::string>(&params[i]))
                rc =
                    sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_null(statement, index);
            if (rc != SQLITE_OK)
            {
                ServerLog::Error(TAG, std::string("cannot bind: ") + sqlite3_errmsg(db));
                return false;
            }
        }
        return true;
    }
};

SqliteStorage::SqliteStorage(std::string path) : path_(std::move(path)) {}

SqliteStorage::~SqliteStorage()
{
    {
        std::lock_guard lock(stopMutex_);
        stopping_ = true;
    }
    stopSignal_.notify_all();
    if (checkpointer_.joinable())
        checkpointer_.join();
}

std::unique_ptr<SqliteStorage::Connection> SqliteStorage::Connect() const
{
    auto connection = std::make_unique<Connection>();
    // One thread per connection, so SQLite's own locking per call is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &connection->db, flags, nullptr) != SQLITE_OK)
    {
        ServerLog::Error(TAG, std::string("cannot open database: ") +
                                  (connection->db ? sqlite3_errmsg(connection->db) : "no memory"));
        return nullptr;
    }
    sqlite3_busy_timeout(connection->db, BUSY_TIMEOUT_MS);
    // WAL lets readers go on while one connection writes. NORMAL syncs at checkpoints only: a commit
    // survives the process being killed (the journal is in the system's hands), as before.
    // Checkpoints are the background thread's work, never a commit's.
    if (!RunPlain(connection->db, "PRAGMA journal_mode=WAL") ||
        !RunPlain(connection->db, "PRAGMA synchronous=NORMAL") || !RunPlain(connection->db, "PRAGMA foreign_keys=ON") ||
        !RunPlain(connection->db, "PRAGMA wal_autocheckpoint=0") || !RunPlain(connection->db, MAP_PRAGMA))
        return nullptr;
    return connection;
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& path)
{
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(path));
    if (!storage->ThreadConnection())
        return nullptr;
    auto checkpoints = storage->Connect();
    if (!checkpoints)
        return nullptr;
    sqlite3_busy_timeout(checkpoints->db, 0); // never waits: it tries again next round
    storage->checkpointer_ = std::thread(
        [s = storage.get(), c = std::shared_ptr<Connection>(std::move(checkpoints))]
        {
            std::unique_lock lock(s->stopMutex_);
            while (!s->stopSignal_.wait_for(lock, CHECKPOINT_PERIOD, [s] { return s->stopping_; }))
            {
                // Passive: copies what no reader still needs, and waits on nobody.
                int logFrames = 0;
                int copied = 0;
                sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
                // Once a long journal is all copied, empty it: readers then read the mapped file instead of
                // the journal. Writers wait on the lock (not on SQLite's sleeping retries) for that moment,
                // and a reader still on the journal makes it give up until the next round.
                if (logFrames >= TRUNCATE_FRAMES && copied == logFrames)
                {
                    lock.unlock();
                    {
                        std::lock_guard turn(s->writeMutex_);
                        sqlite3_wal_checkpoint_v2(c->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
                    }
                    lock.lock();
                }
            }
        });
    return storage;
}

SqliteStorage::Connection* SqliteStorage::ThreadConnection()
{
    const std::thread::id self = std::this_thread::get_id();
    {
        std::shared_lock lock(connectionsMutex_);
        if (auto found = connections_.find(self); found != connections_.end())
            return found->second.get();
    }
    auto connection = Connect();
    if (!connection)
        return nullptr;
    std::unique_lock lock(connectionsMutex_);
    // Only this thread ever uses its entry; the map's nodes stay where they are.
    return (connections_[self] = std::move(connection)).get();
}

std::optional<std::int64_t> SqliteStorage::Execute(std::string_view sql, const std::vector<SqlValue>& params)
{
    Connection* c = ThreadConnection();
    if (!c)
        return std::nullopt;
    sqlite3_stmt* statement = c->Prepare(sql);
    if (!statement || !c->Bind(statement, params))
        return std::nullopt;
    // A write outside a transaction takes its turn like a transaction does.
    std::unique_lock<std::mutex> turn;
    if (c->depth == 0 && !sqlite3_stmt_readonly(statement))
        turn = std::unique_lock(writeMutex_);
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
    {
        ServerLog::Error(TAG, std::string("statement failed: ") + sqlite3_errmsg(c->db));
        return std::nullopt;
    }
    return sqlite3_changes(c->db);
}

std::optional<std::vector<SqlRow>> SqliteStorage::Query(std::string_view sql, const std::vector<SqlValue>& params)
{
    Connection* c = ThreadConnection();
    if (!c)
        return std::nullopt;
    sqlite3_stmt* statement = c->Prepare(sql);
    if (!statement || !c->Bind(statement, params))
        return std::nullopt;
    std::unique_lock<std::mutex> turn;
    if (c->depth == 0 && !sqlite3_stmt_readonly(statement))
        turn = std::unique_lock(writeMutex_); // INSERT ... RETURNING
    std::vector<SqlRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const int columns = sqlite3_column_count(statement);
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int col = 0; col < columns; ++col)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, col));
            row.emplace_back(text ? text : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
    {
        ServerLog::Error(TAG, std::string("query failed: ") + sqlite3_errmsg(c->db));
        return std::nullopt;
    }
    return rows;
}

bool SqliteStorage::Transaction(const std::function<bool()>& work)
{
    Connection* c = ThreadConnection();
    if (!c)
        return false;
    if (c->depth > 0)
    {
        ++c->depth;
        const bool ok = work();
        --c->depth;
        return ok;
    }
    // One writer at a time; IMMEDIATE takes the file's write lock at once, so what the work reads
    // cannot change under it before it writes.
    std::lock_guard turn(writeMutex_);
    if (!RunPlain(c->db, "BEGIN IMMEDIATE"))
        return false;
    ++c->depth;
    const bool ok = work();
    --c->depth;
    if (ok && RunPlain(c->db, "COMMIT"))
        return true;
    RunPlain(c->db, "ROLLBACK");
    return false;
}

} // namespace backend
