/*
 * Takes an SDL event for a game instance and returns without acting.
 */
#include "engine/SdlEvents.h"

namespace engine::detail {

void DispatchSdlEvent(GameInstance&, const void*) {}

} // namespace engine::detail
