#pragma once
// The solo ship's side of the powers and of its moored and anchored states, implemented by the
// solo PlayerController so that the live state needs no link to the solo folder.
namespace game
{

class SoloShipPowers
{
public:
    virtual ~SoloShipPowers() = default;

    virtual bool AtBase() const = 0;     // moored at the lair
    virtual bool IsAnchorOn() const = 0; // anchor dropped
    virtual void HammerPower() = 0;      // after a local repair tick: refresh the display
    virtual void ArmorPower() = 0;       // refill the armour
    virtual void AdrenalineChoirsPower() = 0;
    virtual void AdrenalineChoirsPowerEnd() = 0;
    virtual void DamageBoostPower() = 0;
    virtual void DamageBoostPowerEnd() = 0;
};

} // namespace game
