// The live state in a match: the power calls reach the other clients through the room service.
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/SoundPlayerManager.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/SceneManager.h"
#include "net/Client.h"
#include "net/InProcessHub.h"
#include "net/NetworkView.h"
#include "tests/core/ShipTestSupport.h"

#include <gtest/gtest.h>

namespace core_tests
{
namespace
{

using game::HealthController;

// What an online ship's copy on one client heard of the power calls. Stands in for the receivers
// of the online ship, which drop calls about a ship from anyone but its owner or the master.
class PowerReceiver : public engine::Component
{
public:
    // Both handlers ask Accepts first and then record the call as text, so a test can compare the
    // whole history at once. An effect is stored as call, effect name and state, for example
    // PlayerFXDisplay:DamageBoost:true.
    void OnCreate() override
    {
        auto* view = GetComponent<net::NetworkView>();
        view->On<>(
            "DamageBoostPower",
            [this](const net::RpcInfo& info)
            {
                if (Accepts(info))
                    heard.push_back("DamageBoostPower");
            },
            this);
        view->On<std::string, bool>(
            "PlayerFXDisplay",
            [this](const net::RpcInfo& info, std::string fx, bool play)
            {
                if (Accepts(info))
                    heard.push_back("PlayerFXDisplay:" + fx + (play ? ":true" : ":false"));
            },
            this);
    }
    void OnStart() override
    {
        // The ship belongs to its view's owner.
        auto* view = GetComponent<net::NetworkView>();
        if (const net::Client* client = net::Client::Of(Instance()))
            if (auto owner = client->FindPlayer(view->OwnerActor()))
                GetComponent<FakeOnlineShip>()->netWorkId = owner->userId;
    }
    // Accepted calls in order of arrival; refused ones leave no trace.
    std::vector<std::string> heard;

private:
    // Uses HealthController's own rule, so the tests follow the real acceptance check and not a
    // copy of it.
    bool Accepts(const net::RpcInfo& info) const
    {
        return HealthController::IsFromOwnerOrMaster(*GetComponent<net::NetworkView>(), info);
    }
};

// Runs several complete games in one process, joined by an in-process hub. Each peer has its own
// instance, scenes and client. Round moves them on together, and the tests wait for network
// results by counting rounds instead of by clock time.
class HealthControllerOnlineTest : public testing_support::HeadlessFixture
{
protected:
    // The runner works on the game, so it is declared after it and destroyed before it. The client
    // pointer does not own its object.
    struct Peer
    {
        std::unique_ptr<engine::GameInstance> game;
        std::unique_ptr<engine::HeadlessRunner> runner;
        net::Client* client = nullptr;
    };

    // Builds a game with the same scenes and ship template as the other peers, loads the lobby and
    // installs a network client. The returned reference stays valid when more peers are added,
    // because peers_ holds pointers to them.
    Peer& AddPeer(const std::string& name)
    {
        ExpectErrors("save"); // the sound hub reads a save record that a fresh game has not written
        auto p = std::make_unique<Peer>();
        p->game = MakeInstance(seed + peers_.size(), name);
        p->runner = std::make_unique<engine::HeadlessRunner>(*p->game);
        engine::GameInstance& g = *p->game;
        RegisterShipEffects(g.GetResources());
        g.Scenes().Register("Lobby", 0, [](engine::Scene&) {});
        g.Scenes().Register(
            "Match", 1,
            [](engine::Scene& scene)
            {
                engine::GameObject& manager = scene.CreateObject("GameManager");
                // The id is fixed, so the manager has the same view id in each peer's own copy of
                // the scene.
                manager.AddComponent<net::NetworkView>().sceneViewId = 1;
                manager.AddComponent<FakeMatchManager>();
                scene.CreateObject(game::SoundPlayerManager::OBJECT_NAME).AddComponent<game::SoundPlayerManager>();
            });
        g.GetResources().RegisterTemplate("Ships/Online",
                                          [](engine::GameObject& root)
                                          {
                                              root.SetTag("Player");
                                              // The view is added before PowerReceiver, which uses
                                              // it in OnCreate without a null check.
                                              root.AddComponent<net::NetworkView>();
                                              root.AddComponent<FakeOnlineShip>();
                                              root.AddComponent<PowerReceiver>();
                                              root.AddComponent<HealthController>();
                                              root.AddComponent<game::PlayerCannonsManager>();
                                          });
        g.Scenes().LoadNow("Lobby");
        p->client = &net::Client::Install(g, hub_.MakeTransport());
        p->client->SetNickName(name);
        peers_.push_back(std::move(p));
        return *peers_.back();
    }

