#pragma once
// How a broadside reaches the ship that fires it: the solo ship makes local balls, the online ship
// networked ones. The cannons decide what and when; the ship makes the projectile.
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class Transform;
}

namespace game
{

class BulletShotControllerInterface
{
public:
    virtual ~BulletShotControllerInterface() = default;

    // The reload effect of the side(s) just fired; the cannons start the routine.
    virtual engine::Routine ReloadWeaponFx() = 0;
    // One ball of the template at the point. direction: -1 left side, +1 right side (and firebrand);
    // vitesse is added to the ball's default speed. The point is valid for this call only.
    virtual void CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction, int vitesse,
                                  const std::string& type) = 0;
    virtual void CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                const std::string& type) = 0;
    virtual void CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint,
                                     engine::Vec2 destinationPoint, float distance, float directionX,
                                     float directionY) = 0;
    // A mine or an oil slick dropped at (posX, posY), living `life` seconds.
    virtual void CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX,
                                  float posY, const std::string& type) = 0;
};

} // namespace game
