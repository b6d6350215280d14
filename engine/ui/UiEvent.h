#pragma once
// A list of listeners that widgets raise (a click, a new value). Listeners can be added,
// removed by id, replaced and invoked from code.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine
{

using ListenerId = uint64_t;

template <class... Args> class UiEvent
{
public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener)
    {
        const ListenerId id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    // False when no listener has that id (already removed, or never added here).
    bool RemoveListener(ListenerId id)
    {
        const auto before = listeners_.size();
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
        return listeners_.size() != before;
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Replaces every listener by this one.
    ListenerId SetListener(Listener listener)
    {
        RemoveAllListeners();
        return AddListener(std::move(listener));
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    // Calls the listeners in the order they were added. A listener may add or remove listeners:
    // the ones removed meanwhile are not called, the ones added wait for the next invoke.
    void Invoke(Args... args) const
    {
        std::vector<ListenerId> ids;
        ids.reserve(listeners_.size());
        for (const Entry& e : listeners_)
            ids.push_back(e.id);
        for (ListenerId id : ids)
            for (const Entry& e : listeners_)
                if (e.id == id)
                {
                    Listener copy = e.fn; // the entry may go while it runs
                    if (copy)
                        copy(args...);
                    break;
                }
    }

private:
    struct Entry
    {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
};

} // namespace engine
