#pragma once
// The gold run's view of the solo ship: sits beside PlayerController on the object tagged
// "Player" and hands the economy (banking, treasure, shop, tutorial) the controller's own fields.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "solo/GoldRunShip.h"

namespace game
{
class PlayerController;

class PlayerGoldRunShip final : public engine::Component, public GoldRunShip
{
public:
    void OnCreate() override;

    int& goldMultiplier() override;
    float& speed() override;
    float& rotateSpeed() override;
    bool& atBase() override;
    bool& isAnchorOn() override;
    float& durationSpeed() override;
    bool& bonusWindOn() override;
    bool& bonusWindSpawn() override;
    float bonusVitesse() const override;
    engine::AudioClipPtr bonusSpeed() const override;
    int& cannonNumber() override;
    int& merchantsKilled() override;
    int& merchantsPillaged() override;
    int& firstTimeBase() override;
    bool& actionBlocked() override;
    std::shared_ptr<UpgradableShipDefinition> currentShip() const override;
    void ReloadBulletSpawnsPoint() override;
    void lifeDisplayUpdate() override;

private:
    // The controller lives as long as its object, which owns this component too.
    PlayerController& Ship() const;

    engine::Handle<PlayerController> ship_;
};

} // namespace game
