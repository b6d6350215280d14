/*
 * Holds handles to the elements found at creation and re-lays those still alive. OnUpdate only
 * reads the shared change flag and OnLateUpdate lowers it, so the order in which managers update
 * does not matter.
 */
#include "input/UIMobileManager.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/GameObject.h"
#include "input/UIMobileElement.h"

namespace game
{

void UIMobileManager::OnCreate()
{
    allElements.clear();
    for (UIMobileElement* element : GetObject().GetComponentsInChildren<UIMobileElement>())
        allElements.emplace_back(element);
    // Done before InvokeChange re-lays anything, while the elements still hold their authored
    // values.
    for (const engine::Handle<UIMobileElement>& handle : allElements)
        if (UIMobileElement* element = handle.Get(); element && element->isPaysageSameAsPC)
            element->GetLandscapeValues();
    InvokeChange();
}

void UIMobileManager::OnStart()
{
    InvokeChange();
}

void UIMobileManager::OnUpdate(float /*dt*/)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    if (config.screenChanged == GameConfigurationManager::HasScreenChanged::Yes || config.screenOrient != applied_)
        InvokeChange();
}

void UIMobileManager::OnLateUpdate(float /*dt*/)
{
    GameConfigurationManager::Of(Instance()).screenChanged = GameConfigurationManager::HasScreenChanged::No;
}

void UIMobileManager::InvokeChange()
{
    // Stored so that OnUpdate's comparison settles: going from 0 to 1 triggers one pass, not one
    // per frame.
    applied_ = GameConfigurationManager::Of(Instance()).screenOrient;
    for (const engine::Handle<UIMobileElement>& handle : allElements)
        if (UIMobileElement* element = handle.Get())
            element->ChangeElement();
}

} // namespace game
