/*
 * Turns a save record into CBOR bytes and back, and on reading accepts only an exact match of
 * types and fields. The Visit templates list the fields of each record under their file names;
 * Encode runs them with a Writer that fills a JSON tree, Decode runs them with a Reader that
 * checks the tree and fills a fresh record. Each record object also carries its type name. The
 * first failure text travels through the shared why string from nested readers to the caller, and
 * a failed Decode returns null, never a partly filled record.
 */
#include "core/SaveFileCodec.h"

#include "core/UpgradableShipDefinition.h"
#include "engine/core/Json.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>

namespace game::savefile
{
namespace
{

using engine::Json;

// This entry sits beside the fields of each record object and is the one extra entry that
// Reader::Finish allows for.
constexpr const char* TYPE_KEY = "$type";
// 16 x 1048576 = 16777216 bytes. These limits are checked on reading only, so a record must stay
// within them when it is filled for its file to load again.
constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
constexpr std::size_t MAX_STRING_BYTES = 4096;
constexpr std::size_t MAX_LIST_ENTRIES = 10000;
// Save data -> list -> record -> storage -> pair is four levels; leave a little room.
constexpr int MAX_DEPTH = 8;

// These names are written into the file and compared on reading, so changing one makes existing
// files unreadable.
constexpr const char* SAVE_DATA = "SaveData";
constexpr const char* MISSION_DATA = "SaveData.MissionData";
constexpr const char* SIDE_QUEST_DATA = "SaveData.SideQuestData";
constexpr const char* SHIP_DATA = "SaveData.ShipData";
constexpr const char* STORE_DATA = "SaveData.StoreData";
constexpr const char* SHIP_DEFINITION = "ShipDefinition";
constexpr const char* UPGRADABLE_SHIP_DEFINITION = "UpgradableShipDefinition";
constexpr const char* CONSUMABLE_DEFINITION = "ConsumableDefinition";

// ---------------------------------------------------------------- one description per record,
// walked by the writer and by the reader so the two cannot drift apart.

template <class V> void VisitEntity(V& v, EntityDefinition& e)
{
    // The quoted names are the keys in the file, and the reader finds fields by key. Adding a line
    // makes older files fail with a missing field, and removing one makes them fail in Finish as
    // having unexpected fields. No key may appear twice within one record, because each visit adds
    // to the reader's count.
    v.Int("entityID", e.entityID);
    v.Str("entityName", e.entityName);
    v.Str("spriteName", e.spriteName);
    v.Str("entityKeyword", e.entityKeyword);
    v.Str("entityDescription", e.entityDescription);
    v.Bool("lockedInSaveData", e.lockedInSaveData);
    v.Bool("lockedInCurrentGame", e.lockedInCurrentGame);
    v.Int("goldCost", e.goldCost);
}

template <class V> void VisitShip(V& v, ShipDefinition& s)
{
    // Uses the same visitor, so the inherited fields land in the same object as the ship's own and
    // are counted together with them.
    VisitEntity(v, s);
    v.Int("health", s.health);
    v.Int("maxHealth", s.maxHealth);
    v.Int("maxHealthEver", s.maxHealthEver);
    v.Int("shield", s.shield);
    v.Int("maxShield", s.maxShield);
    v.Int("maxShieldEver", s.maxShieldEver);
    v.Float("speed", s.speed);
    v.Float("speedForDisplay", s.speedForDisplay);
    v.Float("mass", s.mass);
    v.Int("turningRadius", s.turningRadius);
    v.Float("width", s.width);
    v.Float("length", s.length);
    v.Float("offsetX", s.offsetX);
    v.Float("offsetY", s.offsetY);
    v.Float("shootingDelay", s.shootingDelay);
    v.Int("cannonNumber", s.cannonNumber);
    // The last argument is the highest number the reader accepts, here 0 to 2. Raise it when the
    // enumeration gains a value, or files holding the new value are refused.
    v.Enum("cannonType", s.cannonType, 2);
    v.Int("bulletDamage", s.bulletDamage);
    v.Int("bulletSpeed", s.bulletSpeed);
    v.Float("reloadSpeed", s.reloadSpeed);
    v.Float("repairSpeed", s.repairSpeed);
    v.Float("reloadSpeedForDisplay", s.reloadSpeedForDisplay);
    v.Float("repairSpeedForDisplay", s.repairSpeedForDisplay);
    v.Int("repairCapacity", s.repairCapacity);
    v.Int("itemSlotNumber", s.itemSlotNumber);
    v.Int("itemStackNumber", s.itemStackNumber);
    v.Int("loadPerSlot", s.loadPerSlot);
    v.Enum("type", s.type, 2);
    v.Enum("userType", s.userType, 2);
    v.Bool("isRentShipAvailable", s.isRentShipAvailable);
    v.Int("tierNumber", s.tierNumber);
    v.Int("levelUnlocked", s.levelUnlocked);
}

template <class V> void VisitUpgradableShip(V& v, UpgradableShipDefinition& s)
{
    // Adds to the plain ship fields in the same object; only the type name tells the reader that
    // the fields below must be present too.
    VisitShip(v, s);
    v.Int("conditionOfUse", s.conditionOfUse);
    v.Int("maxHealthUpgradeID", s.maxHealthUpgradeID);
    v.Int("maxShieldUpgradeID", s.maxShieldUpgradeID);
    v.Int("speedUpgradeID", s.speedUpgradeID);
    v.Int("turningRadiusUpgradeID", s.turningRadiusUpgradeID);
    v.Int("itemStackNumberUpgradeID", s.itemStackNumberUpgradeID);
    v.Int("cannonNumberUpgradeID", s.cannonNumberUpgradeID);
    v.Int("reloadSpeedUpgradeID", s.reloadSpeedUpgradeID);
    v.Int("repairSpeedUpgradeID", s.repairSpeedUpgradeID);
    v.Enum("storeType", s.storeType, 1);
    v.Int("experienceGain", s.experienceGain);
    v.Int("experienceGainForCurrentLevel", s.experienceGainForCurrentLevel);
    v.Int("experienceForReachLevelRequired", s.experienceForReachLevelRequired);
    v.Int("level", s.level);
    v.Storage("StorageWeaponItemList", s.StorageWeaponItemList);
    v.Storage("StoragePowerItemList", s.StoragePowerItemList);
}

template <class V> void VisitConsumable(V& v, ConsumableDefinition& c)
{
    VisitEntity(v, c);
    v.Int("duration", c.duration);
    v.Int("coolDownDuration", c.coolDownDuration);
    v.Enum("type", c.type, 1);
}

template <class V> void VisitMission(V& v, SaveData::MissionData& m)
{
    v.Bool("unlocked", m.unlocked);
    v.Float("missionTime", m.missionTime);
    v.Bool("objective1", m.objective1);
    v.Bool("objective2", m.objective2);
    v.Bool("objective3", m.objective3);
}

template <class V> void VisitSideQuest(V& v, SaveData::SideQuestData& q)
{
    v.Bool("unlocked", q.unlocked);
    v.Bool("objective", q.objective);
}

template <class V> void VisitShipData(V& v, SaveData::ShipData& s)
{
    v.Int("ship_Gold", s.ship_Gold);
    v.Int("ship_HP", s.ship_HP);
    v.Int("ship_Armor", s.ship_Armor);
    v.Int("ship_Repair", s.ship_Repair);
    v.Int("ship_DMG", s.ship_DMG);
    v.Int("ship_Stack", s.ship_Stack);
    v.Int("ship_BulletSpeed", s.ship_BulletSpeed);
    v.Int("ship_LuckLevel", s.ship_LuckLevel);
    v.Float("ship_Reload", s.ship_Reload);
    v.Float("ship_Speed", s.ship_Speed);
    v.Int("ship_SpeedNbr", s.ship_SpeedNbr);
    v.Int("ship_ArmorNbr", s.ship_ArmorNbr);
    v.Int("ship_RepairNbr", s.ship_RepairNbr);
    v.Int("ship_FireNbr", s.ship_FireNbr);
}

template <class V> void VisitStoreData(V& v, SaveData::StoreData& s)
{
    v.Int("HPTier", s.HPTier);
    v.Int("armorTier", s.armorTier);
    v.Int("repairTier", s.repairTier);
    v.Int("DMGTier", s.DMGTier);
    v.Int("reloadTier", s.reloadTier);
    v.Int("stackTier", s.stackTier);
    v.Int("speedTier", s.speedTier);
    v.Int("distanceTier", s.distanceTier);
    v.Int("luckTier", s.luckTier);
}

template <class V> void VisitSaveData(V& v, SaveData& d)
{
    v.ShipList("ShipDefinitionDatas", d.ShipDefinitionDatas);
    v.ConsumableList("ConsumableDefinitionDatas", d.ConsumableDefinitionDatas);
    v.OptStr("data_Email", d.data_Email);
    v.OptStr("data_EmailSaveRequired", d.data_EmailSaveRequired);
    v.Bool("data_Rumble", d.data_Rumble);
    v.Float("data_RumbleMulti", d.data_RumbleMulti);
    v.OptStr("data_Langage", d.data_Langage);
    v.Float("data_Music", d.data_Music);
    v.Float("data_FX", d.data_FX);
    v.Float("data_Voices", d.data_Voices);
    v.Int("data_Fullscreen", d.data_Fullscreen);
    v.Int("data_ScreenWidth", d.data_ScreenWidth);
    v.Int("data_ScreenHeight", d.data_ScreenHeight);
    v.Int("data_Refresh", d.data_Refresh);
    v.Int("data_ScreenOrient", d.data_ScreenOrient);
    v.Int("data_NPCScale", d.data_NPCScale);
    v.Bool("data_Bloom", d.data_Bloom);
    v.Int("data_ControlsSet", d.data_ControlsSet);
    v.Bool("data_TutoComplete", d.data_TutoComplete);
    v.OptStr("data_CaptName", d.data_CaptName);
    v.Float("data_TimePassed", d.data_TimePassed);
    v.Int("data_KillPirates", d.data_KillPirates);
    v.Int("data_KillMerchants", d.data_KillMerchants);
    v.Int("data_KillGuards", d.data_KillGuards);
    v.Int("data_Deaths", d.data_Deaths);
    v.Int("data_Cannons", d.data_Cannons);
    v.Int("data_Hits", d.data_Hits);
    v.Int("data_HitMiss", d.data_HitMiss);
    v.Int("data_BuildingShooted", d.data_BuildingShooted);
    v.Int("data_CasualtiesKilled", d.data_CasualtiesKilled);
    v.Int("data_Multiplier", d.data_Multiplier);
    v.Int("data_BestGoldInOneRun", d.data_BestGoldInOneRun);
    v.Int("data_PlayerAvatarNumber", d.data_PlayerAvatarNumber);
    v.Int("data_CurrentFrellID", d.data_CurrentFrellID);
    v.Int("data_PlayerLvl", d.data_PlayerLvl);
    v.Int("data_GlobalExperience", d.data_GlobalExperience);
    v.Int("data_ExperienceOnCurrentLevel", d.data_ExperienceOnCurrentLevel);
    v.Int("data_GoldInSoloMod", d.data_GoldInSoloMod);
    v.Int("data_GoldInLair", d.data_GoldInLair);
    v.Int("data_GoldBarInLair", d.data_GoldBarInLair);
    v.OptStr("data_MoneySpent", d.data_MoneySpent);
    v.Int("data_GoldSpent", d.data_GoldSpent);
    v.Int("data_GoldRecord", d.data_GoldRecord);
    v.Int("data_GameNumber", d.data_GameNumber);
    v.Int("data_OnlineGameNumber", d.data_OnlineGameNumber);
    v.Int("data_SoloGameNumber", d.data_SoloGameNumber);
    v.OptStr("data_CurrentRegion", d.data_CurrentRegion);
    v.BoolArray("data_actsUnlocked", d.data_actsUnlocked);
    v.Bool("data_StoreUnlocked", d.data_StoreUnlocked);
    v.Bool("data_SideQuestsUnlocked", d.data_SideQuestsUnlocked);
    // The two tables are paired by index: 0 to 10 are the A1 missions, 11 to 20 A2 and 21 to 25
    // A3. The static_assert compares only their lengths, so two swapped names would compile and
    // store one mission under the key of another.
    SaveData::MissionData* missions[] = {
        &d.data_A1M0, &d.data_A1M1, &d.data_A1M2, &d.data_A1M3,  &d.data_A1M4, &d.data_A1M5, &d.data_A1M6,
        &d.data_A1M7, &d.data_A1M8, &d.data_A1M9, &d.data_A1M10, &d.data_A2M1, &d.data_A2M2, &d.data_A2M3,
        &d.data_A2M4, &d.data_A2M5, &d.data_A2M6, &d.data_A2M7,  &d.data_A2M8, &d.data_A2M9, &d.data_A2M10,
        &d.data_A3M1, &d.data_A3M2, &d.data_A3M3, &d.data_A3M4,  &d.data_A3M5};
    const char* missionNames[] = {"data_A1M0", "data_A1M1", "data_A1M2",  "data_A1M3", "data_A1M4",  "data_A1M5",
                                  "data_A1M6", "data_A1M7", "data_A1M8",  "data_A1M9", "data_A1M10", "data_A2M1",
                                  "data_A2M2", "data_A2M3", "data_A2M4",  "data_A2M5", "data_A2M6",  "data_A2M7",
                                  "data_A2M8", "data_A2M9", "data_A2M10", "data_A3M1", "data_A3M2",  "data_A3M3",
                                  "data_A3M4", "data_A3M5"};
    static_assert(std::size(missions) == std::size(missionNames));
    // The lambda takes auto because sub is a Writer when encoding and a Reader when decoding.
    for (std::size_t i = 0; i < std::size(missions); ++i)
        v.Record(missionNames[i], MISSION_DATA, [&](auto& sub) { VisitMission(sub, *missions[i]); });
    v.Record("data_SQ1", SIDE_QUEST_DATA, [&](auto& sub) { VisitSideQuest(sub, d.data_SQ1); });
    v.Record("data_SQ2", SIDE_QUEST_DATA, [&](auto& sub) { VisitSideQuest(sub, d.data_SQ2); });
    v.Record("data_SQ3", SIDE_QUEST_DATA, [&](auto& sub) { VisitSideQuest(sub, d.data_SQ3); });
    v.Record("data_Ship", SHIP_DATA, [&](auto& sub) { VisitShipData(sub, d.data_Ship); });
    v.Record("data_Store", STORE_DATA, [&](auto& sub) { VisitStoreData(sub, d.data_Store); });
}

// ---------------------------------------------------------------- writer

class Writer
{
public:
    // Replaces whatever the target held with a new object, which is how a null entry becomes a
    // record. Only a pointer is kept, so the target must outlive the writer.
    Writer(Json& object, const char* typeName) : object_(&object)
    {
        *object_ = Json::Object();
        object_->Set(TYPE_KEY, typeName);
    }

