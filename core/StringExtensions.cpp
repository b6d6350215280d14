/*
 * Looks each key up afresh through the current instance's Localisation service, keeping no copy of
 * the text here.
 */
#include "core/StringExtensions.h"

#include "engine/core/GameInstance.h"
#include "engine/services/Localisation.h"

namespace game
{

std::string StringExtensions::Localize(std::string_view key)
{
    engine::GameInstance* instance = engine::GameInstance::Current();
    if (!instance)
        return {};
    return instance->Service<engine::Localisation>().Text(key);
}

} // namespace game
