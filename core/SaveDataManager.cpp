/*
 * Keeps one changeable save record in memory and moves it between the save file, the display and
 * the game configuration. LoadDatas fills the cache on first need and returns a reference to it;
 * the setting writers change fields through that reference, store the whole record and then have
 * the configuration reload. InitializeSaveDatas works on the file and the display only and leaves
 * the cache empty, so a later LoadDatas still reads from disk. File access goes through
 * ZarnDatabaseController, and a failed write does not undo the change in memory.
 */
#include "core/SaveDataManager.h"

#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameInstance.h"
#include "engine/core/Log.h"
#include "engine/services/Random.h"

#include <string>

namespace game
{
namespace
{

constexpr const char* LOG_TAG = "save";
constexpr const char* FOUND = "Savefile found";
constexpr const char* NOT_FOUND = "Savefile not found";
// The three values below go into the stored first-run record, while UNLIMITED_FRAME_RATE is
// applied to the display and not stored.
constexpr int FIRST_RUN_REFRESH = 60;
constexpr int FIRST_RUN_ORIENTATION = 1;
constexpr int FIRST_RUN_NPC_SCALE = 1;
constexpr int UNLIMITED_FRAME_RATE = -1;

// Serves the log text only. The return after the switch covers a number cast to the enumeration
// that matches none of its names.
std::string FullScreenModeName(engine::FullScreenMode mode)
{
    switch (mode)
    {
    case engine::FullScreenMode::ExclusiveFullScreen:
        return "ExclusiveFullScreen";
    case engine::FullScreenMode::FullScreenWindow:
        return "FullScreenWindow";
    case engine::FullScreenMode::MaximizedWindow:
        return "MaximizedWindow";
    case engine::FullScreenMode::Windowed:
        return "Windowed";
    }
    return "Windowed";
}

} // namespace

SaveDataManager::SaveDataManager(engine::GameInstance& instance) : instance_(&instance) {}

// Uses whichever game instance is current at the call, while Of takes the instance from the
// caller; each instance has its own cache.
SaveDataManager& SaveDataManager::Get()
{
    return engine::CurrentInstance().Service<SaveDataManager>();
}

SaveDataManager& SaveDataManager::Of(engine::GameInstance& instance)
{
    return instance.Service<SaveDataManager>();
}

// Passing null empties the cache without touching the file, and the next LoadDatas then reads it
// again. A reference obtained earlier from LoadDatas keeps pointing at the old record, which is
// destroyed here if nothing else shares it, so fetch it again after this call.
void SaveDataManager::SetVhSaveData(std::shared_ptr<game::SaveData> record)
{
    if (vhSaveData_)
        engine::Log::Debug(LOG_TAG, "VhSaveData  1 data_CaptName :  " + vhSaveData_->data_CaptName.value_or(""));
    vhSaveData_ = std::move(record);
    if (!vhSaveData_)
        return;
    engine::Log::Debug(LOG_TAG, "VhSaveData  3 data_CaptName :  " + vhSaveData_->data_CaptName.value_or(""));
    (void)ZarnDatabaseController::SaveLocalDataSave(*instance_, *vhSaveData_);
}

// Start-up work (reading, naming, filling the configuration) happens only while the cache is
// empty; later calls just return the record. It is returned by reference, so a change made by the
// caller is at once a change to the cache.
game::SaveData& SaveDataManager::LoadDatas()
{
    if (!vhSaveData_)
    {
        std::shared_ptr<game::SaveData> record;
        if (ZarnDatabaseController::SaveFileExists(*instance_))
            record = ZarnDatabaseController::LoadLocalDataSave(*instance_);
        else
            // Normally the splash has made the file; without it the game still needs a record.
            engine::Log::Warning(LOG_TAG, NOT_FOUND);
        if (!record)
        {
            // Nothing readable to go on: start over rather than leave the game without a record.
            engine::Log::Warning(LOG_TAG, "starting from a first-run save record");
            record = FirstRunRecord();
        }
        // Must come before the naming below, which works through vhSaveData_. It also writes the
        // file, so a guest name drawn afterwards lives in memory and in the configuration until
        // the next writer stores the record.
        SetVhSaveData(record);
        // A name the player chose survives start-up; only a nameless captain becomes a guest name.
        if (!vhSaveData_->data_CaptName || vhSaveData_->data_CaptName->empty())
        {
            // The upper bound passed is 1000000, one past GUEST_NUMBER_MAX, so that 999999 can
            // still be drawn.
            const int number = instance_->GetRandom().Range(GUEST_NUMBER_MIN, GUEST_NUMBER_MAX + 1);
            vhSaveData_->data_CaptName = "Guest_" + std::to_string(number);
        }
        GameConfigurationManager& config = GameConfigurationManager::Of(*instance_);
        config.appUserPlayerName = *vhSaveData_->data_CaptName;
        config.appUserType = GameConfigurationManager::AppUserType::Guest;
        // A null list clears the catalogue, so ships of an earlier record do not stay in the
        // configuration.
        if (vhSaveData_->ShipDefinitionDatas)
            config.shipDefinitionList = *vhSaveData_->ShipDefinitionDatas;
        else
            config.shipDefinitionList.clear();
    }
    // Checked on every call, not only the first, because SetVhSaveData can install a record with
    // null lists. Callers may then use both lists without a null test; the next write stores them
    // as empty instead of null.
    if (!vhSaveData_->ShipDefinitionDatas)
        vhSaveData_->ShipDefinitionDatas = std::make_shared<game::SaveData::ShipDefinitionList>();
    if (!vhSaveData_->ConsumableDefinitionDatas)
        vhSaveData_->ConsumableDefinitionDatas = std::make_shared<game::SaveData::ConsumableDefinitionList>();
    return *vhSaveData_;
}

// Builds a new record without touching the cache or the file. Fields not set here keep the
// defaults of SaveData. The empty captain name is what later makes LoadDatas choose a guest name.
std::shared_ptr<game::SaveData> SaveDataManager::FirstRunRecord() const
{
    const engine::Display& display = instance_->Service<engine::Display>();
    auto record = std::make_shared<game::SaveData>();
    record->ShipDefinitionDatas = std::make_shared<game::SaveData::ShipDefinitionList>();
    record->ConsumableDefinitionDatas = std::make_shared<game::SaveData::ConsumableDefinitionList>();
    record->data_Music = 1.0f;
    record->data_FX = 1.0f;
    record->data_Voices = 1.0f;
    record->data_Fullscreen = static_cast<int>(engine::FullScreenMode::ExclusiveFullScreen);
    record->data_ScreenWidth = display.Width();
    record->data_ScreenHeight = display.Height();
    record->data_Refresh = FIRST_RUN_REFRESH;
    record->data_ScreenOrient = FIRST_RUN_ORIENTATION;
    record->data_NPCScale = FIRST_RUN_NPC_SCALE;
    record->data_CaptName = "";
    return record;
}

void SaveDataManager::InitializeSaveDatas()
{
    if (ZarnDatabaseController::SaveFileExists(*instance_))
    {
        // A damaged file is moved aside by the load; only a readable one counts as found.
        if (ZarnDatabaseController::LoadLocalDataSave(*instance_))
        {
            engine::Log::Info(LOG_TAG, FOUND);
            return;
        }
    }
    // Takes the screen size before the orientation and resolution calls below can change it, and
    // the same size is then both applied and stored.
    std::shared_ptr<game::SaveData> record = FirstRunRecord();
    engine::Display& display = instance_->Service<engine::Display>();
    display.SetTargetFrameRate(UNLIMITED_FRAME_RATE);
    display.SetOrientation(engine::ScreenOrientation::Portrait);
    (void)display.SetResolution(record->data_ScreenWidth, record->data_ScreenHeight,
                                engine::FullScreenMode::ExclusiveFullScreen);
    (void)ZarnDatabaseController::SaveLocalDataSave(*instance_, *record);
}

// The file is written first, so it already holds the new values when the configuration reloads.
// The reload runs even if the write failed.
bool SaveDataManager::WriteAndReload(const game::SaveData& sd)
{
    const bool written = ZarnDatabaseController::SaveLocalDataSave(*instance_, sd);
    GameConfigurationManager::Of(*instance_).ReloadData();
    return written;
}

bool SaveDataManager::SaveRumble(bool rumble, float rumbleMulti)
{
    game::SaveData& sd = LoadDatas();
    sd.data_Rumble = rumble;
    sd.data_RumbleMulti = rumbleMulti;
    return WriteAndReload(sd);
}

bool SaveDataManager::SaveVolumeData(float musicVolume, float fxVolume, float voiceVolume)
{
    game::SaveData& sd = LoadDatas();
    sd.data_Music = musicVolume;
    sd.data_FX = fxVolume;
    sd.data_Voices = voiceVolume;
    engine::Log::Info(LOG_TAG, "SaveDataManager.SaveVolumeData  musicVolume : " + std::to_string(musicVolume) +
                                   "  fxVolume  : " + std::to_string(fxVolume) +
                                   "   voiceVolume  : " + std::to_string(voiceVolume));
    return WriteAndReload(sd);
}

// Does not use WriteAndReload because the new frame rate is applied between the write and the
// reload. Mode and size are only stored here; this method does not pass them to the display.
bool SaveDataManager::SaveVideoData(engine::FullScreenMode screenMode, int width, int height, int refresh, int scale,
                                    bool bloom)
{
    game::SaveData& sd = LoadDatas();
    sd.data_Fullscreen = static_cast<int>(screenMode);
    sd.data_ScreenWidth = width;
    sd.data_ScreenHeight = height;
    sd.data_Refresh = refresh;
    sd.data_Bloom = bloom;
    sd.data_NPCScale = scale;
    engine::Log::Info(LOG_TAG, "SaveDataManager.SaveVideoData  mode : " + FullScreenModeName(screenMode) +
                                   "  Width  : " + std::to_string(width) + "   Height  : " + std::to_string(height));
    engine::Log::Info(LOG_TAG, "SaveDataManager.SaveVideoData  NPCscale : " + std::to_string(scale));
    const bool written = ZarnDatabaseController::SaveLocalDataSave(*instance_, sd);
    instance_->Service<engine::Display>().SetTargetFrameRate(refresh);
    GameConfigurationManager::Of(*instance_).ReloadData();
    return written;
}

// A lang without a value is stored as null, replacing a language chosen earlier.
bool SaveDataManager::SaveOtherData(bool tuto, std::optional<std::string> lang, int orientation)
{
    game::SaveData& sd = LoadDatas();
    sd.data_TutoComplete = tuto;
    sd.data_Langage = std::move(lang);
    sd.data_ScreenOrient = orientation;
    // data_Refresh stays the player's choice: the splash calls this at every start to store the
    // orientation, and a fixed 60 here would undo the video options each time.
    return WriteAndReload(sd);
}

bool SaveDataManager::SaveControlsSetData(int controlSet)
{
    game::SaveData& sd = LoadDatas();
    sd.data_ControlsSet = controlSet;
    return WriteAndReload(sd);
}

bool SaveDataManager::SaveRegionData(std::optional<std::string> region)
{
    game::SaveData& sd = LoadDatas();
    sd.data_CurrentRegion = std::move(region);
    return WriteAndReload(sd);
}

// Inside this class the method name hides the record class of the same name, hence the spelling
// game::SaveData. The record is written as given, without LoadDatas; if it is not the cached one,
// the next setting writer overwrites the file with the cache.
bool SaveDataManager::SaveData(const game::SaveData& sd)
{
    return WriteAndReload(sd);
}

} // namespace game
