#pragma once
// Common base of everything the player can own, buy or use: a ship model, an upgrade, a
// consumable. Identified by a nine-digit entity id (ships 1001001xx-1001005xx, weapons
// 100101101-106, powers 100101201-206, upgrades 1001021LL-1001028LL).
#include <string>

namespace game
{

class EntityDefinition
{
public:
    EntityDefinition() = default;
    virtual ~EntityDefinition() = default;
    EntityDefinition(const EntityDefinition&) = default;
    EntityDefinition& operator=(const EntityDefinition&) = default;

    // Highest id first: 1 when this id is lower than the other's, -1 when higher, 0 when equal.
    virtual int CompareTo(const EntityDefinition& other) const;

    int EntityID() const { return entityID; }
    // The text of entityKeyword + ".Name" in the current language, stored back into entityName.
    const std::string& EntityName();
    void SetEntityName(std::string name) { entityName = std::move(name); }
    // The text of entityKeyword + ".Description", stored back into entityDescription.
    const std::string& EntityDescription();
    void SetEntityDescription(std::string text) { entityDescription = std::move(text); }

    int entityID = 0;
    std::string entityName;
    std::string spriteName;
    std::string entityKeyword;
    std::string entityDescription;
    bool lockedInSaveData = false;
    bool lockedInCurrentGame = false;
    int goldCost = 0;
};

} // namespace game
