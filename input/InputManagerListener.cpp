/*
 * Passes player input to whichever listener is current and keeps the player's key changes between
 * runs. Button actions arrive through callbacks set up in Load, while movement and touch are read
 * in Update; apart from the chat action, both go through Forward, which looks the listener up each
 * time. One dispatch per game instance lives in a service slot and works on the same controls as
 * the configuration. Rebinds are stored as a JSON list in the preferences, and
 * LoadControlOverrides checks the entries before applying them to the action maps.
 */
#include "input/InputManagerListener.h"

#include "core/GameConfigurationManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevices.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Preferences.h"
#include "input/VarnholtControls.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <system_error>
#include <utility>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "input";
// Compared as a double on purpose: a float of exactly 0.1 lies just above it and counts as moved.
constexpr double AXIS_THRESHOLD = 0.1;
// Deeper than any stored value can be; stops a hostile file from exhausting the stack.
constexpr std::size_t MAX_JSON_DEPTH = 16;

// The id in its canonical form (lower case, 8-4-4-4-12), accepting upper case and braces as a
// GUID reader does; nullopt when it is not a GUID.
std::optional<std::string> CanonicalGuid(std::string_view text)
{
    // 38 characters are the 36 of the id plus two braces; substr(1, 36) cuts out the part between
    // them.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        // The dashes follow from the group lengths: 8, then 8 + 1 + 4 = 13, then 18 and 23. A dash
        // anywhere else fails the hex test below.
        if (i == 8 || i == 13 || i == 18 || i == 23)
        {
            if (c != '-')
                return std::nullopt;
            out += c;
            continue;
        }
        // The casts matter: passing a negative char to these functions is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

} // namespace

// ---- BindingWrapperClass

void InputManagerListener::BindingWrapperClass::AddOrReplace(BindingSerializable newItem)
{
    // Keeps one entry per id and replaces in place, so the order of the list does not change. Ids
    // are compared as exact text here; letter case and braces are evened out only in
    // LoadControlOverrides.
    for (BindingSerializable& entry : bindingList)
        if (entry.id == newItem.id)
        {
            entry = std::move(newItem);
            return;
        }
    bindingList.push_back(std::move(newItem));
}

std::string InputManagerListener::BindingWrapperClass::ToJson() const
{
    // An empty list still gives an object with an empty array, which FromJson accepts.
    engine::Json list = engine::Json::Array();
    for (const BindingSerializable& entry : bindingList)
    {
        engine::Json item = engine::Json::Object();
        item.Set("id", entry.id);
        item.Set("path", entry.path);
        list.Push(item);
    }
    engine::Json root = engine::Json::Object();
    root.Set("bindingList", list);
    return root.Dump();
}

// All or nothing: one entry without a text id or path rejects the whole list. Whether an id is a
// GUID or a path is known is not checked here; LoadControlOverrides does that entry by entry.
std::optional<InputManagerListener::BindingWrapperClass>
InputManagerListener::BindingWrapperClass::FromJson(std::string_view text, std::string* error)
{
    // The reason is optional for the caller, so a null error pointer is allowed.
    auto fail = [error](std::string reason) -> std::optional<BindingWrapperClass>
    {
        if (error)
            *error = std::move(reason);
        return std::nullopt;
    };
    engine::JsonLimits limits;
    limits.maxDepth = MAX_JSON_DEPTH;
    std::string parseError;
    const std::optional<engine::Json> root = engine::Json::Parse(text, limits, &parseError);
    if (!root)
        return fail(parseError);
    if (!root->IsObject())
        return fail("not an object");
    const engine::Json list = root->Get("bindingList");
    if (!list.IsArray())
        return fail("no \"bindingList\" array");
    BindingWrapperClass wrapper;
    for (std::size_t i = 0; i < list.Size(); ++i)
    {
        const engine::Json item = list.At(i);
        const std::optional<std::string> id = item.Get("id").String();
        const std::optional<std::string> path = item.Get("path").String();
        if (!id || !path)
            return fail("entry " + std::to_string(i) + " lacks a text \"id\" or \"path\"");
        wrapper.bindingList.emplace_back(*id, *path);
    }
    return wrapper;
}

