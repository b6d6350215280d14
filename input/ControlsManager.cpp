/*
 * Runs one row of a key binding page: it shows the key of the binding named by m_BindingId and
 * lets a keyboard player replace it. A click on the row's button starts a wait, flagged both here
 * and on the InputManagerListener, and the immediate-mode pass then captures a key. That key is
 * ignored if unknown, ends the wait if the row already shows it, opens the menu's swap panel if
 * another row shows it, and is otherwise stored as an override. CancelRebind ends a wait and
 * restores the menu, while ClearWait resets only the flags during teardown.
 */
#include "input/ControlsManager.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevices.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ImGuiPass.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"
#include "input/ControlsMenu.h"
#include "input/InputManagerListener.h"
#include "input/VarnholtControls.h"

#include <algorithm>
#include <cctype>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "input";
constexpr const char* KEYBOARD_PREFIX = "<Keyboard>/";
constexpr const char* ESCAPE_KEY = "escape";

// Compares ASCII names without regard to case. The sizes are compared first because this form of
// std::equal reads as many characters from b as a has. The casts matter because std::tolower is
// undefined for negative char values.
bool SameKeyName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// A key name as captures and presets give it, made into the path that binds that physical key
// and the text the rows show for it in the current layout.
struct ResolvedKey
{
    std::string name; // control name: "q", "leftArrow"
    std::string path; // "<Keyboard>/q"
    std::string shown;
};

// Goes from name to key and back to name, so the path is built from the engine's own spelling and
// not the caller's: the key named "q" gives "<Keyboard>/q". Empty when no key has the name or the
// path does not parse.
std::optional<ResolvedKey> Resolve(engine::GameInstance& instance, const std::string& keyName)
{
    const std::optional<engine::Key> key = engine::KeyFromName(keyName);
    if (!key)
        return std::nullopt;
    ResolvedKey out;
    out.name = std::string(engine::KeyName(*key));
    out.path = KEYBOARD_PREFIX + out.name;
    const std::optional<engine::InputControlPath> path = engine::InputControlPath::Parse(out.path);
    if (!path)
        return std::nullopt;
    out.shown = path->DisplayName(instance.Service<engine::InputDevices>());
    return out;
}

// A component can still be reachable while it or its object is marked destroyed, so both are
// tested as well as null.
bool Alive(const engine::Component* c)
{
    return c && !c->IsDestroyed() && !c->GetObject().IsDestroyed();
}

} // namespace

void ControlsManager::OnCreate()
{
    // The capture reads the keys in the immediate-mode pass; it runs once someone asks for it.
    Instance().Service<engine::ImGuiPass>();
}

void ControlsManager::OnStart()
{
    engine::Scene& scene = GetScene();
    controlType = CheckControllerType::OnCanvas(scene);
    if (engine::GameObject* page = scene.Find(ControlsMenu::OBJECT_NAME))
        controlMenu = page->GetComponent<ControlsMenu>();
    engine::Log::Info(LOG_TAG, "bindingId  : " + m_BindingId);

    // The groups come from the binding with this row's id. Without a match they keep their earlier
    // value, and unless they equal KEYBOARD_GROUP the row refuses captured and preset keys alike.
    if (const std::shared_ptr<VarnholtControls>& controls = Dispatch().varnholtCtrl)
        for (const auto& map : controls->asset().Maps())
            for (const engine::InputBinding& binding : map->Bindings())
                if (binding.id == m_BindingId)
                    groups = binding.groups;
    UpdateBindingDisplay();
    engine::Log::Info(LOG_TAG, "groups  : " + groups);

    engine::Button* button = GetObject().GetComponentInChildren<engine::Button>(true);
    BindingButton = button;
    if (button)
    {
        // The listener holds handles, not raw pointers, so a click that arrives after the row is
        // gone finds null and does nothing.
        engine::Handle<ControlsManager> self(this);
        engine::Handle<engine::Button> pressed(button);
        button->onClick.AddListener(
            [self, pressed]
            {
                if (ControlsManager* row = self.Get())
                    row->BeginRebind(pressed.Get());
            });
    }
}

