#pragma once
// Several game instances with the real online scenes, each with its own room client on one
// in-process hub, stepped in turn with the fixed step.
#include "engine/core/GameInstance.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "net/Client.h"
#include "net/InProcessHub.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Text;
} // namespace engine

namespace game
{
class GameManager;
class OnlineMenuManager;
class OnlineShip;
class ScoreManager;
} // namespace game

namespace online_tests
{

class OnlineFixture : public testing_support::HeadlessFixture
{
protected:
    struct Peer
    {
        std::string name;
        std::unique_ptr<engine::GameInstance> game;
        std::unique_ptr<engine::HeadlessRunner> runner;

        net::Client& Net() const { return *net::Client::Of(*game); }
        engine::Scene& GetScene() const { return game->GetScene(); }
        const std::string& SceneName() const { return game->GetScene().Name(); }
        game::OnlineMenuManager* Menu() const;
        // An active object by name or path, or null.
        engine::GameObject* Find(const std::string& name) const { return game->GetScene().Find(name); }
        std::string TextOf(const std::string& name) const;
        game::GameManager& Gm() const;
        game::ScoreManager& Sm() const;
        std::string Id() const { return Net().LocalPlayer().userId; }
        // Ships this game sees, by their players' ids.
        std::vector<game::OnlineShip*> Ships() const;
        game::OnlineShip* ShipOf(const std::string& id) const;
    };

    void SetUp() override;
    void TearDown() override;

    // A game with the real scenes, its save record naming the captain, its client on the hub.
    // With a region, the save record holds it as the player's choice.
    Peer& AddPeer(const std::string& name, const std::string& savedRegion = "eu");
    void Round(int count = 1);
    template <class F> bool RoundsUntil(F&& condition, int maxRounds = 600)
    {
        for (int i = 0; i < maxRounds; ++i)
        {
            if (condition())
                return true;
            Round();
        }
        return condition();
    }
    void RoundsSeconds(float seconds) { Round(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // Opens the lobby and waits for its first room list.
    bool OpenLobby(Peer& p);
    // The room's creator through the options screen, then the others join from their lists.
    bool CreateFromOptions(Peer& p, const std::string& room);

    // The first peer makes a room with these properties and opens the match; the others join it.
    bool StartMatch(const std::vector<Peer*>& members, const net::Properties& props, int maxPlayers = 8,
                    const std::string& room = "Battle");
    // Every member readies up and waits for every ship on every client.
    bool SpawnAll(const std::vector<Peer*>& members);

    net::InProcessHubDef hubDef{{{"eu", "us", "asia", "jp", "au", "sa"}, 7}};
    std::unique_ptr<net::InProcessHub> hub;
    std::vector<std::unique_ptr<Peer>> peers;
};

} // namespace online_tests
