/*
 * Checks how a save record travels between memory and disk. SaveDataManager holds one cached
 * record, ZarnDatabaseController writes and loads the save file, and the savefile codec turns a
 * record into bytes and back. The tests write good, cut, random or foreign bytes, then look at
 * three things: the record that comes back, the files left beside the save file, and the
 * configuration or display values that follow from it. Damaged input has to end in a backup or a
 * first-run record, with the bad bytes kept under a ".damaged" name. Tests that change bytes on
 * disk do so before the manager's first load, since later loads answer from its cache.
 */
#include "CoreFixture.h"
#include "core/GameConfigurationManager.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/SaveFileCodec.h"
#include "core/UpgradableShipDefinition.h"
#include "core/ZarnDatabaseController.h"
#include "engine/core/GameInstance.h"
#include "engine/services/DataFolder.h"
#include "engine/services/Display.h"
#include "engine/services/Random.h"
#include "engine/services/Settings.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using engine::LogLevel;
using game::SaveData;
using game::SaveDataManager;
using game::ZarnDatabaseController;

// Each test gets a new fixture object, so records and files made through Game() belong to that
// test alone.
class SaveFileFixture : public core_tests::CoreFixture
{
protected:
    // The cast lets this const helper call Game() as a non-const member. It is well defined
    // because gtest creates the fixture as a non-const object.
    fs::path File() const { return ZarnDatabaseController::SaveFilePath(const_cast<SaveFileFixture*>(this)->Game()); }
    SaveDataManager& Manager() { return SaveDataManager::Of(Game()); }
    // A file that cannot be read gives an empty text, so comparing the result with a non-empty
    // text also proves that the file exists.
    std::string Bytes(const fs::path& path)
    {
        std::error_code ec;
        return engine::ReadFile(path, ec).value_or("");
    }
    // Puts raw bytes in place of a save without going through the codec. LeaveAsIs keeps the
    // existing backup, which the backup test needs: after damaged bytes go in, the older record
    // must still be there to restore. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void Write(const fs::path& path, const std::string& bytes)
    {
        std::error_code ec;
        ASSERT_TRUE(engine::WriteFileAtomically(path, bytes, ec, engine::BackupPolicy::LeaveAsIs)) << ec.message();
    }
    // Files beside the save file whose name starts with it and ends in a damaged marker.
    std::vector<fs::path> DamagedCopies()
    {
        std::vector<fs::path> out;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. It takes in ".damaged" itself and any name that goes on after it.
        for (const auto& entry : fs::directory_iterator(File().parent_path()))
            if (entry.path().filename().string().rfind("Dovk_Datas.dovk.damaged", 0) == 0)
                out.push_back(entry.path());
        return out;
    }
};

