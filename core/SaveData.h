/*
 * Plain values with defaults and no logic: the nested structs group one mission, side quest, ship
 * or store, and SaveData holds them beside its own fields. The save manager keeps one such record
 * in memory, changes its fields in place and passes it whole to the codec, which stores each field
 * under its member name. A field added, removed or renamed here therefore needs the same change in
 * the codec's visit functions. Doing so changes the file format, because the reader refuses a
 * record with a missing or an additional field.
 */
#pragma once
// The player's local record: settings, identity, statistics, progression, gold, copies of the
// definition catalogues and story flags. Kept in the save file "Dovk_Datas.dovk"; a string or a
// list may be null (absent), which the file keeps apart from empty.
#include "core/ConsumableDefinition.h"
#include "core/ShipDefinition.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class SaveData
{
public:
    struct MissionData
    {
        bool unlocked = false;
        float missionTime = 0.0f;
        bool objective1 = false;
        bool objective2 = false;
        bool objective3 = false;
        // Compares member by member, with missionTime compared exactly, so two times that differ
        // only by rounding count as different.
        bool operator==(const MissionData&) const = default;
    };
    struct SideQuestData
    {
        bool unlocked = false;
        bool objective = false;
        bool operator==(const SideQuestData&) const = default;
    };
    struct ShipData
    {
        int ship_Gold = 0;
        int ship_HP = 0;
        int ship_Armor = 0;
        int ship_Repair = 0;
        int ship_DMG = 0;
        int ship_Stack = 0;
        int ship_BulletSpeed = 0;
        int ship_LuckLevel = 0;
        float ship_Reload = 0.0f;
        float ship_Speed = 0.0f;
        int ship_SpeedNbr = 0;
        int ship_ArmorNbr = 0;
        int ship_RepairNbr = 0;
        int ship_FireNbr = 0;
        bool operator==(const ShipData&) const = default;
    };
    struct StoreData
    {
        int HPTier = 0;
        int armorTier = 0;
        int repairTier = 0;
        int DMGTier = 0;
        int reloadTier = 0;
        int stackTier = 0;
        int speedTier = 0;
        int distanceTier = 0;
        int luckTier = 0;
        bool operator==(const StoreData&) const = default;
    };
    using ShipDefinitionList = std::vector<std::shared_ptr<ShipDefinition>>;
    using ConsumableDefinitionList = std::vector<std::shared_ptr<ConsumableDefinition>>;

    // Only data_actsUnlocked is set ({true, false, false}); everything else is zero, false or null.
    SaveData() = default;

    // Copying a SaveData copies these pointers, so both copies then share the same lists and
    // definitions. The entries are held through the base class, and an UpgradableShipDefinition
    // among them keeps its own fields in the file because the codec checks the real type of each
    // entry.
    std::shared_ptr<ShipDefinitionList> ShipDefinitionDatas;
    std::shared_ptr<ConsumableDefinitionList> ConsumableDefinitionDatas;
    std::optional<std::string> data_Email;
    std::optional<std::string> data_EmailSaveRequired;
    bool data_Rumble = false;
    float data_RumbleMulti = 0.0f;
    std::optional<std::string> data_Langage;
    float data_Music = 0.0f;
    float data_FX = 0.0f;
    float data_Voices = 0.0f;
    // Holds an engine::FullScreenMode cast to int, so renumbering that enumeration would change
    // the meaning of records already saved.
    int data_Fullscreen = 0; // full-screen mode number 0-3
    int data_ScreenWidth = 0;
    int data_ScreenHeight = 0;
    int data_Refresh = 0;      // -1 unlimited
    int data_ScreenOrient = 0; // 1 portrait, 3 landscape
    int data_NPCScale = 0;
    bool data_Bloom = false;
    int data_ControlsSet = 0;
    bool data_TutoComplete = false;
    // Null and empty both count as nameless: LoadDatas replaces either with a guest name.
    std::optional<std::string> data_CaptName;
    float data_TimePassed = 0.0f; // seconds played
    int data_KillPirates = 0;
    int data_KillMerchants = 0;
    int data_KillGuards = 0;
    int data_Deaths = 0;
    int data_Cannons = 0;
    int data_Hits = 0;
    int data_HitMiss = 0;
    int data_BuildingShooted = 0;
    int data_CasualtiesKilled = 0;
    int data_Multiplier = 0;
    int data_BestGoldInOneRun = 0;
    int data_PlayerAvatarNumber = 0;
    int data_CurrentFrellID = 0;
    int data_PlayerLvl = 0;
    int data_GlobalExperience = 0;
    int data_ExperienceOnCurrentLevel = 0;
    int data_GoldInSoloMod = 0;
    int data_GoldInLair = 0;
    int data_GoldBarInLair = 0;
    std::optional<std::string> data_MoneySpent;
    int data_GoldSpent = 0;
    int data_GoldRecord = 0;
    int data_GameNumber = 0;
    int data_OnlineGameNumber = 0;
    int data_SoloGameNumber = 0;
    std::optional<std::string> data_CurrentRegion;
    // The codec accepts exactly three flags here, so another array size makes existing files
    // unreadable.
    std::array<bool, 3> data_actsUnlocked = {true, false, false};
    bool data_StoreUnlocked = false;
    bool data_SideQuestsUnlocked = false;
    // Each mission is a separate member and not an array element, so the codec lists them by hand;
    // a new one must be added there to its pointer table and its name table at the same position.
    MissionData data_A1M0;
    MissionData data_A1M1;
    MissionData data_A1M2;
    MissionData data_A1M3;
    MissionData data_A1M4;
    MissionData data_A1M5;
    MissionData data_A1M6;
    MissionData data_A1M7;
    MissionData data_A1M8;
    MissionData data_A1M9;
    MissionData data_A1M10;
    MissionData data_A2M1;
    MissionData data_A2M2;
    MissionData data_A2M3;
    MissionData data_A2M4;
    MissionData data_A2M5;
    MissionData data_A2M6;
    MissionData data_A2M7;
    MissionData data_A2M8;
    MissionData data_A2M9;
    MissionData data_A2M10;
    MissionData data_A3M1;
    MissionData data_A3M2;
    MissionData data_A3M3;
    MissionData data_A3M4;
    MissionData data_A3M5;
    SideQuestData data_SQ1;
    SideQuestData data_SQ2;
    SideQuestData data_SQ3;
    ShipData data_Ship;
    StoreData data_Store;
};

} // namespace game
