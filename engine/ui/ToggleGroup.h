#pragma once
// Keeps at most one toggle of a set on (tabs, radio choices).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace engine
{

class Toggle;

class ToggleGroup final : public Component
{
public:
    // Called by a toggle that turns on: the others of the group turn off (and say so).
    void NotifyToggleOn(Toggle& toggle);
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;

    // When false, clicking the toggle that is on leaves it on.
    bool allowSwitchOff = false;

private:
    std::vector<Handle<Toggle>> toggles_;
};

} // namespace engine