// A record with every field away from its default, nulls where a text may be null, and both
// lists holding every kind of entry.
std::shared_ptr<SaveData> FullRecord()
{
    // A new record is built on each call, so a test may change its own without touching the one
    // another call returned.
    auto sd = std::make_shared<SaveData>();
    auto ship = std::make_shared<game::ShipDefinition>(100100201);
    ship->entityName = "Corvette";
    ship->spriteName = "Pirate_Corvette_01";
    ship->entityKeyword = "BoatCorvette01";
    ship->entityDescription = "Fast | light; \"quoted\"";
    ship->lockedInSaveData = false;
    ship->goldCost = 60000;
    ship->ShipPhysicDefine(80, 81, 100, 101, 75.5f, 4.9f, 135);
    // Set after ShipPhysicDefine so that 79 and 99 stand, whatever that call stored in these two
    // fields.
    ship->health = 79;
    ship->shield = 99;
    ship->speedForDisplay = 140.0f;
    ship->width = 1.0f;
    ship->length = 4.3f;
    ship->offsetX = -0.05f;
    ship->offsetY = 0.3f;
    ship->ShipWeaponAndStackDefinition(100.0f, 6, 2.2f, 3.0f, 4, 1, 60000);
    ship->cannonType = game::ShipDefinition::ShipCannonType::Waves;
    ship->bulletDamage = 20;
    ship->bulletSpeed = 10;
    ship->reloadSpeedForDisplay = 136.0f;
    ship->repairSpeedForDisplay = 100.0f;
    ship->repairCapacity = 20;
    ship->loadPerSlot = 3;
    ship->type = game::ShipDefinition::ShipType::Galleon;
    ship->userType = game::ShipDefinition::UserTypeAvailable::All;
    ship->isRentShipAvailable = true;
    ship->tierNumber = 2;
    ship->levelUnlocked = 7;

    auto owned = std::make_shared<game::UpgradableShipDefinition>();
    // Assigning through the base reference copies only the ShipDefinition part. The upgrade fields
    // are filled in below, and the id is changed so the two ships can be told apart.
    static_cast<game::ShipDefinition&>(*owned) = *ship;
    owned->entityID = 100100301;
    owned->conditionOfUse = 57;
    owned->maxHealthUpgradeID = 100102101;
    owned->maxShieldUpgradeID = 100102202;
    owned->speedUpgradeID = 100102303;
    owned->turningRadiusUpgradeID = 100102404;
    owned->itemStackNumberUpgradeID = 100102505;
    owned->cannonNumberUpgradeID = 100102606;
    owned->reloadSpeedUpgradeID = 100102707;
    owned->repairSpeedUpgradeID = 100102808;
    owned->storeType = game::UpgradableShipDefinition::StoreShipType::Owned;
    owned->experienceGain = 37000;
    owned->experienceGainForCurrentLevel = 20500;
    owned->experienceForReachLevelRequired = 20500;
    owned->level = 5;
    owned->StorageWeaponItemList = {{100101105, 1}, {100101101, 2}};
    owned->StoragePowerItemList = {{100101203, 3}};
    // Three kinds of entry: a plain ship, an upgradable one held through the base pointer, and a
    // null. The codec has to keep the real type of each entry as well as its position.
    sd->ShipDefinitionDatas =
        std::make_shared<SaveData::ShipDefinitionList>(SaveData::ShipDefinitionList{ship, owned, nullptr});

    auto item = std::make_shared<game::ConsumableDefinition>(100101104);
    item->entityName = "Dragon";
    item->spriteName = "dragon";
    item->entityKeyword = "Bonus.Dragon";
    // An empty text here, against the missing ones further down, keeps "empty" and "null" apart in
    // the round trip.
    item->entityDescription = "";
    item->lockedInCurrentGame = false;
    item->goldCost = 250;
    item->duration = 8;
    item->coolDownDuration = 30;
    item->type = game::ConsumableDefinition::ConsumableType::BulletWeapon;
    sd->ConsumableDefinitionDatas =
        std::make_shared<SaveData::ConsumableDefinitionList>(SaveData::ConsumableDefinitionList{item, nullptr});

    sd->data_Email = "anne@example.org";
    sd->data_EmailSaveRequired = std::nullopt;
    sd->data_Rumble = true;
    sd->data_RumbleMulti = 0.75f;
    sd->data_Langage = std::nullopt;
    sd->data_Music = 0.1f;
    sd->data_FX = 0.2f;
    sd->data_Voices = 0.3f;
    sd->data_Fullscreen = 3;
    sd->data_ScreenWidth = 2340;
    sd->data_ScreenHeight = 1080;
    sd->data_Refresh = -1;
    sd->data_ScreenOrient = 3;
    sd->data_NPCScale = 2;
    sd->data_Bloom = true;
    sd->data_ControlsSet = 1;
    sd->data_TutoComplete = true;
    sd->data_CaptName = "Captain Ünïcode ⚓";
    // 12345.625 has an exact float form, since .625 is 5/8, so the round-trip test can compare it
    // with plain equality.
    sd->data_TimePassed = 12345.625f;
    int counter = 1;
    // Gives each counter its own value: the first becomes 1007, the second 2007, the last of the
    // 24 becomes 24007. If decoding put a value into the wrong counter, encoding the result again
    // would give different bytes.
    for (int* field : {&sd->data_KillPirates,      &sd->data_KillMerchants,
                       &sd->data_KillGuards,       &sd->data_Deaths,
                       &sd->data_Cannons,          &sd->data_Hits,
                       &sd->data_HitMiss,          &sd->data_BuildingShooted,
                       &sd->data_CasualtiesKilled, &sd->data_Multiplier,
                       &sd->data_BestGoldInOneRun, &sd->data_PlayerAvatarNumber,
                       &sd->data_CurrentFrellID,   &sd->data_PlayerLvl,
                       &sd->data_GlobalExperience, &sd->data_ExperienceOnCurrentLevel,
                       &sd->data_GoldInSoloMod,    &sd->data_GoldInLair,
                       &sd->data_GoldBarInLair,    &sd->data_GoldSpent,
                       &sd->data_GoldRecord,       &sd->data_GameNumber,
                       &sd->data_OnlineGameNumber, &sd->data_SoloGameNumber})
        *field = counter++ * 1000 + 7;
    // Replaces the 18007 from the loop with the largest 32-bit signed value; the line below makes
    // another counter negative. Both must come after the loop or it would overwrite them.
    sd->data_GoldInLair = 2147483647;
    sd->data_Deaths = -3;
    sd->data_MoneySpent = "";
    sd->data_CurrentRegion = "eu";
    sd->data_actsUnlocked = {true, true, false};
    sd->data_StoreUnlocked = true;
    sd->data_SideQuestsUnlocked = true;
    SaveData::MissionData* missions[] = {
        &sd->data_A1M0, &sd->data_A1M1, &sd->data_A1M2,  &sd->data_A1M3, &sd->data_A1M4,  &sd->data_A1M5,
        &sd->data_A1M6, &sd->data_A1M7, &sd->data_A1M8,  &sd->data_A1M9, &sd->data_A1M10, &sd->data_A2M1,
        &sd->data_A2M2, &sd->data_A2M3, &sd->data_A2M4,  &sd->data_A2M5, &sd->data_A2M6,  &sd->data_A2M7,
        &sd->data_A2M8, &sd->data_A2M9, &sd->data_A2M10, &sd->data_A3M1, &sd->data_A3M2,  &sd->data_A3M3,
        &sd->data_A3M4, &sd->data_A3M5};
    // The number differs for each mission, so no two are equal. Index 0 gets {true, 10.5, true,
    // false, true} and index 1 gets {false, 11.5, false, true, true}.
    for (std::size_t i = 0; i < std::size(missions); ++i)
        *missions[i] = {i % 2 == 0, 10.5f + static_cast<float>(i), i % 3 == 0, i % 3 == 1, true};
    sd->data_SQ1 = {true, false};
    sd->data_SQ2 = {false, true};
    sd->data_SQ3 = {true, true};
    // Neighbouring fields hold different numbers, and the two fractions would show a float being
    // cut to a whole number on the way.
    sd->data_Ship = {1, 2, 3, 4, 5, 6, 7, 8, 9.5f, 10.25f, 11, 12, 13, 14};
    sd->data_Store = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    return sd;
}