    // The values come in as non-const references only to match the Reader's signatures; no method
    // of this class may change them.
    void Int(const char* name, int& value) { object_->Set(name, value); }
    // Widening to double is exact, so the reader's narrowing gives back the same float.
    void Float(const char* name, float& value) { object_->Set(name, static_cast<double>(value)); }
    void Bool(const char* name, bool& value) { object_->Set(name, value); }
    void Str(const char* name, std::string& value) { object_->Set(name, value); }
    void OptStr(const char* name, std::optional<std::string>& value)
    {
        // An absent text is stored as null and not left out, because the reader treats a missing
        // key as a failure.
        object_->Set(name, value ? Json(*value) : Json());
    }
    template <class E> void Enum(const char* name, E& value, int /*maxValue*/)
    {
        object_->Set(name, static_cast<int>(value));
    }
    void BoolArray(const char* name, std::array<bool, 3>& values)
    {
        Json array = Json::Array();
        for (bool b : values)
            array.Push(b);
        object_->Set(name, array);
    }
    void Storage(const char* name, UpgradableShipDefinition::ItemStorage& storage)
    {
        // Each item becomes an array of two numbers, so id 7 with count 3 is stored as [7, 3]. The
        // order of the storage is kept.
        Json array = Json::Array();
        for (const auto& [id, count] : storage)
        {
            Json pair = Json::Array();
            pair.Push(id);
            pair.Push(count);
            array.Push(pair);
        }
        object_->Set(name, array);
    }
    template <class F> void Record(const char* name, const char* typeName, F&& visit)
    {
        Json child;
        Writer sub(child, typeName);
        visit(sub);
        object_->Set(name, child);
    }
    void ShipList(const char* name, std::shared_ptr<SaveData::ShipDefinitionList>& list)
    {
        // A null list is stored as null and an empty one as an empty array, which lets the reader
        // restore the difference.
        if (!list)
        {
            object_->Set(name, Json());
            return;
        }
        Json array = Json::Array();
        for (const auto& ship : *list)
        {
            Json entry; // stays null for a null entry
            // The derived type must be tested first: an upgradable ship is also a ShipDefinition,
            // and the second branch would drop its upgrade and storage fields. The cast of a null
            // pointer gives null, so a null entry passes both tests.
            if (auto* upgradable = dynamic_cast<UpgradableShipDefinition*>(ship.get()))
            {
                Writer sub(entry, UPGRADABLE_SHIP_DEFINITION);
                VisitUpgradableShip(sub, *upgradable);
            }
            else if (ship)
            {
                Writer sub(entry, SHIP_DEFINITION);
                VisitShip(sub, *ship);
            }
            array.Push(entry);
        }
        object_->Set(name, array);
    }
    void ConsumableList(const char* name, std::shared_ptr<SaveData::ConsumableDefinitionList>& list)
    {
        if (!list)
        {
            object_->Set(name, Json());
            return;
        }
        Json array = Json::Array();
        for (const auto& item : *list)
        {
            // Stays null for a null item, so the items after it keep their positions in the list.
            Json entry;
            if (item)
            {
                Writer sub(entry, CONSUMABLE_DEFINITION);
                VisitConsumable(sub, *item);
            }
            array.Push(entry);
        }
        object_->Set(name, array);
    }

private:
    Json* object_;
};

// ---------------------------------------------------------------- reader

class Reader
{
public:
    // Nested readers receive the same why text but keep their own count and state. A wrong type
    // name fails here, before any field is read, and callers test Ok before they start the visit.
    Reader(const Json& object, const char* typeName, std::string& why) : object_(object), why_(&why)
    {
        if (object.Get(TYPE_KEY).String() != std::optional<std::string>(typeName))
            Fail(std::string("not a ") + typeName + " record");
    }
    // Every field read, and nothing else present.
    bool Finish()
    {
        // The 1 is the type name. A side quest has two fields, so its object must have three
        // entries. Missing fields have already failed in Field, so a difference here means extra
        // ones.
        if (ok_ && object_.Size() != read_ + 1)
            Fail("unexpected fields in a record");
        return ok_;
    }
    bool Ok() const { return ok_; }

