/*
 * Creation finds the caption and hooks three event entries, whose handlers all end in ChangeColor,
 * the one place that checks whether the button can be used. There is no pointer-exit entry: a
 * caption lit by the pointer turns plain on a deselect or when the object is next enabled without
 * focus.
 */
#include "menu/TextColor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "input/CheckControllerType.h"

namespace game
{

void TextColor::OnCreate()
{
    controlType = CheckControllerType::OnCanvas(GetScene());
    // The first text below the button, not a text on the button object itself.
    for (engine::GameObject* child : GetObject().Children())
        if (auto* text = child->GetComponentInChildren<engine::Text>(true))
        {
            // Children without a text anywhere below them are passed over.
            childText = text;
            break;
        }
    if (engine::Text* text = childText.Get())
        text->color = unselectedColor;
    auto* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = &GetObject().AddComponent<engine::EventTrigger>();
    eventTrigger = trigger;
    // The entries hold a handle instead of the raw pointer and resolve it when fired, so one that
    // outlives this component does nothing.
    engine::Handle<TextColor> self(this);
    trigger->AddEntry(engine::UiEventType::Select,
                      [self](const engine::UiEventData&)
                      {
                          if (TextColor* c = self.Get())
                              c->OnSelect();
                      });
    trigger->AddEntry(engine::UiEventType::Deselect,
                      [self](const engine::UiEventData&)
                      {
                          if (TextColor* c = self.Get())
                              c->OnDeselect();
                      });
    trigger->AddEntry(engine::UiEventType::PointerEnter,
                      [self](const engine::UiEventData&)
                      {
                          if (TextColor* c = self.Get())
                              c->OnPointerEnter();
                      });
}

void TextColor::OnEnable()
{
    const auto* button = GetComponent<engine::Button>();
    // Written directly and not through ChangeColor, so a button that cannot be used turns plain as
    // well. Without a Button the object counts as unfocused.
    if (engine::Text* text = childText.Get(); text && !(button && button->IsSelected()))
        text->color = unselectedColor;
}

void TextColor::ChangeColor(std::string_view state)
{
    const auto* button = GetComponent<engine::Button>();
    // A disabled button keeps whatever colour its caption had.
    if (!button || !button->IsInteractable())
        return;
    engine::Text* text = childText.Get();
    if (!text)
        return;
    // Any other word leaves the colour unchanged.
    if (state == "Selected")
        text->color = selectedColor;
    else if (state == "Unselected")
        text->color = unselectedColor;
}

void TextColor::OnSelect()
{
    ChangeColor("Selected");
}

void TextColor::OnDeselect()
{
    ChangeColor("Unselected");
}

void TextColor::OnPointerEnter()
{
    ChangeColor("Selected");
}

} // namespace game
