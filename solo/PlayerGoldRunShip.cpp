/*
 * Passes each call of the GoldRunShip interface on to the PlayerController on the same object and
 * keeps no game state of its own. Most accessors return references, so a caller's write lands
 * directly in the controller's field.
 */
#include "solo/PlayerGoldRunShip.h"

#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "solo/PlayerController.h"

namespace game
{

// The controller must already be on the object when this component is created.
void PlayerGoldRunShip::OnCreate()
{
    ship_ = GetComponent<PlayerController>();
    ENGINE_ASSERT(ship_.Get() != nullptr);
}

// Falls back to a fresh lookup when the handle is empty, as it is before OnCreate has run. The
// result is dereferenced, so a controller has to exist.
PlayerController& PlayerGoldRunShip::Ship() const
{
    PlayerController* ship = ship_.Get();
    if (!ship)
        ship = GetObject().GetComponent<PlayerController>();
    return *ship;
}

int& PlayerGoldRunShip::goldMultiplier()
{
    return Ship().goldMultiplier;
}
float& PlayerGoldRunShip::speed()
{
    return Ship().speed;
}
float& PlayerGoldRunShip::rotateSpeed()
{
    return Ship().rotateSpeed;
}
bool& PlayerGoldRunShip::atBase()
{
    return Ship().atBase;
}
bool& PlayerGoldRunShip::isAnchorOn()
{
    return Ship().isAnchorOn;
}
float& PlayerGoldRunShip::durationSpeed()
{
    return Ship().durationSpeed;
}
bool& PlayerGoldRunShip::bonusWindOn()
{
    return Ship().bonusWindOn;
}
bool& PlayerGoldRunShip::bonusWindSpawn()
{
    return Ship().bonusWindSpawn;
}
// Returned by value, unlike the fields around it: callers can read it but not change it.
float PlayerGoldRunShip::bonusVitesse() const
{
    return Ship().bonusVitesse;
}
engine::AudioClipPtr PlayerGoldRunShip::bonusSpeed() const
{
    return Ship().bonusSpeed;
}
int& PlayerGoldRunShip::cannonNumber()
{
    return Ship().cannonNumber;
}
int& PlayerGoldRunShip::merchantsKilled()
{
    return Ship().merchantsKilled;
}
int& PlayerGoldRunShip::merchantsPillaged()
{
    return Ship().merchantsPillaged;
}
int& PlayerGoldRunShip::firstTimeBase()
{
    return Ship().firstTimeBase;
}
bool& PlayerGoldRunShip::actionBlocked()
{
    return Ship().actionBlocked;
}
std::shared_ptr<UpgradableShipDefinition> PlayerGoldRunShip::currentShip() const
{
    return Ship().currentShip;
}
void PlayerGoldRunShip::ReloadBulletSpawnsPoint()
{
    Ship().ReloadBulletSpawnsPoint();
}
void PlayerGoldRunShip::lifeDisplayUpdate()
{
    Ship().lifeDisplayUpdate();
}

} // namespace game
