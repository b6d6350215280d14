#pragma once
// The platform's protected credential storage: a secret text kept by key outside every file the
// game writes. The game asks the instance's store (FindService<SecretStore>); without one, or
// with the store of a desktop that has no keyring, nothing is remembered.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // False when secrets cannot be kept on this device: callers then remember nothing.
    virtual bool IsAvailable() const = 0;
    virtual std::optional<std::string> Get(std::string_view key) const = 0;
    // False when the secret was not kept.
    virtual bool Set(std::string_view key, std::string value) = 0;
    virtual void Delete(std::string_view key) = 0;
};

// A device without a keyring: keeps nothing, so no secret ever lands in a plain file.
class NoSecretStore final : public SecretStore
{
public:
    bool IsAvailable() const override { return false; }
    std::optional<std::string> Get(std::string_view) const override { return std::nullopt; }
    bool Set(std::string_view, std::string) override { return false; }
    void Delete(std::string_view) override {}
};

// The desktop's keyring for this application when a Secret Service answers on the session bus;
// otherwise a store that keeps nothing. Asked once, at start-up.
std::shared_ptr<SecretStore> SystemSecretStore(const std::string& application);

// Held in memory only, for tests and for a session that should remember within one run.
class MemorySecretStore final : public SecretStore
{
public:
    bool IsAvailable() const override { return true; }
    std::optional<std::string> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string value) override;
    void Delete(std::string_view key) override;

private:
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace engine
