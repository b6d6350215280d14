/*
 * Finds which room server serves a region and hands out the game instance's net::Client for it.
 * ClientFor resolves the region with AddressFor, splits the result with ParseAddress and installs
 * a client over ENet only when the one in place does not fit. installedAddress_ remembers the
 * server of the last client installed here, so a second request for the same address gets the same
 * client back.
 */
#include "online/RoomConnection.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "net/Client.h"
#include "net/EnetTransport.h"

#include <charconv>
#include <memory>

namespace game
{
namespace
{

constexpr const char* TAG = "online";
constexpr const char* ROOM_REGIONS_KEY = "roomRegions";
constexpr const char* DEFAULT_ADDRESS = "127.0.0.1:5056";

std::string Trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

// Drops one trailing slash, so "eu/" and "eu" compare equal; "eu//" keeps one.
std::string WithoutSlash(std::string_view code)
{
    if (!code.empty() && code.back() == '/')
        code.remove_suffix(1);
    return std::string(code);
}

} // namespace

RoomConnection& RoomConnection::Of(engine::GameInstance& instance)
{
    return instance.Service<RoomConnection>();
}

// Splits at the last colon, so the host may hold colons itself. The host is trimmed but the port
// is not: "host: 5056" fails, because from_chars skips no blanks.
std::optional<RoomConnection::Address> RoomConnection::ParseAddress(std::string_view text)
{
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    Address a;
    a.host = Trimmed(text.substr(0, colon));
    const std::string_view port = text.substr(colon + 1);
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), a.port);
    // The end check refuses trailing characters such as "5056x", which from_chars alone would read
    // as 5056.
    if (ec != std::errc() || end != port.data() + port.size() || a.port < 1 || a.port > 65535 || a.host.empty())
        return std::nullopt;
    return a;
}

std::string RoomConnection::AddressFor(std::string_view region) const
{
    const engine::Settings* settings = instance_->FindService<engine::Settings>();
    const std::string fallback = settings ? settings->roomServer : DEFAULT_ADDRESS;
    if (!settings || region.empty())
        return fallback;
    const std::string wanted = WithoutSlash(region);
    const std::string list = settings->Get(ROOM_REGIONS_KEY, "");
    std::string_view rest = list;
    while (!rest.empty())
    {
        const auto comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        // Without a comma this was the last entry, and the empty rest ends the loop.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const auto eq = entry.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (WithoutSlash(Trimmed(entry.substr(0, eq))) == wanted)
        {
            const std::string address = Trimmed(entry.substr(eq + 1));
            // A matching entry with a malformed address does not end the search: a later entry for
            // the same region can still win.
            if (ParseAddress(address))
                return address;
            engine::Log::Warning(TAG, "bad room server address for region " + wanted + "; using the default");
        }
    }
    return fallback;
}

net::Client* RoomConnection::ClientFor(std::string_view region)
{
    net::Client* client = net::Client::Of(*instance_);
    const std::string address = AddressFor(region);
    // A client someone else installed (the in-process hub) serves every region itself.
    if (client && (installedAddress_.empty() || installedAddress_ == address))
        return client;
    const auto parsed = ParseAddress(address);
    if (!parsed)
    {
        engine::Log::Error(TAG, "the room server address is not host:port");
        // The existing client stays connected here, and the result is null if there was none.
        return client;
    }
    if (client)
        client->Disconnect();
    net::EnetTransportDef def;
    def.host = parsed->host;
    // ParseAddress has limited the port to 1..65535, so the cast loses nothing.
    def.port = static_cast<uint16_t>(parsed->port);
    net::Client& made = net::Client::Install(*instance_, std::make_unique<net::EnetTransport>(def));
    installedAddress_ = address;
    return &made;
}

} // namespace game
