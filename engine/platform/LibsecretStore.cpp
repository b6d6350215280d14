/*
 * Keeps secrets in the desktop keyring through libsecret's blocking calls. Connect first asks the
 * session bus whether the service is there and gives a store only if it is. Get, Set and Delete
 * then name an item by the same schema and the same application and key attributes, which is how a
 * stored secret is found again. Their failures are logged and, from Get and Set, show as an empty
 * result or false.
 */
#include "engine/platform/LibsecretStore.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <libsecret/secret.h>

namespace engine
{

namespace
{

constexpr const char* TAG = "secrets";
constexpr const char* SECRET_SERVICE = "org.freedesktop.secrets";
constexpr int BUS_TIMEOUT_MS = 1000;

// Items are matched by this schema name and these attributes, so changing either would leave
// stored secrets unfound. The entry with a null name ends the attribute list.
const SecretSchema* Schema()
{
    static const SecretSchema schema = {"org.varnholt.Secret",
                                        SECRET_SCHEMA_NONE,
                                        {{"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Only an existing session bus: without an address or the user's bus socket, GLib would try to
// launch a bus of its own on an X display.
bool SessionBusExists()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With an error code, exists does not throw; a path that cannot be checked counts as no bus.
    std::error_code ignored;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored);
}

// Whether a Secret Service holds its name on the session bus.
bool SecretServiceAnswers()
{
    if (!SessionBusExists())
        return false;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus)
    {
        g_clear_error(&error);
        return false;
    }
    // Asks the bus itself who owns the name, as a call to the service could make the bus start it.
    // The wait is limited to one second.
    GVariant* reply =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "NameHasOwner", g_variant_new("(s)", SECRET_SERVICE), G_VARIANT_TYPE("(b)"),
                                    G_DBUS_CALL_FLAGS_NONE, BUS_TIMEOUT_MS, nullptr, &error);
    // Stays FALSE if the call fails or times out, so no reply means no service.
    gboolean owned = FALSE;
    if (reply)
    {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_clear_error(&error);
    g_object_unref(bus);
    return owned == TRUE;
}

// The failure's reason for the log; never the secret, which no message holds.
void Warn(const char* what, GError* error)
{
    Log::Warning(TAG, std::string(what) + (error && error->message ? std::string(": ") + error->message : ""));
    // Frees the caller's error but clears only the local pointer; the caller must not use its own
    // afterwards.
    g_clear_error(&error);
}

} // namespace

std::unique_ptr<LibsecretStore> LibsecretStore::Connect(std::string application)
{
    if (!SecretServiceAnswers())
        return nullptr;
    return std::unique_ptr<LibsecretStore>(new LibsecretStore(std::move(application)));
}

std::optional<std::string> LibsecretStore::Get(std::string_view key) const
{
    // A string_view need not end in a zero byte, which the C calls below rely on.
    const std::string name(key);
    GError* error = nullptr;
    gchar* value = secret_password_lookup_sync(Schema(), nullptr, &error, "application", application_.c_str(), "key",
                                               name.c_str(), nullptr);
    // A null value alone is ambiguous: with an error the lookup failed, without one there is no
    // such secret.
    if (error)
    {
        Warn("the keyring could not be read", error);
        return std::nullopt;
    }
    if (!value)
        return std::nullopt;
    std::string out(value);
    secret_password_free(value);
    return out;
}

bool LibsecretStore::Set(std::string_view key, std::string value)
{
    const std::string name(key);
    // The label is for people browsing the keyring; lookups go by the attributes.
    const std::string label = application_ + " " + name;
    GError* error = nullptr;
    // Storing under attributes already in use replaces the old secret.
    const gboolean stored =
        secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
                                   "application", application_.c_str(), "key", name.c_str(), nullptr);
    if (!stored || error)
    {
        Warn("the keyring did not keep the secret", error);
        return false;
    }
    return true;
}

void LibsecretStore::Delete(std::string_view key)
{
    const std::string name(key);
    GError* error = nullptr;
    (void)secret_password_clear_sync(Schema(), nullptr, &error, "application", application_.c_str(), "key",
                                     name.c_str(), nullptr);
    // The call also returns false when nothing matched, so only a set error counts as failure.
    if (error)
        Warn("the keyring did not forget the secret", error);
}

} // namespace engine