TEST_F(SaveFileFixture, FirstStartWritesTheFirstRunRecordAndASecondStartLeavesIt)
{
    // The size is set before the first start because the record is expected to take it over: 1080
    // and 2340 come back below as the saved width and height.
    ASSERT_TRUE(Game().Service<engine::Display>().SetResolution(1080, 2340, engine::FullScreenMode::Windowed));
    Manager().InitializeSaveDatas();
    ASSERT_TRUE(fs::exists(File()));
    // The display stays at -1 although the record written by the same call holds 60. The stored
    // rate and the one in use are separate values at this point.
    EXPECT_EQ(Game().Service<engine::Display>().TargetFrameRate(), -1);
    EXPECT_EQ(Game().Service<engine::Display>().Orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_FALSE(Manager().VhSaveData()); // the cache is left alone

    std::string why;
    // Decodes the bytes directly instead of loading through the controller, so no fallback to a
    // backup can hide a badly written file.
    auto record = game::savefile::Decode(Bytes(File()), why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(record->data_ScreenOrient, 1);
    EXPECT_EQ(record->data_Refresh, 60);
    EXPECT_EQ(record->data_NPCScale, 1);
    EXPECT_EQ(record->data_ScreenWidth, 1080);
    EXPECT_EQ(record->data_ScreenHeight, 2340);
    EXPECT_EQ(record->data_Fullscreen, 0);
    EXPECT_FLOAT_EQ(record->data_Music, 1.0f);
    EXPECT_FLOAT_EQ(record->data_FX, 1.0f);
    EXPECT_FLOAT_EQ(record->data_Voices, 1.0f);
    // The captain name is present but empty, while language and email are absent. LoadDatas later
    // turns an empty name into a guest name.
    EXPECT_EQ(record->data_CaptName, "");
    EXPECT_FALSE(record->data_Langage);
    EXPECT_FALSE(record->data_Email);
    EXPECT_FALSE(record->data_Bloom);
    EXPECT_EQ(record->data_actsUnlocked, (std::array<bool, 3>{true, false, false}));
    ASSERT_TRUE(record->ShipDefinitionDatas);
    EXPECT_TRUE(record->ShipDefinitionDatas->empty());
    ASSERT_TRUE(record->ConsumableDefinitionDatas);
    EXPECT_TRUE(record->ConsumableDefinitionDatas->empty());

    // The bytes are taken before the second start, so the comparison at the end catches even a
    // rewrite that stores an equal record in another form.
    const std::string before = Bytes(File());
    Logs().Clear();
    Manager().InitializeSaveDatas();
    EXPECT_EQ(Logs().Count(LogLevel::Info, "save", "Savefile found"), 1u);
    EXPECT_EQ(Bytes(File()), before);
}

TEST_F(SaveFileFixture, FullRecordRoundTripsExactly)
{
    const auto original = FullRecord();
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *original));
    const auto back = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(back);
    // Comparing encodings covers each field the codec writes. A field left out by the encoder
    // would be missing on both sides and go unnoticed, which is why single fields are also checked
    // below.
    EXPECT_EQ(game::savefile::Encode(*back), game::savefile::Encode(*original));

    ASSERT_EQ(back->ShipDefinitionDatas->size(), 3u);
    EXPECT_FALSE((*back->ShipDefinitionDatas)[2]);
    auto* owned = dynamic_cast<game::UpgradableShipDefinition*>((*back->ShipDefinitionDatas)[1].get());
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->StorageWeaponItemList,
              (game::UpgradableShipDefinition::ItemStorage{{100101105, 1}, {100101101, 2}}));
    EXPECT_EQ(owned->repairSpeedUpgradeID, 100102808);
    // The plain ship must not come back as an upgradable one; the cast gives null when the entry's
    // real type is only the base.
    EXPECT_FALSE(dynamic_cast<game::UpgradableShipDefinition*>((*back->ShipDefinitionDatas)[0].get()));
    EXPECT_FLOAT_EQ((*back->ShipDefinitionDatas)[0]->offsetX, -0.05f);
    EXPECT_EQ((*back->ShipDefinitionDatas)[0]->entityDescription, "Fast | light; \"quoted\"");
    EXPECT_EQ((*back->ConsumableDefinitionDatas)[0]->type, game::ConsumableDefinition::ConsumableType::BulletWeapon);
    EXPECT_FALSE((*back->ConsumableDefinitionDatas)[1]);
    EXPECT_FALSE(back->data_EmailSaveRequired);
    EXPECT_FALSE(back->data_Langage);
    EXPECT_EQ(back->data_MoneySpent, ""); // empty stays empty, not null
    EXPECT_EQ(back->data_CaptName, "Captain Ünïcode ⚓");
    EXPECT_EQ(back->data_TimePassed, 12345.625f);
    // This mission has index 17 in the list that filled it, so it carries 27.5 with its first,
    // third and fourth members false.
    EXPECT_EQ(back->data_A2M7, original->data_A2M7);
    EXPECT_EQ(back->data_Ship, original->data_Ship);
    EXPECT_EQ(back->data_Store, original->data_Store);
    EXPECT_EQ(back->data_GoldInLair, 2147483647);
    EXPECT_EQ(back->data_Deaths, -3);
}

