#pragma once
// One row of the ship catalogue: the statistics of a ship model, shared by every ship of it.
#include "core/EntityDefinition.h"

#include <optional>
#include <string_view>

namespace game
{

class ShipDefinition : public EntityDefinition
{
public:
    enum class ShipType
    {
        Sloop = 0,
        Corvette = 1,
        Galleon = 2
    };
    enum class ShipCannonType
    {
        AutoFire = 0,
        Shotgun = 1,
        Waves = 2
    };
    enum class UserTypeAvailable
    {
        Player = 0,
        NPC = 1,
        All = 2
    };

    ShipDefinition() = default;
    // Both lock flags true, everything else zero.
    explicit ShipDefinition(int entityID);

    // Writes the fields directly: health = maxHealth and shield = maxShield as well.
    void ShipPhysicDefine(int maxHealth, int maxHealthEver, int maxShield, int maxShieldEver, float mass, float speed,
                          int turningRadius);
    // Cannons, reload, repair and stack go through their (virtual) setters.
    void ShipWeaponAndStackDefinition(float shootingDelay, int cannonNumber, float reloadSpeed, float repairSpeed,
                                      int ItemSlotNumber, int ItemStackNumber, int goldCost);

    // Seconds: the raw figure x 0.09 / 100 in single precision (150 gives 0.135); the raw figure
    // while the configuration's shipDefinitionDisplayReading is on.
    float ShootingDelay() const;
    void SetShootingDelay(float raw) { shootingDelay = raw; }

    // The statistic properties; setting MaxHealth does not touch health.
    virtual int MaxHealth() const { return maxHealth; }
    virtual void SetMaxHealth(int value) { maxHealth = value; }
    virtual int MaxShield() const { return maxShield; }
    virtual void SetMaxShield(int value) { maxShield = value; }
    virtual float Speed() const { return speed; }
    virtual void SetSpeed(float value) { speed = value; }
    virtual int CannonNumber() const { return cannonNumber; }
    virtual void SetCannonNumber(int value) { cannonNumber = value; }
    virtual int TurningRadius() const { return turningRadius; }
    virtual void SetTurningRadius(int value) { turningRadius = value; }
    virtual float ReloadSpeed() const { return reloadSpeed; }
    virtual void SetReloadSpeed(float value) { reloadSpeed = value; }
    virtual float RepairSpeed() const { return repairSpeed; }
    virtual void SetRepairSpeed(float value) { repairSpeed = value; }
    virtual int ItemStackNumber() const { return itemStackNumber; }
    virtual void SetItemStackNumber(int value) { itemStackNumber = value; }

    ShipType Type() const { return type; }
    UserTypeAvailable UserType() const { return userType; }

    // Unit conversions of the backend's ship table columns.
    static float SpeedFromTable(float figure) { return figure * 3.5f / 100.0f; }
    static int TurningRadiusFromTable(int figure) { return figure * 15 / 10; }
    static float MassFromTable(float figure) { return figure * 2.0f / 100.0f; }
    // Reload and repair figures to seconds (a figure of 100 is 3 s); none for a figure of 0.
    static std::optional<float> SecondsFromTable(float figure);
    static int RepairCapacityFromTable(int figure) { return figure * 20 / 100; }
    // Enum members by their exact names; none for any other text.
    static std::optional<ShipType> ShipTypeFromName(std::string_view name);
    static std::optional<ShipCannonType> CannonTypeFromName(std::string_view name);
    static std::optional<UserTypeAvailable> UserTypeFromName(std::string_view name);

    int health = 0;
    int maxHealth = 0;
    int maxHealthEver = 0;
    int shield = 0;
    int maxShield = 0;
    int maxShieldEver = 0;
    float speed = 0.0f; // world units per second
    float speedForDisplay = 0.0f;
    float mass = 0.0f;
    int turningRadius = 0;
    float width = 0.0f;
    float length = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float shootingDelay = 0.0f; // raw figure; read through ShootingDelay()
    int cannonNumber = 0;
    ShipCannonType cannonType = ShipCannonType::AutoFire;
    int bulletDamage = 0;
    int bulletSpeed = 0;
    float reloadSpeed = 0.0f; // seconds between broadsides
    float repairSpeed = 0.0f; // seconds one repair takes
    float reloadSpeedForDisplay = 0.0f;
    float repairSpeedForDisplay = 0.0f;
    int repairCapacity = 0;
    int itemSlotNumber = 0;
    int itemStackNumber = 0;
    int loadPerSlot = 0;
    ShipType type = ShipType::Sloop;
    UserTypeAvailable userType = UserTypeAvailable::Player;
    bool isRentShipAvailable = false;
    int tierNumber = 0;
    int levelUnlocked = 0;
};

} // namespace game
