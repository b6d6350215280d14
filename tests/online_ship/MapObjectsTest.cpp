// The networked objects of an online map besides the ships: turrets that stand only in team
// matches, the rocks, the culling around each player's own ship, and the building states a
// player who joins later asks the master for.
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online_ship/BufferPun.h"
#include "online_ship/BuildingColliderPun.h"
#include "online_ship/OnlineRockCollider.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/TDMFortress.h"
#include "tests/online/OnlineFixture.h"
#include "world/BuildingCollider.h"

#include <gtest/gtest.h>
#include <string>

namespace online_tests
{
namespace
{

using game::BufferPun;
using game::BuildingCollider;

// Runs two or three clients on an in-process hub and compares their copies of the same map
// objects, found by child name, tag or building id. The first test checks what stands on the map
// in each mode. The second makes the master's building state differ from the others' and then lets
// a late client join, counting the answers sent. The third moves ships about and checks that
// hiding a building on one client does not stop its damage there. Network effects need rounds to
// travel, so the checks follow a wait.
const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

class MapObjectsTest : public OnlineFixture
{
protected:
    static engine::GameObject* Map(const Peer& p) { return p.Gm().CurrentMap.Get(); }
    // Searches inactive children too, so a hidden building is still found. Gives null for an
    // unknown id; the tests dereference the result directly, so the map must stand and the id must
    // exist on it.
    static BuildingCollider* Building(const Peer& p, const std::string& id)
    {
        for (BuildingCollider* b : Map(p)->GetComponentsInChildren<BuildingCollider>(true))
            if (b->id == id)
                return b;
        return nullptr;
    }
    // Dereferences the map, the child and the component unchecked, so call it only once that
    // peer's map stands.
    static BufferPun& Pun(const Peer& p)
    {
        return *Map(p)->FindChild(BufferPun::OBJECT_NAME)->GetComponent<BufferPun>();
    }
    // Brings in a player after the match has begun, which StartMatch does not do here. JoinRoom's
    // own outcome is not looked at: a failed join shows as a timeout of the last wait, since
    // success means both the match scene and a current map.
    bool Join(Peer& p)
    {
        net::ConnectSettings settings;
        settings.fixedRegion = "eu";
        settings.nickName = p.name;
        if (!p.Net().ConnectUsingSettings(settings) || !RoundsUntil([&] { return p.Net().IsConnectedAndReady(); }))
            return false;
        p.Net().JoinRoom("Battle");
        return RoundsUntil([&] { return p.SceneName() == game::online::MATCH_SCENE && p.Gm().CurrentMap; });
    }
};

TEST_F(MapObjectsTest, TurretsStandOnlyInTeamMatchesAndEveryRockIsAnOnlineRock)
{
    struct Case
    {
        const char* mode;
        bool turrets;
    };
    for (const Case& k : {Case{"FFA", false}, Case{"GoldenRun", false}, Case{"TDM", true}})
    {
        SCOPED_TRACE(k.mode);
        // Each mode gets a new hub and new peers, so no room or player of the previous case is
        // left in the next.
        peers.clear();
        hub = std::make_unique<net::InProcessHub>(hubDef);
        Peer& a = AddPeer("Anne");
        Peer& b = AddPeer("Bart");
        ASSERT_TRUE(
            StartMatch({&a, &b}, {{"map", 2}, {"mode", std::string(k.mode)}, {"kills", 10}, {"TimeForWin", 5}}));
        ASSERT_TRUE(RoundsUntil([&] { return Map(a) && Map(b); }));
        Round(5);
        for (Peer* p : {&a, &b})
        {
            SCOPED_TRACE(p->name);
            for (const char* group : {"RedTurrets", "BlackTurrets"})
            {
                engine::GameObject* turrets = Map(*p)->FindChild(group);
                ASSERT_NE(turrets, nullptr) << group;
                EXPECT_EQ(turrets->ActiveInHierarchy(), k.turrets) << group;
                // Inactive children are counted as well, so two turrets per group are expected
                // even in modes where the group is switched off.
                EXPECT_EQ(turrets->GetComponentsInChildren<game::TDMFortress>(true).size(), 2u) << group;
            }
            // The turrets' islets are shore, not places to start from.
            EXPECT_EQ(Map(*p)->FindChild("TeamSpawners")->Children().size(), 8u);
            int rocks = 0;
            for (engine::GameObject* o : p->GetScene().FindAllWithTag("Rock"))
            {
                const auto* rock = o->GetComponent<game::OnlineRockCollider>();
                ASSERT_NE(rock, nullptr) << o->Name();
                // Compares the very objects, not their names: every rock must share the scene's
                // single ambient source. The conditional keeps an unset source from being
                // dereferenced.
                EXPECT_EQ(rock->ambientSource.Get() ? &rock->ambientSource.Get()->GetObject() : nullptr,
                          p->Find(game::OnlineRockCollider::AMBIENT_SOURCE));
                ++rocks;
            }
            EXPECT_EQ(rocks, 4) << "the four rocks of the map";
        }
    }
}

TEST_F(MapObjectsTest, AJoinerGetsTheMastersBuildingStatesEvenWhatTheRoomsCallsMissed)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(RoundsUntil([&] { return Map(b) && Building(b, "OM1_3"); }));
    Round(5);
    const int buildings = static_cast<int>(Map(a)->GetComponentsInChildren<BuildingCollider>(true).size());
    EXPECT_EQ(Pun(a).answersSent, buildings) << "Bart asked when his map stood";
    // A shot's hit goes through the room; then the fire eats the building on the master alone,
    // which no call carries.
    Building(a, "OM1_3")->GetObject().GetComponent<game::BuildingColliderPun>()->DispatchTreatDamage(2);
    Building(a, "OM1_3")->RaiseDamage();
    // Read from the copy instead of written as a number. It must exceed 2, or Cleo's value could
    // not be told from the count Bart holds.
    const int masterCount = Building(a, "OM1_3")->hitNbr;
    ASSERT_GT(masterCount, 2);
    Round(10);
    EXPECT_EQ(Building(b, "OM1_3")->hitNbr, 2) << "the room's calls carried the hit only";

