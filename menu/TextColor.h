#pragma once
// The caption colour of a menu button: bright while the button is focused or pointed at, plain
// otherwise, so the pad's focus can be seen.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine
{
class EventTrigger;
class Text;
} // namespace engine

namespace game
{
class CheckControllerType;

class TextColor final : public engine::Component
{
public:
    // Finds the caption and appends the select, deselect and pointer-enter entries to the own
    // event trigger (adding one when the object has none).
    void OnCreate() override;
    // A button shown again starts plain unless it has the focus: a hidden button misses its deselect.
    void OnEnable() override;

    // "Selected" or "Unselected"; only while the own button can be used.
    void ChangeColor(std::string_view state);
    void OnSelect();
    void OnDeselect();
    void OnPointerEnter();

    engine::Color selectedColor{1.0f, 1.0f, 0.5f, 1.0f};
    engine::Color unselectedColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Handle<engine::Text> childText;
    engine::Handle<engine::EventTrigger> eventTrigger;
    engine::Handle<CheckControllerType> controlType;
};

} // namespace game
