// The megalodon in an online room on the in-process hub: the hunted ship's own client sends one
// "MegalodonDeath" to the master; nobody else sends anything.
#include "core/GameSettings.h"
#include "core/HealthController.h"
#include "core/OnlineShipPowers.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/InProcessHub.h"
#include "net/NetworkView.h"
#include "tests/support/HeadlessFixture.h"
#include "world/MegalodonTrigger.h"
#include "world/PopulationTemplates.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace shore_testing
{
namespace
{
constexpr const char* SHIP = "Test/OnlineShip";

// Just what the megalodon reads of an online ship: whose it is, and the calls the master gets.
class TestOnlineShip final : public engine::Component, public game::OnlineShipPowers
{
public:
    void OnCreate() override
    {
        // The ship template adds the network view before this component, so the lookup finds it
        // there.
        if (auto* view = GetComponent<net::NetworkView>())
            view->On<>(
                game::MegalodonTrigger::DEATH_CALL,
                [this](const net::RpcInfo& info) { received.push_back(info.sender.actorNumber); }, this);
    }
    // Resolves the owner through the client of the instance this copy lives in. The result is
    // empty when the view, the client or the owning player cannot be found.
    std::string NetWorkId() const override
    {
        const auto* view = GetComponent<net::NetworkView>();
        const net::Client* client = net::Client::Of(Instance());
        if (!view || !client)
            return {};
        const auto owner = client->FindPlayer(view->OwnerActor());
        return owner ? owner->userId : std::string();
    }
    void HammerPower() override {}
    void ArmorPower() override {}
    void AdrenalineChoirsPower(int) override {}
    void AdrenalineChoirsPowerEnd() override {}
    void DamageBoostPowerEnd() override {}
    void PlayerFXDisplay(const std::string&, bool) override {}

    // Sender actor numbers in order of arrival. Each peer's copy of a ship has its own list, so a
    // call shows up only on the copy that received it.
    std::vector<int32_t> received;
};

class MegalodonOnlineTest : public testing_support::HeadlessFixture
{
protected:
    struct Peer
    {
        // The runner is built on a reference to the game, so it has to go first. Members are
        // destroyed in reverse order, which keeps that true even without TearDown.
        std::unique_ptr<engine::GameInstance> game;
        std::unique_ptr<engine::HeadlessRunner> runner;
        net::Client* client = nullptr;
    };

    Peer& AddPeer(const std::string& name)
    {
        // Peers are held by pointer, so the reference returned here stays valid when the vector
        // grows. The peer count is added to the seed to give each instance a different one.
        auto p = std::make_unique<Peer>();
        p->game = MakeInstance(seed + peers.size(), name);
        p->runner = std::make_unique<engine::HeadlessRunner>(*p->game);
        engine::GameInstance& g = *p->game;
        game::RegisterPopulationTemplates(g);
        g.Scenes().Register("Lobby", 0, [](engine::Scene&) {});
        g.Scenes().Register("OnlineMap", 1,
                            [](engine::Scene& scene)
                            {
                                game::GameSettings& settings = game::GameSettings::Of(scene.Instance());
                                settings.GameMode = game::GameMode::OnlineMode;
                                settings.GameStatus = game::GameStatus::InGame;
                                engine::GameObject& zone = scene.CreateObject(game::MegalodonTrigger::OBJECT_NAME);
                                auto& m = zone.AddComponent<game::MegalodonTrigger>();
                                m.safeZoneRay = 20.0f;
                                m.megalodonShadow = game::population_templates::MEGALODON_SHADOW;
                                m.megalodonQuadrants.emplace_back("South East", true);
                            });
        g.GetResources().RegisterTemplate(SHIP,
                                          [](engine::GameObject& root)
                                          {
                                              root.SetTag("Player");
                                              root.AddComponent<net::NetworkView>();
                                              root.AddComponent<game::HealthController>();
                                              root.AddComponent<TestOnlineShip>();
                                          });
        g.Scenes().LoadNow("Lobby");
        p->client = &net::Client::Install(g, hub.MakeTransport());
        peers.push_back(std::move(p));
        return *peers.back();
    }
    void Round(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            // All games advance one frame before the hub is pumped once, so no peer runs ahead of
            // another.
            for (auto& p : peers)
                p->runner->Step();
            hub.Pump();
        }
    }
    template <class F> bool RoundsUntil(F&& condition, int maxRounds = 300)
    {
        // The condition is tested before each round and once more at the end, so it must be
        // harmless to repeat. One that already holds costs no round; the default limit of 300 is
        // five seconds of play.
        for (int i = 0; i < maxRounds && !condition(); ++i)
            Round();
        return condition();
    }
    bool Connect(Peer& p)
    {
        net::ConnectSettings s;
        s.fixedRegion = "eu";
        return p.client->ConnectUsingSettings(s) &&
               RoundsUntil([&] { return p.client->State() == net::ClientState::ConnectedToMaster; });
    }
    TestOnlineShip& ShipOf(Peer& p, engine::Vec2 at)
    {
        engine::GameObject* ship = p.client->Instantiate(SHIP, at);
        EXPECT_NE(ship, nullptr);
        // Only the copy on the owner's instance is given health here; the template sets none.
        ship->GetComponent<game::HealthController>()->Health = 100;
        return *ship->GetComponent<TestOnlineShip>();
    }
    void TearDown() override
    {
        for (auto& p : peers)
        {
            // Every runner and game is gone before the base fixture tears down, while the hub, a
            // member of this fixture, is still alive.
            p->runner.reset();
            p->game.reset();
        }
        peers.clear();
        HeadlessFixture::TearDown();
    }

    net::InProcessHub hub;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(MegalodonOnlineTest, OnlyTheHuntedShipsClientSendsOneDeathToTheMaster)
{
    Peer& master = AddPeer("master");
    Peer& hunted = AddPeer("hunted");
    ASSERT_TRUE(Connect(master));
    net::RoomOptions options;
    options.maxPlayers = 2;
    master.client->CreateRoom("Sea", options);
    ASSERT_TRUE(RoundsUntil([&] { return master.client->InRoom(); }));
    master.client->LoadLevel("OnlineMap");
    ASSERT_TRUE(RoundsUntil([&] { return master.game->GetScene().Name() == "OnlineMap"; }));
    ASSERT_TRUE(Connect(hunted));
    hunted.client->JoinRoom("Sea");
    ASSERT_TRUE(RoundsUntil([&] { return hunted.game->GetScene().Name() == "OnlineMap"; }));

    TestOnlineShip& safe = ShipOf(master, {0.0f, 0.0f});
    TestOnlineShip& prey = ShipOf(hunted, {0.0f, -30.0f}); // beyond the safe circle
    const int32_t preyActor = hunted.client->LocalPlayer().actorNumber;
    // The kill comes about 14.5 s after the shadow surfaces, so 17 s leaves some two seconds for
    // the call to cross the hub and for a second, unwanted one to show up.
    Round(60 * 17); // the whole attack, with time to spare
    // The master's copy of the hunted ship got the call, once, from the hunted ship's client.
    TestOnlineShip* preyOnMaster = nullptr;
    for (auto* s : master.game->GetScene().FindObjectsOfType<TestOnlineShip>())
        if (s != &safe)
            preyOnMaster = s;
    ASSERT_NE(preyOnMaster, nullptr);
    // Comparing the whole list checks the number of calls and the sender together: a repeat or a
    // call from the master's own client would both fail.
    EXPECT_EQ(preyOnMaster->received, std::vector<int32_t>{preyActor});
    EXPECT_TRUE(prey.received.empty()); // addressed to the master only
    EXPECT_TRUE(safe.received.empty());
    auto* masterShark = master.game->GetScene().FindObjectOfType<game::MegalodonTrigger>();
    EXPECT_FALSE(masterShark->death); // the master's own ship was never hunted
    EXPECT_TRUE(hunted.game->GetScene().FindObjectOfType<game::MegalodonTrigger>()->death);
}

} // namespace
} // namespace shore_testing
