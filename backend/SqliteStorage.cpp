#include "backend/SqliteStorage.h"

#include "backend/ServerLog.h"

#include <sqlite3.h>

namespace backend
{

namespace
{
constexpr int BUSY_TIMEOUT_MS = 5000;
}

SqliteStorage::SqliteStorage(sqlite3* db) : db_(db) {}

SqliteStorage::~SqliteStorage()
{
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(db_);
}

std::unique_ptr<SqliteStorage> SqliteStorage::Open(const std::string& path)
{
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK)
    {
        ServerLog::Error("storage", std::string("cannot open database: ") + (db ? sqlite3_errmsg(db) : "no memory"));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    std::unique_ptr<SqliteStorage> storage(new SqliteStorage(db));
    // WAL lets a second reader (tests, tools) look at the file while the server writes.
    if (!storage->RunPlain("PRAGMA journal_mode=WAL") || !storage->RunPlain("PRAGMA synchronous=NORMAL") ||
        !storage->RunPlain("PRAGMA foreign_keys=ON"))
        return nullptr;
    return storage;
}

bool SqliteStorage::RunPlain(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK)
    {
        ServerLog::Error("storage", std::string("statement failed: ") + (message ? message : "?"));
        sqlite3_free(message);
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteStorage::Prepare(std::string_view sql)
{
    if (auto found = statements_.find(sql); found != statements_.end())
    {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
    {
        ServerLog::Error("storage", std::string("cannot prepare: ") + sqlite3_errmsg(db_));
        return nullptr;
    }
    statements_.emplace(std::string(sql), statement);
    return statement;
}

bool SqliteStorage::Bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params)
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
            rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK)
        {
            ServerLog::Error("storage", std::string("cannot bind: ") + sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> SqliteStorage::Execute(std::string_view sql, const std::vector<SqlValue>& params)
{
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Prepare(sql);
    if (!statement || !Bind(statement, params))
        return std::nullopt;
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
    {
        ServerLog::Error("storage", std::string("statement failed: ") + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return sqlite3_changes(db_);
}

std::optional<std::vector<SqlRow>> SqliteStorage::Query(std::string_view sql, const std::vector<SqlValue>& params)
{
    std::lock_guard lock(mutex_);
    sqlite3_stmt* statement = Prepare(sql);
    if (!statement || !Bind(statement, params))
        return std::nullopt;
    std::vector<SqlRow> rows;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
    {
        const int columns = sqlite3_column_count(statement);
        SqlRow row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c)
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(text ? text : "");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE)
    {
        ServerLog::Error("storage", std::string("query failed: ") + sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return rows;
}

bool SqliteStorage::Transaction(const std::function<bool()>& work)
{
    std::lock_guard lock(mutex_);
    if (depth_ > 0)
    {
        ++depth_;
        const bool ok = work();
        --depth_;
        return ok;
    }
    if (!RunPlain("BEGIN"))
        return false;
    ++depth_;
    const bool ok = work();
    --depth_;
    if (ok && RunPlain("COMMIT"))
        return true;
    RunPlain("ROLLBACK");
    return false;
}

} // namespace backend
