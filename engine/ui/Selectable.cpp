/*
 * Keeps one focusable widget's interaction state, shows it on a target graphic and moves the
 * selection between widgets. Pointer events set two flags in OnUiEvent; CurrentSelectionState
 * combines them with interactability and the event system's selection into one state, which
 * UpdateLook turns into a tint or an override sprite. Which object is selected is held by the
 * event system, not here. Move events go through Navigate, which finds a neighbour by explicit
 * link or by scoring the boxes in the scene, then selects it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

constexpr int MAX_SKIPPED_NEIGHBOURS = 64; // explicit links may form loops

// Each channel, alpha included, is capped at 1: 0.8 times 1.5 gives 1.2 and is stored as 1.
Color Multiply(Color c, float m)
{
    return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)};
}

} // namespace

void Selectable::OnEnable()
{
    UpdateLook();
}

// A hover or press left set here would still show after the next OnEnable, so both flags are
// cleared. The graphic is reset directly because UpdateLook would put a state's colour or sprite
// back on it.
void Selectable::OnDisable()
{
    pointerInside_ = false;
    pointerDown_ = false;
    if (Graphic* g = targetGraphic.Get())
    {
        g->tint = Color::White();
        if (auto* image = dynamic_cast<Image*>(g))
            image->overrideSprite = nullptr;
    }
}

void Selectable::OnLateUpdate(float /*dt*/)
{
    UpdateLook(); // follows interactable changes made by groups above
}

bool Selectable::HandlesUiEvent(UiEventType type) const
{
    switch (type)
    {
    case UiEventType::PointerEnter:
    case UiEventType::PointerExit:
    case UiEventType::PointerDown:
    case UiEventType::PointerUp:
    case UiEventType::Select:
    case UiEventType::Deselect:
    case UiEventType::Move:
        return true;
    default:
        return false;
    }
}

void Selectable::OnUiEvent(const UiEventData& data)
{
    switch (data.type)
    {
    case UiEventType::PointerEnter:
        pointerInside_ = true;
        break;
    case UiEventType::PointerExit:
        pointerInside_ = false;
        break;
    case UiEventType::PointerDown:
        if (IsInteractable() && navigation.mode != NavigationMode::None)
            Select();
        // Set even when the widget cannot be used. CurrentSelectionState tests Disabled first, so
        // the press does not show unless the widget becomes usable before the pointer is released.
        pointerDown_ = true;
        break;
    case UiEventType::PointerUp:
        pointerDown_ = false;
        break;
    case UiEventType::Move:
        Navigate(data.moveDir);
        break;
    // Select and Deselect land here: the selection is read from the event system, so no flag
    // changes and only the look is refreshed.
    default:
        break;
    }
    UpdateLook();
}

bool Selectable::IsInteractable() const
{
    return interactable_ && CanvasGroup::InteractableFor(GetObject());
}

void Selectable::SetInteractable(bool on)
{
    interactable_ = on;
    UpdateLook();
}

// The order of the tests is the priority. A held press wins over selection and lasts until
// PointerUp even if the pointer leaves, and a selected widget under the pointer shows Selected,
// not Highlighted.
SelectionState Selectable::CurrentSelectionState() const
{
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pointerDown_)
        return SelectionState::Pressed;
    if (IsSelected())
        return SelectionState::Selected;
    if (pointerInside_)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::IsSelected() const
{
    const EventSystem* events = EventSystem::Current(Instance());
    return events && events->CurrentSelectedGameObject() == &GetObject();
}

void Selectable::Select()
{
    if (EventSystem* events = EventSystem::Current(Instance()))
        events->SetSelectedGameObject(&GetObject());
}

