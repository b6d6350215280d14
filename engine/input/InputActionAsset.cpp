/*
 * Loads a set of input action maps and control schemes from JSON, writes it back, and stores the
 * player's binding overrides as a separate JSON text. Loading checks member types as it goes and
 * stops at the first error, which is logged and handed back with a null result. The asset owns its
 * maps and registers with the input devices for as long as it lives: each frame start clears the
 * actions' press flags, and each device change evaluates them. Changing the binding mask makes
 * every action rebuild its bindings.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/input/InputDevices.h"

#include <nlohmann/json.hpp>

namespace engine
{
namespace
{

using Json = nlohmann::ordered_json;
constexpr const char* LOG_TAG = "input";

// Reads an optional member: absent gives the fallback, a member of the wrong type fails.
bool ReadString(const Json& object, const char* key, std::string& out, std::string& error, const std::string& where)
{
    // The value already in out serves as the fallback, so callers set their default before the
    // call, as LoadMap does with "Button" for the type.
    if (!object.contains(key))
        return true;
    if (!object[key].is_string())
    {
        error = where + ": \"" + key + "\" must be a text";
        return false;
    }
    out = object[key].get<std::string>();
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& out, std::string& error, const std::string& where)
{
    if (!object.contains(key))
        return true;
    // Only a JSON true or false is accepted; 0, 1 or "true" as text is an error.
    if (!object[key].is_boolean())
    {
        error = where + ": \"" + key + "\" must be true or false";
        return false;
    }
    out = object[key].get<bool>();
    return true;
}

// The names are matched with their exact case. On failure the type is left as it was and the
// caller writes the error.
bool ReadType(const std::string& text, InputActionType& type)
{
    if (text == "Value")
        type = InputActionType::Value;
    else if (text == "Button")
        type = InputActionType::Button;
    else if (text == "PassThrough")
        type = InputActionType::PassThrough;
    else
        return false;
    return true;
}

// Gives the names ReadType accepts, so that the text written by ToJson can be loaded again.
const char* TypeName(InputActionType type)
{
    switch (type)
    {
    case InputActionType::Value:
        return "Value";
    case InputActionType::PassThrough:
        return "PassThrough";
    case InputActionType::Button:
        break;
    }
    return "Button";
}

// The map joins the asset before its contents are checked, so a failure leaves it half filled.
// FromJson then drops the whole asset, so no caller gets to see it.
bool LoadMap(InputActionAsset& asset, const Json& m, std::size_t index, std::string& error)
{
    // Positions in messages count from 1, so the first map in the list is "map 1".
    const std::string where = "map " + std::to_string(index + 1);
    // The comma expression stores the message first and then returns false, which keeps each check
    // in one statement. The same form is used for the checks below.
    if (!m.is_object())
        return error = where + " is not an object", false;
    std::string name, id;
    if (!ReadString(m, "name", name, error, where) || !ReadString(m, "id", id, error, where))
        return false;
    if (name.empty())
        return error = where + " has no name", false;
    if (asset.FindMap(name))
        return error = "map \"" + name + "\" appears twice", false;
    InputActionMap& map = asset.AddMap(name, id);
    // A missing list is treated as an empty one. It has to be a named object, because the
    // references below may be bound to it, and reading an absent key of a constant JSON object is
    // not allowed.
    const Json empty = Json::array();
    const Json& actions = m.contains("actions") ? m["actions"] : empty;
    const Json& bindings = m.contains("bindings") ? m["bindings"] : empty;
    if (!actions.is_array() || !bindings.is_array())
        return error = "map \"" + name + "\": \"actions\" and \"bindings\" must be lists", false;
    // Actions are added before bindings, so they are in place when the rows that name them arrive.
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        const Json& a = actions[i];
        const std::string at = "action " + std::to_string(i + 1) + " of map \"" + name + "\"";
        if (!a.is_object())
            return error = at + " is not an object", false;
        InputActionDef def;
        std::string type = "Button";
        // The chain stops at the first member that fails, so the message names that one and is not
        // overwritten by a later one.
        if (!ReadString(a, "name", def.name, error, at) || !ReadString(a, "id", def.id, error, at) ||
            !ReadString(a, "type", type, error, at) ||
            !ReadString(a, "expectedControlType", def.expectedControlType, error, at) ||
            !ReadString(a, "interactions", def.interactions, error, at) ||
            !ReadString(a, "processors", def.processors, error, at) ||
            !ReadBool(a, "initialStateCheck", def.initialStateCheck, error, at))
            return false;
        if (!ReadType(type, def.type))
            return error = at + ": unknown type \"" + type + "\"", false;
        if (!map.AddAction(std::move(def), &error))
            return false;
    }
    // Rows are added in file order, which matters: the parts of a composite are recognised by
    // following it directly.
    for (std::size_t i = 0; i < bindings.size(); ++i)
    {
        const Json& b = bindings[i];
        const std::string at = "binding " + std::to_string(i + 1) + " of map \"" + name + "\"";
        if (!b.is_object())
            return error = at + " is not an object", false;
        InputBinding binding;
        std::string overridePath;
        if (!ReadString(b, "name", binding.name, error, at) || !ReadString(b, "id", binding.id, error, at) ||
            !ReadString(b, "path", binding.path, error, at) ||
            !ReadString(b, "interactions", binding.interactions, error, at) ||
            !ReadString(b, "processors", binding.processors, error, at) ||
            !ReadString(b, "groups", binding.groups, error, at) ||
            !ReadString(b, "action", binding.action, error, at) ||
            !ReadBool(b, "isComposite", binding.isComposite, error, at) ||
            !ReadBool(b, "isPartOfComposite", binding.isPartOfComposite, error, at) ||
            !ReadString(b, "overridePath", overridePath, error, at))
            return false;
        // An empty override path counts as no override, so the binding keeps its own path.
        if (!overridePath.empty())
            binding.overridePath = overridePath;
        if (!map.AddBinding(std::move(binding), &error))
            return false;
    }
    return true;
}

bool LoadSchemes(InputActionAsset& asset, const Json& root, std::string& error)
{
    // Schemes are optional, so a description without them loads with none.
    if (!root.contains("controlSchemes"))
        return true;
    const Json& schemes = root["controlSchemes"];
    if (!schemes.is_array())
        return error = "\"controlSchemes\" must be a list", false;
    for (std::size_t i = 0; i < schemes.size(); ++i)
    {
        const Json& s = schemes[i];
        const std::string at = "control scheme " + std::to_string(i + 1);
        if (!s.is_object())
            return error = at + " is not an object", false;
        InputControlScheme scheme;
        if (!ReadString(s, "name", scheme.name, error, at) ||
            !ReadString(s, "bindingGroup", scheme.bindingGroup, error, at))
            return false;
        if (s.contains("devices"))
        {
            if (!s["devices"].is_array())
                return error = at + ": \"devices\" must be a list", false;
            for (const Json& d : s["devices"])
            {
                InputDeviceRequirement req;
                // An entry that is no object ends the chain before a reader could write a message.
                // The error is then still empty, which tells this case from a member of the wrong
                // type.
                if (!d.is_object() || !ReadString(d, "devicePath", req.devicePath, error, at) ||
                    !ReadBool(d, "isOptional", req.isOptional, error, at))
                    return error.empty() ? (error = at + ": a device is not an object", false) : false;
                scheme.devices.push_back(std::move(req));
            }
        }
        // A scheme is added only after its whole device list has been read.
        asset.AddControlScheme(std::move(scheme));
    }
    return true;
}

} // namespace

// Both callbacks hold this asset's address, so it has to stay in place while registered. The
// factory functions hand it out by unique pointer, which keeps the address when ownership moves.
InputActionAsset::InputActionAsset(GameInstance& instance, std::string name)
    : devices_(&instance.Service<InputDevices>()), name_(std::move(name))
{
    InputDevices::Listener listener;
    listener.frameBegin = [this] { OnFrameBegin(); };
    listener.changed = [this] { OnDevicesChanged(); };
    listener_ = devices_->AddListener(std::move(listener));
}

InputActionAsset::~InputActionAsset()
{
    // Without this the devices would go on calling into a destroyed asset.
    devices_->RemoveListener(listener_);
}

// Returns either a fully loaded asset or null. The error text decides: each failing step fills it,
// and an empty one means success.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(GameInstance& instance, std::string_view json,
                                                             std::string* errorOut)
{
    std::string error;
    // The last argument turns parse exceptions off, so bad text gives a discarded value that is
    // tested below.
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    auto asset = std::make_unique<InputActionAsset>(instance, "");
    if (root.is_discarded())
        error = "not valid JSON";
    else if (!root.is_object())
        error = "the description is not an object";
    else if (ReadString(root, "name", asset->name_, error, "the description"))
    {
        if (!root.contains("maps") || !root["maps"].is_array())
            error = "\"maps\" must be a list";
        else
        {
            bool ok = true;
            // The loop ends at the first map that fails, so its message is the one reported.
            for (std::size_t i = 0; ok && i < root["maps"].size(); ++i)
                ok = LoadMap(*asset, root["maps"][i], i, error);
            // The return value is not needed, because a failure also leaves its message in the
            // error text tested below.
            if (ok)
                LoadSchemes(*asset, root, error);
        }
    }
    if (error.empty())
        return asset;
    Log::Error(LOG_TAG, "input actions description refused: " + error);
    if (errorOut)
        *errorOut = error;
    return nullptr;
}

// Never returns null: if the given text is refused the built-in one is tried, and if that fails
// too the caller gets an asset without maps, in which every lookup finds nothing.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJsonOrDefaults(GameInstance& instance, std::string_view json,
                                                                       std::string_view defaultsJson)
{
    if (auto asset = FromJson(instance, json))
        return asset;
    Log::Warning(LOG_TAG, "using the built-in input actions");
    if (auto asset = FromJson(instance, defaultsJson))
        return asset;
    return std::make_unique<InputActionAsset>(instance, "empty");
}

// Members come out in the order they are set here, since the ordered JSON type keeps insertion
// order.
std::string InputActionAsset::ToJson() const
{
    Json root = Json::object();
    root["name"] = name_;
    root["maps"] = Json::array();
    for (const auto& map : maps_)
    {
        Json m = Json::object();
        m["name"] = map->Name();
        m["id"] = map->Id();
        m["actions"] = Json::array();
        for (const auto& a : map->Actions())
        {
            const InputActionDef& d = a->Def();
            // A braced list whose entries are all pairs starting with a text becomes a JSON
            // object, not a list of lists.
            m["actions"].push_back({{"name", d.name},
                                    {"type", TypeName(d.type)},
                                    {"id", d.id},
                                    {"expectedControlType", d.expectedControlType},
                                    {"interactions", d.interactions},
                                    {"processors", d.processors},
                                    {"initialStateCheck", d.initialStateCheck}});
        }
        m["bindings"] = Json::array();
        for (const InputBinding& b : map->Bindings())
        {
            Json j = {{"name", b.name},
                      {"id", b.id},
                      {"path", b.path},
                      {"interactions", b.interactions},
                      {"processors", b.processors},
                      {"groups", b.groups},
                      {"action", b.action},
                      {"isComposite", b.isComposite},
                      {"isPartOfComposite", b.isPartOfComposite}};
            // The override goes next to the original path and does not replace it, so a reload can
            // still go back to the original.
            if (b.overridePath)
                j["overridePath"] = *b.overridePath;
            m["bindings"].push_back(std::move(j));
        }
        root["maps"].push_back(std::move(m));
    }
    root["controlSchemes"] = Json::array();
    for (const InputControlScheme& s : schemes_)
    {
        Json devices = Json::array();
        for (const InputDeviceRequirement& d : s.devices)
            devices.push_back({{"devicePath", d.devicePath}, {"isOptional", d.isOptional}});
        root["controlSchemes"].push_back(
            {{"name", s.name}, {"bindingGroup", s.bindingGroup}, {"devices", std::move(devices)}});
    }
    return root.dump();
}

// Maps are held by pointer, so a returned reference stays good when more maps are added. Duplicate
// names are not checked here; LoadMap does that before the call.
InputActionMap& InputActionAsset::AddMap(std::string name, std::string id)
{
    maps_.push_back(std::make_unique<InputActionMap>(*this, std::move(name), std::move(id)));
    return *maps_.back();
}

InputActionMap* InputActionAsset::FindMap(std::string_view nameOrId) const
{
    // The first match in order of adding wins. An empty id is passed over, so an empty search text
    // does not match a map that simply has no id.
    for (const auto& m : maps_)
        if (m->Name() == nameOrId || (!m->Id().empty() && m->Id() == nameOrId))
            return m.get();
    return nullptr;
}

// Takes "Map/Action", where the map may also be given by its id, or an action alone.
InputAction* InputActionAsset::FindAction(std::string_view nameOrPath) const
{
    const std::size_t slash = nameOrPath.find('/');
    // Split at the first slash only. If that finds nothing, the whole text is tried as an action
    // name in each map below.
    if (slash != std::string_view::npos)
        if (InputActionMap* map = FindMap(nameOrPath.substr(0, slash)))
            if (InputAction* a = map->FindAction(nameOrPath.substr(slash + 1)))
                return a;
    // If several maps have an action of this name, the map added first wins.
    for (const auto& m : maps_)
        if (InputAction* a = m->FindAction(nameOrPath))
            return a;
    return nullptr;
}

std::optional<InputActionAsset::BindingRef> InputActionAsset::FindBinding(std::string_view bindingId) const
{
    // The test asks whether an index was found, not whether it is nonzero, so the first row with
    // index 0 counts.
    for (const auto& m : maps_)
        if (auto i = m->FindBindingIndex(bindingId))
            return BindingRef{m.get(), *i};
    return std::nullopt;
}

const InputControlScheme* InputActionAsset::FindControlScheme(std::string_view name) const
{
    for (const InputControlScheme& s : schemes_)
        if (s.name == name)
            return &s;
    return nullptr;
}

void InputActionAsset::Enable()
{
    for (const auto& m : maps_)
        m->Enable();
}

void InputActionAsset::Disable()
{
    for (const auto& m : maps_)
        m->Disable();
}

// Without a value the mask is lifted and all groups count again. Resolving cancels actions in
// progress, and an enabled action without the initial state check then ignores controls still held
// until they are released.
void InputActionAsset::SetBindingMask(std::optional<std::string> group)
{
    bindingMask_ = std::move(group);
    for (const auto& m : maps_)
        for (const auto& a : m->Actions())
            a->Resolve();
}

bool InputActionAsset::ApplyBindingOverride(std::string_view bindingId, std::string path)
{
    const auto ref = FindBinding(bindingId);
    if (!ref)
    {
        Log::Error(LOG_TAG, "override refused: no binding with id \"" + std::string(bindingId) + "\"");
        return false;
    }
    // The map may still refuse the path, in which case its result is passed on.
    return ref->map->ApplyBindingOverride(ref->index, std::move(path));
}

void InputActionAsset::RemoveAllBindingOverrides()
{
    for (const auto& m : maps_)
        m->RemoveAllBindingOverrides();
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const
{
    Json list = Json::array();
    for (const auto& m : maps_)
        for (const InputBinding& b : m->Bindings())
        {
            if (!b.HasOverride())
                continue;
            // The path is written in every entry, because loading demands one. Loading finds the
            // binding by its id alone and does not read the action text.
            Json j = {{"action", m->Name() + "/" + b.action}, {"id", b.id}, {"path", b.EffectivePath()}};
            // Left out when not overridden, so loading can tell "not overridden" from an override
            // with an empty text.
            if (b.overrideInteractions)
                j["interactions"] = *b.overrideInteractions;
            if (b.overrideProcessors)
                j["processors"] = *b.overrideProcessors;
            list.push_back(std::move(j));
        }
    Json root = Json::object();
    root["bindings"] = std::move(list);
    return root.dump();
}

// Works in two passes: entries are first parsed, checked and matched to bindings, then applied
// together. Returns false if the text is refused or a map turns an override down.
bool InputActionAsset::LoadBindingOverridesFromJson(std::string_view json)
{
    struct Entry
    {
        BindingRef ref;
        std::string path;
        std::optional<std::string> interactions;
        std::optional<std::string> processors;
    };
    std::vector<Entry> entries;
    std::string error;
    const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded())
        error = "not valid JSON";
    else if (!root.is_object() || !root.contains("bindings") || !root["bindings"].is_array())
        error = "expected an object with a \"bindings\" list";
    else
    {
        // Everything is checked before anything is applied, so a damaged file changes nothing.
        const Json& list = root["bindings"];
        for (std::size_t i = 0; error.empty() && i < list.size(); ++i)
        {
            const Json& e = list[i];
            const std::string at = "override " + std::to_string(i + 1);
            if (!e.is_object() || !e.contains("id") || !e["id"].is_string() || !e.contains("path") ||
                !e["path"].is_string())
            {
                error = at + ": needs a text \"id\" and a text \"path\"";
                break;
            }
            std::string interactions, processors, why;
            // A member of the wrong type leaves its message in the error text, which also ends the
            // loop and refuses the whole text.
            if (!ReadString(e, "interactions", interactions, error, at) ||
                !ReadString(e, "processors", processors, error, at))
                break;
            Entry entry;
            entry.path = e["path"].get<std::string>();
            // Asks whether the key is present, not whether the text is empty: an empty text is an
            // override in its own right, and an absent one means none.
            if (e.contains("interactions"))
                entry.interactions = interactions;
            if (e.contains("processors"))
                entry.processors = processors;
            // The tests stop at the first failure, so the reason belongs to the member that was
            // refused.
            if (!InputControlPath::Parse(entry.path, &why) ||
                (entry.interactions && !InputModifier::ValidInteractions(*entry.interactions, &why)) ||
                (entry.processors && !InputModifier::ValidProcessors(*entry.processors, &why)))
            {
                error = at + ": " + why;
                break;
            }
            const std::string id = e["id"].get<std::string>();
            const auto ref = FindBinding(id);
            // An unknown id costs only its own entry, so overrides saved for a binding that no
            // longer exists do not block the others. Composites are passed over as well, since
            // their path names a kind and not a control.
            if (!ref || ref->map->Bindings()[ref->index].isComposite)
            {
                Log::Warning(LOG_TAG, "stored override for unknown binding \"" + id + "\" skipped");
                continue;
            }
            entry.ref = *ref;
            entries.push_back(std::move(entry));
        }
    }
    // Runs in both outcomes. After a refusal the bindings are back on their own paths, and after
    // success the loaded entries replace earlier overrides and are not mixed with them.
    RemoveAllBindingOverrides();
    if (!error.empty())
    {
        Log::Error(LOG_TAG, "binding overrides refused, keeping the default bindings: " + error);
        return false;
    }
    bool ok = true;
    // The call stands to the left of the running result, so each entry is applied even after an
    // earlier one failed, while a single failure still makes the result false.
    for (Entry& e : entries)
        ok = e.ref.map->ApplyBindingOverride(e.ref.index, std::move(e.path), std::move(e.interactions),
                                             std::move(e.processors)) &&
             ok;
    return ok;
}

// Clears the press flags once per frame. Evaluations only set them, so a press and a release
// within one frame both stay visible until the next one.
void InputActionAsset::OnFrameBegin()
{
    for (const auto& m : maps_)
        for (const auto& a : m->Actions())
            a->BeginFrame();
}

void InputActionAsset::OnDevicesChanged()
{
    // Goes by index and asks for the size each time, because evaluating raises events, and a
    // handler that adds a map would leave an iterator into the list invalid.
    for (std::size_t mi = 0; mi < maps_.size(); ++mi)
        for (std::size_t ai = 0; ai < maps_[mi]->Actions().size(); ++ai)
            maps_[mi]->Actions()[ai]->Evaluate(*devices_);
}

} // namespace engine
