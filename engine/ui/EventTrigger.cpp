/*
 * Routes UI events on an object to the callbacks listed under their type. An event runs its
 * matching callbacks in list order, and several entries may share a type, in which case each of
 * them runs.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace engine
{

bool EventTrigger::HandlesUiEvent(UiEventType type) const
{
    for (const Entry& e : triggers)
        if (e.eventID == type)
            return true;
    return false;
}

void EventTrigger::OnUiEvent(const UiEventData& data)
{
    // A callback may change the list: walk a copy of the matching callbacks.
    std::vector<UiEvent<const UiEventData&>> matching;
    for (const Entry& e : triggers)
        if (e.eventID == data.type)
            matching.push_back(e.callback);
    // Edits made by a callback show from the next event on; an entry removed now still gets this
    // one.
    for (const auto& callback : matching)
        callback.Invoke(data);
}

EventTrigger::Entry& EventTrigger::AddEntry(UiEventType type, UiEvent<const UiEventData&>::Listener listener)
{
    Entry& e = triggers.emplace_back();
    e.eventID = type;
    e.callback.AddListener(std::move(listener));
    return e;
}

bool EventTrigger::RemoveEntry(std::size_t index)
{
    if (index >= triggers.size())
    {
        Log::Warning("ui", "event trigger on '" + GetObject().Name() + "': no entry " + std::to_string(index) +
                               " to remove (" + std::to_string(triggers.size()) + " entries)");
        return false;
    }
    // Entries behind the index move down by one, so an index kept from before may name another
    // entry.
    triggers.erase(triggers.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

} // namespace engine
