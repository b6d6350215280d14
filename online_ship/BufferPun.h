#pragma once
// The room's side of an online map's culling buffer: a player who joins a match asks the master
// for the state of every building, and the master answers him with each building's hit count.
// The buffered building calls already carry most of it; the answer brings what they cannot (a
// fire that kept eating a building, calls the room could not keep).
#include "engine/core/Component.h"

#include <set>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace net
{
class NetworkView;
struct RpcInfo;
} // namespace net

namespace game
{

class BuildingCollider;

class BufferPun final : public engine::Component
{
public:
    static constexpr const char* OBJECT_NAME = "BufferPun";
    static constexpr const char* ASK_CALL = "AskBuildingStatus";
    static constexpr const char* ANSWER_CALL = "BuildingStatusFor";

    struct BuildingState
    {
        std::string buildingID;
        int buildingHealth = 0; // hits taken
        const std::string& BuildingID() const { return buildingID; }
        int BuildingHealth() const { return buildingHealth; }
        std::string ToString() const;
    };

    // Needs a NetworkView on its object, a child of the map root.
    void OnCreate() override;
    // On a client that is not the master: the request.
    void OnStart() override;

    // Master: the table of every building's state, as of now.
    void RebuildStateTab();

    std::vector<BuildingState> buildingStateTab;
    int answersSent = 0; // building states the master sent out

private:
    std::vector<BuildingCollider*> Buildings() const;
    net::NetworkView* View() const;
    void AskBuildingStatus(const net::RpcInfo& info, const std::string& userId);
    void BuildingStatusFor(const net::RpcInfo& info, const std::string& userId, const std::string& buildingId,
                           int health);

    std::set<std::string> answered_; // players told this map's states
};

// The buffer's room side under a map root, made in the map's builder so its view id is the same
// on every client.
void MakeBufferNetworked(engine::GameObject& mapRoot);

} // namespace game