// ---- InputManagerListener

namespace
{

// Screens poll the configuration's controls: the dispatch must rebind and listen to those same ones.
std::shared_ptr<VarnholtControls> ControlsOf(engine::GameInstance& instance)
{
    GameConfigurationManager& configuration = GameConfigurationManager::Of(instance);
    // The configuration's set wins when it has one. A set created below can still become the
    // shared one, because the createInputActions hook returns the dispatch's controls once the
    // slot exists.
    if (configuration.varnholtCtrl)
        return configuration.varnholtCtrl;
    return std::shared_ptr<VarnholtControls>(VarnholtControls::Create(instance));
}

// The instance's dispatch, kept as a service. Whatever building the dispatch asks for (the
// configuration, the devices, the preferences) is made first and so outlives it.
struct DispatchSlot
{
    explicit DispatchSlot(engine::GameInstance& instance)
        : configuration(&GameConfigurationManager::Of(instance)),
          dispatch(std::make_shared<InputManagerListener>(instance))
    {
    }
    ~DispatchSlot()
    {
        // The configuration shares the controls and the dispatch and may have been made before the
        // input devices they listen to, so it would drop them too late: they end here, while the
        // devices still exist.
        configuration->lastInputManagerListener.reset();
        configuration->varnholtCtrl.reset();
    }
    // A copy must not exist: its destructor would clear the configuration's pointers while the
    // first slot is still in use.
    DispatchSlot(const DispatchSlot&) = delete;
    DispatchSlot& operator=(const DispatchSlot&) = delete;

    // Members are initialised in the order they are declared, so the configuration is there before
    // the dispatch is built. It is held by plain pointer and must still exist when the destructor
    // uses it.
    GameConfigurationManager* configuration;
    std::shared_ptr<InputManagerListener> dispatch;
};

} // namespace

InputManagerListener::InputManagerListener(engine::GameInstance& instance)
    : InputManagerListener(instance, ControlsOf(instance))
{
}

InputManagerListener::InputManagerListener(engine::GameInstance& instance, std::shared_ptr<VarnholtControls> controls)
    : instance_(&instance)
{
    varnholtCtrl = std::move(controls);
    EnableController();
    if (!varnholtCtrl)
        return; // already logged by the loader; the dispatch then forwards nothing
    // Taken before the stored rebinds are applied below, so this text does not include what
    // LoadControlOverrides changes.
    json = varnholtCtrl->asset().ToJson();
    Load();
    engine::Preferences& prefs = instance_->Service<engine::Preferences>();
    // On a first start nothing is stored and the load is skipped; calling it anyway would write an
    // empty diagnostic file.
    if (prefs.HasKey(CONTROL_OVERRIDES_KEY))
        LoadControlOverrides();
}

InputManagerListener::~InputManagerListener()
{
    // The callbacks hold this object's address, while the controls are shared and may live longer.
    // Without the removal, a later key press would call into a destroyed dispatch. The events are
    // kept as plain pointers, so the controls have to exist until this loop is done.
    for (const Subscription& s : subscriptions_)
        s.event->Remove(s.id);
}

InputManagerListener& InputManagerListener::Get()
{
    return Of(engine::CurrentInstance());
}

InputManagerListener& InputManagerListener::Of(engine::GameInstance& instance)
{
    return *instance.Service<DispatchSlot>().dispatch;
}

InputManagerListener* InputManagerListener::FindInstance(engine::GameInstance& instance)
{
    // Looks for the slot without asking for one to be made, which suits code that runs during
    // shutdown; the result can be null, unlike that of Of.
    DispatchSlot* slot = instance.FindService<DispatchSlot>();
    return slot ? slot->dispatch.get() : nullptr;
}

std::shared_ptr<InputManagerListener> InputManagerListener::GetShared(engine::GameInstance& instance)
{
    return instance.Service<DispatchSlot>().dispatch;
}