void ControlsManager::OnDisable()
{
    if (!rebindInProgress)
        return;
    // When the whole object is going away, only the flags are reset. CancelRebind would also call
    // into the menu to reactivate this row.
    if (GetObject().IsDestroyed())
    {
        ClearWait();
        return;
    }
    ControlsMenu* menu = controlMenu.Get();
    if (Alive(menu) && menu->IsChangesPanelOpen() && menu->swapButton1 == this)
        return; // the swap panel hides the rows while it asks about this one
    CancelRebind();
}

// Covers a wait that OnDisable left running for the swap panel. Without this the dispatch would go
// on reporting a rebind that no row can finish.
void ControlsManager::OnDestroy(engine::DestroyReason /*reason*/)
{
    if (rebindInProgress)
        ClearWait();
}

void ControlsManager::OnImmediateGui(engine::ImGuiPass& pass)
{
    if (!rebindInProgress)
        return;
    // A capture can only be ended from the keyboard: a player who turned to the pad gets the
    // page back rather than a menu that ignores every button.
    const CheckControllerType* tracker = controlType.Get();
    // A missing tracker counts as not being on the keyboard, so the wait ends in that case too.
    if (!tracker || !tracker->IsCurrentDeviceKeyboard())
    {
        CancelRebind();
        return;
    }
    // The prompt names the command as the row's own label does.
    const engine::Text* label = GetObject().GetComponentInChildren<engine::Text>();
    // The first text found may be the one that displays the key. The object's name then serves as
    // the prompt, so the key is not shown as its own command.
    const std::string command = label && label != m_BindingText.Get() ? label->PlainText() : GetObject().Name();
    const std::optional<std::string> key = pass.KeyCaptureRow(command, Text(), true);
    if (!key)
        return;
    // Escape is taken as the way out before the key reaches RebindTreatment, so a capture can
    // never bind it.
    if (SameKeyName(*key, ESCAPE_KEY))
        CancelRebind();
    else
        RebindTreatment(*key);
}

void ControlsManager::UpdateBindingDisplay()
{
    const std::shared_ptr<VarnholtControls>& controls = Dispatch().varnholtCtrl;
    if (!controls)
        return;
    // Stays empty when no binding has the id, which blanks the row's text. Should several match,
    // the last one is shown.
    std::string shown;
    for (const auto& map : controls->asset().Maps())
        for (std::size_t i = 0; i < map->Bindings().size(); ++i)
            if (map->Bindings()[i].id == m_BindingId)
                shown = map->GetBindingDisplayString(i);
    // A quoted display keeps the character between the quotes; a lone quote is the key itself.
    if (shown.find('"') != std::string::npos && engine::utf8::Length(shown) >= 2)
    {
        // Offsets are in bytes but counted by character, so a multi-byte letter stays whole. For
        // "é" in quotes, character 1 starts at byte 1 and character 2 at byte 3, so two bytes are
        // kept.
        const std::size_t from = engine::utf8::ByteOffset(shown, 1);
        const std::size_t to = engine::utf8::ByteOffset(shown, 2);
        shown = shown.substr(from, to - from);
    }
    if (engine::Text* text = m_BindingText.Get())
        text->text = shown;
}

void ControlsManager::BeginRebind(engine::Button* button)
{
    // The canvas may have had no tracker when OnStart ran, so it is looked up again before the
    // click is refused.
    if (!controlType)
        controlType = CheckControllerType::OnCanvas(GetScene());
    const CheckControllerType* tracker = controlType.Get();
    // A second click during a wait is dropped here, so the wait is set up only once.
    if (!tracker || !tracker->IsCurrentDeviceKeyboard() || rebindInProgress)
        return;
    if (!button)
        button = BindingButton.Get();
    engine::GameObject* buttonObject = button ? &button->GetObject() : &GetObject();
    engine::Log::Info(LOG_TAG, "RebindTreatment  button name  : " + buttonObject->Name());
    engine::Log::Info(LOG_TAG, "RebindTreatment  lastControleCode  : " + Text());
    GameGenericMethods::SelectGameObject(buttonObject);
    rebindInProgress = true;
    Dispatch().rebindInProgress = true;
    if (button)
        button->Select();
    if (ControlsMenu* menu = controlMenu.Get())
    {
        menu->ToggleGameObjectState(buttonObject, 0);
        menu->ButtonState("Deactivate", &GetObject());
    }
}