    void TearDown() override
    {
        peers_.clear();
        HeadlessFixture::TearDown();
    }

    // One round steps each peer once and then pumps the hub, so the hub passes messages on after
    // the peers have stepped and not between two of them.
    void Round(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            for (auto& p : peers_)
                p->runner->Step();
            hub_.Pump();
        }
    }
    // Tests the condition before each round and once more after the last, so a condition that
    // already holds costs no round and one met in the final round still counts.
    template <class F> bool RoundsUntil(F&& condition, int maxRounds = 300)
    {
        for (int i = 0; i < maxRounds; ++i)
        {
            if (condition())
                return true;
            Round();
        }
        return condition();
    }

    // Connects, then creates or joins the room. The creator also loads the level; the joiner makes
    // no load call of its own and waits until its scene has become Match. Gives false when a wait
    // runs out. The creator has to go first, so that there is a room to join.
    bool EnterMatch(Peer& p, bool create)
    {
        net::ConnectSettings settings;
        settings.fixedRegion = "eu";
        if (!p.client->ConnectUsingSettings(settings) ||
            !RoundsUntil([&] { return p.client->State() == net::ClientState::ConnectedToMaster; }))
            return false;
        if (create)
        {
            p.client->CreateRoom("Match", net::RoomOptions{});
            if (!RoundsUntil([&] { return p.client->InRoom(); }))
                return false;
            p.client->LoadLevel("Match");
        }
        else
            p.client->JoinRoom("Match");
        return RoundsUntil([&] { return p.client->InRoom() && p.game->GetScene().Name() == "Match"; });
    }

    // The ship of `owner` as `viewer` sees it.
    engine::GameObject* ShipOf(Peer& viewer, int32_t viewId)
    {
        // Null until the ship's copy has reached this viewer, which is what the tests wait for.
        net::NetworkView* view = viewer.client->FindView(viewId);
        return view ? &view->GetObject() : nullptr;
    }

    // Declared before peers_ so that it outlives them; TearDown clears the peers first in any
    // case.
    net::InProcessHub hub_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

TEST_F(HealthControllerOnlineTest, PowerCallsReachTheOtherClientFromTheOwnerOnly)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    ASSERT_TRUE(EnterMatch(a, true));
    ASSERT_TRUE(EnterMatch(b, false));

    engine::GameObject* shipA = nullptr;
    {
        // Makes A's game the current instance for this call and gives it up before the rounds step
        // both games.
        engine::GameInstance::Scope scope(*a.game);
        shipA = a.client->Instantiate("Ships/Online", {0.0f, 0.0f});
    }
    ASSERT_NE(shipA, nullptr);
    const int32_t viewId = shipA->GetComponent<net::NetworkView>()->ViewId();
    ASSERT_TRUE(RoundsUntil([&] { return ShipOf(b, viewId) != nullptr; }));
    engine::GameObject* copyOnB = ShipOf(b, viewId);
    Round(2);

    EXPECT_NE(shipA->GetComponent<game::PlayerCannonsManager>(), nullptr);
    // The template adds the cannons on both clients, so the copy must have dropped them after it
    // was created.
    EXPECT_EQ(copyOnB->GetComponent<game::PlayerCannonsManager>(), nullptr) << "only the owner fires a ship's cannons";
    EXPECT_NE(shipA->GetComponent<HealthController>()->playerFXDisplayer.Get(), nullptr)
        << "an online ship keeps one effect display";

