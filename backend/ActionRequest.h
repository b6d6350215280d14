#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend
{

// One action call: its script, its name and the fields of its query and form together.
class ActionRequest
{
public:
    // `peer`: the client's network address, for limits per address ("" when unknown).
    ActionRequest(std::string script, std::string action, std::multimap<std::string, std::string> fields,
                  std::string peer = {});

    const std::string& Script() const { return script_; }
    const std::string& Action() const { return action_; }
    const std::string& Peer() const { return peer_; }
    // The field's value; nothing when it is absent or given more than once (an ambiguous request).
    std::optional<std::string_view> Field(std::string_view name) const;
    // Whether any field is given more than once.
    bool HasRepeatedField() const;

private:
    std::string script_;
    std::string action_;
    std::string peer_;
    std::multimap<std::string, std::string, std::less<>> fields_;
};

} // namespace backend
