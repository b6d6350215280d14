#pragma once
// Re-lays the UI elements below it for the screen's orientation: when it is made, before its
// first frame, and whenever the configuration signals an orientation change. Every manager of
// the scene reacts to one change.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <vector>

namespace game
{

class UIMobileElement;

class UIMobileManager final : public engine::Component
{
public:
    // Collects the active elements of its object and children, captures the authored landscape
    // values, then applies the current orientation.
    void OnCreate() override;
    void OnStart() override;
    // A raised GameConfigurationManager::screenChanged, or an orientation other than the one
    // last applied, re-lays the elements.
    void OnUpdate(float dt) override;
    // Lowers the flag once every manager had its update pass to see it.
    void OnLateUpdate(float dt) override;

    // ChangeElement on every element, in hierarchy order. The request base calls it on the wait
    // panel's manager too.
    void InvokeChange();

    std::vector<engine::Handle<UIMobileElement>> allElements;

private:
    int applied_ = 0;
};

} // namespace game
