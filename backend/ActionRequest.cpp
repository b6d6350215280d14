/*
 * Holds the fields of one call and looks them up so that a repeated name is never settled by
 * picking one value.
 */
#include "backend/ActionRequest.h"

namespace backend
{

ActionRequest::ActionRequest(std::string script, std::string action, std::multimap<std::string, std::string> fields,
                             std::string peer)
    : script_(std::move(script)), action_(std::move(action)), peer_(std::move(peer)),
      fields_(fields.begin(), fields.end())
{
}

std::optional<std::string_view> ActionRequest::Field(std::string_view name) const
{
    // The transparent comparator allows this lookup without building a string. The returned view
    // points into this request and must not outlive it.
    auto [first, last] = fields_.equal_range(name);
    if (first == last || std::next(first) != last)
        return std::nullopt;
    return std::string_view(first->second);
}

bool ActionRequest::HasRepeatedField() const
{
    // Equal keys sit side by side in a multimap, so comparing neighbours is enough.
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (auto next = std::next(it); next != fields_.end() && next->first == it->first)
            return true;
    return false;
}

} // namespace backend
