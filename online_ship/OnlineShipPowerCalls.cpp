#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineShip.h"

// The powers of the item stack in a match: the hull and armour they give are asked of the master's
// scoring, and the damage boost is shown on every copy of the ship.
namespace game
{
namespace
{

constexpr int EVENT_REPAIR = 7;
constexpr int EVENT_TAKE_ARMOR = 8;
constexpr int EVENT_CHOIRS = 9;
constexpr int EVENT_CHOIRS_END = 10;
constexpr int HAMMER_PART = 10; // each hammer tick repairs a tenth of the hull

} // namespace

namespace
{
// The sailed ship's own hull, without what a running power adds to the live maximum.
int ShipMaxHealth(const OnlineShip& ship)
{
    const auto& current = GameConfigurationManager::Of(ship.Instance()).CurrentShipInGame;
    if (current)
        return current->MaxHealth();
    const auto* health = ship.GetComponent<HealthController>();
    return health ? health->MaxHealth : 0;
}
} // namespace

void OnlineShip::HammerPower()
{
    Report(EVENT_REPAIR, ShipMaxHealth(*this) / HAMMER_PART);
}

void OnlineShip::ArmorPower()
{
    auto* health = GetComponent<HealthController>();
    if (!health)
        return;
    SendSound("PlayOneShot", "armorClip");
    Report(EVENT_TAKE_ARMOR, health->MaxArmor);
}

void OnlineShip::AdrenalineChoirsPower(int adrenalineHealth)
{
    Report(EVENT_CHOIRS, adrenalineHealth);
}

void OnlineShip::AdrenalineChoirsPowerEnd()
{
    Report(EVENT_CHOIRS_END, ShipMaxHealth(*this));
}

void OnlineShip::DamageBoostPowerEnd()
{
    if (net::NetworkView* view = View())
        view->Rpc("DamageBoostOff", net::Target::All);
}

} // namespace game