TEST_F(SaveFileFixture, NullListsStayNullOnDiskAndLoadDatasGivesEmptyOnes)
{
    auto record = FullRecord();
    // One list is made null and the other empty, so that the file has to tell the two states
    // apart.
    record->ConsumableDefinitionDatas.reset();
    record->ShipDefinitionDatas->clear();
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    auto back = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->ConsumableDefinitionDatas);
    ASSERT_TRUE(back->ShipDefinitionDatas);
    EXPECT_TRUE(back->ShipDefinitionDatas->empty());

    // The manager has no cache yet, so this call reads the file just written. The null list that
    // the controller returned above is an empty one here, so users of the cached record can read
    // it without a null check.
    SaveData& cached = Manager().LoadDatas();
    ASSERT_TRUE(cached.ConsumableDefinitionDatas);
    EXPECT_TRUE(cached.ConsumableDefinitionDatas->empty());
}

TEST_F(SaveFileFixture, FirstLoadMakesAGuestAndInstallsTheSavedCatalogue)
{
    auto record = FullRecord();
    // An empty name is what makes LoadDatas choose a guest name; FullRecord's own name would be
    // kept.
    record->data_CaptName = "";
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    game::GameConfigurationManager& config = Config();
    // Starts from Login so that the change to Guest below can be seen as the work of LoadDatas.
    config.appUserType = game::GameConfigurationManager::AppUserType::Login;

    SaveData& cached = Manager().LoadDatas();
    ASSERT_TRUE(cached.data_CaptName);
    // Six digits with no leading zero, so the number lies between 100000 and 999999.
    EXPECT_TRUE(std::regex_match(*cached.data_CaptName, std::regex("Guest_[1-9][0-9]{5}"))) << *cached.data_CaptName;
    EXPECT_EQ(config.appUserPlayerName, *cached.data_CaptName);
    EXPECT_EQ(config.appUserType, game::GameConfigurationManager::AppUserType::Guest);
    // A new list sharing the record's entries.
    ASSERT_EQ(config.shipDefinitionList.size(), 3u);
    // Compares pointers, not contents: the configuration and the cached record refer to the same
    // ship object, so a change made to it through one shows in the other.
    EXPECT_EQ(config.shipDefinitionList[1], (*cached.ShipDefinitionDatas)[1]);
    // Only the lists are separate. Dropping the last entry leaves two in the configuration and
    // still three in the record.
    config.shipDefinitionList.pop_back();
    EXPECT_EQ(cached.ShipDefinitionDatas->size(), 3u);
    // Later calls answer from the cache.
    EXPECT_EQ(&Manager().LoadDatas(), &cached);

    // The next save stores the guest name.
    ASSERT_TRUE(Manager().SaveData(cached));
    EXPECT_EQ(ZarnDatabaseController::LoadLocalDataSave(Game())->data_CaptName, cached.data_CaptName);
}

