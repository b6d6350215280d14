#pragma once
// The game's controls: the "Gameplay" action map with every key, pad, mouse and touch binding,
// built into the binary so it cannot go missing, and typed access to each of its actions.
#include "engine/core/Handle.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameInstance;
}

namespace game
{

class VarnholtControls
{
public:
    // Receives every event of every action of the map; unused by the game so far. The object must
    // derive from engine::Tracked (every component does): it is held by handle.
    class IGameplayActions
    {
    public:
        virtual ~IGameplayActions() = default;
        virtual void OnNavigationUI(const engine::InputActionContext& context) = 0;
        virtual void OnMoveKeyboardHorizontal(const engine::InputActionContext& context) = 0;
        virtual void OnMoveDPadHorizontal(const engine::InputActionContext& context) = 0;
        virtual void OnMoveJoystickHorizontal(const engine::InputActionContext& context) = 0;
        virtual void OnSubmit(const engine::InputActionContext& context) = 0;
        virtual void OnCancel(const engine::InputActionContext& context) = 0;
        virtual void OnLeftClick(const engine::InputActionContext& context) = 0;
        virtual void OnLeftFire(const engine::InputActionContext& context) = 0;
        virtual void OnRightFire(const engine::InputActionContext& context) = 0;
        virtual void OnReload(const engine::InputActionContext& context) = 0;
        virtual void OnInventory(const engine::InputActionContext& context) = 0;
        virtual void OnOptions(const engine::InputActionContext& context) = 0;
        virtual void OnMap(const engine::InputActionContext& context) = 0;
        virtual void OnScore(const engine::InputActionContext& context) = 0;
        virtual void OnTalk(const engine::InputActionContext& context) = 0;
        virtual void OnMousePosition(const engine::InputActionContext& context) = 0;
        virtual void OnPoint(const engine::InputActionContext& context) = 0;
        virtual void OnStop(const engine::InputActionContext& context) = 0;
    };

    // The actions of the "Gameplay" map. A light view: copies refer to the same wrapper.
    class GameplayActions
    {
    public:
        explicit GameplayActions(VarnholtControls& wrapper) : m_Wrapper(&wrapper) {}

        engine::InputAction& NavigationUI() const { return *m_Wrapper->m_Gameplay_NavigationUI; }
        engine::InputAction& MoveKeyboardHorizontal() const { return *m_Wrapper->m_Gameplay_MoveKeyboardHorizontal; }
        engine::InputAction& MoveDPadHorizontal() const { return *m_Wrapper->m_Gameplay_MoveDPadHorizontal; }
        engine::InputAction& MoveJoystickHorizontal() const { return *m_Wrapper->m_Gameplay_MoveJoystickHorizontal; }
        engine::InputAction& Submit() const { return *m_Wrapper->m_Gameplay_Submit; }
        engine::InputAction& Cancel() const { return *m_Wrapper->m_Gameplay_Cancel; }
        engine::InputAction& LeftClick() const { return *m_Wrapper->m_Gameplay_LeftClick; }
        engine::InputAction& LeftFire() const { return *m_Wrapper->m_Gameplay_LeftFire; }
        engine::InputAction& RightFire() const { return *m_Wrapper->m_Gameplay_RightFire; }
        engine::InputAction& Reload() const { return *m_Wrapper->m_Gameplay_Reload; }
        engine::InputAction& Inventory() const { return *m_Wrapper->m_Gameplay_Inventory; }
        engine::InputAction& Options() const { return *m_Wrapper->m_Gameplay_Options; }
        engine::InputAction& Map() const { return *m_Wrapper->m_Gameplay_Map; }
        engine::InputAction& Score() const { return *m_Wrapper->m_Gameplay_Score; }
        engine::InputAction& Talk() const { return *m_Wrapper->m_Gameplay_Talk; }
        engine::InputAction& MousePosition() const { return *m_Wrapper->m_Gameplay_MousePosition; }
        engine::InputAction& Point() const { return *m_Wrapper->m_Gameplay_Point; }
        engine::InputAction& Stop() const { return *m_Wrapper->m_Gameplay_Stop; }

        engine::InputActionMap& Get() const { return *m_Wrapper->m_Gameplay; }
        operator engine::InputActionMap&() const { return Get(); }
        void Enable() const { Get().Enable(); }
        void Disable() const { Get().Disable(); }
        bool enabled() const { return Get().IsEnabled(); }
        // Moves the handlers of every action's three events from the previous callback object to
        // this one; null only removes them.
        void SetCallbacks(IGameplayActions* instance) const;

