/*
 * Looks up the match presence that belongs to a game instance, so each instance answers for its
 * own match.
 */
#include "core/MatchPresence.h"

#include "engine/core/Component.h"
#include "engine/core/GameInstance.h"

namespace game
{

MatchPresence& MatchPresence::Get()
{
    return engine::CurrentInstance().Service<MatchPresence>();
}

MatchPresence& MatchPresence::Of(engine::GameInstance& instance)
{
    return instance.Service<MatchPresence>();
}

// Unlike Get, this can be asked with no running instance: that, or no presence found, counts as
// offline.
bool MatchPresence::IsOnline()
{
    engine::GameInstance* instance = engine::GameInstance::Current();
    if (!instance)
        return false;
    const MatchPresence* presence = instance->FindService<MatchPresence>();
    return presence && presence->HasMatch();
}

} // namespace game
