// Which room server serves a region: the settings' default, or a region's own address.
#include "online/RoomConnection.h"

#include "engine/services/Settings.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace online_tests
{
namespace
{

class RoomConnectionTest : public testing_support::HeadlessFixture
{
};

// Two entries are well formed, one of them after a space. The others are broken in one way each:
// an address without a port, an entry without a region and a region without an address. Those
// regions get the default, as does "sa", which is not listed.
TEST_F(RoomConnectionTest, RegionsMapToTheirServerElseTheDefault)
{
    auto settings = std::make_shared<engine::Settings>();
    settings->roomServer = "10.0.0.1:5056";
    settings->extra["roomRegions"] = "eu=127.0.0.2:6000, us=127.0.0.3:6001,asia=bad,=127.0.0.9:1,jp";
    Game().ProvideService(settings);
    game::RoomConnection& rooms = game::RoomConnection::Of(Game());
    struct Case
    {
        const char* region;
        const char* address;
    };
    // "us/" finds the entry for "us", so a trailing slash does not count. The empty region must
    // not match the entry that has no name before its equals sign.
    const Case cases[] = {{"eu", "127.0.0.2:6000"},  {"us/", "127.0.0.3:6001"}, {"us", "127.0.0.3:6001"},
                          {"asia", "10.0.0.1:5056"}, {"jp", "10.0.0.1:5056"},   {"", "10.0.0.1:5056"},
                          {"sa", "10.0.0.1:5056"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.region);
        EXPECT_EQ(rooms.AddressFor(c.region), c.address);
    }
}

TEST(RoomAddress, HostAndPortOrNothing)
{
    struct Case
    {
        const char* text;
        bool valid;
        int port;
    };
    // Ports run from 1 to 65535, so 0 and 65536 lie just outside. "12x" must fail as a whole and
    // not be read as 12. The port of an invalid case is not compared.
    const Case cases[] = {{"127.0.0.1:5056", true, 5056},
                          {"rooms.example.org:1", true, 1},
                          {"host:0", false, 0},
                          {"host:65536", false, 0},
                          {":5056", false, 0},
                          {"host", false, 0},
                          {"host:12x", false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto a = game::RoomConnection::ParseAddress(c.text);
        EXPECT_EQ(a.has_value(), c.valid);
        if (a)
        {
            EXPECT_EQ(a->port, c.port);
        }
    }
}

} // namespace
} // namespace online_tests
