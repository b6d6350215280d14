#pragma once
// The shops' switcher: three buttons, the current shop's first, with an icon row and the focused
// button's description. Remembers the shop shown last and the owned ship the upgrade and items
// shops showed last.
#include "engine/Component.h"
#include "engine/Handle.h"

#include <memory>

namespace engine
{
class GameObject;
}

namespace game
{
class UpgradableShipDefinition;

class SwitchShopController final : public engine::Component
{
public:
    engine::Handle<engine::GameObject> currentShopScreen;
    std::shared_ptr<UpgradableShipDefinition> CurrentShipDefinition;
};

} // namespace game
