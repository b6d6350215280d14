#pragma once

namespace backend
{
class Storage;

// The backend's tables, created when missing.
class Schema
{
public:
    [[nodiscard]] static bool Create(Storage& storage);
};

} // namespace backend
