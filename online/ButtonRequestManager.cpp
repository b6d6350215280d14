#include "online/ButtonRequestManager.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "online/GameManager.h"

namespace game
{

void ButtonRequestManager::OnStart()
{
    auto* button = GetComponent<engine::Button>();
    if (!button)
        return;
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