void InputManagerListener::InstallConfigurationHooks(engine::GameInstance& instance)
{
    // The hooks live in the instance's configuration, so the instance outlives them.
    engine::GameInstance* game = &instance;
    GameConfigurationManager::InputHooks& hooks = GameConfigurationManager::Of(instance).inputHooks;
    hooks.createInputActions = [game]() -> std::shared_ptr<VarnholtControls>
    {
        // A dispatch made before the configuration already holds the one set of controls.
        if (const DispatchSlot* slot = game->FindService<DispatchSlot>())
            return slot->dispatch->varnholtCtrl;
        return std::shared_ptr<VarnholtControls>(VarnholtControls::Create(*game));
    };
    hooks.getInputManagerListener = [game] { return GetShared(*game); };
    // Appends without looking for an earlier entry, so the same action can be listed more than
    // once.
    hooks.addBindingDisplayName =
        [](InputManagerListener& dispatch, const std::string& action, const std::string& displayName)
    { dispatch.BindingDisplayNames.emplace_back(action, displayName); };
}

void InputManagerListener::EnableController()
{
    if (varnholtCtrl)
        varnholtCtrl->Gameplay().Enable();
}

void InputManagerListener::Subscribe(engine::InputAction::Event& event, void (InputManagerListener::*forward)())
{
    // The event and the id are remembered together because the destructor needs both to undo the
    // subscription.
    const auto id = event.Add([this, forward](const engine::InputActionContext&) { (this->*forward)(); });
    subscriptions_.push_back({&event, id});
}

// Needs controls, which the constructor has checked. Fire reports both the press (started) and the
// release (canceled), so a listener can follow a held button; the other actions report once, on
// performed, even where the method's name ends in Up. A second call would subscribe again and
// forward each action twice.
void InputManagerListener::Load()
{
    VarnholtControls::GameplayActions g = varnholtCtrl->Gameplay();
    Subscribe(g.LeftFire().started, &InputManagerListener::FireOneButtonDown);
    Subscribe(g.LeftFire().canceled, &InputManagerListener::FireOneButtonUp);
    Subscribe(g.RightFire().started, &InputManagerListener::FireTwoButtonDown);
    Subscribe(g.RightFire().canceled, &InputManagerListener::FireTwoButtonUp);
    Subscribe(g.Reload().performed, &InputManagerListener::RepairButtonUp);
    Subscribe(g.Map().performed, &InputManagerListener::MiniMapButtonUp);
    Subscribe(g.Inventory().performed, &InputManagerListener::PowerStackButtonUp);
    Subscribe(g.Stop().performed, &InputManagerListener::StopButtonUp);
    Subscribe(g.Options().performed, &InputManagerListener::OptionsButtonUp);
    Subscribe(g.Score().performed, &InputManagerListener::SelectPadButtonUp);
    Subscribe(g.Talk().performed, &InputManagerListener::CheckChat);
}

void InputManagerListener::SetCurrentInputListener(InputManagerListenerInterface* newListener)
{
    currentInputListener = newListener;
    // Only a component can be held by handle; anything else would silently take no input.
    if (newListener && !currentInputListener)
        engine::Log::Error(LOG_TAG, "SetCurrentInputListener: the listener is not a component; it gets no input");
}

// The listener is looked up through its handle, so one that no longer exists reads as null instead
// of leaving a dangling pointer. The cast is needed because the interface itself has no way to
// tell whether its object is being destroyed.
InputManagerListenerInterface* InputManagerListener::CurrentInputListener() const
{
    InputManagerListenerInterface* listener = currentInputListener.Get();
    if (!listener)
        return nullptr;
    // A listener being destroyed lingers until the end of its frame; it gets no more calls.
    if (const auto* component = dynamic_cast<const engine::Component*>(listener))
        if (component->IsDestroyed() || component->GetObject().IsDestroyed())
            return nullptr;
    return listener;
}

bool InputManagerListener::IsAnyButtonActionAvailable()
{
    InputManagerListenerInterface* listener = CurrentInputListener();
    return listener && listener->IsAnyButtonActionAvailable();
}

template <class F> void InputManagerListener::Forward(F&& call)
{
    // Asked again at every forward: the listener may have changed or gone since the last one.
    InputManagerListenerInterface* listener = CurrentInputListener();
    // Nothing is queued: input that comes while no listener accepts buttons is lost, not delivered
    // later.
    if (listener && listener->IsAnyButtonActionAvailable())
        call(*listener);
}

