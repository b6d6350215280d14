#pragma once
// A player's ship in an online match, on every client: who sails it (user id, nick name, actor
// number, all from the owner of its network view), the gold it carries, and the calls the match
// sends it (revive, death, reload, gold bank, stat display). The owner's copy is the one that
// steers and reports; the master decides hull, armour and deaths.
#include "core/LifeGeneralController.h"
#include "core/OnlineShipPowers.h"
#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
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

class OnlineShip final : public engine::Component, public LifeGeneralController, public OnlineShipPowers
{
public:
    static constexpr const char* TEMPLATE = "Ships/OnlineShip";
    static constexpr const char* TAG_PLAYER = "Player";

    void OnCreate() override;
    void OnStart() override;

    // ---- identity (resolved from the view's owner once the view is bound)
    std::string NetWorkId() const override;
    std::string MyName() const;
    int ActorNumber() const;
    bool IsMine() const;

    // ---- life (the master counts hull and deaths; the ship only shows them)
    void ActivateDeath() override {}
    void lifeDisplayUpdate() override {}
    void MegalodonDeath() override;
    void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) override;

    // ---- powers: reported to the master's scoring
    void HammerPower() override;
    void ArmorPower() override;
    void AdrenalineChoirsPower(int adrenalineHealth) override;
    void AdrenalineChoirsPowerEnd() override;
    void DamageBoostPowerEnd() override {}
    void PlayerFXDisplay(const std::string& fxName, bool play) override;

    void EnableInputs();
    void DisableInputsNow();

    // What the ship heard, in order (the match's calls); kept for the match HUD and for tests.
    std::vector<std::string> heard;
    // Runs on the owner's copy when the master sinks it: the match starts the respawn.
    std::function<void(const std::string& how)> onOwnerDeath;

    int gold = 0;
    int goldMultiplicator = 1;
    int goldInBank = 0;
    int playerKills = 0;
    int playerDeaths = 0;
    bool DisableInputs = false;
    bool IsDead = false;
    bool IsPuttingGoldInBank = false;
    float startTimeGoldBank = 0.0f;
    std::vector<engine::Handle<engine::GameObject>> playerGoldBanks;
    engine::Handle<engine::GameObject> playerCanvas;

private:
    net::NetworkView* View() const;
    bool FromMaster(const net::RpcInfo& info) const;
    bool FromOwner(const net::RpcInfo& info) const;
    void Report(int event, int value);
};

// Registers the ship template "Ships/OnlineShip" with the instance's resources.
void RegisterOnlineShipTemplate(engine::GameInstance& instance);

} // namespace game
