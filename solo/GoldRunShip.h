#pragma once
// What the gold run's economy (banking, treasure, shop, tutorial) needs of the solo player ship.
// The ship's controller implements it; the economy finds it on the object tagged "Player".
#include "engine/audio/AudioClip.h"

#include <memory>

namespace engine
{
class Scene;
}

namespace game
{
class HealthController;
class UpgradableShipDefinition;

class GoldRunShip
{
public:
    virtual ~GoldRunShip() = default;

    // Run state the economy reads and writes, as references to the controller's own fields.
    virtual int& goldMultiplier() = 0;
    virtual float& speed() = 0;       // commanded speed, units per second
    virtual float& rotateSpeed() = 0; // commanded turn rate, degrees per second
    virtual bool& atBase() = 0;
    virtual bool& isAnchorOn() = 0;
    virtual float& durationSpeed() = 0; // scaled seconds of wind boost left
    virtual bool& bonusWindOn() = 0;
    virtual bool& bonusWindSpawn() = 0; // a wind zone has raised a speed pick-up that still lies
    virtual float bonusVitesse() const = 0;
    virtual engine::AudioClipPtr bonusSpeed() const = 0;
    virtual int& cannonNumber() = 0;
    virtual int& merchantsKilled() = 0;
    virtual int& merchantsPillaged() = 0;
    virtual int& firstTimeBase() = 0;
    virtual bool& actionBlocked() = 0;

    // The ship record being sailed; may be null before the ship is loaded.
    virtual std::shared_ptr<UpgradableShipDefinition> currentShip() const = 0;
    // Rebuilds the cannon points after cannonNumber changed.
    virtual void ReloadBulletSpawnsPoint() = 0;
    // Refreshes the hull and armour display after the maxima changed.
    virtual void lifeDisplayUpdate() = 0;
};

// The ship of the object tagged "Player", or null when the scene has none.
GoldRunShip* FindGoldRunShip(engine::Scene& scene);
// The ship's health model, or null.
HealthController* FindGoldRunShipHealth(engine::Scene& scene);

} // namespace game
