#pragma once
// The owned fleet as the backend lists it (DisplayOwnedShip): one ship per row with its upgrades,
// stored items, experience and condition. The fleet screens read it again after a purchase.
#include "core/UpgradableShipDefinition.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game
{
class GameConfigurationManager;

class OwnedFleetRows
{
public:
    // The ships of the answer in row order; rows that cannot be read are skipped with a warning.
    static std::vector<std::shared_ptr<UpgradableShipDefinition>> Parse(std::string_view text,
                                                                        GameConfigurationManager& config);
};

} // namespace game