void InputManagerListener::Update()
{
    // Leaving here keeps the last value of axis; it is not set back to zero.
    if (!varnholtCtrl || !IsAnyButtonActionAvailable())
        return;
    // Only the presence of a touchscreen is tested, so the call goes out at each update on such a
    // device and the listener has to find out whether a touch took place.
    if (instance_->Service<engine::InputDevices>().GetTouchscreen().IsPresent())
        ClickOnScreen();

    VarnholtControls::GameplayActions g = varnholtCtrl->Gameplay();
    // The sources are tried in order, keyboard, stick, D-pad, and the next is read only while the
    // value so far is below the threshold. With keyboard 0, stick 0.05 and D-pad 1, play ends with
    // 1 and moves right. In a menu the D-pad is not read for movement, so 0.05 remains and counts
    // as neutral.
    axis = g.MoveKeyboardHorizontal().ReadValue<float>();
    InputManagerListenerInterface* listener = CurrentInputListener();
    if (!listener)
        return; // ClickOnScreen may have ended it
    const bool menu = listener->IsMenu();
    if (std::fabs(axis) < AXIS_THRESHOLD)
        axis = g.MoveJoystickHorizontal().ReadValue<float>();
    if (!menu && std::fabs(axis) < AXIS_THRESHOLD)
        axis = g.MoveDPadHorizontal().ReadValue<float>();

    // Not a number passes neither test and forwards nothing.
    if (std::fabs(axis) > AXIS_THRESHOLD)
    {
        // The size is already settled, so this decides only the side: 0.6 goes right and -0.6 goes
        // left.
        if (axis >= AXIS_THRESHOLD)
            JoysticRight();
        else
            JoysticLeft();
    }
    else if (std::fabs(axis) <= AXIS_THRESHOLD)
        JoysticHorizontalNeutral();
}

void InputManagerListener::SetMatchChat(engine::Component& owner, std::function<void()> displayChat)
{
    // The owner is kept beside the callback because the callback may use it; CheckChat drops the
    // call once the owner is gone or being destroyed.
    chatOwner_ = engine::Handle<engine::Component>(owner);
    displayChat_ = std::move(displayChat);
}

// Does not go through Forward, so the chat action works even when there is no listener or it
// accepts no buttons.
void InputManagerListener::CheckChat()
{
    engine::Component* owner = chatOwner_.Get();
    if (!owner || owner->IsDestroyed() || !displayChat_)
        return;
    displayChat_();
}

void InputManagerListener::JoysticLeft()
{
    Forward([](InputManagerListenerInterface& l) { l.JoysticLeft(); });
}

void InputManagerListener::JoysticRight()
{
    Forward([](InputManagerListenerInterface& l) { l.JoysticRight(); });
}

void InputManagerListener::JoysticHorizontalNeutral()
{
    Forward([](InputManagerListenerInterface& l) { l.JoysticHorizontalNeutral(); });
    // Cleared whether or not a listener took the call, so a small drift such as 0.05 does not
    // remain in axis.
    axis = 0.0f;
}

void InputManagerListener::ClickOnScreen()
{
    Forward([](InputManagerListenerInterface& l) { l.ClickOnScreen(); });
}

void InputManagerListener::RepairButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.RepairButtonUp(); });
}

void InputManagerListener::OptionsButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.OptionsButtonUp(); });
}

void InputManagerListener::MiniMapButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.MiniMapButtonUp(); });
}

void InputManagerListener::PowerStackButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.PowerStackButtonUp(); });
}

void InputManagerListener::StopButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.StopButtonUp(); });
}

void InputManagerListener::SelectPadButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.SelectPadButtonUp(); });
}

void InputManagerListener::FireOneButtonDown()
{
    Forward([](InputManagerListenerInterface& l) { l.FireOneButtonDown(); });
}

// Press and release are forwarded separately. If the listener changes in between, the new one can
// get a release without its press, and the old one never hears of it.
void InputManagerListener::FireOneButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.FireOneButtonUp(); });
}