TEST_F(SaveFileFixture, ACaptainNameTheplayerChoseSurvivesStartUp)
{
    // The counterpart of the guest case: the name on disk is not empty, so it goes unchanged into
    // both the cached record and the configuration.
    auto record = FullRecord();
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    EXPECT_EQ(Manager().LoadDatas().data_CaptName, "Captain Ünïcode ⚓");
    EXPECT_EQ(Config().appUserPlayerName, "Captain Ünïcode ⚓");
}

TEST_F(SaveFileFixture, WritersStoreTheirFieldsAndKeepThePlayersFrameRate)
{
    Manager().InitializeSaveDatas();
    // A reference to the cached record, so the effect of the writers below can be read through it
    // without loading again.
    SaveData& sd = Manager().LoadDatas();
    // The video settings go first on purpose. The five writers after it store their own fields,
    // and the rate of 120 has to survive them instead of falling back to the first-run 60.
    ASSERT_TRUE(Manager().SaveVideoData(engine::FullScreenMode::FullScreenWindow, 1920, 1080, 120, 2, true));
    ASSERT_TRUE(Manager().SaveOtherData(true, std::string("French"), 3));
    ASSERT_TRUE(Manager().SaveRumble(true, 0.4f));
    ASSERT_TRUE(Manager().SaveVolumeData(0.5f, 0.6f, 0.7f));
    ASSERT_TRUE(Manager().SaveControlsSetData(2));
    ASSERT_TRUE(Manager().SaveRegionData(std::string("asia")));
    EXPECT_EQ(sd.data_Refresh, 120);

    const auto disk = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(disk);
    // FullScreenWindow is stored as 1, where the first-start test stores Windowed as 0.
    EXPECT_EQ(disk->data_Fullscreen, 1);
    EXPECT_EQ(disk->data_ScreenWidth, 1920);
    EXPECT_EQ(disk->data_Refresh, 120);
    EXPECT_EQ(disk->data_NPCScale, 2);
    EXPECT_TRUE(disk->data_Bloom);
    EXPECT_TRUE(disk->data_TutoComplete);
    EXPECT_EQ(disk->data_Langage, "French");
    // The third argument of SaveOtherData; the first two are checked above as the tutorial flag
    // and the language.
    EXPECT_EQ(disk->data_ScreenOrient, 3);
    EXPECT_TRUE(disk->data_Rumble);
    EXPECT_FLOAT_EQ(disk->data_RumbleMulti, 0.4f);
    EXPECT_FLOAT_EQ(disk->data_FX, 0.6f);
    EXPECT_EQ(disk->data_ControlsSet, 2);
    EXPECT_EQ(disk->data_CurrentRegion, "asia");
    // Each writer refreshes the configuration.
    EXPECT_EQ(Config().currentRegion, "asia");
    EXPECT_EQ(Config().refreshRate, 120);
    EXPECT_FLOAT_EQ(Config().VoicesVolumeSetting, 0.7f);
    EXPECT_EQ(Game().Service<engine::Display>().TargetFrameRate(), 120);
}

