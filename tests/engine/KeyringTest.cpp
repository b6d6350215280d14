// The desktop keyring behind remember-me: a secret kept, read back, replaced and forgotten through
// the Secret Service, and no keyring at all without a session bus. The round trip runs only in the
// "engine_keyring_round_trip" test, which starts a private bus and keyring for it.
#include "engine/services/SecretStore.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{

constexpr const char* APPLICATION = "varnholt-keyring-test";
constexpr const char* KEY = "Password";

// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemKeyring, WithoutASessionBusNothingIsKept)
{
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    auto store = engine::SystemSecretStore(APPLICATION);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->IsAvailable());
    EXPECT_FALSE(store->Set(KEY, "Sail0r!Gold"));
    EXPECT_FALSE(store->Get(KEY).has_value());
}

TEST(SystemKeyring, KeepsReplacesAndForgetsASecret)
{
    // Only on the private keyring the round-trip script starts: never on the desktop's own.
    if (!std::getenv("VARNHOLT_EXPECT_KEYRING"))
        GTEST_SKIP() << "runs in the engine_keyring_round_trip test, on a private bus and keyring";
    auto store = engine::SystemSecretStore(APPLICATION);
    ASSERT_TRUE(store->IsAvailable()) << "the private keyring was started but no Secret Service answers";
    store->Delete(KEY); // a run stopped half way may have left one
    EXPECT_FALSE(store->Get(KEY).has_value());
    ASSERT_TRUE(store->Set(KEY, "Sail0r!Gold"));
    EXPECT_EQ(store->Get(KEY), "Sail0r!Gold");
    // A second store, as the next start of the game makes, reads what the first kept.
    EXPECT_EQ(engine::SystemSecretStore(APPLICATION)->Get(KEY), "Sail0r!Gold");
    EXPECT_FALSE(engine::SystemSecretStore("another-game")->Get(KEY).has_value()) << "secrets are kept per game";
    ASSERT_TRUE(store->Set(KEY, "Gr0g&Rum|é"));
    EXPECT_EQ(store->Get(KEY), "Gr0g&Rum|é") << "a new secret replaces the old one";
    store->Delete(KEY);
    EXPECT_FALSE(store->Get(KEY).has_value());
    store->Delete(KEY); // forgetting what is not kept is no error
}

} // namespace