void ControlsManager::RebindTreatment(const std::string& keyForOverride)
{
    if (groups != KEYBOARD_GROUP || !rebindInProgress)
        return;
    engine::Log::Warning(LOG_TAG, "lastControleCode " + Text());
    const std::optional<ResolvedKey> key = Resolve(Instance(), keyForOverride);
    if (!key)
    {
        engine::Log::Warning(LOG_TAG, "no keyboard key is named \"" + keyForOverride + "\"; still waiting");
        return;
    }
    // Keys are compared by the text shown to the player. Pressing the key the row already shows
    // stores nothing and falls through to CancelRebind, which ends the wait.
    if (key->shown != Text())
    {
        if (CheckInput(keyForOverride))
        {
            engine::Log::Warning(LOG_TAG, "true");
            if (ControlsMenu* menu = controlMenu.Get())
                menu->OpenChangesPanel();
            // Returns with the wait still on, because the swap question is open. OnDisable
            // recognises this state by the open panel and by swapButton1, which CheckInput has
            // just set to this row.
            return;
        }
        engine::Log::Warning(LOG_TAG, "false");
        SetNewCommand(keyForOverride);
    }
    CancelRebind();
}

void ControlsManager::CancelRebind()
{
    ControlsMenu* menu = controlMenu.Get();
    if (Alive(menu))
    {
        // Whatever ends the wait, the swap question about it goes too.
        if (menu->IsChangesPanelOpen())
            menu->CloseChangesPanel();
        menu->ToggleGameObjectState(&GetObject(), 1);
        menu->ButtonState("Activate", &GetObject());
        menu->swapButton1 = nullptr;
        menu->swapButton2 = nullptr;
    }
    // Reset outside the menu branch, so the wait ends even when the menu is already gone.
    rebindInProgress = false;
    Dispatch().rebindInProgress = false;
}

// Looks for another row that shows the same key and, if there is one, fills in the menu's swap
// data. With no menu there are no rows to compare, so the answer is false and RebindTreatment
// stores the key directly.
bool ControlsManager::CheckInput(const std::string& keyForOverride)
{
    ControlsMenu* menu = controlMenu.Get();
    if (!menu)
        return false;
    if (groups == KEYBOARD_GROUP)
    {
        // Only this key counts: a pair found for an earlier key must not come back.
        menu->inputExists = false;
        const std::optional<ResolvedKey> key = Resolve(Instance(), keyForOverride);
        if (!key)
            return false;
        // The first match wins. If this row shows Q and the player presses E, which another row
        // shows, swapKey1 becomes Q and swapKey2 becomes E. The swapKeyName fields hold the
        // matching control names, and swapKeyName1 is empty if this row's binding resolves to no
        // key.
        for (const engine::Handle<ControlsManager>& handle : menu->controlCodes)
        {
            ControlsManager* other = handle.Get();
            if (!other || other == this || other->Text() != key->shown)
                continue;
            menu->inputExists = true;
            menu->swapButton1 = this;
            menu->swapButton2 = other;
            menu->swapKey1 = Text();
            menu->swapKey2 = other->Text();
            menu->swapKeyName1 = CurrentKeyName().value_or("");
            menu->swapKeyName2 = key->name;
            break;
        }
    }
    return menu->inputExists;
}

