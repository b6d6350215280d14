#pragma once
#include "backend/Storage.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace backend
{

// Storage on one SQLite file (WAL journal). Each server thread reads on a connection of its own, so
// reads run side by side; writes take turns behind one lock that readers never wait on. The journal is
// folded back into the file by a background thread, never inside a request's commit.
class SqliteStorage final : public Storage
{
public:
    ~SqliteStorage() override;

    // Opens or creates the file; nothing when it cannot be opened.
    static std::unique_ptr<SqliteStorage> Open(const std::string& path);

    std::optional<std::int64_t> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    std::optional<std::vector<SqlRow>> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
    [[nodiscard]] bool Transaction(const std::function<bool()>& work) override;

    struct Connection;

private:
    explicit SqliteStorage(std::string path);
    // The calling thread's connection, opened on first use; null when the file cannot be opened.
    Connection* ThreadConnection();
    std::unique_ptr<Connection> Connect() const;
    void Checkpoints();

    std::string path_;
    std::shared_mutex connectionsMutex_;
    std::map<std::thread::id, std::unique_ptr<Connection>> connections_;
    std::mutex writeMutex_; // held by the one connection writing
    std::mutex stopMutex_;
    std::condition_variable stopSignal_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

} // namespace backend