    {
        engine::GameInstance::Scope scope(*a.game);
        auto* health = shipA->GetComponent<HealthController>();
        health->reloadShip(MakeShip(100, 0, 0));
        health->DamageBoost(3);
        health->PlayerFXPlay("DamageBoost");
    }
    auto& heardOnB = copyOnB->GetComponent<PowerReceiver>()->heard;
    // Waits for two calls, then compares the whole list, which checks their order as well.
    ASSERT_TRUE(RoundsUntil([&] { return heardOnB.size() >= 2; }, 30));
    EXPECT_EQ(heardOnB, (std::vector<std::string>{"DamageBoostPower", "PlayerFXDisplay:DamageBoost:true"}));
    EXPECT_EQ(shipA->GetComponent<PowerReceiver>()->heard, heardOnB) << "the owner's own copy shows it too";

    // The stop stays on the owner's client.
    {
        engine::GameInstance::Scope scope(*a.game);
        shipA->GetComponent<HealthController>()->PlayerFXStop("DamageBoost");
    }
    // The list holds the stop alone: the earlier play went out as a call to the receivers and did
    // not reach the ship directly.
    EXPECT_EQ(shipA->GetComponent<FakeOnlineShip>()->fxCalls, (std::vector<std::string>{"DamageBoost:stop"}));

    // The damage boost ends on the owner after its duration.
    ASSERT_TRUE(RoundsUntil([&] { return shipA->GetComponent<FakeOnlineShip>()->boostEnds == 1; }, 400));

    // Another player cannot raise the boost of a ship that is not theirs.
    const std::size_t before = shipA->GetComponent<PowerReceiver>()->heard.size();
    {
        engine::GameInstance::Scope scope(*b.game);
        // B neither owns this ship nor created the room, so A's receiver has to refuse the call.
        // The rounds that follow give it time to arrive before the count is compared.
        copyOnB->GetComponent<net::NetworkView>()->Rpc("DamageBoostPower", net::Target::All);
    }
    Round(5);
    EXPECT_EQ(shipA->GetComponent<PowerReceiver>()->heard.size(), before);
}

TEST_F(HealthControllerOnlineTest, SoundsAreHeardFromThisClientsOwnShip)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    ASSERT_TRUE(EnterMatch(a, true));
    ASSERT_TRUE(EnterMatch(b, false));
    engine::GameObject* shipA = nullptr;
    engine::GameObject* shipB = nullptr;
    {
        engine::GameInstance::Scope scope(*a.game);
        shipA = a.client->Instantiate("Ships/Online", {0.0f, 0.0f});
    }
    {
        engine::GameInstance::Scope scope(*b.game);
        shipB = b.client->Instantiate("Ships/Online", {100.0f, 0.0f});
    }
    const int32_t idA = shipA->GetComponent<net::NetworkView>()->ViewId();
    const int32_t idB = shipB->GetComponent<net::NetworkView>()->ViewId();
    // Waits until both clients see both ships, so that LocalShip has a wrong candidate to pass
    // over.
    ASSERT_TRUE(RoundsUntil([&] { return ShipOf(b, idA) && ShipOf(a, idB); }));
    Round(2);

    engine::GameObject& blast = b.game->GetScene().CreateObject("Blast");
    // Ten units to the right of B's ship but 110 from A's, so measuring from the wrong ship would
    // use a far larger distance.
    blast.GetTransform().SetPosition({110.0f, 0.0f});
    engine::GameInstance::Scope scope(*b.game);
    EXPECT_EQ(game::SoundPlayerManager::LocalShip(b.game->GetScene()), shipB);
    EXPECT_FLOAT_EQ(game::SoundPlayerManager::getVolumeForSound(blast), 95.0f);
    EXPECT_FLOAT_EQ(game::SoundPlayerManager::getPanForSound(blast), 0.5f);
}

} // namespace
} // namespace core_tests
