// The login scene's definition chain: experience, physics and gameplay, ships, then items, one
// after the other; the main screen shows once the items are read.
#include "account/DefinitionRows.h"
#include "account/LangageLoader.h"
#include "account/LoginController.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/Localisation.h"

namespace game
{
namespace
{
// Tag given to each log line of the definition requests in this chain.
constexpr const char* LOG_TAG = "login";
constexpr const char* LOG_HEADER = "[SaveData  Header]  ";

// The added Format=Pipe asks for pipe-separated text, which is the form PipeRows splits in the
// Format methods below. Changing one side means changing the other.
std::string DefinitionUrl(engine::GameInstance& instance, const char* action)
{
    return DataBaseHttpCallController::BuildRequestUrl(instance, DataBaseHttpCallController::DefinitionSuffix, action,
                                                       {{"Format", "Pipe"}});
}

// Works on the instance's shared Localisation service, so the change reaches whatever reads texts
// through it. A missing stored language is passed on as an empty name, and the result of
// SetLanguage is dropped so that the rows go on loading either way.
void SetStoredLanguage(engine::GameInstance& instance)
{
    const auto& language = GameConfigurationManager::Of(instance).data_Langage;
    (void)instance.Service<engine::Localisation>().SetLanguage(
        LangageLoader::CodeOfLanguageName(language.value_or(std::string())));
}
} // namespace

// Only starts the request. The next step of the chain is started by
// FormatGameSettingExperienceDefinition, once it is handed the text that came back.
void LoginController::LoadGameSettingExperienceDefinition()
{
    // Set before the routine starts, so the status already names this step while its download
    // runs. The other three loaders keep the same order.
    loginStatus = LoginStatus::WaitingGameSettingExperienceDefinitionResponse;
    const std::string url = DefinitionUrl(Instance(), "GameSettingExperienceDefinition");
    engine::Log::Info(LOG_TAG, LOG_HEADER + url);
    StartRoutine(SpecificDownLoad(url, std::nullopt));
}

void LoginController::LoadGameSettingPhysicsGameplayDefinition()
{
    loginStatus = LoginStatus::WaitingGameSettingPhysicsGameplayDefinitionResponse;
    const std::string url = DefinitionUrl(Instance(), "GameSettingPhysicsGameplayDefinition");
    engine::Log::Info(LOG_TAG, LOG_HEADER + url);
    StartRoutine(SpecificDownLoad(url, std::nullopt));
}

void LoginController::LoadDisplayShipDefinition()
{
    loginStatus = LoginStatus::WaitingShipDefinitionResponse;
    const std::string url = DefinitionUrl(Instance(), "DisplayShipDefinition");
    engine::Log::Info(LOG_TAG, LOG_HEADER + url);
    StartRoutine(SpecificDownLoad(url, std::nullopt));
}

// The server action speaks of items while the status and the Format method speak of consumables;
// both mean this last download of the chain.
void LoginController::LoadDisplayConsumableDefinition()
{
    loginStatus = LoginStatus::WaitingConsumableDefinitionResponse;
    StartRoutine(SpecificDownLoad(DefinitionUrl(Instance(), "DisplayItemDefinition"), std::nullopt));
}

// Each row is written straight into the shared configuration. The result of a row is ignored, so
// one that does not apply neither stops the others nor holds back the physics request, which
// follows even when there are no rows.
void LoginController::FormatGameSettingExperienceDefinition(const std::string& textStream)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    for (const auto& row : definition_rows::PipeRows(textStream))
        (void)definition_rows::ApplyExperienceRow(row, config);
    LoadGameSettingPhysicsGameplayDefinition();
}

// Works like the experience step: the rows go into the configuration, and the ship request starts
// whatever their results were.
void LoginController::FormatGameSettingPhysicsGameplayDefinition(const std::string& textStream)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    for (const auto& row : definition_rows::PipeRows(textStream))
        (void)definition_rows::ApplyPhysicsRow(row, config);
    LoadDisplayShipDefinition();
}

// Rebuilds the ship lists from nothing and fills the configuration and the save record in the same
// pass. The record is written once, after the last row, and only then are the consumables
// requested.
void LoginController::FormatDisplayShipDefinitionData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    // Both lists are emptied first, so a second login does not add each ship twice.
    config.shipDefinitionList.clear();
    config.shipRentDefinitionList.clear();
    record.ShipDefinitionDatas = std::make_shared<SaveData::ShipDefinitionList>();
    const engine::Localisation& texts = instance.Service<engine::Localisation>();
    for (const auto& row : definition_rows::PipeRows(textStream))
    {
        // Must come before ShipFromRow, which is given the texts of this same service and so reads
        // them in the language set at that moment.
        SetStoredLanguage(instance);
        auto ship = definition_rows::ShipFromRow(row, texts);
        if (!ship)
            continue;
        config.shipDefinitionList.push_back(ship);
        if (ship->isRentShipAvailable)
        {
            // The rent entry is an object of its own built from the ship's id, so marking it as
            // Rent leaves the store type of the catalogue ship alone.
            auto rent = std::make_shared<UpgradableShipDefinition>(ship->entityID, 2);
            rent->SetStoreType(UpgradableShipDefinition::StoreShipType::Rent);
            config.shipRentDefinitionList.push_back(std::move(rent));
        }
        // Rent entries stay out of the record. Ten valid rows with three rentable ships give ten
        // ships and three rent entries in the configuration, but ten ships in the record.
        record.ShipDefinitionDatas->push_back(ship);
    }
    (void)saves.SaveData(record);
    LoadDisplayConsumableDefinition();
}

// Ends the chain: the consumable lists are rebuilt, the record is saved, and the main screen is
// opened last, when the ships and the items are both in the configuration. A row that yields no
// item is left out of both lists.
void LoginController::FormatDisplayConsumablepDefinitionData(const std::string& textStream)
{
    engine::GameInstance& instance = Instance();
    GameConfigurationManager& config = GameConfigurationManager::Of(instance);
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    config.consumableDefinitionList.clear();
    record.ConsumableDefinitionDatas = std::make_shared<SaveData::ConsumableDefinitionList>();
    for (const auto& row : definition_rows::PipeRows(textStream))
    {
        SetStoredLanguage(instance);
        auto item = definition_rows::ConsumableFromRow(row);
        if (!item)
            continue;
        config.consumableDefinitionList.push_back(item);
        record.ConsumableDefinitionDatas->push_back(item);
    }
    (void)saves.SaveData(record);
    GoMainScreen();
}

} // namespace game
