// The remote copy of a ship on a hub with latency and loss: it follows the owner's course
// smoothly, never jumping, a fixed delay behind.
#include "engine/core/GameObject.h"
#include "online/ScoreManager.h"
#include "online_ship/OnlineShip.h"
#include "tests/online/OnlineFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace online_tests
{
namespace
{

using engine::Vec2;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

class RemoteCopyTest : public OnlineFixture
{
};

TEST_F(RemoteCopyTest, ARemoteCopyIsSmoothWithLatencyAndLoss)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(StartMatch({&a, &b, &c}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b, &c}));
    // 100 ms each way at 60 frames a second, and one unreliable message in twenty lost.
    hub->SetLatencyFrames(6);
    hub->SetUnreliableLoss(0.05f);
    game::OnlineShip& own = *a.ShipOf(a.Id());
    const Vec2 start = own.GetTransform().Position();
    own.SteerToward(start + Vec2{25.0f, 25.0f});
    Round(60);
    for (Peer* viewer : {&b, &c})
    {
        SCOPED_TRACE(viewer->name);
        game::OnlineShip& copy = *viewer->ShipOf(a.Id());
        std::vector<Vec2> owner, remote;
        float turned = 0.0f;
        for (int frame = 0; frame < 300; ++frame)
        {
            const float heading = own.GetTransform().Rotation();
            // The stick held left: the ship turns in a circle the whole time.
            own.JoysticLeft();
            Round();
            owner.push_back(own.GetTransform().Position());
            remote.push_back(copy.GetTransform().Position());
            turned += engine::WrapAngle(own.GetTransform().Rotation() - heading);
        }
        EXPECT_GT(turned, 90.0f) << "the course bends";
        float ownerStep = 0.0f, worstStep = 0.0f, worstLag = 0.0f;
        for (std::size_t i = 1; i < owner.size(); ++i)
        {
            ownerStep = std::max(ownerStep, Vec2::Distance(owner[i], owner[i - 1]));
            worstStep = std::max(worstStep, Vec2::Distance(remote[i], remote[i - 1]));
        }
        // The copy trails the owner by the trip and the interpolation delay (about 12 + 6 frames):
        // compared with where the owner was then, it stays on its course.
        constexpr std::size_t BEHIND = 18;
        for (std::size_t i = BEHIND; i < owner.size(); ++i)
            worstLag = std::max(worstLag, Vec2::Distance(remote[i], owner[i - BEHIND]));
        EXPECT_GT(ownerStep, 0.01f) << "the owner sails";
        EXPECT_LT(worstStep, ownerStep * 1.6f) << "no frame jumps";
        EXPECT_LT(worstLag, ownerStep * 3.0f) << "the copy follows the owner's course";
    }
}

} // namespace
} // namespace online_tests
