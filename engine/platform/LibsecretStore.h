#pragma once
// The desktop keyring: secrets kept by the Secret Service on the session bus, through libsecret.
// Each secret is filed under the application's name and the game's key, so two games (or a
// test and the game) never read each other's.
#include "engine/services/SecretStore.h"

#include <memory>
#include <string>

namespace engine
{

class LibsecretStore final : public SecretStore
{
public:
    // A store when a Secret Service answers on the session bus now, else null. Never starts a
    // bus or a keyring of its own.
    static std::unique_ptr<LibsecretStore> Connect(std::string application);

    bool IsAvailable() const override { return true; }
    std::optional<std::string> Get(std::string_view key) const override;
    bool Set(std::string_view key, std::string value) override;
    void Delete(std::string_view key) override;

private:
    explicit LibsecretStore(std::string application) : application_(std::move(application)) {}

    std::string application_;
};

} // namespace engine