void InputManagerListener::FireTwoButtonDown()
{
    Forward([](InputManagerListenerInterface& l) { l.FireTwoButtonDown(); });
}

void InputManagerListener::FireTwoButtonUp()
{
    Forward([](InputManagerListenerInterface& l) { l.FireTwoButtonUp(); });
}

bool InputManagerListener::IsMenu()
{
    engine::Log::Error(LOG_TAG, "InputManagerListener::IsMenu is not implemented: ask the current listener");
    return false;
}

// ---- overrides

void InputManagerListener::AddControlOverrides(const std::string& id, const std::string& overridePath)
{
    engine::Log::Info(LOG_TAG, "id " + id + "// path " + overridePath);
    // Records the rebind and stores the whole list again; the action map is not touched, so the
    // caller has to apply the override there.
    bindingList.AddOrReplace(BindingSerializable(id, overridePath));
    engine::Preferences& prefs = instance_->Service<engine::Preferences>();
    prefs.SetString(CONTROL_OVERRIDES_KEY, bindingList.ToJson());
    if (!prefs.Save())
        engine::Log::Warning(LOG_TAG, "the rebind is kept in memory; saving the preferences failed");
}

void InputManagerListener::SetAsideDamaged(const std::string& stored, const std::string& reason)
{
    engine::Log::Warning(LOG_TAG, std::string("stored ") + CONTROL_OVERRIDES_KEY + " is damaged (" + reason +
                                      "); set aside under " + DAMAGED_OVERRIDES_KEY);
    engine::Preferences& prefs = instance_->Service<engine::Preferences>();
    // Replaces any text set aside earlier and does not save by itself; both callers save after
    // making their own changes, so one save covers everything.
    prefs.SetString(DAMAGED_OVERRIDES_KEY, stored);
}

