#pragma once
#include "backend/Storage.h"

#include <memory>
#include <string>

namespace backend
{

// The store a "--db" setting names: a "postgresql://" (or "postgres://") URL opens PostgreSQL, anything
// else is the path of a SQLite file. Nothing when it cannot be opened (the reason is logged).
std::unique_ptr<Storage> OpenStorage(const std::string& where);

// True when the setting names a PostgreSQL database.
bool IsPostgresUrl(const std::string& where);

} // namespace backend
