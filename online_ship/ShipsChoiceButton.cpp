#include "online_ship/ShipsChoiceButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/EventTrigger.h"
#include "online_ship/OnlineUIController.h"

namespace game
{

void ShipsChoiceButton::OnCreate()
{
    if (GetScene().Name() != MATCH_SCENE)
        return;
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger)
        trigger = &GetObject().AddComponent<engine::EventTrigger>();
    eventTrigger = trigger;
    engine::Handle<ShipsChoiceButton> self(this);
    AddEventTrigger(
        [self]
        {
            if (ShipsChoiceButton* b = self.Get())
                b->OnClick();
        },
        engine::UiEventType::PointerClick);
    AddEventTrigger(
        [self]
        {
            if (ShipsChoiceButton* b = self.Get())
                b->OnSubmit();
        },
        engine::UiEventType::Submit);
}

void ShipsChoiceButton::AddEventTrigger(std::function<void()> action, engine::UiEventType triggerType)
{
    engine::EventTrigger* trigger = eventTrigger.Get();
    if (!trigger || !action)
        return;
    trigger->AddEntry(triggerType, [action = std::move(action)](const engine::UiEventData&) { action(); });
}

void ShipsChoiceButton::OnClick()
{
    if (engine::GameObject* canvas = GetScene().Find(OnlineUIController::OBJECT_NAME))
        if (auto* hud = canvas->GetComponent<OnlineUIController>())
            hud->DisplayShipInformation(definition);
}

void ShipsChoiceButton::OnSubmit()
{
    OnClick();
}

} // namespace game
