#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace backend
{

// One bound SQL parameter. Outside text only ever reaches the database through these.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
// One result row, every column as text (NULL reads as "").
using SqlRow = std::vector<std::string>;

// The backend's whole view of its database: portable SQL with bound parameters only, so that another
// engine (PostgreSQL) can stand behind the same calls. Safe to call from several server threads.
class Storage
{
public:
    virtual ~Storage() = default;

    // Runs a statement; the number of rows it changed, or nothing on failure (logged by the store).
    virtual std::optional<std::int64_t> Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // Runs a query; its rows, or nothing on failure.
    virtual std::optional<std::vector<SqlRow>> Query(std::string_view sql,
                                                     const std::vector<SqlValue>& params = {}) = 0;
    // Runs `work` in one transaction that no other thread interleaves with; commits when it returns true,
    // rolls back otherwise. Nested calls join the outer transaction. A store shared by several processes
    // may run `work` again after a conflict, so `work` sets its outputs afresh each time it runs.
    [[nodiscard]] virtual bool Transaction(const std::function<bool()>& work) = 0;
};

} // namespace backend
