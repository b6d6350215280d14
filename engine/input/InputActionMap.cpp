/*
 * Checks each action and binding row before storing it, and has the action concerned resolve again
 * whenever its bindings change. Actions must be added first, then rows in order, because a row is
 * refused when its action is unknown and a part looks upward for its composite. A refused call
 * leaves the stored actions and rows as they were. Overrides sit beside the original values in the
 * same row, so removing one brings the default back. Lookups accept names or ids, and display
 * strings are built from the effective paths.
 */
#include "engine/input/InputActionMap.h"

#include "engine/core/Log.h"
#include "engine/core/TextHelpers.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputModifier.h"

#include <algorithm>
#include <cctype>

namespace engine
{
namespace
{

constexpr const char* LOG_TAG = "input";

using text::Lower;

// Lets a caller report and leave in one statement. The result is false for bool functions, while
// AddAction discards it with a comma and returns nullptr instead.
bool Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

// 1 for a one-axis composite, 2 for a two-axis one, 0 for anything else.
int CompositeKind(std::string_view path)
{
    const auto kind = InputModifier::ParseList(path);
    // The composite path is parsed like a modifier list, so it may carry parameters. Text that
    // does not parse, or a list of two or more entries, counts as no composite.
    if (!kind || kind->size() != 1)
        return 0;
    if (kind->front().Is("1DAxis"))
        return 1;
    if (kind->front().Is("2DVector"))
        return 2;
    return 0;
}

bool ValidPart(int kind, std::string_view name)
{
    const std::string n = Lower(name);
    // Any kind other than 1 is taken as two-axis. That holds because AddBinding has already
    // refused composite rows of kind 0.
    if (kind == 1)
        return n == "negative" || n == "positive";
    return n == "up" || n == "down" || n == "left" || n == "right";
}

} // namespace

InputActionMap::InputActionMap(InputActionAsset& asset, std::string name, std::string id)
    : asset_(&asset), name_(std::move(name)), id_(std::move(id))
{
}

InputAction* InputActionMap::AddAction(InputActionDef def, std::string* error)
{
    std::string why;
    if (def.name.empty())
        return Fail(error, "an action has no name"), nullptr;
    // FindAction compares ids too, so a new name equal to the id of an earlier action is also
    // refused.
    if (FindAction(def.name))
        return Fail(error, "action \"" + def.name + "\" appears twice"), nullptr;
    if (!InputModifier::ValidInteractions(def.interactions, &why) ||
        !InputModifier::ValidProcessors(def.processors, &why))
        return Fail(error, "action \"" + def.name + "\": " + why), nullptr;
    // Each action has its own allocation, so the pointer returned here stays valid when the vector
    // grows.
    actions_.push_back(std::make_unique<InputAction>(*this, std::move(def)));
    return actions_.back().get();
}

bool InputActionMap::AddBinding(InputBinding binding, std::string* error)
{
    std::string why;
    const std::string where = "binding " + std::to_string(bindings_.size() + 1) + " of map \"" + name_ + "\"";
    InputAction* action = FindAction(binding.action);
    if (!action)
        return Fail(error, where + ": unknown action \"" + binding.action + "\"");
    if (binding.isComposite && binding.isPartOfComposite)
        return Fail(error, where + ": both a composite and a part");
    if (!InputModifier::ValidInteractions(binding.EffectiveInteractions(), &why) ||
        !InputModifier::ValidProcessors(binding.EffectiveProcessors(), &why))
        return Fail(error, where + ": " + why);
    if (binding.isComposite)
    {
        if (CompositeKind(binding.path) == 0)
            return Fail(error, where + ": unknown composite \"" + binding.path + "\"");
        if (binding.overridePath)
            return Fail(error, where + ": a composite row cannot be overridden");
    }
    else
    {
        // The override path is checked along with the default one, since either may become the
        // effective path. A null entry stands for no override.
        for (const std::string* path : {&binding.path, binding.overridePath ? &*binding.overridePath : nullptr})
            if (path && !InputControlPath::Parse(*path, &why))
                return Fail(error, where + ": " + why);
    }
    if (binding.isPartOfComposite)
    {
        // The nearest composite row above, through its other parts, must be of the same action.
        std::size_t i = bindings_.size();
        // Steps back over the sibling parts. With a composite at index 0 and parts at 1 and 2, a
        // new part starts at i = 3 and stops at i = 1, so bindings_[i - 1] is the composite. A
        // plain row in between ends the group, and a later part is then refused.
        while (i > 0 && bindings_[i - 1].isPartOfComposite)
            --i;
        if (i == 0 || !bindings_[i - 1].isComposite || bindings_[i - 1].action != binding.action)
            return Fail(error, where + ": a part without its composite");
        const int kind = CompositeKind(bindings_[i - 1].path);
        if (!ValidPart(kind, binding.name))
            return Fail(error, where + ": no part \"" + binding.name + "\" in \"" + bindings_[i - 1].path + "\"");
    }
    // The name is copied first because the move below empties the binding. Resolving waits until
    // the row is stored, so the action can find it.
    const std::string actionName = binding.action;
    bindings_.push_back(std::move(binding));
    ResolveAction(actionName);
    return true;
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId) const
{
    // An action without an id is skipped in the id comparison, otherwise an empty search text
    // would match it.
    for (const auto& a : actions_)
        if (a->Name() == nameOrId || (!a->Id().empty() && a->Id() == nameOrId))
            return a.get();
    return nullptr;
}

std::optional<std::size_t> InputActionMap::FindBindingIndex(std::string_view id) const
{
    // Rows may lack an id, so an empty one must not select the first of them. If an id occurs
    // twice, the first row wins.
    if (id.empty())
        return std::nullopt;
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].id == id)
            return i;
    return std::nullopt;
}