    private:
        VarnholtControls* m_Wrapper;
    };

    // The built-in description (JSON, in the engine's actions format).
    static std::string_view Description();
    // The controls of the built-in description.
    static std::unique_ptr<VarnholtControls> Create(engine::GameInstance& instance);
    // Null when the description does not load or lacks the map "Gameplay" or one of its actions:
    // the reason, naming what is missing, goes to the log (tag "input") and to error.
    static std::unique_ptr<VarnholtControls> Load(engine::GameInstance& instance, std::string_view description,
                                                  std::string* error = nullptr);
    ~VarnholtControls();
    VarnholtControls(const VarnholtControls&) = delete;
    VarnholtControls& operator=(const VarnholtControls&) = delete;

    engine::InputActionAsset& asset() const { return *asset_; }
    // Disables the map and drops every callback; the asset itself lives as long as this object.
    void Dispose();

    const std::optional<std::string>& bindingMask() const { return asset_->BindingMask(); }
    void SetBindingMask(std::optional<std::string> group) { asset_->SetBindingMask(std::move(group)); }
    const std::vector<engine::InputControlScheme>& controlSchemes() const { return asset_->ControlSchemes(); }
    const std::vector<engine::InputBinding>& bindings() const { return m_Gameplay->Bindings(); }
    bool Contains(const engine::InputAction& action) const;
    // Every action of the map, in description order.
    std::vector<engine::InputAction*> GetEnumerator() const;
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    // By name, "Gameplay/Name" or id. Null when absent; with throwIfNotFound the miss is also
    // logged as an error (nothing is thrown: callers sit inside frame hooks).
    engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    // Index of the first binding matching every non-empty field of the mask (id, path, groups,
    // name, action), with its action; nullopt when none does.
    std::optional<std::size_t> FindBinding(const engine::InputBinding& bindingMask, engine::InputAction*& action) const;

    const engine::InputControlScheme& KeyboardScheme();
    const engine::InputControlScheme& GamepadScheme();

    GameplayActions Gameplay() { return GameplayActions(*this); }

    // Made only by Load, once the map and its actions are found.
    class Token
    {
        friend class VarnholtControls;
        Token() = default;
    };
    VarnholtControls(Token, std::unique_ptr<engine::InputActionAsset> loaded);

private:
    const engine::InputControlScheme& SchemeAt(int& index, const char* name);
    void RemoveCallbacks();

    std::unique_ptr<engine::InputActionAsset> asset_;
    int m_KeyboardSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;
    engine::InputActionMap* m_Gameplay = nullptr;
    engine::InputAction* m_Gameplay_NavigationUI = nullptr;
    engine::InputAction* m_Gameplay_MoveKeyboardHorizontal = nullptr;
    engine::InputAction* m_Gameplay_MoveDPadHorizontal = nullptr;
    engine::InputAction* m_Gameplay_MoveJoystickHorizontal = nullptr;
    engine::InputAction* m_Gameplay_Submit = nullptr;
    engine::InputAction* m_Gameplay_Cancel = nullptr;
    engine::InputAction* m_Gameplay_LeftClick = nullptr;
    engine::InputAction* m_Gameplay_LeftFire = nullptr;
    engine::InputAction* m_Gameplay_RightFire = nullptr;
    engine::InputAction* m_Gameplay_Reload = nullptr;
    engine::InputAction* m_Gameplay_Inventory = nullptr;
    engine::InputAction* m_Gameplay_Options = nullptr;
    engine::InputAction* m_Gameplay_Map = nullptr;
    engine::InputAction* m_Gameplay_Score = nullptr;
    engine::InputAction* m_Gameplay_Talk = nullptr;
    engine::InputAction* m_Gameplay_MousePosition = nullptr;
    engine::InputAction* m_Gameplay_Point = nullptr;
    engine::InputAction* m_Gameplay_Stop = nullptr;
    engine::Handle<IGameplayActions> m_GameplayActionsCallbackInterface;
    struct Subscription
    {
        engine::InputAction::Event* event;
        engine::InputAction::Event::Id id;
    };
    std::vector<Subscription> callbackSubscriptions_;
};

} // namespace game
