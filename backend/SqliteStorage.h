#pragma once
#include "backend/Storage.h"

#include <map>
#include <memory>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

namespace backend
{

// Storage on one SQLite file (WAL journal). One connection, serialised by a lock, with prepared
// statements kept per SQL text.
class SqliteStorage final : public Storage
{
public:
    ~SqliteStorage() override;

    // Opens or creates the file; nothing when it cannot be opened.
    static std::unique_ptr<SqliteStorage> Open(const std::string& path);

    std::optional<std::int64_t> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    std::optional<std::vector<SqlRow>> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    [[nodiscard]] bool Transaction(const std::function<bool()>& work) override;

private:
    explicit SqliteStorage(sqlite3* db);
    sqlite3_stmt* Prepare(std::string_view sql);
    bool Bind(sqlite3_stmt* statement, const std::vector<SqlValue>& params);
    bool RunPlain(const char* sql);

    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    int depth_ = 0;
};

} // namespace backend
