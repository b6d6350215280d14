/*
 * Keeps a set of owner names in one service of the game instance and sets the time scale from it,
 * 0 on a hold and 1 once the set is empty.
 */
#include "solo/PauseOwners.h"

#include "engine/core/GameInstance.h"

namespace game
{

PauseOwners& PauseOwners::Of(engine::GameInstance& instance)
{
    return instance.Service<PauseOwners>();
}

void PauseOwners::Hold(engine::GameInstance& instance, std::string_view owner)
{
    Of(instance).holders_.emplace(owner);
    instance.GetTime().SetTimeScale(0.0f);
}

void PauseOwners::Release(engine::GameInstance& instance, std::string_view owner)
{
    PauseOwners& owners = Of(instance);
    // An owner without a hold erases nothing, and the empty check below still runs.
    if (auto it = owners.holders_.find(owner); it != owners.holders_.end())
        owners.holders_.erase(it);
    if (owners.holders_.empty())
        instance.GetTime().SetTimeScale(1.0f);
}

void PauseOwners::Clear(engine::GameInstance& instance)
{
    Of(instance).holders_.clear();
    instance.GetTime().SetTimeScale(1.0f);
}

} // namespace game
