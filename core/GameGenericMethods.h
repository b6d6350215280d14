#pragma once
// Pad and keyboard navigation helpers for every screen: give the UI focus to a panel's first
// control, switch a panel's controls on or off, and wire the neighbours of a grid of buttons.
#include <span>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

namespace game
{

class GameGenericMethods
{
public:
    // On a PC only: the first selectable under go (itself included, active ones) takes the focus.
    // Nothing on other device types or when go is null.
    static void SelectGameObject(engine::GameObject* go);
    // Every active selectable under parent, itself included, becomes usable or not.
    static void SwitchSelectableInteractibility(engine::GameObject* parent, bool state);
    // Explicit up/down/left/right neighbours for buttons laid out row by row, itemsByLine per row:
    // left and right wrap within a row, up and down move by one row and wrap through the last,
    // partial row. Neighbours the rules do not name keep their value. A row length below 1 does
    // nothing (logged); null entries are skipped.
    static void BuildButtonNavigation(std::span<engine::Button* const> buttons, int itemsByLine);
};

} // namespace game
