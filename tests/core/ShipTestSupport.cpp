#include "tests/core/ShipTestSupport.h"

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace core_tests
{

// Counts the call even when the ship has no HealthController; the armour is filled only if there
// is one.
void FakeSoloShip::ArmorPower()
{
    ++armorPowers;
    if (auto* health = GetComponent<game::HealthController>())
        health->Armor = health->MaxArmor;
}

void FakeSoloShip::AdrenalineChoirsPower()
{
    ++choirsStarts;
    if (auto* health = GetComponent<game::HealthController>())
        health->Health = health->MaxHealth;
}

void FakeSoloShip::AdrenalineChoirsPowerEnd()
{
    // Counted apart from the starts, so a test can tell whether a started power has also ended.
    ++choirsEnds;
    // As the solo ship does: the hull is filled to the (lowered) maximum.
    if (auto* health = GetComponent<game::HealthController>())
        health->Health = health->MaxHealth;
}

engine::Routine FakeSoloShip::ReloadWeaponFx()
{
    // The co_return below makes this a coroutine that finishes without waiting for anything.
    ++reloadFx;
    co_return;
}

void FakeSoloShip::CannonSimpleShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                    int vitesse, const std::string& type)
{
    // The values follow one order for all shot kinds: kind, bullet, spawn point name, direction,
    // speed, type, time, position, life. A value that a kind lacks is stored as 0 or an empty
    // text.
    shots.push_back({"simple", bullet, spawnPoint.Object().Name(), direction, vitesse, type, GetTime().time,
                     spawnPoint.Position(), 0.0f});
}

void FakeSoloShip::CannonLongShot(const std::string& bullet, engine::Transform& spawnPoint, int direction,
                                  const std::string& type)
{
    shots.push_back(
        {"long", bullet, spawnPoint.Object().Name(), direction, 0, type, GetTime().time, spawnPoint.Position(), 0.0f});
}

void FakeSoloShip::CannonBallisticShot(const std::string& bullet, engine::Transform& spawnPoint,
                                       engine::Vec2 destinationPoint, float, float, float)
{
    // The position stored here is the destination, not the spawn point as for simple and long
    // shots. The three unnamed floats are not recorded.
    shots.push_back(
        {"ballistic", bullet, spawnPoint.Object().Name(), 0, 0, "", GetTime().time, destinationPoint, 0.0f});
}

void FakeSoloShip::CannonStaticShot(const std::string& bullet, engine::Transform& spawnPoint, float life, float posX,
                                    float posY, const std::string& type)
{
    // The position comes from posX and posY, and this is the one kind that fills in the life value
    // at the end.
    shots.push_back({"static", bullet, spawnPoint.Object().Name(), 0, 0, type, GetTime().time, {posX, posY}, life});
}

void RegisterShipEffects(engine::Resources& resources)
{
    resources.RegisterTemplate(game::HealthController::ITEM_FX_TEMPLATE,
                               [](engine::GameObject& root)
                               {
                                   // One child per effect name, so an effect can be looked up by
                                   // its name under the root. Each runs once for 30 seconds and
                                   // does not loop.
                                   for (const std::string& name : EffectNames())
                                   {
                                       engine::GameObject& child = root.GetScene().CreateObject(name, &root);
                                       auto& ps = child.AddComponent<engine::ParticleSystem>();
                                       ps.duration = 30.0f;
                                       ps.looping = false;
                                   }
                               });
    resources.RegisterTemplate("Effects/ShipFire",
                               [](engine::GameObject& root)
                               {
                                   root.AddComponent<engine::ParticleSystem>();
                                   engine::GameObject& smoke = root.GetScene().CreateObject("ShipSmoke", &root);
                                   smoke.AddComponent<engine::ParticleSystem>();
                               });
}

// Only the arguments vary between tests. The current shield is separate from its maximum, so a
// ship can start with a partly used shield.
game::UpgradableShipDefinition MakeShip(int maxHealth, int maxShield, int shield, float speed)
{
    game::UpgradableShipDefinition def;
    def.entityID = game::HealthController::DefaultShipID;
    def.maxHealth = maxHealth;
    def.maxShield = maxShield;
    def.shield = shield;
    def.speed = speed;
    def.turningRadius = 120;
    def.mass = 2.0f;
    def.reloadSpeed = 3.0f;
    def.repairSpeed = 4.0f;
    def.width = 1.0f;
    def.length = 3.0f;
    def.spriteName = "Pirate_Sloop_01";
    def.userType = game::ShipDefinition::UserTypeAvailable::Player;
    return def;
}

void ShipFixture::SetUp()
{
    // The base goes first because Game() is used right after it. The scope then makes that
    // instance the current one until TearDown.
    HeadlessFixture::SetUp();
    scope_ = std::make_unique<engine::GameInstance::Scope>(Game());
    RegisterShipEffects(Game().GetResources());
}

void ShipFixture::TearDown()
{
    // The scope is released before the base class tears down the game it refers to, the reverse of
    // SetUp.
    scope_.reset();
    HeadlessFixture::TearDown();
}

engine::GameObject& ShipFixture::AddShip(const std::string& name, const game::UpgradableShipDefinition& def,
                                         engine::Vec2 at)
{
    engine::GameObject& ship = GetScene().CreateObject(name);
    ship.GetTransform().SetPosition(at);
    ship.AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    ship.AddComponent<engine::CapsuleCollider2D>();
    ship.AddComponent<FakeSoloShip>();
    auto& health = ship.AddComponent<game::HealthController>();
    // The fire effect is named before reloadShip applies the definition, and the ship component is
    // already on the object by then. Keep this order when adding parts.
    health.fireParticle = "Effects/ShipFire";
    health.reloadShip(def);
    return ship;
}

void ShipFixture::GoOnline()
{
    // SetUp creates no match manager, so a test runs without one until it calls this.
    GetScene().CreateObject("GameManager").AddComponent<FakeMatchManager>();
}

} // namespace core_tests
