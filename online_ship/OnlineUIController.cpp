/*
 * Each helper resolves its handle on every call and touches the widget only if one comes back, so
 * callers may pass handles of missing widgets; Shown answers false for those.
 */
#include "online_ship/OnlineUIController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "online_ship/OnlineShip.h"

namespace game
{

void OnlineUIController::Show(const engine::Handle<engine::GameObject>& panel, bool on)
{
    if (engine::GameObject* o = panel.Get())
        o->SetActive(on);
}

bool OnlineUIController::Shown(const engine::Handle<engine::GameObject>& panel)
{
    const engine::GameObject* o = panel.Get();
    return o && o->ActiveSelf();
}

void OnlineUIController::SetText(const engine::Handle<engine::Text>& text, const std::string& value)
{
    if (engine::Text* t = text.Get())
        t->text = value;
}

} // namespace game
