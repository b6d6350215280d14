#include "core/StringExtensions.h"

#include "engine/GameInstance.h"
#include "engine/Localisation.h"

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