void ControlsManager::SetNewCommand(const std::string& keyForOverride)
{
    if (groups != KEYBOARD_GROUP)
        return;
    const std::optional<ResolvedKey> key = Resolve(Instance(), keyForOverride);
    if (!key)
    {
        // Storing a path no key answers to would silently take the command off the keyboard.
        engine::Log::Warning(LOG_TAG, "no keyboard key is named \"" + keyForOverride + "\"; the key stays");
        return;
    }
    const std::shared_ptr<VarnholtControls>& controls = Dispatch().varnholtCtrl;
    // Checked before anything is stored, so no override is recorded under an id the asset does not
    // have.
    if (!controls || !controls->asset().FindBinding(m_BindingId))
    {
        engine::Log::Warning(LOG_TAG, "no binding has the id \"" + m_BindingId + "\"; nothing stored");
        return;
    }
    InputManagerListener& dispatch = Dispatch();
    // The order matters: the override is recorded, then the overrides are loaded, and only then is
    // the row's text refreshed, since UpdateBindingDisplay reads it from the asset.
    dispatch.AddControlOverrides(m_BindingId, key->path);
    dispatch.LoadControlOverrides();
    engine::Log::Info(LOG_TAG, "RebindTreatment  KeyCode name  : " + keyForOverride);
    engine::Log::Info(LOG_TAG, "RebindTreatment  keyForOverride  : " + keyForOverride);
    UpdateBindingDisplay();
}

// Sets a key without a capture and without asking about duplicates, so the caller must see to it
// that a preset does not give two rows the same key.
bool ControlsManager::ApplyPresetKey(const std::string& keyName)
{
    if (groups != KEYBOARD_GROUP || !Resolve(Instance(), keyName))
    {
        engine::Log::Warning(LOG_TAG, "preset key \"" + keyName + "\" not applied to " + GetObject().Name());
        return false;
    }
    if (rebindInProgress)
        CancelRebind();
    SetNewCommand(keyName);
    // SetNewCommand reports no result and can refuse, so success is judged by reading the binding
    // back. An unresolvable binding gives an empty optional, which never equals a name.
    return CurrentKeyName() == Resolve(Instance(), keyName)->name;
}

// Reads the effective path, so an override counts, and returns the control name and not the shown
// text. Empty if the controls, the binding, its path or a matching key is missing.
std::optional<std::string> ControlsManager::CurrentKeyName() const
{
    const std::shared_ptr<VarnholtControls>& controls = Dispatch().varnholtCtrl;
    if (!controls)
        return std::nullopt;
    const auto ref = controls->asset().FindBinding(m_BindingId);
    if (!ref)
        return std::nullopt;
    const engine::InputBinding& binding = ref->map->Bindings()[ref->index];
    const auto path = engine::InputControlPath::Parse(binding.EffectivePath());
    if (!path)
        return std::nullopt;
    const auto key = path->ResolveKey(Instance().Service<engine::InputDevices>());
    if (!key)
        return std::nullopt;
    return std::string(engine::KeyName(*key));
}

// Returns a reference to the widget's live text, which changes with the next UpdateBindingDisplay.
// Copy it if the old key is needed later, as CheckInput does for swapKey1.
const std::string& ControlsManager::Text() const
{
    const engine::Text* text = m_BindingText.Get();
    return text ? text->text : emptyText_;
}

void ControlsManager::SetActionReference(std::string action)
{
    m_Action = std::move(action);
    UpdateBindingDisplay();
}

void ControlsManager::SetBindingId(std::string id)
{
    m_BindingId = std::move(id);
    UpdateBindingDisplay();
}

void ControlsManager::SetDisplayStringOptions(int options)
{
    m_DisplayStringOptions = options;
    UpdateBindingDisplay();
}

// The new widget is filled at once. The previous one is not cleared and keeps its last text.
void ControlsManager::SetBindingText(engine::Text* text)
{
    m_BindingText = text;
    UpdateBindingDisplay();
}

InputManagerListener& ControlsManager::Dispatch() const
{
    return InputManagerListener::Of(Instance());
}

// Leaves the menu alone, so it can be used while the row's object is being destroyed.
void ControlsManager::ClearWait()
{
    rebindInProgress = false;
    // The dispatch may already be gone when the whole game closes.
    if (auto* dispatch = InputManagerListener::FindInstance(Instance()))
        dispatch->rebindInProgress = false;
}

} // namespace game
