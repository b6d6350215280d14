#pragma once
// The scene's UI input: pointer and touch hits on the widget trees, the selected object, pad and
// keyboard navigation, submit and cancel, drags, and text for the focused field. One per scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiEventHandler.h"
#include "engine/ui/UiInput.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{

class Canvas;
class Graphic;
class InputField;

class EventSystem final : public Component
{
public:
    void OnEnable() override;
    void OnDisable() override;

    // The enabled event system of the instance's scene, or null.
    static EventSystem* Current(GameInstance& instance);

    // Where each frame's input comes from. It may be called more than once a frame and must then
    // give the same snapshot. Without one, the system sees no input.
    void SetInputProvider(std::function<UiInput()> provider) { provider_ = std::move(provider); }
    // This frame's input, read once per frame from the provider.
    const UiInput& CurrentInput();

    GameObject* CurrentSelectedGameObject() const { return selected_.Get(); }
    // Sends Deselect to the old object and Select to the new one (null clears the selection).
    void SetSelectedGameObject(GameObject* object);

    // Whether the pointer (a touch id, or MOUSE_POINTER_ID) is over a UI graphic that takes
    // hits, at its position of this frame: a press there belongs to the UI, not to the world.
    bool IsPointerOverGameObject(int pointerId = MOUSE_POINTER_ID);
    // The topmost UI object hit at a screen point, over every canvas; null when none.
    GameObject* RaycastScreen(Vec2 screen) const;
    // A text field is focused: typed keys are text, not game actions.
    bool IsEditingText() const;
    InputField* FocusedInputField() const;

    // One frame of UI events. The frame hook calls it after the late updates.
    void Process();

    // Sends an event to every enabled handler of the object for its type; false when none took it.
    bool Execute(GameObject& target, UiEventData data);
    // The first object from `from` up to its root with an enabled handler for the type.
    static GameObject* FindHandler(GameObject* from, UiEventType type);

    Handle<GameObject> firstSelectedGameObject; // selected by the first navigation with none
    float dragThreshold = 5.0f;                 // screen pixels before a press becomes a drag
    bool sendNavigationEvents = true;

private:
    struct PointerState
    {
        int id = MOUSE_POINTER_ID;
        Vec2 position;
        Vec2 pressPosition;
        bool seen = false;
        bool pressed = false;
        bool dragging = false;
        std::vector<Handle<GameObject>> hovered; // hit object and its ancestors
        Handle<GameObject> pressTarget;
        Handle<GameObject> clickTarget;
        Handle<GameObject> dragTarget;
    };

    PointerState& Pointer(int id);
    void ProcessPointer(PointerState& p, Vec2 position, bool pressed, bool released, Vec2 scroll);
    void ReleasePointer(PointerState& p);
    void UpdateHover(PointerState& p, GameObject* hit);
    void ProcessNavigation(const UiInput& input);
    // Whether the hit object's graphic was drawn last frame.
    bool WasShown(const GameObject* hit) const;
    UiEventData MakeData(UiEventType type, const PointerState& p) const;
    // The scene's root canvases, found once a frame: every raycast of the frame reuses them.
    std::vector<Canvas*> RootCanvases() const;

    std::function<UiInput()> provider_;
    UiInput input_;
    uint64_t inputFrame_ = UINT64_MAX;
    Handle<GameObject> selected_;
    bool selecting_ = false;
    std::vector<PointerState> pointers_;
    uint64_t hook_ = 0;
    // The graphics that took hits when the last frame was drawn. A press belongs to what the
    // player saw: on a graphic that was not among them (a new scene, a panel shown this frame)
    // it presses nothing, so a click can never act on a screen shown after it began.
    std::vector<Handle<Graphic>> shown_;
    mutable std::vector<Handle<Canvas>> roots_;
    mutable uint64_t rootsFrame_ = UINT64_MAX;
};

} // namespace engine
