#pragma once
// The room's side of a destructible building on an online map: the master decides the hits and
// sends the building's hit count to everyone, buffered, so a player who joins later catches up on
// every damaged building as soon as his map is made.
#include "engine/core/Component.h"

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

class BuildingColliderPun final : public engine::Component
{
public:
    static constexpr const char* STATUS_CALL = "DispatchDisplayStatus";

    // Needs a BuildingCollider and a NetworkView on its object.
    void OnCreate() override;
    // A building that was culled while its state changed puts on its picture once back in view.
    void OnUpdate(float dt) override;

    // On the master: the hit, then the (possibly unchanged) hit count to all, buffered. Elsewhere
    // nothing: only the master's balls reach here.
    void DispatchTreatDamage(int bulletDamage);
    void TreatDamage(int bulletDamage) { DispatchTreatDamage(bulletDamage); }
    void TreatSetSprite();
    // Shows a hit count the master sent, within what the building can show; a culled building
    // stays culled and puts its picture on once back in view.
    void ShowStatus(int health);

private:
    void DispatchDisplayStatus(const net::RpcInfo& info, int viewId, int health);
    BuildingCollider* Building() const;
    net::NetworkView* View() const;

    bool pictureOwed_ = false;
};

// Gives every building under a map root its own view and room component, in hierarchy order, so
// the ids agree on every client.
void MakeBuildingsNetworked(engine::GameObject& mapRoot);

} // namespace game
