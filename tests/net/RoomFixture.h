#pragma once
// Several game instances, each with its own room client, stepped in turn. Subclasses pick the
// transport (the in-process hub or ENet) and what happens between rounds.
#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/services/Resources.h"
#include "net/Client.h"
#include "net/ClientListener.h"
#include "net/NetworkView.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace net_tests
{

// What one game saw, in order: room callbacks and the handlers of the test objects.
struct Journal
{
    std::vector<std::string> lines;
    bool Has(const std::string& line) const;
    int IndexOf(const std::string& line) const;
};

// On every test object: records creation, first frame and the calls it receives.
class Probe final : public engine::Component
{
public:
    void OnCreate() override;
    void OnStart() override;

private:
    void Note(const std::string& line);
};

class Recorder final : public net::ClientListener
{
public:
    explicit Recorder(Journal& journal) : journal_(&journal) {}
    void OnConnectedToMaster() override { journal_->lines.push_back("connected"); }
    void OnJoinedLobby() override { journal_->lines.push_back("lobby"); }
    void OnRoomListUpdate(const std::vector<net::RoomInfo>& list) override { rooms = list; }
    void OnCreatedRoom() override { journal_->lines.push_back("created"); }
    void OnJoinedRoom() override { journal_->lines.push_back("joined"); }
    void OnJoinRoomFailed(net::JoinFailCause cause) override { joinFailures.push_back(cause); }
    void OnCreateRoomFailed(net::CreateFailCause cause) override { createFailures.push_back(cause); }
    void OnPlayerEnteredRoom(const net::Player& p) override
    {
        journal_->lines.push_back("entered:" + std::to_string(p.actorNumber));
    }
    void OnPlayerLeftRoom(const net::Player& p) override
    {
        journal_->lines.push_back("left:" + std::to_string(p.actorNumber) + (p.isMaster ? ":master" : ""));
    }
    void OnMasterClientSwitched(const net::Player& p) override
    {
        journal_->lines.push_back("master:" + std::to_string(p.actorNumber));
    }
    void OnLeftRoom() override { journal_->lines.push_back("leftroom"); }
    void OnDisconnected(net::DisconnectCause cause) override { disconnects.push_back(cause); }

    std::vector<net::RoomInfo> rooms;
    std::vector<net::JoinFailCause> joinFailures;
    std::vector<net::CreateFailCause> createFailures;
    std::vector<net::DisconnectCause> disconnects;

private:
    Journal* journal_;
};

class RoomFixture : public testing_support::HeadlessFixture
{
protected:
    struct Peer
    {
        Journal journal; // outlives the game, whose shutdown still reports
        std::unique_ptr<Recorder> recorder;
        std::unique_ptr<engine::GameInstance> game;
        std::unique_ptr<engine::HeadlessRunner> runner;
        net::Client* client = nullptr;

        net::Client& Net() { return *client; }
        engine::Scene& GetScene() { return game->GetScene(); }
    };

    void TearDown() override;

    virtual std::unique_ptr<net::ClientTransport> MakeTransport() = 0;
    // Between rounds: the hub pumps; the ENet test lets the server run.
    virtual void AfterRound() = 0;

    Peer& AddPeer(const std::string& name);
    void Round(int count = 1);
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

    // Connects to "eu" and waits for the region.
    bool Connect(Peer& p, const std::string& region = "eu");
    // The first peer makes a room of three and loads the match scene; the others join it.
    bool MakeMatch(const std::vector<Peer*>& members, const std::string& room = "Match");
    bool Join(Peer& p, const std::string& room = "Match");
    // The first view of the object the peer's client knows by that id, if any.
    static net::NetworkView* View(Peer& p, int32_t id) { return p.client->FindView(id); }

    std::vector<std::unique_ptr<Peer>> peers;
};

} // namespace net_tests
