/*
 * Fills a catalogue row and turns the backend's figures and texts into usable values. The two
 * definition calls set separate groups of fields, so neither depends on the other having run. The
 * conversions from text and to seconds return an empty optional when there is no valid result,
 * leaving the fallback to the caller.
 */
#include "core/ShipDefinition.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameInstance.h"

namespace game
{

ShipDefinition::ShipDefinition(int id)
{
    // These three members are inherited, so they are assigned in the body; an initialiser list
    // cannot name them.
    entityID = id;
    lockedInSaveData = true;
    lockedInCurrentGame = true;
}

// Values are stored as given, with no table conversion.
void ShipDefinition::ShipPhysicDefine(int maxHealthValue, int maxHealthEverValue, int maxShieldValue,
                                      int maxShieldEverValue, float massValue, float speedValue, int turningRadiusValue)
{
    health = maxHealthValue;
    maxHealth = maxHealthValue;
    maxHealthEver = maxHealthEverValue;
    shield = maxShieldValue;
    maxShield = maxShieldValue;
    maxShieldEver = maxShieldEverValue;
    mass = massValue;
    speed = speedValue;
    turningRadius = turningRadiusValue;
}

void ShipDefinition::ShipWeaponAndStackDefinition(float shootingDelayValue, int cannonNumberValue,
                                                  float reloadSpeedValue, float repairSpeedValue, int ItemSlotNumber,
                                                  int ItemStackNumber, int goldCostValue)
{
    // Kept raw because ShootingDelay() scales on every read. Passing seconds here would scale
    // twice: 0.135 would read back as about 0.00012.
    shootingDelay = shootingDelayValue;
    SetCannonNumber(cannonNumberValue);
    SetReloadSpeed(reloadSpeedValue);
    SetRepairSpeed(repairSpeedValue);
    itemSlotNumber = ItemSlotNumber;
    SetItemStackNumber(ItemStackNumber);
    goldCost = goldCostValue;
}

float ShipDefinition::ShootingDelay() const
{
    // With no current instance there is no configuration to ask, and the scaled value is returned.
    engine::GameInstance* instance = engine::GameInstance::Current();
    if (instance && GameConfigurationManager::Of(*instance).shipDefinitionDisplayReading)
        return shootingDelay;
    return shootingDelay * 0.09f / 100.0f;
}

std::optional<float> ShipDefinition::SecondsFromTable(float figure)
{
    // Guards the division. Larger figures mean shorter times: 150 gives 2 s, 300 gives 1 s.
    if (figure == 0.0f)
        return std::nullopt;
    return 300.0f / figure;
}

// Matching is case-sensitive, so "sloop" gives none. The empty result keeps an unknown name
// distinct from Sloop, whose value is 0.
std::optional<ShipDefinition::ShipType> ShipDefinition::ShipTypeFromName(std::string_view name)
{
    if (name == "Sloop")
        return ShipType::Sloop;
    if (name == "Corvette")
        return ShipType::Corvette;
    if (name == "Galleon")
        return ShipType::Galleon;
    return std::nullopt;
}

std::optional<ShipDefinition::ShipCannonType> ShipDefinition::CannonTypeFromName(std::string_view name)
{
    if (name == "AutoFire")
        return ShipCannonType::AutoFire;
    if (name == "Shotgun")
        return ShipCannonType::Shotgun;
    if (name == "Waves")
        return ShipCannonType::Waves;
    return std::nullopt;
}

std::optional<ShipDefinition::UserTypeAvailable> ShipDefinition::UserTypeFromName(std::string_view name)
{
    if (name == "Player")
        return UserTypeAvailable::Player;
    if (name == "NPC")
        return UserTypeAvailable::NPC;
    if (name == "All")
        return UserTypeAvailable::All;
    return std::nullopt;
}

} // namespace game
