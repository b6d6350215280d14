#pragma once
// The game instance's way to the room servers: one address per region code from the settings
// ("roomServer" for every region, "roomRegions" as "code=host:port,code=host:port" for the ones
// served elsewhere). It installs the instance's room client over ENet when none exists yet (tests
// install theirs on the in-process hub first) and moves it to another server when a region lives
// on one.
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class GameInstance;
}

namespace net
{
class Client;
}

namespace game
{

class RoomConnection
{
public:
    explicit RoomConnection(engine::GameInstance& instance) : instance_(&instance) {}

    static RoomConnection& Of(engine::GameInstance& instance);

    // The address serving the region ("host:port"); the default one for an empty or unlisted code.
    std::string AddressFor(std::string_view region) const;
    // The instance's client, ready to connect to the region; null only when no transport can be made.
    net::Client* ClientFor(std::string_view region);

    // "host:port" split; nullopt when malformed.
    struct Address
    {
        std::string host;
        int port = 0;
    };
    static std::optional<Address> ParseAddress(std::string_view text);

private:
    engine::GameInstance* instance_;
    std::string installedAddress_; // empty: a client installed by someone else (a test hub)
};

} // namespace game
