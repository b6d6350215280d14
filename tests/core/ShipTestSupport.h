#pragma once
// Stand-ins for the ship controllers, the HUD and the match manager, and a fixture that builds a
// small sea with ships on it, for the combat model tests.
#include "core/BulletShotControllerInterface.h"
#include "core/FireButtonsListener.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/LifeGeneralController.h"
#include "core/MatchPresence.h"
#include "core/OnlineShipPowers.h"
#include "core/ShipItemsUploader.h"
#include "core/SoloShipPowers.h"
#include "core/UIController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Resources.h"
#include "tests/support/HeadlessFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace core_tests
{

// One shot the cannons asked of the ship.
struct Shot
{
    std::string kind; // "simple", "long", "ballistic", "static"
    std::string bullet;
    std::string point; // name of the spawn point object
    int direction = 0;
    int vitesse = 0;
    std::string type;
    double time = 0.0; // scaled seconds when it was asked
    engine::Vec2 at;   // static shots: where
    float life = 0.0f;
};

// The ship controller of a solo ship, reduced to a journal of what the combat model asked of it.
class FakeSoloShip : public engine::Component,
                     public game::LifeGeneralController,
                     public game::SoloShipPowers,
                     public game::BulletShotControllerInterface,
                     public game::FireButtonsListener,
                     public game::ShipItemsUploader
{
public:
    // LifeGeneralController
    void ActivateDeath() override { ++deaths; }
    void lifeDisplayUpdate() override { ++displayUpdates; }
    void MegalodonDeath() override {}
    void loadPhysicsDefinition(int maxHealth, int maxShield, float, float, int) override
    {
        loadedMaxHealth = maxHealth;
        loadedMaxShield = maxShield;
    }
    // SoloShipPowers
    bool AtBase() const override { return atBase; }
    bool IsAnchorOn() const override { return anchorOn; }
    void HammerPower() override { ++hammerTicks; }
    void ArmorPower() override;
    void AdrenalineChoirsPower() override;
    void AdrenalineChoirsPowerEnd() override;
    void DamageBoostPower() override { ++boostStarts; }
    void DamageBoostPowerEnd() override { ++boostEnds; }
    // BulletShotControllerInterface
    engine::Routine ReloadWeaponFx() override;
    void CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction, int vitesse,
                          const std::string& type) override;
    void CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                        const std::string& type) override;
    void CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint, engine::Vec2 destinationPoint,
                             float distance, float directionX, float directionY) override;
    void CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX, float posY,
                          const std::string& type) override;
    // FireButtonsListener
    void FireOneButtonDown() override { buttons.push_back("1down"); }
    void FireOneButtonUp() override { buttons.push_back("1up"); }
    void FireTwoButtonDown() override { buttons.push_back("2down"); }
    void FireTwoButtonUp() override { buttons.push_back("2up"); }
    // ShipItemsUploader
    void TryUpdateShipOnDataBase() override { ++uploads; }

    int deaths = 0;
    int displayUpdates = 0;
    int loadedMaxHealth = 0;
    int loadedMaxShield = 0;
    bool atBase = false;
    bool anchorOn = false;
    int hammerTicks = 0;
    int armorPowers = 0;
    int choirsStarts = 0;
    int choirsEnds = 0;
    int boostStarts = 0;
    int boostEnds = 0;
    int reloadFx = 0;
    int uploads = 0;
    std::vector<Shot> shots;
    std::vector<std::string> buttons;
};

// The online ship's power side: every report it would send to the master.
class FakeOnlineShip : public engine::Component, public game::LifeGeneralController, public game::OnlineShipPowers
{
public:
    void ActivateDeath() override { ++deaths; }
    void lifeDisplayUpdate() override {}
    void MegalodonDeath() override {}
    void loadPhysicsDefinition(int, int, float, float, int) override {}
    std::string NetWorkId() const override { return netWorkId; }
    void HammerPower() override { repairReports.push_back(GetTime().time); }
    void ArmorPower() override { ++armorPowers; }
    void AdrenalineChoirsPower(int adrenalineHealth) override { choirsReports.push_back(adrenalineHealth); }
    void AdrenalineChoirsPowerEnd() override { ++choirsEnds; }
    void DamageBoostPowerEnd() override { ++boostEnds; }
    void PlayerFXDisplay(const std::string& fxName, bool play) override
    {
        fxCalls.push_back(fxName + (play ? ":play" : ":stop"));
    }

    std::string netWorkId;
    int deaths = 0;
    std::vector<double> repairReports;
    int armorPowers = 0;
    std::vector<int> choirsReports;
    int choirsEnds = 0;
    int boostEnds = 0;
    std::vector<std::string> fxCalls;
};

// The in-play HUD: remembers which stack slot was used.
class FakeHud : public game::UIController
{
public:
    void ActivateBonus(int entityID) override { activated.push_back(entityID); }
    std::vector<int> activated;
};

// Registers itself as the running match, which makes the scene online.
class FakeMatchManager : public engine::Component
{
public:
    void OnCreate() override { game::MatchPresence::Get().Register(*this); }
};

// The power effects every ship shows, one particle child per effect name.
inline const std::vector<std::string>& EffectNames()
{
    static const std::vector<std::string> names = {"HolyHammer", "ArmoredSoul", "HolyHourglass", "DragonBreath",
                                                   "Choirs",     "DamageBoost", "HellFire",      "ChainedBullets",
                                                   "Firebrand",  "DragonShot",  "Mines",         "Oil"};
    return names;
}

// Registers "Bonus/ItemFx" and the hull fire "Effects/ShipFire" (with its "ShipSmoke").
void RegisterShipEffects(engine::Resources& resources);

// A definition with round figures, independent of the catalogue.
game::UpgradableShipDefinition MakeShip(int maxHealth, int maxShield, int shield, float speed = 3.5f);

class ShipFixture : public testing_support::HeadlessFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A ship object with the live state and the fake controller, loaded with `def`.
    engine::GameObject& AddShip(const std::string& name, const game::UpgradableShipDefinition& def,
                                engine::Vec2 at = {});
    game::HealthController& Health(engine::GameObject& ship) { return *ship.GetComponent<game::HealthController>(); }
    FakeSoloShip& Controller(engine::GameObject& ship) { return *ship.GetComponent<FakeSoloShip>(); }
    game::GameConfigurationManager& Config() { return game::GameConfigurationManager::Of(Game()); }
    // Makes the scene an online match from now on.
    void GoOnline();

private:
    std::unique_ptr<engine::GameInstance::Scope> scope_;
};

} // namespace core_tests
