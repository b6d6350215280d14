#pragma once
// The player's save record in memory: loaded on first use, created with first-run values, and
// written whole by one writer per group of settings. One cache per game instance.
#include "engine/services/Display.h"

#include <memory>
#include <optional>
#include <string>

namespace engine
{
class GameInstance;
}

namespace game
{

class SaveData;

class SaveDataManager
{
public:
    static constexpr int GUEST_NUMBER_MIN = 100000;
    static constexpr int GUEST_NUMBER_MAX = 999999;

    explicit SaveDataManager(engine::GameInstance& instance);

    static SaveDataManager& Get();
    static SaveDataManager& Of(engine::GameInstance& instance);

    // The cached record; null before the first LoadDatas.
    const std::shared_ptr<game::SaveData>& VhSaveData() const { return vhSaveData_; }
    // Replaces the cache and writes the record at once.
    void SetVhSaveData(std::shared_ptr<game::SaveData> record);

    // The cached record, never null. The first call reads the file (or starts from first-run
    // values when it is missing or unreadable), names a captain who has no name yet
    // "Guest_NNNNNN", makes the player a guest and installs the record's ship list as the catalogue.
    game::SaveData& LoadDatas();
    // First start: writes the first-run record and applies portrait, the screen's size and an
    // unlimited frame rate. With a readable file it logs "Savefile found" and changes nothing.
    void InitializeSaveDatas();

    // Each writer sets its fields on the cached record, writes it whole, then refreshes the
    // configuration. False when the file could not be written (the cache keeps the change).
    bool SaveRumble(bool rumble, float rumbleMulti);
    bool SaveVolumeData(float musicVolume, float fxVolume, float voiceVolume);
    bool SaveVideoData(engine::FullScreenMode screenMode, int width, int height, int refresh, int scale, bool bloom);
    bool SaveOtherData(bool tuto, std::optional<std::string> lang, int orientation);
    bool SaveControlsSetData(int controlSet);
    bool SaveRegionData(std::optional<std::string> region);
    // Writes sd (normally the cache after a change) and refreshes the configuration; the cache
    // itself is not replaced.
    bool SaveData(const game::SaveData& sd);

    // The record of a first start on this screen.
    std::shared_ptr<game::SaveData> FirstRunRecord() const;

private:
    bool WriteAndReload(const game::SaveData& sd);

    engine::GameInstance* instance_;
    std::shared_ptr<game::SaveData> vhSaveData_;
};

} // namespace game
