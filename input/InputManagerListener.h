#pragma once
// The input dispatch: hands the player's buttons, axis and touches to whichever screen or ship is
// the current listener, and keeps the player's key rebinds. One per game instance, reached through
// Get(); it lives as long as its instance.
#include "engine/core/Handle.h"
#include "engine/input/InputAction.h"
#include "input/InputManagerListenerInterface.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Component;
class GameInstance;
class InputActionAsset;
} // namespace engine

namespace game
{

class VarnholtControls;

class InputManagerListener final : public InputManagerListenerInterface
{
public:
    static constexpr const char* CONTROL_OVERRIDES_KEY = "ControlOverrides";
    // Where a damaged stored value is set aside, so it is neither lost nor applied again.
    static constexpr const char* DAMAGED_OVERRIDES_KEY = "ControlOverrides.damaged";
    static constexpr const char* CONTROL_OVERRIDES_FILE = "ControlOverrides.json";
    static constexpr const char* LOAD_CONTROL_OVERRIDES_FILE = "LoadControlOverrides.json";

    struct BindingSerializable
    {
        BindingSerializable(std::string bindingId, std::string bindingPath)
            : id(std::move(bindingId)), path(std::move(bindingPath))
        {
        }
        std::string id;   // the binding's id, GUID text
        std::string path; // replaces the binding's path: "<Keyboard>/" and a key name
        bool operator==(const BindingSerializable&) const = default;
    };

    class BindingWrapperClass
    {
    public:
        // Replaces the entry with the same id (exact text) in place, else appends: the list keeps
        // the order in which bindings were first overridden.
        void AddOrReplace(BindingSerializable newItem);
        // {"bindingList":[{"id":"…","path":"…"}]}, without whitespace.
        std::string ToJson() const;
        // Nullopt (the reason in error) when the text is not that shape.
        static std::optional<BindingWrapperClass> FromJson(std::string_view text, std::string* error = nullptr);

        std::vector<BindingSerializable> bindingList;
    };

    struct BindingDisplayName
    {
        BindingDisplayName(std::string actionName, std::string name)
            : action(std::move(actionName)), displayName(std::move(name))
        {
        }
        std::string action;
        std::string displayName;
    };

    // With the configuration's controls (GameConfigurationManager::varnholtCtrl; the built-in ones
    // when it has none yet), or the given ones (null gives a dispatch that forwards nothing).
    // Enables "Gameplay", subscribes to its buttons and applies the stored rebinds.
    explicit InputManagerListener(engine::GameInstance& instance);
    InputManagerListener(engine::GameInstance& instance, std::shared_ptr<VarnholtControls> controls);
    ~InputManagerListener() override;
    InputManagerListener(const InputManagerListener&) = delete;
    InputManagerListener& operator=(const InputManagerListener&) = delete;

    // The dispatch of the current game instance (made on first use) or of the given one.
    static InputManagerListener& Get();
    static InputManagerListener& Of(engine::GameInstance& instance);
    // The instance's dispatch when it has one; never creates it (for clean-up paths at shutdown).
    static InputManagerListener* FindInstance(engine::GameInstance& instance);
    // The same dispatch, shared with the configuration (GameConfigurationManager::lastInputManagerListener).
    static std::shared_ptr<InputManagerListener> GetShared(engine::GameInstance& instance);
    // Lets loadConfiguration create the controls and this dispatch (core does not depend on input).
    // Call once per game instance before the configuration loads.
    static void InstallConfigurationHooks(engine::GameInstance& instance);

    // The last registration wins. Held by handle: a listener that is destroyed, or whose scene
    // ends, is no longer called (as if none had registered). The object must be a component.
    void SetCurrentInputListener(InputManagerListenerInterface* newListener);
    // The current listener, or null when none is registered or it is gone.
    InputManagerListenerInterface* CurrentInputListener() const;

    // The per-frame step; the active screen or ship calls it from its own OnUpdate.
    void Update();

    // While the match manager lives, Talk opens its chat through this. Owner is held by handle.
    void SetMatchChat(engine::Component& owner, std::function<void()> displayChat);
    void CheckChat();
    void ButtonStartUsed() {}

    // Logs, stores and saves one rebind; the caller applies it with LoadControlOverrides.
    void AddControlOverrides(const std::string& id, const std::string& overridePath);
    // Applies the stored rebinds to the map and rewrites the two diagnostic files (best effort:
    // a failed write is logged as a warning). Stored text that cannot be read, or entries that
    // cannot apply (an id that is no GUID, an unknown path, a composite row), are logged as a
    // warning, set aside whole under DAMAGED_OVERRIDES_KEY and dropped from the stored value, so
    // the next start is clean; what can apply still does. Ids of no binding are kept, harmless.
    void LoadControlOverrides();
    void ResetKeybindings();
    void ResetKeybindings(engine::InputActionAsset& asset);

    // ---- the contracts: forwards to the current listener while it accepts buttons.
    bool IsAnyButtonActionAvailable() override;
    void JoysticLeft() override;
    void JoysticRight() override;
    void JoysticHorizontalNeutral() override; // also sets axis to 0
    void ClickOnScreen() override;
    void RepairButtonUp() override;
    void OptionsButtonUp() override;
    void MiniMapButtonUp() override;
    void PowerStackButtonUp() override;
    void StopButtonUp() override;
    void SelectPadButtonUp() override;
    void FireOneButtonDown() override;
    void FireOneButtonUp() override;
    void FireTwoButtonDown() override;
    void FireTwoButtonUp() override;
    // The dispatch is never a listener itself: these four forward nothing. IsMenu has no answer
    // here; it logs an error and answers false.
    bool IsMenu() override;
    void JoysticTop() override {}
    void JoysticBottom() override {}
    void JoysticVerticallNeutral() override {}
    bool IsPlayerMoveAvailable() override { return true; }

    std::shared_ptr<VarnholtControls> varnholtCtrl;
    engine::Handle<InputManagerListenerInterface> currentInputListener;
    float axis = 0.0f;
    BindingWrapperClass bindingList;
    bool rebindInProgress = false;
    std::string json; // the whole map as JSON at construction; kept for inspection only
    std::vector<BindingDisplayName> BindingDisplayNames;

private:
    void EnableController();
    void Load();
    void Subscribe(engine::InputAction::Event& event, void (InputManagerListener::*forward)());
    void WriteDiagnostic(const char* fileName, std::string_view text) const;
    void SetAsideDamaged(const std::string& stored, const std::string& reason);
    template <class F> void Forward(F&& call);

    engine::GameInstance* instance_;
    struct Subscription
    {
        engine::InputAction::Event* event;
        engine::InputAction::Event::Id id;
    };
    std::vector<Subscription> subscriptions_;
    engine::Handle<engine::Component> chatOwner_;
    std::function<void()> displayChat_;
};

} // namespace game