TEST_F(SaveFileFixture, SavingAnotherRecordLeavesTheCache)
{
    Manager().InitializeSaveDatas();
    SaveData& cached = Manager().LoadDatas();
    // A separate object, not the cached record. Saving it changes the file to 42 gold while the
    // cache keeps its 0, so disk and cache differ from here on.
    SaveData other;
    other.data_GoldInLair = 42;
    other.data_ScreenOrient = 3;
    ASSERT_TRUE(Manager().SaveData(other));
    EXPECT_EQ(&Manager().LoadDatas(), &cached);
    EXPECT_EQ(Manager().LoadDatas().data_GoldInLair, 0);
    EXPECT_EQ(ZarnDatabaseController::LoadLocalDataSave(Game())->data_GoldInLair, 42);
}

TEST_F(SaveFileFixture, MissingFileIsReportedAndLoadDatasStartsFresh)
{
    ExpectErrors("save");
    Logs().Clear();
    EXPECT_FALSE(ZarnDatabaseController::LoadLocalDataSave(Game()));
    EXPECT_EQ(Logs().Count(LogLevel::Error, "save", "Savefile not found"), 1u);

    // No InitializeSaveDatas came before this call, so LoadDatas must cope with a missing file by
    // itself.
    SaveData& sd = Manager().LoadDatas();
    EXPECT_EQ(sd.data_ScreenOrient, 1);
    EXPECT_TRUE(fs::exists(File())); // the fresh record is written at once
}

TEST_F(SaveFileFixture, CutFilesGiveAFirstRunRecordAndAreKeptAside)
{
    ExpectErrors("save");
    const std::string whole = game::savefile::Encode(*FullRecord());
    // Keeps the loop meaningful: with at least 1001 bytes the cuts 0, 10, ... 1000 already make
    // 101 rounds, which is what the count at the end asks for.
    ASSERT_GT(whole.size(), 1000u);
    int checked = 0;
    for (std::size_t cut = 0; cut < whole.size(); cut += 10)
    {
        SCOPED_TRACE(cut);
        // Each length gets its own instance and folder name, so a backup or damaged copy from one
        // round cannot affect the next.
        auto game = MakeInstance(cut, "cut-" + std::to_string(cut));
        // Declared after the instance, so it is destroyed first, while the instance it refers to
        // still exists.
        engine::GameInstance::Scope scope(*game);
        const fs::path file = ZarnDatabaseController::SaveFilePath(*game);
        const std::string damaged = whole.substr(0, cut);
        Write(file, damaged);

        SaveData& sd = SaveDataManager::Of(*game).LoadDatas();
        EXPECT_EQ(sd.data_ScreenOrient, 1);
        // The full record holds the largest int here and an orientation of 3. Finding 0 and 1
        // shows that nothing from the cut record leaked into the new one.
        EXPECT_EQ(sd.data_GoldInLair, 0);
        // Appends to a temporary copy of the path, so file keeps its value; += adds no separator,
        // unlike /=.
        EXPECT_EQ(Bytes(fs::path(file) += ".damaged"), damaged);
        // The first-run record replaced it and reads back.
        EXPECT_TRUE(ZarnDatabaseController::LoadLocalDataSave(*game));
        ++checked;
    }
    EXPECT_GT(checked, 100);
}

