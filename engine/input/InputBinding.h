#pragma once
// A binding of an action map as the actions description lists it: a control path, or a composite
// ("1DAxis", "2DVector") followed by its parts. An override replaces the path at run time and
// keeps the binding's interactions and processors unless it gives its own.
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct InputBinding
{
    std::string name; // the part name for a composite part ("negative", "up"...)
    std::string id;   // stable: overrides are stored under it
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups; // control scheme groups, ";"-separated
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;

    std::optional<std::string> overridePath;
    std::optional<std::string> overrideInteractions;
    std::optional<std::string> overrideProcessors;

    const std::string& EffectivePath() const { return overridePath ? *overridePath : path; }
    const std::string& EffectiveInteractions() const
    {
        return overrideInteractions ? *overrideInteractions : interactions;
    }
    const std::string& EffectiveProcessors() const { return overrideProcessors ? *overrideProcessors : processors; }
    bool HasOverride() const { return overridePath || overrideInteractions || overrideProcessors; }
    // Whether the ";"-separated groups name this group (exactly, case as written).
    bool InGroup(const std::string& group) const;
};

struct InputDeviceRequirement
{
    std::string devicePath; // "<Keyboard>"
    bool isOptional = false;
};

struct InputControlScheme
{
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices;
};

inline bool InputBinding::InGroup(const std::string& group) const
{
    std::size_t start = 0;
    while (start <= groups.size())
    {
        std::size_t end = groups.find(';', start);
        if (end == std::string::npos)
            end = groups.size();
        if (groups.compare(start, end - start, group) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace engine