    // This pattern repeats in the methods below: an empty result from Field means the reader has
    // already failed, and the target is left as it was.
    void Int(const char* name, int& value)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsInteger())
            return Fail(std::string(name) + " is not a whole number");
        const auto n = v->Int();
        // The range is checked on the wide number before the cast, so 3000000000 is refused
        // instead of ending up as some other int.
        if (!n || *n < INT_MIN || *n > INT_MAX)
            return Fail(std::string(name) + " is out of range");
        value = static_cast<int>(*n);
    }
    void Float(const char* name, float& value)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsNumber())
            return Fail(std::string(name) + " is not a number");
        value = static_cast<float>(*v->Number());
    }
    void Bool(const char* name, bool& value)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsBool())
            return Fail(std::string(name) + " is not a flag");
        value = *v->Bool();
    }
    void Str(const char* name, std::string& value)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsString())
            return Fail(std::string(name) + " is not a text");
        value = *v->String();
    }
    void OptStr(const char* name, std::optional<std::string>& value)
    {
        auto v = Field(name);
        if (!v)
            return;
        // Null is a valid value here and clears the target, whereas Str refuses it.
        if (v->IsNull())
        {
            value.reset();
            return;
        }
        if (!v->IsString())
            return Fail(std::string(name) + " is not a text");
        value = *v->String();
    }
    template <class E> void Enum(const char* name, E& value, int maxValue)
    {
        int number = 0;
        Int(name, number);
        // Needed because a failed Int leaves number at 0, which would pass the range test below
        // and be stored as a real value.
        if (!ok_)
            return;
        if (number < 0 || number > maxValue)
            return Fail(std::string(name) + " is not a known value");
        value = static_cast<E>(number);
    }
    void BoolArray(const char* name, std::array<bool, 3>& values)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsArray() || v->Size() != values.size())
            return Fail(std::string(name) + " is not three flags");
        // Flags ahead of a bad one are already stored when this fails, which does no harm because
        // Decode then discards the whole record.
        for (std::size_t i = 0; i < values.size(); ++i)
        {
            auto b = v->At(i).Bool();
            if (!b)
                return Fail(std::string(name) + " is not three flags");
            values[i] = *b;
        }
    }
    void Storage(const char* name, UpgradableShipDefinition::ItemStorage& storage)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (!v->IsArray() || v->Size() > MAX_LIST_ENTRIES)
            return Fail(std::string(name) + " is not a storage list");
        // The stored list replaces what the new ship held by default; without this the entries
        // would be appended to it.
        storage.clear();
        for (const Json& pair : v->Elements())
        {
            const auto id = pair.At(0).Int();
            const auto count = pair.At(1).Int();
            if (!pair.IsArray() || pair.Size() != 2 || !id || !count)
                return Fail(std::string(name) + " holds a bad entry");
            // Ids start at 0 but counts at 1, so [0, 1] is accepted and [7, 0] refuses the file.
            // The writer does not check this, so a storage must not hold a zero count when it is
            // saved.
            if (*id < 0 || *id > INT_MAX || *count < 1 || *count > INT_MAX)
                return Fail(std::string(name) + " holds a bad entry");
            storage.emplace_back(static_cast<int>(*id), static_cast<int>(*count));
        }
    }
    template <class F> void Record(const char* name, const char* typeName, F&& visit)
    {
        auto v = Field(name);
        if (!v)
            return;
        // The nested record has its own field count, so its entries do not disturb the count of
        // the outer one.
        Reader sub(*v, typeName, *why_);
        if (sub.Ok())
            visit(sub);
        // Sets the flag directly instead of calling Fail, since the nested reader has already put
        // its reason in the shared text.
        if (!sub.Finish())
            ok_ = false;
    }
    void ShipList(const char* name, std::shared_ptr<SaveData::ShipDefinitionList>& list)
    {
        List(name, list,
             [this](const Json& entry) -> std::shared_ptr<ShipDefinition>
             {
                 // Picks the class to create from the stored type name. Any other name goes to the
                 // plain ship reader, whose constructor refuses it unless it is ShipDefinition.
                 const bool upgradable =
                     entry.Get(TYPE_KEY).String() == std::optional<std::string>(UPGRADABLE_SHIP_DEFINITION);
                 if (upgradable)
                 {
                     auto ship = std::make_shared<UpgradableShipDefinition>();
                     Reader sub(entry, UPGRADABLE_SHIP_DEFINITION, *why_);
                     if (sub.Ok())
                         VisitUpgradableShip(sub, *ship);
                     return sub.Finish() ? ship : nullptr;
                 }
                 auto ship = std::make_shared<ShipDefinition>();
                 Reader sub(entry, SHIP_DEFINITION, *why_);
                 if (sub.Ok())
                     VisitShip(sub, *ship);
                 // Null means failure here, not an empty entry: List handles null entries itself
                 // before it calls this function.
                 return sub.Finish() ? ship : nullptr;
             });
    }
    void ConsumableList(const char* name, std::shared_ptr<SaveData::ConsumableDefinitionList>& list)
    {
        List(name, list,
             [this](const Json& entry) -> std::shared_ptr<ConsumableDefinition>
             {
                 auto item = std::make_shared<ConsumableDefinition>();
                 Reader sub(entry, CONSUMABLE_DEFINITION, *why_);
                 if (sub.Ok())
                     VisitConsumable(sub, *item);
                 return sub.Finish() ? item : nullptr;
             });
    }

