/*
 * Turns the current player into a guest by overwriting, in memory, the name, ship and user type
 * and dropping whatever ties the player to an account.
 */
#include "account/GuestIdentity.h"

#include "core/DataBaseHttpCallController.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "engine/core/GameInstance.h"

#include <memory>

namespace game
{

std::string MakeGuestIdentity(engine::GameInstance& instance)
{
    // Range excludes its upper bound.
    const int number =
        instance.GetRandom().Range(SaveDataManager::GUEST_NUMBER_MIN, SaveDataManager::GUEST_NUMBER_MAX + 1);
    const std::string name = GUEST_PREFIX + std::to_string(number);
    // LoadDatas gives a reference to the cached record, so this assignment changes the record
    // itself.
    SaveDataManager::Of(instance).LoadDatas().data_CaptName = name;
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    config.appUserPlayerName = name;
    config.CurrentShip = std::make_shared<UpgradableShipDefinition>(HealthController::DefaultShipID, 0);
    config.appUserType = GameConfigurationManager::AppUserType::Guest;
    // A guest speaks for no account.
    config.appUserLoginName.clear();
    // Without this, the token that a previous login stored in the shared state would stay with the
    // guest.
    DataBaseHttpCallController::Shared::Of(instance).sessionToken.clear();
    return name;
}

} // namespace game
