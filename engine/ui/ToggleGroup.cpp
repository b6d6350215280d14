/*
 * Holds the registered toggles as handles and turns the others off when one turns on. Empty
 * handles are dropped on registering and unregistering, and skipped elsewhere.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine
{

void ToggleGroup::NotifyToggleOn(Toggle& toggle)
{
    // Loops over a copy, because SetIsOn raises listeners that may register or unregister toggles
    // and so change toggles_.
    for (const Handle<Toggle>& h : std::vector<Handle<Toggle>>(toggles_))
        if (Toggle* t = h.Get(); t && t != &toggle)
            t->SetIsOn(false);
}

void ToggleGroup::Register(Toggle& toggle)
{
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return !h; });
    for (const Handle<Toggle>& h : toggles_)
        if (h.Get() == &toggle)
            return;
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return !h || h.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const
{
    return !ActiveToggles().empty();
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const Handle<Toggle>& h : toggles_)
        if (Toggle* t = h.Get(); t && t->IsOn())
            out.push_back(t);
    return out;
}

} // namespace engine
