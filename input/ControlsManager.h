#pragma once
// One row of the keyboard controls page: shows the key of one keyboard binding and, when its
// button is pressed, waits for the player to release a key and moves the command to it.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/ImmediateGuiClient.h"

#include <optional>
#include <string>

namespace engine
{
class Button;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class CheckControllerType;
class ControlsMenu;
class InputManagerListener;

class ControlsManager final : public engine::Component, public engine::ImmediateGuiClient
{
public:
    static constexpr const char* KEYBOARD_GROUP = "Keyboard";

    void OnCreate() override;
    void OnStart() override;
    // A row leaving the page while it waits ends its wait (the page closing, a scene change),
    // except while the swap panel, which hides the rows, asks about this row.
    void OnDisable() override;
    void OnDestroy(engine::DestroyReason reason) override;
    // The key capture: while the row waits, each key released this frame (Enter passed over,
    // Escape cancels). The wait also ends when the player turns to another device.
    void OnImmediateGui(engine::ImGuiPass& pass) override;

    // Refreshes the row's text from the live action map.
    void UpdateBindingDisplay();
    // Starts waiting for a key, only while the keyboard is the device in use.
    void BeginRebind(engine::Button* button);
    // A captured key name (engine key vocabulary, case ignored). Does nothing unless the row waits.
    void RebindTreatment(const std::string& keyForOverride);
    void CancelRebind();
    // True when another row of the page shows that key; it is then remembered for the swap.
    bool CheckInput(const std::string& keyForOverride);
    // Moves the row's binding to the key (stored and applied at once). Unknown key names and
    // rows that are not keyboard rows change nothing, with a warning.
    void SetNewCommand(const std::string& keyForOverride);
    // For the presets of the controls page: sets the row's key outside a capture (ending one
    // that runs), without the swap question. False when the key or the row cannot take it.
    bool ApplyPresetKey(const std::string& keyName);

    // The key the row's binding reads now, by control name ("q"); nullopt when none.
    std::optional<std::string> CurrentKeyName() const;
    const std::string& Text() const;

    const std::string& actionReference() const { return m_Action; }
    void SetActionReference(std::string action);
    const std::string& bindingId() const { return m_BindingId; }
    void SetBindingId(std::string id);
    int displayStringOptions() const { return m_DisplayStringOptions; }
    void SetDisplayStringOptions(int options);
    engine::Text* bindingText() const { return m_BindingText.Get(); }
    void SetBindingText(engine::Text* text);

    std::string m_Action; // "Map/Action" or an action name; finds the row's binding groups
    std::string m_BindingId;
    std::string groups;
    int m_DisplayStringOptions = 0; // kept for the scene; the shown text does not use it
    engine::Handle<engine::Text> m_BindingText;
    bool rebindInProgress = false;
    engine::Handle<CheckControllerType> controlType;
    engine::Handle<ControlsMenu> controlMenu;
    engine::Handle<engine::Button> BindingButton;

private:
    InputManagerListener& Dispatch() const;
    // Ends the wait without touching the page's objects (used while they are going away).
    void ClearWait();

    std::string emptyText_;
    bool setDispatchFlag_ = false;
};

} // namespace game