    Peer& c = AddPeer("Cleo");
    ASSERT_TRUE(Join(c));
    Round(10);
    EXPECT_EQ(Building(c, "OM1_3")->hitNbr, masterCount) << "the master's own count, as of the request";
    EXPECT_EQ(Building(c, "OM1_3")->CurrentState(), Building(a, "OM1_3")->CurrentState());
    EXPECT_EQ(Building(c, "OM1_1")->hitNbr, 0);
    EXPECT_EQ(Building(b, "OM1_3")->hitNbr, 2) << "the answer was Cleo's alone";
    // One entry per building, not per request: the table keeps its size while the answers double,
    // once for Bart and once for Cleo.
    ASSERT_EQ(Pun(a).buildingStateTab.size(), static_cast<std::size_t>(buildings));
    EXPECT_EQ(Pun(a).answersSent, 2 * buildings);

    // A second request, and one made in another player's name, get nothing.
    auto ask = [](const Peer& from, const std::string& id)
    {
        auto* view = Map(from)->FindChild(BufferPun::OBJECT_NAME)->GetComponent<net::NetworkView>();
        view->Rpc(BufferPun::ASK_CALL, net::Target::MasterClient, id);
    };
    ask(c, c.Id());
    ask(b, c.Id());
    Round(10);
    EXPECT_EQ(Pun(a).answersSent, 2 * buildings);
}

TEST_F(MapObjectsTest, EachClientCullsTheBuildingsFarFromItsOwnShip)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(SpawnAll({&a, &b}));
    // A positive respawn time holds each ship where the test puts it, so this comes before the
    // positions are set.
    for (Peer* p : {&a, &b})
        p->ShipOf(p->Id())->respawnTimeLeft = [] { return 1.0f; };
    // Island 2's house, far west: Anne sails beside it, Bart in the far east corner.
    const engine::Vec2 house = Building(a, "OM1_3")->GetTransform().Position();
    a.ShipOf(a.Id())->GetTransform().SetPosition(house + engine::Vec2{0.0f, -8.0f});
    b.ShipOf(b.Id())->GetTransform().SetPosition({60.0f, -40.0f});
    RoundsSeconds(5.0f); // a culling pass
    // Looks at the renderer alone: a culled building keeps its object and its hit count, which is
    // why damage can still reach it.
    auto shown = [](const Peer& p)
    { return Building(p, "OM1_3")->GetComponent<engine::SpriteRenderer>()->IsEnabled(); };
    EXPECT_TRUE(shown(a));
    EXPECT_FALSE(shown(b));
    // Its damage still reaches Bart's hidden copy, and shows when he comes near.
    Building(a, "OM1_3")->GetObject().GetComponent<game::BuildingColliderPun>()->DispatchTreatDamage(2);
    Round(10);
    EXPECT_EQ(Building(b, "OM1_3")->hitNbr, 2);
    // An offset of 6 and 8 puts Bart 10 units from the house, and 6 units east of Anne's ship.
    b.ShipOf(b.Id())->GetTransform().SetPosition(house + engine::Vec2{6.0f, -8.0f});
    RoundsSeconds(5.0f);
    EXPECT_TRUE(shown(b));
}

} // namespace
} // namespace online_tests
