/*
 * Orders entities by descending id and resolves their texts from entityKeyword on each call,
 * overwriting the stored string, so a reference returned earlier changes with the next call.
 */
#include "core/EntityDefinition.h"

#include "core/StringExtensions.h"

namespace game
{

int EntityDefinition::CompareTo(const EntityDefinition& other) const
{
    if (entityID < other.entityID)
        return 1;
    if (entityID > other.entityID)
        return -1;
    return 0;
}

const std::string& EntityDefinition::EntityName()
{
    entityName = StringExtensions::Localize(entityKeyword + ".Name");
    return entityName;
}

const std::string& EntityDefinition::EntityDescription()
{
    entityDescription = StringExtensions::Localize(entityKeyword + ".Description");
    return entityDescription;
}

} // namespace game