TEST_F(SaveFileFixture, RandomAndForeignBytesAreRefusedWithoutLosingThem)
{
    ExpectErrors("save");
    // A fixed seed gives the same files on each run, so the index shown by a failing trace can be
    // reproduced.
    engine::Random random(2024);
    std::vector<std::string> files = {
        "{\"data_GoldInLair\": 5}", std::string("\xa1\x65$type\x68SaveData", 16), // a record with no fields
    };
    // A whole record of another type.
    std::string foreign = game::savefile::Encode(SaveData());
    const auto at = foreign.find("SaveData");
    ASSERT_NE(at, std::string::npos);
    // The replacement has the same eight characters, so the lengths around it remain right and the
    // type name is the only thing wrong.
    foreign.replace(at, 8, "SaveDatb");
    files.push_back(foreign);
    for (int i = 0; i < 200; ++i)
    {
        std::string bytes(static_cast<std::size_t>(random.Range(1, 600)), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random.Range(0, 256));
        files.push_back(bytes);
    }
    // Valid bytes with a flipped bit somewhere.
    const std::string whole = game::savefile::Encode(*FullRecord());
    for (int i = 0; i < 200; ++i)
    {
        std::string bytes = whole;
        // Relies on Range leaving out its upper bound: positions run from 0 to size - 1, and the
        // shift below from 0 to 7.
        const auto pos = static_cast<std::size_t>(random.Range(0, static_cast<int>(bytes.size())));
        // The exclusive-or turns over exactly one bit; with a shift of 1, for example, 'A' (0x41)
        // becomes 'C' (0x43).
        bytes[pos] = static_cast<char>(bytes[pos] ^ (1 << random.Range(0, 8)));
        files.push_back(bytes);
    }
    int refused = 0;
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        SCOPED_TRACE(i);
        std::string why;
        auto decoded = game::savefile::Decode(files[i], why);
        if (decoded)
            continue; // a flipped bit inside a number or a text is still a whole record
        // A refusal has to come with a reason in why, not just an empty result.
        EXPECT_FALSE(why.empty());
        ++refused;
        auto game = MakeInstance(i, "random-" + std::to_string(i));
        engine::GameInstance::Scope scope(*game);
        const fs::path file = ZarnDatabaseController::SaveFilePath(*game);
        Write(file, files[i]);
        SaveData& sd = SaveDataManager::Of(*game).LoadDatas();
        EXPECT_EQ(sd.data_ScreenOrient, 1);
        EXPECT_EQ(Bytes(fs::path(file) += ".damaged"), files[i]);
    }
    // There are 403 inputs. The 3 made by hand and the 200 random ones reach 203 by themselves
    // when refused, so the limit does not depend on how many flipped bits turn out harmless.
    EXPECT_GT(refused, 200);
}

TEST_F(SaveFileFixture, HostileSizesAreRefused)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The explicit lengths matter where the bytes contain a zero: building a string from the bare
    // literal would stop there and lose the last byte of the size.
    const Case cases[] = {
        {"deep nesting", std::string(5000, '\x81') + "\xf6"},
        {"array of a billion entries", std::string("\x9a\x3b\x9a\xca\x00", 5)},
        {"map of a billion entries", std::string("\xba\x3b\x9a\xca\x00", 5)},
        {"text of four gigabytes", std::string("\x7a\xff\xff\xff\xff", 5) + "abc"},
        {"byte string", std::string("\x43\x01\x02\x03", 4)},
        {"empty", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string why;
        // The claimed sizes far exceed the bytes that follow. Decode has to return with a reason
        // instead of reserving room for the claim or following 5000 levels of nesting down.
        EXPECT_FALSE(game::savefile::Decode(c.bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(SaveFileFixture, ADamagedFileFallsBackToTheBackupOfTheLastWrite)
{
    ExpectErrors("save");
    auto first = FullRecord();
    first->data_GoldInLair = 111;
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *first));
    auto second = FullRecord();
    second->data_GoldInLair = 222;
    // This second save moves the 111 record into the backup and makes 222 the current file.
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *second));
    ASSERT_TRUE(fs::exists(engine::BackupPath(File())));

    const std::string good = Bytes(File());
    // Only the current file is cut in half. The result must therefore be 111 from the backup; the
    // 222 record is lost to loading, though its remaining half is kept aside.
    Write(File(), good.substr(0, good.size() / 2));
    auto restored = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->data_GoldInLair, 111);
    EXPECT_EQ(DamagedCopies().size(), 1u);
    // The restored record is the save file again.
    EXPECT_EQ(ZarnDatabaseController::LoadLocalDataSave(Game())->data_GoldInLair, 111);
}

