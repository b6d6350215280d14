#pragma once
// What every ship controller (solo ship, bot, merchant, online ship) does for its live state:
// the death, the health display, the megalodon's kill and the loading of a ship's physics.
#include <string>

namespace game
{

class LifeGeneralController
{
public:
    virtual ~LifeGeneralController() = default;

    // Called every frame while the hull is below 1: it must act only once.
    virtual void ActivateDeath() = 0;
    // Refreshes the hull and armour display from the live state.
    virtual void lifeDisplayUpdate() = 0;
    virtual void MegalodonDeath() = 0;
    // Applies a loaded definition to the controller's own speed, turn and body mass. reloadShip
    // sets hull and armour again afterwards.
    virtual void loadPhysicsDefinition(int maxHealth, int maxShield, float mass, float speed, int turningRadius) = 0;
};

} // namespace game
