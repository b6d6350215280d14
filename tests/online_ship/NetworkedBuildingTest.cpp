// Building damage on an online map: decided by the master, replayed to every client, and caught
// up at once by a player who joins later.
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "net/NetworkView.h"
#include "online/GameManager.h"
#include "online/OnlineNames.h"
#include "online_ship/BuildingColliderPun.h"
#include "tests/online/OnlineFixture.h"
#include "world/BuildingCollider.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace online_tests
{
namespace
{

using game::BuildingCollider;
using game::BuildingColliderPun;

const net::Properties FFA{{"map", 1}, {"mode", std::string("FFA")}, {"kills", 10}};

class NetworkedBuildingTest : public OnlineFixture
{
protected:
    // The buildings of the peer's map, in hierarchy order (the same on every client).
    static std::vector<BuildingCollider*> Buildings(const Peer& p)
    {
        engine::GameObject* map = p.Gm().CurrentMap.Get();
        return map ? map->GetComponentsInChildren<BuildingCollider>(true) : std::vector<BuildingCollider*>{};
    }
    static BuildingCollider* ById(const Peer& p, const std::string& id)
    {
        for (BuildingCollider* b : Buildings(p))
            if (b->id == id)
                return b;
        return nullptr;
    }
    static void Hit(const Peer& p, const std::string& id, int damage)
    {
        BuildingCollider* b = ById(p, id);
        ASSERT_NE(b, nullptr) << id;
        b->GetObject().GetComponent<BuildingColliderPun>()->DispatchTreatDamage(damage);
    }
};

TEST_F(NetworkedBuildingTest, ALateJoinerSeesThreeDamagedBuildingsAtOnce)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(RoundsUntil([&] { return b.Gm().CurrentMap && !Buildings(b).empty(); }));
    ASSERT_GE(Buildings(a).size(), 3u);
    const std::vector<std::string> ids{"OM1_1", "OM1_3", "OM1_5"};
    const int maxHits = ById(a, "OM1_1")->maxHits;
    ASSERT_GT(maxHits, 3);
    // One light hit, two on the second, and the third into ruins.
    Hit(a, "OM1_1", 1);
    Hit(a, "OM1_3", 1);
    Hit(a, "OM1_3", 1);
    Hit(a, "OM1_5", ById(a, "OM1_5")->maxHits);
    const std::vector<int> counts{1, 2, ById(a, "OM1_5")->maxHits};
    Round(10);
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(ById(b, ids[i])->hitNbr, counts[i]) << "a player in the room sees " << ids[i];

    Peer& c = AddPeer("Cleo");
    net::ConnectSettings settings;
    settings.fixedRegion = "eu";
    settings.nickName = "Cleo";
    ASSERT_TRUE(c.Net().ConnectUsingSettings(settings));
    ASSERT_TRUE(RoundsUntil([&] { return c.Net().IsConnectedAndReady(); }));
    c.Net().JoinRoom("Battle");
    // The first frame the map stands on the late joiner, every damaged building already shows.
    ASSERT_TRUE(RoundsUntil([&] { return c.SceneName() == game::online::MATCH_SCENE && c.Gm().CurrentMap; }));
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(ids[i]);
        BuildingCollider* seen = ById(c, ids[i]);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(seen->hitNbr, counts[i]);
        EXPECT_EQ(seen->CurrentState(), ById(a, ids[i])->CurrentState());
    }
    EXPECT_EQ(ById(c, "OM1_5")->CurrentState(), BuildingCollider::State::Ruined);
    EXPECT_EQ(ById(c, "OM1_2")->hitNbr, 0) << "an untouched building stays whole";
}

TEST_F(NetworkedBuildingTest, OnlyTheMasterDecidesAndARuinTakesNoMore)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(RoundsUntil([&] { return b.Gm().CurrentMap && !Buildings(b).empty(); }));
    // A hit reported on a client that is not the master changes nothing anywhere.
    Hit(b, "OM1_2", 1);
    Round(10);
    EXPECT_EQ(ById(a, "OM1_2")->hitNbr, 0);
    EXPECT_EQ(ById(b, "OM1_2")->hitNbr, 0);

    // A forged status from a player who is not the master is ignored (and warned about).
    BuildingCollider* target = ById(b, "OM1_2");
    net::NetworkView* view = target->GetObject().GetComponent<net::NetworkView>();
    view->Rpc(BuildingColliderPun::STATUS_CALL, net::Target::All, view->ViewId(), target->maxHits);
    Round(10);
    EXPECT_EQ(ById(a, "OM1_2")->hitNbr, 0);
    EXPECT_EQ(ById(b, "OM1_2")->hitNbr, 0);

    // A status for another building's view is ignored by this one.
    BuildingCollider* other = ById(a, "OM1_4");
    net::NetworkView* masterView = ById(a, "OM1_2")->GetObject().GetComponent<net::NetworkView>();
    masterView->Rpc(BuildingColliderPun::STATUS_CALL, net::Target::All,
                    other->GetObject().GetComponent<net::NetworkView>()->ViewId(), 2);
    Round(10);
    EXPECT_EQ(ById(b, "OM1_2")->hitNbr, 0);
    EXPECT_EQ(ById(b, "OM1_4")->hitNbr, 0);

    // At its hit points the building takes nothing more; the master still sends the count.
    const int maxHits = ById(a, "OM1_6")->maxHits;
    Hit(a, "OM1_6", maxHits);
    Hit(a, "OM1_6", 3);
    Round(10);
    EXPECT_EQ(ById(a, "OM1_6")->hitNbr, maxHits);
    EXPECT_EQ(ById(b, "OM1_6")->hitNbr, maxHits);
    EXPECT_EQ(ById(b, "OM1_6")->CurrentState(), BuildingCollider::State::Ruined);
}

TEST_F(NetworkedBuildingTest, ACulledBuildingShowsItsStateWhenBackInView)
{
    Peer& a = AddPeer("Anne");
    Peer& b = AddPeer("Bart");
    ASSERT_TRUE(StartMatch({&a, &b}, FFA));
    ASSERT_TRUE(RoundsUntil([&] { return b.Gm().CurrentMap && !Buildings(b).empty(); }));
    BuildingCollider* culled = ById(b, "OM1_1");
    culled->SetEnabled(false);
    const int hits = culled->maxHits / 2 + 1;
    Hit(a, "OM1_1", hits);
    Round(10);
    EXPECT_EQ(culled->hitNbr, hits);
    EXPECT_FALSE(culled->IsEnabled()) << "the culler's choice is kept";
    culled->SetEnabled(true);
    Round(60 * 3);
    EXPECT_EQ(culled->CurrentState(), ById(a, "OM1_1")->CurrentState());
    EXPECT_NE(culled->CurrentState(), BuildingCollider::State::Intact);
    // Each game has its own sprites: compare which damage picture each shows.
    auto shownPicture = [](const BuildingCollider& building)
    {
        const auto* renderer = building.GetObject().GetComponent<engine::SpriteRenderer>();
        for (std::size_t i = 0; renderer && i < building.spriteStates.size(); ++i)
            if (renderer->sprite == building.spriteStates[i])
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_GE(shownPicture(*culled), 0) << "a damaged picture";
    EXPECT_EQ(shownPicture(*culled), shownPicture(*ById(a, "OM1_1"))) << "the same one as on the master";
}

} // namespace
} // namespace online_tests
