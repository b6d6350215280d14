/*
 * Turns a click on the button beside this component into a request to the match's GameManager,
 * with the object's name as the only argument.
 */
#include "online/ButtonRequestManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "online/GameManager.h"

namespace game
{

void ButtonRequestManager::OnStart()
{
    auto* button = GetComponent<engine::Button>();
    if (!button)
        return;
    // The listener keeps a handle, not this, so a click after the component is gone finds null and
    // does nothing.
    engine::Handle<ButtonRequestManager> self(this);
    button->onClick.AddListener(
        [self]
        {
            if (ButtonRequestManager* b = self.Get())
                b->OnCLickEventTreatment();
        });
}

void ButtonRequestManager::OnCLickEventTreatment()
{
    engine::Log::Info("match", "OnCLickEventTreatment  " + GetObject().Name());
    if (GameManager* gm = GameManager::instance(Instance()))
        gm->GenericButtonRequestTreatment(GetObject().Name());
}

} // namespace game
