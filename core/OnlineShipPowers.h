#pragma once
// The online ship's side of the powers, implemented by OnlineShip so that the live state needs no
// link to the online ship folder. The master owns hull and armour in a match: these ask it.
#include <string>

namespace game
{

class OnlineShipPowers
{
public:
    virtual ~OnlineShipPowers() = default;

    // The room identity of the player sailing this ship.
    virtual std::string NetWorkId() const = 0;
    virtual void HammerPower() = 0; // report one repair tick to the master
    virtual void ArmorPower() = 0;
    virtual void AdrenalineChoirsPower(int adrenalineHealth) = 0;
    virtual void AdrenalineChoirsPowerEnd() = 0;
    virtual void DamageBoostPowerEnd() = 0;
    // Shows or stops a power effect on this client only.
    virtual void PlayerFXDisplay(const std::string& fxName, bool play) = 0;
};

} // namespace game
