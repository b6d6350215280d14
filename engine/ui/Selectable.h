#pragma once
// Base of the widgets a player can focus and use (buttons, toggles, sliders, fields): the
// interactable switch, the looks of each state and pad/keyboard navigation to neighbours.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEventHandler.h"

#include <vector>

namespace engine
{

class Graphic;
class RectTransform;
class Selectable;

enum class SelectionState
{
    Normal,
    Highlighted,
    Pressed,
    Selected,
    Disabled
};

enum class SelectableTransition
{
    None,
    ColorTint,
    SpriteSwap
};

enum class NavigationMode
{
    None,      // never reached by navigation
    Automatic, // the nearest selectable in the direction
    Explicit   // the neighbours below; an unset one keeps the focus where it is
};

struct Navigation
{
    NavigationMode mode = NavigationMode::Automatic;
    Handle<Selectable> selectOnUp;
    Handle<Selectable> selectOnDown;
    Handle<Selectable> selectOnLeft;
    Handle<Selectable> selectOnRight;
};

struct ColorBlock
{
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgba8(245, 245, 245);
    Color pressedColor = Color::Rgba8(200, 200, 200);
    Color selectedColor = Color::Rgba8(245, 245, 245);
    Color disabledColor = Color::Rgba8(200, 200, 200, 128);
    float colorMultiplier = 1.0f;
};

struct SpriteState
{
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

class Selectable : public Component, public UiEventHandler
{
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate(float dt) override;

    bool HandlesUiEvent(UiEventType type) const override;
    void OnUiEvent(const UiEventData& data) override;

    // The switch and every canvas group above allow use.
    bool IsInteractable() const;
    void SetInteractable(bool on);
    bool Interactable() const { return interactable_; }
    SelectionState CurrentSelectionState() const;
    // The event system's selection is this object.
    bool IsSelected() const;
    void Select();

    // The neighbour in the direction, from the explicit links or the automatic search; null
    // when there is none.
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    Selectable* FindSelectable(MoveDirection dir) const;
    // The nearest navigable selectable whose box lies in the direction (canvas units, y up).
    Selectable* FindSelectableAutomatic(Vec2 direction) const;
    // Moves the selection one step. Neighbours that cannot be used are passed over in the same
    // direction; when nothing usable lies that way, the selection stays.
    void Navigate(MoveDirection dir);
    // Can be reached by navigation now: active, enabled and interactable.
    bool IsNavigable() const;

    // Applies the state's colour or sprite to the target graphic.
    void UpdateLook();
    RectTransform* Rect() const;

    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Handle<Graphic> targetGraphic; // the graphic that shows the state; set by the builder
    Navigation navigation;

protected:
    bool pointerInside_ = false;
    bool pointerDown_ = false;

private:
    bool interactable_ = true;
};

} // namespace engine
