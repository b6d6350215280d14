#include "backend/OpenStorage.h"

#include "backend/PgStorage.h"
#include "backend/SqliteStorage.h"

namespace backend
{

bool IsPostgresUrl(const std::string& where)
{
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<Storage> OpenStorage(const std::string& where)
{
    if (IsPostgresUrl(where))
        return PgStorage::Open(where);
    return SqliteStorage::Open(where);
}

} // namespace backend
