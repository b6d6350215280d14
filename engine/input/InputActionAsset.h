#pragma once
// A set of action maps and control schemes read from the game's actions description (JSON).
// The asset listens to the instance's input devices while it lives and updates its enabled
// actions as device events are applied.
//
// Description format:
//   { "name": "Controls",
//     "maps": [ { "name": "Gameplay", "id": "<guid>",
//         "actions": [ { "name": "Fire", "id": "<guid>", "type": "Button" | "Value" | "PassThrough",
//                        "expectedControlType": "Button", "interactions": "press(behavior=1)",
//                        "processors": "", "initialStateCheck": false } ],
//         "bindings": [ { "name": "", "id": "<guid>", "path": "<Keyboard>/space", "groups": "Keyboard",
//                         "interactions": "", "processors": "", "action": "Fire",
//                         "isComposite": false, "isPartOfComposite": false,
//                         "overridePath": "<Keyboard>/f" (optional) } ] } ],
//     "controlSchemes": [ { "name": "Keyboard", "bindingGroup": "Keyboard",
//         "devices": [ { "devicePath": "<Keyboard>", "isOptional": false } ] } ] }
// Composite rows have path "1DAxis" (parts "negative", "positive") or "2DVector" (parts "up",
// "down", "left", "right"; mode=0 analog, 1 normalised digital (default), 2 digital); part names
// ignore case. Interactions: "press(pressPoint=0.5,behavior=0|1|2)" (0 acts on press, 1 on
// release, 2 on both). Processors: stickDeadzone(min,max), axisDeadzone(min,max),
// normalizeVector2, invert, invertVector2, scale(factor), scaleVector2(x,y), clamp(min,max).
// Anything else is refused when loading, with the reason logged.
//
// Overrides format: { "bindings": [ { "action": "Gameplay/Fire", "id": "<binding guid>",
//     "path": "<Keyboard>/f", "interactions": "...", "processors": "..." } ] }
// where interactions and processors are present only when the override replaces them.
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class GameInstance;
class InputDevices;

class InputActionAsset
{
public:
    InputActionAsset(GameInstance& instance, std::string name);
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // Null when the text is not a valid description: the reason goes to the log (tag "input")
    // and to error.
    static std::unique_ptr<InputActionAsset> FromJson(GameInstance& instance, std::string_view json,
                                                      std::string* error = nullptr);
    // The description, or when it is damaged (logged) the caller's built-in one. Never null: an
    // empty asset comes back if both fail.
    static std::unique_ptr<InputActionAsset> FromJsonOrDefaults(GameInstance& instance, std::string_view json,
                                                                std::string_view defaultsJson);
    // The whole description with overrides as "overridePath" members; compact, member order kept.
    std::string ToJson() const;

    const std::string& Name() const { return name_; }
    InputActionMap& AddMap(std::string name, std::string id = {});
    InputActionMap* FindMap(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
    // "Map/Action", or an action name or id searched in every map.
    InputAction* FindAction(std::string_view nameOrPath) const;
    struct BindingRef
    {
        InputActionMap* map = nullptr;
        std::size_t index = 0;
    };
    std::optional<BindingRef> FindBinding(std::string_view bindingId) const;

    void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }
    const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
    const InputControlScheme* FindControlScheme(std::string_view name) const;

    void Enable();
    void Disable();

    // Only bindings in this group take part (and rest at zero); nullopt for all.
    void SetBindingMask(std::optional<std::string> group);
    const std::optional<std::string>& BindingMask() const { return bindingMask_; }

    [[nodiscard]] bool ApplyBindingOverride(std::string_view bindingId, std::string path);
    void RemoveAllBindingOverrides();
    std::string SaveBindingOverridesAsJson() const;
    // Applies stored overrides. A damaged text (not JSON, wrong shape or types, a path the
    // runtime does not know) is logged, leaves every binding on its default and returns false.
    // Entries for bindings that no longer exist are skipped with a warning.
    [[nodiscard]] bool LoadBindingOverridesFromJson(std::string_view json);

    InputDevices& Devices() const { return *devices_; }

private:
    void OnDevicesChanged();
    void OnFrameBegin();

    InputDevices* devices_;
    uint64_t listener_ = 0;
    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> schemes_;
    std::optional<std::string> bindingMask_;
};

} // namespace engine
