#pragma once
// A list of (event, callbacks) entries on a UI object, for screens that react to select,
// pointer, submit, move or drag events without a widget of their own.
#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventHandler.h"

#include <cstddef>
#include <vector>

namespace engine
{

class EventTrigger final : public Component, public UiEventHandler
{
public:
    struct Entry
    {
        UiEventType eventID = UiEventType::PointerClick;
        UiEvent<const UiEventData&> callback;
    };

    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    // Appends an entry with one listener and returns it (valid until the list changes).
    Entry& AddEntry(UiEventType type, UiEvent<const UiEventData&>::Listener listener);
    // False (and a warning) when the index is out of range.
    bool RemoveEntry(std::size_t index);

    std::vector<Entry> triggers;
};

} // namespace engine