// An unset explicit link gives null and does not fall back to the automatic search. The three
// finders below follow the same pattern.
Selectable* Selectable::FindSelectableOnLeft() const
{
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnLeft.Get();
    return navigation.mode == NavigationMode::Automatic ? FindSelectableAutomatic({-1.0f, 0.0f}) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const
{
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnRight.Get();
    return navigation.mode == NavigationMode::Automatic ? FindSelectableAutomatic({1.0f, 0.0f}) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const
{
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnUp.Get();
    return navigation.mode == NavigationMode::Automatic ? FindSelectableAutomatic({0.0f, 1.0f}) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const
{
    if (navigation.mode == NavigationMode::Explicit)
        return navigation.selectOnDown.Get();
    return navigation.mode == NavigationMode::Automatic ? FindSelectableAutomatic({0.0f, -1.0f}) : nullptr;
}

// Calls the virtual finders, so a subclass that keeps an axis for itself also changes what
// Navigate finds.
Selectable* Selectable::FindSelectable(MoveDirection dir) const
{
    switch (dir)
    {
    case MoveDirection::Left:
        return FindSelectableOnLeft();
    case MoveDirection::Right:
        return FindSelectableOnRight();
    case MoveDirection::Up:
        return FindSelectableOnUp();
    case MoveDirection::Down:
        return FindSelectableOnDown();
    default:
        return nullptr;
    }
}

Selectable* Selectable::FindSelectableAutomatic(Vec2 direction) const
{
    const RectTransform* rect = Rect();
    if (!rect)
        return nullptr;
    const Vec2 dir = direction.Normalized();
    // Measured from the edge of this box that faces the direction, so a near neighbour in line
    // beats a diagonal one at the same centre distance.
    const auto corners = rect->WorldCorners();
    const Vec2 center = (corners[0] + corners[2]) * 0.5f;
    const Vec2 half = (corners[2] - corners[0]) * 0.5f;
    const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    // Dividing by the larger component stretches the direction to the box edge. For a 200 by 50
    // box and direction (1, 0) the start is 100 right of the centre; an exact diagonal would start
    // at the corner.
    const Vec2 from = center + Vec2::Scale(half, dir / m);

    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* other : GetScene().FindObjectsOfType<Selectable>())
    {
        if (other == this || !other->IsNavigable() || other->navigation.mode == NavigationMode::None)
            continue;
        const RectTransform* otherRect = other->Rect();
        if (!otherRect)
            continue;
        const Vec2 v = otherRect->WorldCenter() - from;
        const float dot = Vec2::Dot(dir, v);
        // Drops boxes whose centre is behind or level with the start. A centre exactly on the
        // start also has dot 0, so the division below never sees a zero length.
        if (dot <= 0.0f)
            continue;
        // Favours near and well-aligned centres together. Looking right, an offset of (100, 0)
        // scores 100 / 10000 = 0.01, while (100, 100) scores 100 / 20000 = 0.005 and loses. On a
        // tie the first one found stays.
        const float score = dot / v.SqrLength();
        if (score > bestScore)
        {
            bestScore = score;
            best = other;
        }
    }
    return best;
}

void Selectable::Navigate(MoveDirection dir)
{
    Selectable* next = FindSelectable(dir);
    // Each step asks the skipped neighbour for its own neighbour, so the walk follows that
    // widget's links and mode. The automatic search returns only navigable widgets, so its results
    // are not skipped here.
    for (int i = 0; next && !next->IsNavigable() && i < MAX_SKIPPED_NEIGHBOURS; ++i)
        next = next->FindSelectable(dir);
    // Tested again because the loop may have stopped at its limit on an unusable widget. A chain
    // that leads back to this widget leaves the selection alone.
    if (next && next->IsNavigable() && next != this)
        next->Select();
}

bool Selectable::IsNavigable() const
{
    return IsActiveAndEnabled() && IsInteractable();
}

void Selectable::UpdateLook()
{
    Graphic* g = targetGraphic.Get();
    if (!g)
        return;
    const SelectionState state = CurrentSelectionState();
    if (transition == SelectableTransition::ColorTint)
    {
        Color c = colors.normalColor;
        switch (state)
        {
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
        default:
            break;
        }
        g->tint = Multiply(c, colors.colorMultiplier);
    }
    else if (transition == SelectableTransition::SpriteSwap)
    {
        if (auto* image = dynamic_cast<Image*>(g))
        {
            // Stays null in the Normal state, which clears the override left by an earlier state.
            SpritePtr s;
            switch (state)
            {
            case SelectionState::Highlighted:
                s = spriteState.highlightedSprite;
                break;
            case SelectionState::Pressed:
                s = spriteState.pressedSprite;
                break;
            case SelectionState::Selected:
                s = spriteState.selectedSprite;
                break;
            case SelectionState::Disabled:
                s = spriteState.disabledSprite;
                break;
            default:
                break;
            }
            image->overrideSprite = s;
        }
    }
}

RectTransform* Selectable::Rect() const
{
    return GetComponent<RectTransform>();
}

} // namespace engine
