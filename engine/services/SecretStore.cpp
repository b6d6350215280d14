/*
 * Picks the secret store for this run and implements the in-memory one. The keyring is compiled in
 * only when libsecret is available; without it, or when connecting yields nothing, callers get a
 * store that keeps nothing.
 */
#include "engine/services/SecretStore.h"

#ifdef VARNHOLT_HAS_LIBSECRET
#include "engine/platform/LibsecretStore.h"
#endif

namespace engine
{

std::shared_ptr<SecretStore> SystemSecretStore(const std::string& application)
{
#ifdef VARNHOLT_HAS_LIBSECRET
    if (auto keyring = LibsecretStore::Connect(application))
        return keyring;
#else
    (void)application;
#endif
    return std::make_shared<NoSecretStore>();
}

std::optional<std::string> MemorySecretStore::Get(std::string_view key) const
{
    const auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return it->second;
}

bool MemorySecretStore::Set(std::string_view key, std::string value)
{
    // Setting a key again replaces its secret.
    values_.insert_or_assign(std::string(key), std::move(value));
    return true;
}

void MemorySecretStore::Delete(std::string_view key)
{
    // Deleting an absent key does nothing.
    if (const auto it = values_.find(key); it != values_.end())
        values_.erase(it);
}

} // namespace engine
