#pragma once
#include "backend/Storage.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace backend
{

// Storage on a PostgreSQL database, so that several backend processes can serve one player base.
// Each server thread works on a connection of its own; a transaction runs serialisable and is
// replayed when the database reports that a concurrent one got in its way, so read-then-write work
// (stocks, balances) never loses an update across processes.
class PgStorage final : public Storage
{
public:
    ~PgStorage() override;

    // Connects with a libpq URL ("postgresql://user@host:port/db"); nothing when it cannot connect.
    static std::unique_ptr<PgStorage> Open(const std::string& url);

    std::optional<std::int64_t> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    std::optional<std::vector<SqlRow>> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    [[nodiscard]] bool Transaction(const std::function<bool()>& work) override;

    // The same statement in PostgreSQL's words: "?" places become "$1", "$2"... and the portable
    // table types of the schema become PostgreSQL's (64-bit integers, identity keys).
    static std::string Translate(std::string_view sql);
    // The same server's URL naming another database: postgresql://user@host:port/db?options.
    static std::string WithDatabase(const std::string& serverUrl, const std::string& database);

    struct Connection;

private:
    explicit PgStorage(std::string url);
    Connection* ThreadConnection();
    struct Result;
    std::optional<Result> Run(std::string_view sql, const std::vector<SqlValue>& params);

    std::string url_;
    std::mutex mutex_;
    std::map<std::thread::id, std::unique_ptr<Connection>> connections_;
};

} // namespace backend
