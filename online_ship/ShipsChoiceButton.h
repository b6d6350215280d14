#pragma once
// A ship button of the respawn shop's grid: it holds its ship, and in a match a click or a pad
// submit on it shows that ship in the shop. Elsewhere it is a plain holder of its ship.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEventHandler.h"

#include <functional>
#include <memory>

namespace engine
{
class EventTrigger;
}

namespace game
{

class UpgradableShipDefinition;

class ShipsChoiceButton final : public engine::Component
{
public:
    static constexpr const char* MATCH_SCENE = "OnlineMap";

    // In the match scene, a pointer click and a submit show the ship (the button's event
    // trigger is added when it has none).
    void OnCreate() override;

    const std::shared_ptr<UpgradableShipDefinition>& Definition() const { return definition; }
    void SetDefinition(std::shared_ptr<UpgradableShipDefinition> ship) { definition = std::move(ship); }
    // Appends an entry of that type to eventTrigger whose callback runs action.
    void AddEventTrigger(std::function<void()> action, engine::UiEventType triggerType);
    void OnClick();
    void OnSubmit();

    std::shared_ptr<UpgradableShipDefinition> definition;
    engine::Handle<engine::EventTrigger> eventTrigger;
};

} // namespace game