private:
    template <class T, class F>
    void List(const char* name, std::shared_ptr<std::vector<std::shared_ptr<T>>>& list, F&& readEntry)
    {
        auto v = Field(name);
        if (!v)
            return;
        if (v->IsNull())
        {
            list.reset();
            return;
        }
        if (!v->IsArray() || v->Size() > MAX_LIST_ENTRIES)
            return Fail(std::string(name) + " is not a list");
        // Filled separately and handed over only at the end, so a bad entry leaves the caller's
        // list unchanged.
        auto out = std::make_shared<std::vector<std::shared_ptr<T>>>();
        for (const Json& entry : v->Elements())
        {
            if (entry.IsNull())
            {
                // Keeps the empty place, so positions in the list match those that were saved.
                out->push_back(nullptr);
                continue;
            }
            auto record = readEntry(entry);
            if (!record)
            {
                ok_ = false;
                return;
            }
            out->push_back(std::move(record));
        }
        list = std::move(out);
    }

    // All field reads pass through here. After the first failure it returns nothing, so the rest
    // of a visit runs through without effect. A key that is present with a null value still
    // returns a Json and is counted, unlike a missing key.
    std::optional<Json> Field(const char* name)
    {
        if (!ok_)
            return std::nullopt;
        if (!object_.Has(name))
        {
            Fail(std::string("missing field ") + name);
            return std::nullopt;
        }
        ++read_;
        return object_.Get(name);
    }
    void Fail(std::string why)
    {
        // Only the first reason is kept, and the text is tested as well as the flag because a
        // nested reader may already have written to it.
        if (ok_ && why_->empty())
            *why_ = std::move(why);
        ok_ = false;
    }

    Json object_;
    std::string* why_;
    // Counts the fields found so far, without the type name.
    std::size_t read_ = 0;
    bool ok_ = true;
};

} // namespace