// Brings the stored rebinds into the action maps in three passes: check each entry, apply those
// whose id matches a binding, then keep the ones that were not dropped. Bad entries cost only
// themselves, but text that cannot be parsed costs all of them.
void InputManagerListener::LoadControlOverrides()
{
    engine::Preferences& prefs = instance_->Service<engine::Preferences>();
    // With nothing stored, the list and the action maps stay as they are; ResetKeybindings relies
    // on having cleared both itself.
    if (!prefs.HasKey(CONTROL_OVERRIDES_KEY))
    {
        WriteDiagnostic(CONTROL_OVERRIDES_FILE, "");
        return;
    }
    const std::string stored = prefs.GetString(CONTROL_OVERRIDES_KEY);
    std::string problem;
    std::optional<BindingWrapperClass> parsed = BindingWrapperClass::FromJson(stored, &problem);
    if (!parsed)
    {
        // Unreadable: no rebind is trusted, and the text goes aside so the next start is clean.
        SetAsideDamaged(stored, problem);
        // The text has been copied to the other key by now, so deleting this one loses nothing,
        // and the save below writes both changes together.
        prefs.DeleteKey(CONTROL_OVERRIDES_KEY);
        if (!prefs.Save())
            engine::Log::Warning(LOG_TAG, "saving the preferences failed");
        // Otherwise the next AddControlOverrides would store old entries from memory again.
        bindingList.bindingList.clear();
        WriteDiagnostic(CONTROL_OVERRIDES_FILE, "");
        return;
    }

    // Canonical id -> index in the parsed list. Entries that cannot be applied are dropped from
    // the list (the whole stored text is set aside first); ids of no binding are kept, harmless.
    std::map<std::string, std::size_t> table;
    // Entries are marked and removed at the end, because the table holds positions in this list
    // and erasing one would shift those after it.
    std::vector<bool> drop(parsed->bindingList.size(), false);
    std::string dropReasons;
    auto dropEntry = [&](std::size_t i, const std::string& why)
    {
        drop[i] = true;
        const BindingSerializable& e = parsed->bindingList[i];
        engine::Log::Warning(LOG_TAG, "stored rebind \"" + e.id + "\" -> \"" + e.path + "\" skipped: " + why);
        dropReasons += (dropReasons.empty() ? "" : "; ") + why;
    };
    // When two entries carry the same GUID, the later one wins: for entries 0 and 3 the table ends
    // up with 3. Entry 0 is not applied but stays in the stored list.
    for (std::size_t i = 0; i < parsed->bindingList.size(); ++i)
    {
        const BindingSerializable& e = parsed->bindingList[i];
        const std::optional<std::string> guid = CanonicalGuid(e.id);
        std::string pathError;
        if (!guid)
            dropEntry(i, "the id is not a GUID");
        else if (!engine::InputControlPath::Parse(e.path, &pathError))
            dropEntry(i, "unknown control path (" + pathError + ")");
        else
            table[*guid] = i;
    }
    // Without controls nothing is applied, yet the valid entries are still kept for storage.
    if (varnholtCtrl)
        for (const auto& map : varnholtCtrl->asset().Maps())
            for (std::size_t b = 0; b < map->Bindings().size(); ++b)
            {
                const engine::InputBinding& binding = map->Bindings()[b];
                // The asset's ids get the same treatment as the stored ones, so a difference in
                // case or braces does not prevent a match.
                const std::optional<std::string> guid = CanonicalGuid(binding.id);
                const auto found = guid ? table.find(*guid) : table.end();
                if (found == table.end())
                    continue;
                const std::size_t i = found->second;
                // A composite is ruled out before the map is asked; the keys are bound on its
                // parts, which have ids of their own.
                if (binding.isComposite)
                    dropEntry(i, "a composite row has no path of its own");
                else if (!map->ApplyBindingOverride(b, parsed->bindingList[i].path))
                    dropEntry(i, "refused by the action map");
            }

    BindingWrapperClass kept;
    for (std::size_t i = 0; i < parsed->bindingList.size(); ++i)
        if (!drop[i])
            kept.bindingList.push_back(parsed->bindingList[i]);
    bindingList = kept;
    // Stays the stored text when nothing was dropped, and the preferences are then not rewritten.
    std::string current = stored;
    // Of three entries with one bad id, two remain: the full text of three goes aside and the list
    // of two takes its place, so the next start does not meet the bad one again.
    if (kept.bindingList.size() != parsed->bindingList.size())
    {
        SetAsideDamaged(stored, dropReasons);
        current = kept.ToJson();
        prefs.SetString(CONTROL_OVERRIDES_KEY, current);
        if (!prefs.Save())
            engine::Log::Warning(LOG_TAG, "saving the preferences failed");
    }

    // Written after the overrides were applied, so the copy shows the asset with them in place.
    if (varnholtCtrl)
        WriteDiagnostic(LOAD_CONTROL_OVERRIDES_FILE, varnholtCtrl->asset().ToJson());
    WriteDiagnostic(CONTROL_OVERRIDES_FILE, current);
}

void InputManagerListener::ResetKeybindings()
{
    if (varnholtCtrl)
        ResetKeybindings(varnholtCtrl->asset());
}

// Clears the rebinds in all three places: the given asset, the list in memory and the preferences.
// Leaving out the list would let the next AddControlOverrides store the old keys again. The stored
// list is dropped even if the asset passed in is not the dispatch's own.
void InputManagerListener::ResetKeybindings(engine::InputActionAsset& asset)
{
    asset.RemoveAllBindingOverrides();
    bindingList.bindingList.clear();
    engine::Preferences& prefs = instance_->Service<engine::Preferences>();
    prefs.DeleteKey(CONTROL_OVERRIDES_KEY);
    if (!prefs.Save())
        engine::Log::Warning(LOG_TAG, "saving the preferences failed");
    // The key is gone by now, so this call only empties the diagnostic file to match.
    LoadControlOverrides();
}

void InputManagerListener::WriteDiagnostic(const char* fileName, std::string_view text) const
{
    // Nothing reads these copies: a full disk or a read-only folder must not stop the game.
    std::error_code ec;
    if (!engine::WriteFileAtomically(instance_->DataFolder() / fileName, text, ec, engine::BackupPolicy::LeaveAsIs))
        engine::Log::Warning(LOG_TAG, std::string("could not write ") + fileName + ": " + ec.message());
}

} // namespace game