TEST_F(SaveFileFixture, AWriteCutBeforeTheRenameLeavesTheOldRecord)
{
    auto record = FullRecord();
    record->data_GoldInLair = 333;
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    // A crash while writing leaves a part-written temporary file beside the save file.
    const std::string whole = game::savefile::Encode(*record);
    {
        // The inner block closes the stream, so the partial bytes are on disk before the load
        // below.
        std::ofstream tmp(fs::path(File()) += ".tmp", std::ios::binary);
        tmp << whole.substr(0, whole.size() / 3);
    }
    // Loading has to read the save file alone and pay no attention to the leftover, hence 333
    // without any damage being reported.
    auto back = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data_GoldInLair, 333);

    // The next save goes through and replaces the leftover.
    record->data_GoldInLair = 444;
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    EXPECT_EQ(ZarnDatabaseController::LoadLocalDataSave(Game())->data_GoldInLair, 444);
}

TEST_F(SaveFileFixture, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    ExpectErrors("save");
    auto record = FullRecord();
    record->data_GoldInLair = 555;
    ASSERT_TRUE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    const std::string before = Bytes(File());
    // The temporary file cannot be made: a folder stands in its way.
    fs::create_directories(fs::path(File()) += ".tmp");
    // An entry inside keeps the folder from being empty, so a plain remove cannot clear it out of
    // the way of the temporary file.
    fs::create_directories(fs::path(File()) += ".tmp/blocker");
    record->data_GoldInLair = 666;
    Logs().Clear();
    EXPECT_FALSE(ZarnDatabaseController::SaveLocalDataSave(Game(), *record));
    EXPECT_GE(Logs().Count(LogLevel::Error, "save"), 1u);
    // The 666 record must not reach the save file even in part; the bytes of the 555 record stay
    // as they were.
    EXPECT_EQ(Bytes(File()), before);
}

TEST_F(SaveFileFixture, InitializeReplacesADamagedFileWithTheFirstRunRecord)
{
    ExpectErrors("save");
    Write(File(), "not a save file at all");
    // A file that exists but does not decode is handled like a first start, after its bytes are
    // put aside.
    Manager().InitializeSaveDatas();
    EXPECT_EQ(Bytes(fs::path(File()) += ".damaged"), "not a save file at all");
    auto record = ZarnDatabaseController::LoadLocalDataSave(Game());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->data_ScreenOrient, 1);
}

TEST_F(SaveFileFixture, DamagedCopiesAreNumberedAndBounded)
{
    ExpectErrors("save");
    for (int i = 0; i < 25; ++i)
    {
        Write(File(), "broken " + std::to_string(i));
        // Write makes no backup, so there is nothing to fall back on and the load returns null. It
        // is the controller that keeps the copy here; the manager is not involved.
        EXPECT_FALSE(ZarnDatabaseController::LoadLocalDataSave(Game()));
    }
    // 25 damaged files leave 20 copies, and the check below shows that the plain ".damaged" name
    // still belongs to the first one, so later damage does not push out the oldest copy.
    EXPECT_EQ(DamagedCopies().size(), 20u);
    EXPECT_EQ(Bytes(fs::path(File()) += ".damaged"), "broken 0");
}

} // namespace

// Two players starting the game for the first time, each with a data folder of their own and no
// --seed, are two different guests; the same --seed makes the same guest, as tests rely on.
TEST(FirstStartGuestNames, DifferPerStartUnlessTheSeedIsFixed)
{
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("varnholt-guests-" + std::to_string(::getpid()));
    // Runs one whole start: settings from the arguments, an instance, then the first load. The
    // name is returned as a string of its own because the instance and its cached record are gone
    // when the lambda ends.
    auto guestName = [&](const std::string& folder, std::vector<std::string> extra)
    {
        std::vector<std::string> args = {"--data", (root / folder).string(), "--headless"};
        args.insert(args.end(), extra.begin(), extra.end());
        const engine::Settings settings = engine::Settings::FromCommandLine(args);
        engine::GameInstance game(settings.InstanceDef());
        engine::GameInstance::Scope current(game);
        game::SaveDataManager& saves = game::SaveDataManager::Of(game);
        saves.InitializeSaveDatas();
        return saves.LoadDatas().data_CaptName.value_or("");
    };
    const std::string first = guestName("a", {});
    const std::string second = guestName("b", {});
    EXPECT_TRUE(std::regex_match(first, std::regex("Guest_[1-9][0-9]{5}"))) << first;
    EXPECT_NE(first, second);
    // Two different folders, so the equal names come from the seed and not from one start reading
    // the other's save.
    EXPECT_EQ(guestName("c", {"--seed", "7"}), guestName("d", {"--seed", "7"}));
    std::error_code ignored;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(root, ignored);
}