void InputActionMap::Enable()
{
    enabled_ = true;
    for (const auto& a : actions_)
        a->Enable();
}

void InputActionMap::Disable()
{
    enabled_ = false;
    for (const auto& a : actions_)
        a->Disable();
}

bool InputActionMap::ApplyBindingOverride(std::size_t bindingIndex, std::string path,
                                          std::optional<std::string> interactions,
                                          std::optional<std::string> processors)
{
    // The reason text doubles as the failure flag: the empty branches rely on the failed check
    // having filled it. All checks run before the row is touched, so a refused override never
    // leaves it half changed.
    std::string why;
    if (bindingIndex >= bindings_.size())
        why = "no binding " + std::to_string(bindingIndex);
    else if (bindings_[bindingIndex].isComposite)
        why = "a composite row has no control to replace";
    else if (!InputControlPath::Parse(path, &why))
    {
    }
    else if (interactions && !InputModifier::ValidInteractions(*interactions, &why))
    {
    }
    else if (processors && !InputModifier::ValidProcessors(*processors, &why))
    {
    }
    if (!why.empty())
    {
        Log::Error(LOG_TAG, "override refused in map \"" + name_ + "\": " + why);
        return false;
    }
    InputBinding& b = bindings_[bindingIndex];
    b.overridePath = std::move(path);
    // An absent value leaves the row's present setting alone, including one from an earlier
    // override. An empty string is a value, and replaces the interactions with none.
    if (interactions)
        b.overrideInteractions = std::move(interactions);
    if (processors)
        b.overrideProcessors = std::move(processors);
    ResolveAction(b.action);
    return true;
}

void InputActionMap::RemoveBindingOverride(std::size_t bindingIndex)
{
    // Rows without an override return early, which spares their action a needless resolve when all
    // rows are cleared.
    if (bindingIndex >= bindings_.size() || !bindings_[bindingIndex].HasOverride())
        return;
    InputBinding& b = bindings_[bindingIndex];
    b.overridePath.reset();
    b.overrideInteractions.reset();
    b.overrideProcessors.reset();
    ResolveAction(b.action);
}

void InputActionMap::RemoveAllBindingOverrides()
{
    for (std::size_t i = 0; i < bindings_.size(); ++i)
        RemoveBindingOverride(i);
}

std::string InputActionMap::GetBindingDisplayString(std::size_t bindingIndex) const
{
    if (bindingIndex >= bindings_.size())
        return {};
    const InputBinding& b = bindings_[bindingIndex];
    const InputDevices& devices = asset_->Devices();
    if (!b.isComposite)
    {
        const auto path = InputControlPath::Parse(b.EffectivePath());
        return path ? path->DisplayName(devices) : std::string{};
    }
    std::string out;
    // A composite's parts are the unbroken run of part rows right after it, so the loop ends at
    // the next plain or composite row. Overridden parts show their new control: "Q/D" becomes
    // "A/D" once the first part is moved to A.
    for (std::size_t i = bindingIndex + 1; i < bindings_.size() && bindings_[i].isPartOfComposite; ++i)
    {
        const auto path = InputControlPath::Parse(bindings_[i].EffectivePath());
        if (!out.empty())
            out += "/";
        out += path ? path->DisplayName(devices) : std::string{};
    }
    return out;
}

void InputActionMap::ResolveAction(const std::string& actionName)
{
    if (InputAction* a = FindAction(actionName))
        a->Resolve();
}

} // namespace engine