std::string Encode(const SaveData& record)
{
    Json root;
    // A writer method that assigned to its argument would change the caller's const record, so the
    // cast below relies on Writer leaving values alone.
    Writer writer(root, SAVE_DATA);
    // The writer only reads; the visit is shared with the reader, which fills.
    VisitSaveData(writer, const_cast<SaveData&>(record));
    return root.ToCbor();
}

std::shared_ptr<SaveData> Decode(std::string_view bytes, std::string& why)
{
    // Fail writes only into an empty text, so a message left from an earlier call would hide the
    // new reason. After success why is empty.
    why.clear();
    if (bytes.empty())
    {
        why = "empty file";
        return nullptr;
    }
    // Tested before parsing, so an oversized file costs no decoding work.
    if (bytes.size() > MAX_FILE_BYTES)
    {
        why = "file too large";
        return nullptr;
    }
    // Bounded, so a hostile file can neither exhaust the stack nor the memory.
    engine::JsonLimits limits;
    limits.maxDepth = MAX_DEPTH;
    limits.maxStringBytes = MAX_STRING_BYTES;
    limits.maxEntries = MAX_LIST_ENTRIES;
    std::optional<Json> root = Json::FromCbor(bytes, limits);
    if (!root)
    {
        why = "not a readable record graph";
        return nullptr;
    }
    // Reads into a new record, so a failure leaves the records the caller already has untouched.
    auto record = std::make_shared<SaveData>();
    Reader reader(*root, SAVE_DATA, why);
    if (reader.Ok())
        VisitSaveData(reader, *record);
    // Called even if the constructor or the visit failed, since it returns the final state in each
    // case; on success it also makes sure nothing in the outermost object was left unread.
    if (!reader.Finish())
        return nullptr;
    return record;
}

} // namespace game::savefile
