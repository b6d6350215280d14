#include "engine/services/SecretStore.h"

namespace engine
{

std::optional<std::string> MemorySecretStore::Get(std::string_view key) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemorySecretStore::Set(std::string_view key, std::string value)
{
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

void MemorySecretStore::Delete(std::string_view key)
{
    if (const auto it = values_.find(key); it != values_.end())
        values_.erase(it);
}

} // namespace engine
