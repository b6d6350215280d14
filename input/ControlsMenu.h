#pragma once
// The keyboard page of the controls options: its rows, the "press a key" bubble beside the row
// that waits, and the "SameInput" panel that asks before two rows swap their keys.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace game
{

class ControlsManager;

class ControlsMenu final : public engine::Component
{
public:
    // What the page needs of the main menu; the menu component on the "Canvas" object implements
    // it. Without one, the page finds "ControlsCategories" by name and its own child "Keyboard".
    class MenuHost
    {
    public:
        virtual ~MenuHost() = default;
        virtual engine::GameObject* ControlsCategories() const = 0;
        virtual engine::GameObject* KeyboardPanel() const = 0;
        virtual engine::GameObject* KeyboardScreenButton() const = 0;
    };

    static constexpr const char* OBJECT_NAME = "ControlsMenu";
    static constexpr const char* ROWS_PATH = "Keyboard/Scroll View/Viewport/Content";
    static constexpr const char* CONFIRM_PANEL = "SameInput";
    static constexpr const char* CHANGES_TEXT = "ChangesText";

    void OnCreate() override;
    // The page going away (scene change, menu closed) ends whatever the rows were doing.
    void OnDisable() override;
    void OnDestroy(engine::DestroyReason reason) override;

    // 0 shows the bubble beside parent, 1 removes it; other values do nothing.
    void ToggleGameObjectState(engine::GameObject* parent, int newState);
    // "Deactivate" locks every other row and highlights the current one; "Activate" unlocks all.
    void ButtonState(const std::string& state, engine::GameObject* currentControl);
    void OpenChangesPanel();
    void ConfirmChange();
    void CancelChange();
    void SwapInputs();
    bool IsChangesPanelOpen() const;
    // Hides the swap panel and gives the page back, without touching the rows.
    void CloseChangesPanel();

    engine::Handle<engine::GameObject> confirmPanel;
    std::string listeningForInputObject; // template path of the bubble
    engine::Handle<engine::GameObject> inputListener;
    std::vector<engine::Handle<ControlsManager>> controlCodes;
    bool inputExists = false;
    engine::Handle<ControlsManager> swapButton1;
    engine::Handle<ControlsManager> swapButton2;
    std::string swapKey1; // as shown on the rows
    std::string swapKey2;
    // The same two keys by control name ("q", "leftArrow"): a shown letter depends on the layout
    // and cannot be bound back safely.
    std::string swapKeyName1;
    std::string swapKeyName2;
    engine::Handle<MenuHost> menuManager;

private:
    engine::GameObject* Categories() const;
    engine::GameObject* KeyboardPanel() const;
    void EndEverything();

    engine::Handle<engine::GameObject> categories_;
    engine::Handle<engine::GameObject> keyboardPanel_;
};

} // namespace game
