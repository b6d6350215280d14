/*
 * Picks the interface language from the saved record or, when that holds none, from the device,
 * and then stores the choice so that the next start finds it.
 */
#include "account/LangageLoader.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameInstance.h"
#include "engine/services/Localisation.h"

namespace game
{

void LangageLoader::OnCreate()
{
    // The localisation belongs to the game instance, so it already outlives every scene load.
}

std::string LangageLoader::CodeOfLanguageName(std::string_view name)
{
    if (name == "French")
        return "fr";
    if (name == "Spanish")
        return "es";
    return "en";
}

void LangageLoader::CheckLangage()
{
    engine::GameInstance& instance = Instance();
    // Without a save file the current language stays and nothing is written.
    if (!ZarnDatabaseController::SaveFileExists(instance))
        return;
    engine::Localisation& texts = instance.Service<engine::Localisation>();
    const SaveData& record = SaveDataManager::Of(instance).LoadDatas();
    // A saved name wins over the device, even an unknown one, which CodeOfLanguageName turns into
    // "en".
    if (record.data_Langage)
    {
        (void)texts.SetLanguage(CodeOfLanguageName(*record.data_Langage));
        return;
    }
    const std::string device = systemLanguage ? systemLanguage() : engine::Localisation::SystemLanguage();
    if (device == "fr")
    {
        (void)texts.SetLanguage("fr");
        // The record holds names, not codes: a stored "fr" would be read back as English.
        SaveLangageAtStart("French");
        return;
    }
    (void)texts.SetLanguage("en");
    SaveLangageAtStart("English");
}

void LangageLoader::SaveLangageAtStart(std::string lang)
{
    engine::GameInstance& instance = Instance();
    SaveDataManager& saves = SaveDataManager::Of(instance);
    SaveData& record = saves.LoadDatas();
    // Copied here because the string is moved into the configuration below.
    record.data_Langage = lang;
    (void)saves.SaveData(record);
    GameConfigurationManager::Of(instance).data_Langage = std::move(lang);
}

} // namespace game
