#pragma once
// A named set of actions and their bindings ("Gameplay"), enabled and disabled together.
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class InputActionAsset;

class InputActionMap
{
public:
    InputActionMap(InputActionAsset& asset, std::string name, std::string id);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset& Asset() const { return *asset_; }

    // Null (and the reason in error) for a duplicate name or a bad interaction or processor.
    InputAction* AddAction(InputActionDef def, std::string* error = nullptr);
    // Rows come in description order: a composite, then its parts. False (and the reason in
    // error) for an unknown action, path, composite, part, interaction or processor.
    [[nodiscard]] bool AddBinding(InputBinding binding, std::string* error = nullptr);

    // By name (exact, blanks kept: "Left Click") or by id. Null when absent.
    InputAction* FindAction(std::string_view nameOrId) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }
    std::optional<std::size_t> FindBindingIndex(std::string_view id) const;

    void Enable();
    void Disable();
    bool IsEnabled() const { return enabled_; }

    // Replaces the path of one control binding (not a composite row); the binding keeps its
    // interactions and processors unless new ones are given. False (logged) for a bad index,
    // a composite row or a path, interaction or processor the runtime does not know.
    [[nodiscard]] bool ApplyBindingOverride(std::size_t bindingIndex, std::string path,
                                            std::optional<std::string> interactions = std::nullopt,
                                            std::optional<std::string> processors = std::nullopt);
    void RemoveBindingOverride(std::size_t bindingIndex);
    void RemoveAllBindingOverrides();

    // "Space", "E", "Left Stick"; a composite joins its parts: "Q/D".
    std::string GetBindingDisplayString(std::size_t bindingIndex) const;

private:
    friend class InputActionAsset;
    void ResolveAction(const std::string& actionName);

    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
    bool enabled_ = false;
};

} // namespace engine
