/*
 * Keeps one game instance's settings, ship and consumable catalogues, fleet, mail and friends, and
 * answers queries on them. loadConfiguration() does its work once: it pulls the saved settings
 * through ReloadData(), fits the screen fields to the display and then creates the input objects
 * through the hooks. List queries go through Filter(), which hands out the stored pointers, so a
 * change made to a result reaches the catalogue. Built-in tables step in when the ship or
 * consumable catalogue is empty. The experience functions at the end share one per-level cost
 * formula and touch no catalogue.
 */
#include "core/GameConfigurationManager.h"

#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/StringExtensions.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TextHelpers.h"
#include "engine/input/InputDevices.h"
#include "engine/services/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

namespace game
{
namespace
{

// The two values of screenOrient the code acts on. With any other value ReloadData() stops after
// copying the settings, and loadConfiguration() leaves the display orientation, ortho limits and
// pointer area as they were.
constexpr int PORTRAIT = 1;
constexpr int LANDSCAPE = 3;
// Portrait allows ortho sizes from 40 to 70, landscape from 32 to 105. loadConfiguration() and
// ApplyOrientationLimits() both assign these limits, so the two have to stay in step.
constexpr float PORTRAIT_ORTHO_MAX = 70.0f;
constexpr float PORTRAIT_ORTHO_MIN = 40.0f;
constexpr float PORTRAIT_POINTER_AREA = 1.65f;
constexpr float LANDSCAPE_ORTHO_MAX = 105.0f;
constexpr float LANDSCAPE_ORTHO_MIN = 32.0f;
constexpr float LANDSCAPE_POINTER_AREA = 1.1f;
// PlayHaptics() looks up the object with this tag and expects the ControllerDeviceSource on it;
// without either, no rumble is played.
constexpr const char* CANVAS_TAG = "Canvas";

using ShipType = ShipDefinition::ShipType;
using UserType = ShipDefinition::UserTypeAvailable;
using ConsumableType = ConsumableDefinition::ConsumableType;
using MailType = PlayerMailInGame::PlayerMailType;

// The table rows are filled by position, so the field order is part of the data: swapping two int
// fields still compiles and silently exchanges their values. The first row reads as hull 80,
// hullEver 80, armour 100, armourEver 100, mass 75, speed 4.9 and turn 135.
struct FallbackShip
{
    int id;
    // FillFallbackCatalogue() appends ".Name" and ".Description" to this, so BoatShip01 looks up
    // BoatShip01.Name. Rows may share a stem, as the first two do; the id is what tells them
    // apart.
    const char* keyStem;
    const char* sprite;
    // From here to turn the order is that of the ShipPhysicDefine() arguments, and from
    // shootingDelay to price that of ShipWeaponAndStackDefinition().
    int hull, hullEver, armour, armourEver;
    float mass, speed;
    int turn;
    float width, length, offsetX, offsetY;
    int bulletDamage, bulletSpeed, repairCapacity;
    ShipType type;
    UserType user;
    float shootingDelay;
    int cannons;
    float reload, repair;
    int slots, stack, price;
};

// Stands in for the catalogue when the definition download failed. 100100501's speed of 69 is
// the table's own figure.
constexpr FallbackShip FALLBACK_SHIPS[] = {
    {100100201, "BoatCorvette01", "Pirate_Corvette_01", 80,  80, 100,  100, 75, 4.9f, 135,  1, 4.3f, 0, 0.3f, 20, 10,
     100,       ShipType::Sloop,  UserType::Player,     100, 6,  2.2f, 3,   4,  1,    60000},
    {100100103, "BoatCorvette01", "Pirate_Corvette_01", 80,  80, 100,  100, 75, 4.9f, 135,  1, 4.3f, 0, 0.3f, 20, 10,
     100,       ShipType::Sloop,  UserType::Player,     100, 4,  2.2f, 3,   4,  1,    60000},
    {100100402, "BoatShip01",    "Enemy_Ship_01", 50,  50, 0,    50, 200, 4.9f, 90,       1, 4.2f, 0, 0.2f, 20, 15,
     0,         ShipType::Sloop, UserType::NPC,   150, 6,  2.2f, 3,  0,   1,    200000000},
    {100100403, "BoatShip02",       "Enemy_Ship_02", 100, 100, 0,    50, 200, 4.9f, 90,       1, 4.8f, 0, 0.2f, 20, 15,
     0,         ShipType::Corvette, UserType::NPC,   150, 8,   2.2f, 3,  0,   1,    200000000},
    {100100404, "BoatShip03",       "Enemy_Ship_03", 200, 200, 0,    50, 200, 4.3f, 68,       1, 6, 0, 0.2f, 30, 16,
     0,         ShipType::Corvette, UserType::NPC,   150, 16,  2.2f, 3,  0,   1,    200000000},
    {100100405, "BoatShip04",      "Enemy_Ship_04", 300, 300, 0,    50, 200, 4.3f, 68,       1, 7, 0, 0.2f, 36, 18,
     0,         ShipType::Galleon, UserType::NPC,   150, 10,  1.5f, 3,  0,   1,    200000000},
    {100100406, "BoatShip05",      "Enemy_Ship_05", 500, 500, 200,  200, 400, 4.3f, 68,       1, 8.5f, 0, 0.2f, 50, 18,
     0,         ShipType::Galleon, UserType::NPC,   150, 24,  1.7f, 3,   0,   1,    200000000},
    {100100501,
     "BoatShip05",
     "Enemy_Ship_05",
     500,
     500,
     0,
     50,
     600,
     69,
     250,
     0.9f,
     5.25f,
     0.05f,
     0,
     20,
     15,
     150,
     ShipType::Corvette,
     UserType::NPC,
     150,
     8,
     0.9f,
     1.5f,
     0,
     1,
     200000000},
};

// Also filled by position, with three neighbouring ints that are easy to mix up: 1200, 10, 30 in
// the HolyHourglass row becomes goldCost 1200, duration 10 and coolDownDuration 30.
struct FallbackItem
{
    int id;
    const char* key; // sprite name and localisation stem after "Bonus."
    int price, duration, coolDown;
    ConsumableType type;
};

// Stands in for the item table until the backend's arrives (offline, guests, a failed download);
// the same rows as the backend's own table.
constexpr FallbackItem FALLBACK_ITEMS[] = {
    {100101101, "HellFire", 800, 0, 5, ConsumableType::BulletWeapon},
    {100101102, "ChainedBullets", 800, 0, 5, ConsumableType::BulletWeapon},
    {100101103, "Firebrand", 1000, 0, 5, ConsumableType::BulletWeapon},
    {100101104, "DragonShot", 1200, 0, 5, ConsumableType::BulletWeapon},
    {100101105, "Mines", 1000, 0, 5, ConsumableType::BulletWeapon},
    {100101106, "Oil", 900, 0, 5, ConsumableType::BulletWeapon},
    {100101201, "HolyHammer", 1500, 0, 30, ConsumableType::Power},
    {100101202, "ArmoredSoul", 1500, 0, 30, ConsumableType::Power},
    {100101203, "HolyHourglass", 1200, 10, 30, ConsumableType::Power},
    {100101204, "DragonBreath", 1000, 10, 30, ConsumableType::Power},
    {100101205, "Choirs", 1500, 10, 30, ConsumableType::Power},
    {100101206, "DamageBoost", 1500, 10, 30, ConsumableType::Power},
};

// All is a wildcard on either side: a record marked All suits a search for Player, and a search
// for All accepts an NPC record. NPC against Player fails. The rent ship queries don't use this
// and compare the user type exactly.
bool UserTypeMatches(UserType record, UserType wanted)
{
    return record == wanted || wanted == UserType::All || record == UserType::All;
}

using engine::text::Lower;

// Null entries are skipped before pred runs, so predicates may take a reference without a check.
// The result keeps the source order and points at the same objects as the source; an empty source
// gives an empty list.
template <class List, class Pred> List Filter(const List& source, Pred pred)
{
    List out;
    for (const auto& entry : source)
        if (entry && pred(*entry))
            out.push_back(entry);
    return out;
}

// A linear search that skips null entries. If an id occurs twice the earlier entry wins, and an
// unknown id gives a null pointer the caller has to test.
template <class List> typename List::value_type FirstWithId(const List& list, int id)
{
    for (const auto& entry : list)
        if (entry && entry->entityID == id)
            return entry;
    return nullptr;
}

// One set for the whole process, shared by all game instances. Being a function-local static, it
// is built on first use and so doesn't depend on the initialisation order of other source files.
GameConfigurationManager::InputHooks& DefaultInputHooks()
{
    static GameConfigurationManager::InputHooks hooks;
    return hooks;
}

// The match is exact and case-sensitive: "Debug" is recognised, "debug" is not. An unknown name
// gives nullopt, which lets the constructor keep the default flavour instead of forcing one.
std::optional<GameConfigurationManager::AppLaunchType> LaunchTypeFromName(std::string_view name)
{
    using Launch = GameConfigurationManager::AppLaunchType;
    if (name == "Release")
        return Launch::Release;
    if (name == "Debug")
        return Launch::Debug;
    if (name == "Dev")
        return Launch::Dev;
    if (name == "DevLocal")
        return Launch::DevLocal;
    return std::nullopt;
}

} // namespace

// The arguments go by position and many neighbours are ints, so a swapped pair such as gameNumber
// and onlineGameNumber compiles without complaint. moneySpent and lastActionDate are strings, and
// like the name they are taken by value and moved in.
GameConfigurationManager::Friend::Friend(int playerAccountIDValue, int avatarIDValue, std::string playerNameValue,
                                         int currentFrellIDValue, int currentLevelValue, int globalExperienceValue,
                                         int goldBarInLairValue, int goldInLairValue, std::string moneySpentValue,
                                         int bestGoldInOneRunValue, int gameNumberValue, int onlineGameNumberValue,
                                         int soloGameNumberValue, int goldSpentValue, bool onlineStatusValue,
                                         std::string lastActionDateValue)
    : playerAccountID(playerAccountIDValue), avatarID(avatarIDValue), playerName(std::move(playerNameValue)),
      currentFrellID(currentFrellIDValue), currentLevel(currentLevelValue), globalExperience(globalExperienceValue),
      goldBarInLair(goldBarInLairValue), goldInLair(goldInLairValue), moneySpent(std::move(moneySpentValue)),
      bestGoldInOneRun(bestGoldInOneRunValue), gameNumber(gameNumberValue), onlineGameNumber(onlineGameNumberValue),
      soloGameNumber(soloGameNumberValue), goldSpent(goldSpentValue), onlineStatus(onlineStatusValue),
      lastActionDate(std::move(lastActionDateValue))
{
}

// Reads only the launch type; the save, the display and the input hooks are first touched in
// loadConfiguration(). If the Settings service is absent or its launchType is unknown,
// appLaunchType keeps its initial value.
GameConfigurationManager::GameConfigurationManager(engine::GameInstance& instance)
    : inputHooks(DefaultInputHooks()), instance_(&instance)
{
    if (const auto* settings = instance.FindService<engine::Settings>())
        if (auto flavour = LaunchTypeFromName(settings->launchType))
            appLaunchType = *flavour;
}

// Replaces the whole set, so hooks left out of the new one are gone as well. The constructor
// initialises inputHooks from here.
void GameConfigurationManager::SetDefaultInputHooks(InputHooks hooks)
{
    DefaultInputHooks() = std::move(hooks);
}

// Resolves through whichever instance is current at the time of the call. Code that already holds
// an instance should use Of(), which doesn't depend on that.
GameConfigurationManager& GameConfigurationManager::Get()
{
    return engine::CurrentInstance().Service<GameConfigurationManager>();
}

GameConfigurationManager& GameConfigurationManager::Of(engine::GameInstance& instance)
{
    return instance.Service<GameConfigurationManager>();
}

// ---------------------------------------------------------------- start-up and settings

void GameConfigurationManager::loadConfiguration()
{
    // The input hooks may be missing (tests, servers), so the flag, not only the input object,
    // marks the configuration as loaded.
    if (varnholtCtrl || loaded_)
        return;
    loaded_ = true;
    // Has to come first: the orientation branch below tests the screenOrient this call reads from
    // the save, and the mobile block at the end uses its refreshRate.
    ReloadData();

    InGameGroupFarmingSize = 0.1f;
    TargetGroupWeightForPlayers = 1.5f;
    MiniMapViewOrthoSize = 140.0f;
    TargetGroupWeightForLocalPlayers = 21.0f;
    DistanceMaxForExcludePlayerOnTargetGroup = 70.0f;

    engine::Display& display = instance_->Service<engine::Display>();
    // Either source is enough: the settings can mark the run as mobile even when the display
    // doesn't report it.
    const bool mobilePlatform = display.IsMobile() || instance_->Service<engine::Settings>().IsMobile();
    appDevice = mobilePlatform ? AppDeviceType::Mobile : AppDeviceType::PC;

    if (screenOrient == PORTRAIT)
    {
        display.SetOrientation(engine::ScreenOrientation::Portrait);
        // Both fields describe the landscape-oriented size.
        screenWidth = display.Height();
        // A portrait display 1080 wide and 1920 high thus gives screenWidth 1920 and screenHeight
        // 1080. These replace the saved sizes that ReloadData() has just copied.
        screenHeight = display.Width();
        InGameOrthoSizeMax = PORTRAIT_ORTHO_MAX;
        InGameOrthoSizeMin = PORTRAIT_ORTHO_MIN;
        PointerMaxArea = PORTRAIT_POINTER_AREA;
    }
    else if (screenOrient == LANDSCAPE)
    {
        display.SetOrientation(engine::ScreenOrientation::Landscape);
        screenWidth = display.Width();
        screenHeight = display.Height();
        InGameOrthoSizeMax = LANDSCAPE_ORTHO_MAX;
        InGameOrthoSizeMin = LANDSCAPE_ORTHO_MIN;
        PointerMaxArea = LANDSCAPE_POINTER_AREA;
    }
    // Raised on this first load whatever the orientation; a later ReloadData() alone doesn't raise
    // it.
    screenChanged = HasScreenChanged::Yes;

    // Each hook is tested on its own, so a partly filled set works. Without addBindingDisplayName,
    // for instance, the listener is still stored but gets no display names.
    if (inputHooks.createInputActions)
        varnholtCtrl = inputHooks.createInputActions();
    if (inputHooks.getInputManagerListener)
        lastInputManagerListener = inputHooks.getInputManagerListener();
    // The listener is dereferenced below, so a hook that returned nothing has to be caught here
    // too.
    if (lastInputManagerListener && inputHooks.addBindingDisplayName)
    {
        const std::string repair = StringExtensions::Localize("Repair");
        const std::string stack = StringExtensions::Localize("Stack");
        inputHooks.addBindingDisplayName(*lastInputManagerListener, "Submit", repair);
        inputHooks.addBindingDisplayName(*lastInputManagerListener, "Back", stack);
        inputHooks.addBindingDisplayName(*lastInputManagerListener, "Submit", repair);
        inputHooks.addBindingDisplayName(*lastInputManagerListener, "Submit", repair);
    }

    // ReloadData() applies the frame rate only for the two known orientations. Repeating it here
    // covers mobile devices whose saved orientation is neither of them.
    if (mobilePlatform)
    {
        display.SetTargetFrameRate(refreshRate);
        display.SetVSync(false);
    }
}

// Copies the saved settings over the fields and, unlike loadConfiguration(), has no guard, so it
// can run again whenever the save has changed. Values changed in the fields but not yet in the
// save are lost on such a call.
void GameConfigurationManager::ReloadData()
{
    const game::SaveData& sd = SaveDataManager::Of(*instance_).LoadDatas();
    screenMode = engine::Display::FullScreenModeFromNumber(sd.data_Fullscreen);
    // Saved sizes, not measured ones. On the first load loadConfiguration() overwrites both with
    // the display's size if the orientation is known.
    screenWidth = sd.data_ScreenWidth;
    screenHeight = sd.data_ScreenHeight;
    screenOrient = sd.data_ScreenOrient;
    NPCScale = sd.data_NPCScale;
    refreshRate = sd.data_Refresh;
    bloomState = sd.data_Bloom;
    RumbleMultiplier = sd.data_RumbleMulti;
    controlsSet = sd.data_ControlsSet;
    MusicVolumeSetting = sd.data_Music;
    SFXVolumeSetting = sd.data_FX;
    VoicesVolumeSetting = sd.data_Voices;
    RumbleSetting = sd.data_Rumble;
    // The saved name is optional; a save without one gives an empty string, so readers of this
    // field need no presence check.
    data_CaptName = sd.data_CaptName.value_or("");
    data_TutoComplete = sd.data_TutoComplete;
    data_Langage = sd.data_Langage;
    currentRegion = sd.data_CurrentRegion;
    // With an unknown orientation there are no limits to choose, so the method ends here. The
    // fields above are already updated, but the ortho limits, pointer area, frame rate and vsync
    // stay as they were.
    if (screenOrient != PORTRAIT && screenOrient != LANDSCAPE)
        return;
    ApplyOrientationLimits();
    engine::Display& display = instance_->Service<engine::Display>();
    // The player's saved frame rate, not a fixed 60: otherwise every settings refresh would
    // throw the choice away.
    display.SetTargetFrameRate(refreshRate);
    display.SetVSync(false);
}

// Treats everything except PORTRAIT as landscape, so the caller has to rule out other values
// first, as ReloadData() does. It changes only the three limits and leaves the display itself
// alone.
void GameConfigurationManager::ApplyOrientationLimits()
{
    const bool portrait = screenOrient == PORTRAIT;
    InGameOrthoSizeMax = portrait ? PORTRAIT_ORTHO_MAX : LANDSCAPE_ORTHO_MAX;
    InGameOrthoSizeMin = portrait ? PORTRAIT_ORTHO_MIN : LANDSCAPE_ORTHO_MIN;
    PointerMaxArea = portrait ? PORTRAIT_POINTER_AREA : LANDSCAPE_POINTER_AREA;
}

// Stops any running rumble, waits for the end of the frame, then drives both motors for the given
// number of seconds and stops them again. The duration isn't scaled, only the strength.
engine::Routine GameConfigurationManager::PlayHaptics(float leftMotor, float rightMotor, float duration)
{
    // This object lives as long as its instance, which outlives the component running this.
    engine::InputDevices& devices = instance_->Service<engine::InputDevices>();
    devices.ResetHaptics();
    co_await engine::EndOfFrame();
    // Looked up after the wait, so both the canvas and the device in use are those of the moment
    // the rumble would start. A missing canvas leaves the tracker null, which the next test
    // handles.
    const ControllerDeviceSource* tracker = nullptr;
    if (engine::GameObject* canvas = instance_->GetScene().FindWithTag(CANVAS_TAG))
        tracker = canvas->GetComponent<ControllerDeviceSource>();
    // No rumble without a gamepad, nor while the player is on the keyboard with a gamepad merely
    // plugged in. The reset above has already run, so leaving here keeps the motors still.
    if (!devices.CurrentGamepad() || !tracker || tracker->IsCurrentDeviceKeyboard())
        co_return;
    devices.ResetHaptics();
    // The player's multiplier scales both sides alike: motors 0.5 and 1.0 with a multiplier of 0.5
    // become 0.25 and 0.5. A multiplier of 0 silences the rumble but the routine still waits out
    // its duration.
    devices.SetMotorSpeeds(leftMotor * RumbleMultiplier, rightMotor * RumbleMultiplier);
    co_await engine::WaitSeconds(duration);
    // The speeds hold until they are changed, so without this reset the pad would go on rumbling
    // after the duration.
    devices.ResetHaptics();
}

// Nothing fades gradually: after the wait the alpha jumps to alphaColor in one step. The handle,
// rather than a plain pointer, lets the routine notice that the text was destroyed while it slept.
engine::Routine GameConfigurationManager::PanelTextsDisappear(engine::Handle<engine::Text> text, float alphaColor,
                                                              float duration)
{
    co_await engine::WaitSeconds(duration);
    engine::Text* label = text.Get(); // the line may have been removed meanwhile
    if (!label)
        co_return;
    label->color.a = alphaColor;
    if (label->outline)
        label->outlineColor.a = alphaColor;
}

// The same delayed jump for a whole panel. The children are collected after the wait, so elements
// added in the meantime are included.
engine::Routine GameConfigurationManager::PanelMobileDisappear(engine::Handle<engine::GameObject> panel,
                                                               float alphaColor, float duration)
{
    co_await engine::WaitSeconds(duration);
    // The panel can be destroyed during the wait, for example by a scene change, so the handle is
    // resolved only now and a null result ends the routine.
    engine::GameObject* root = panel.Get();
    if (!root)
        co_return;
    // UI objects carry a RectTransform, which makes it a handle on the whole tree. An object may
    // hold an image, a text, both or neither, so each is tested separately.
    for (engine::RectTransform* rect : root->GetComponentsInChildren<engine::RectTransform>())
    {
        engine::GameObject& object = rect->GetObject();
        if (auto* image = object.GetComponent<engine::Image>())
            image->color.a = alphaColor;
        if (auto* label = object.GetComponent<engine::Text>())
        {
            label->color.a = alphaColor;
            // The outline has a colour of its own; left alone it would remain visible around a
            // text that has gone transparent.
            if (label->outline)
                label->outlineColor.a = alphaColor;
        }
    }
}

// ---------------------------------------------------------------- look-ups

void GameConfigurationManager::FillFallbackCatalogue()
{
    // Starts from a fresh list, so calling this replaces the catalogue rather than adding to it.
    // Ship objects already handed out stay alive through their shared pointers but are no longer
    // part of the list.
    shipDefinitionList = ShipList();
    for (const FallbackShip& row : FALLBACK_SHIPS)
    {
        auto ship = std::make_shared<ShipDefinition>(row.id);
        // The text is resolved while the list is being filled, so it is in the language active at
        // that moment.
        ship->entityName = StringExtensions::Localize(std::string(row.keyStem) + ".Name");
        ship->spriteName = row.sprite;
        ship->entityDescription = StringExtensions::Localize(std::string(row.keyStem) + ".Description");
        ship->ShipPhysicDefine(row.hull, row.hullEver, row.armour, row.armourEver, row.mass, row.speed, row.turn);
        ship->width = row.width;
        ship->length = row.length;
        ship->offsetX = row.offsetX;
        ship->offsetY = row.offsetY;
        ship->bulletDamage = row.bulletDamage;
        ship->bulletSpeed = row.bulletSpeed;
        ship->repairCapacity = row.repairCapacity;
        ship->type = row.type;
        ship->userType = row.user;
        ship->ShipWeaponAndStackDefinition(row.shootingDelay, row.cannons, row.reload, row.repair, row.slots, row.stack,
                                           row.price);
        shipDefinitionList.push_back(std::move(ship));
    }
}

// Unlike the other look-ups this one may change the catalogue: an empty list is filled from the
// built-in table first. After that the list is no longer empty, so the table isn't loaded again.
// An id that is in neither gives null.
std::shared_ptr<ShipDefinition> GameConfigurationManager::GetBddShipDefinitionById(int engineID)
{
    if (shipDefinitionList.empty())
        FillFallbackCatalogue();
    return FirstWithId(shipDefinitionList, engineID);
}

// Has no built-in substitute: while the rent list is empty every id gives null. The owned ship
// look-up below behaves the same way.
std::shared_ptr<UpgradableShipDefinition> GameConfigurationManager::GetRentShipDefinitionById(int engineID) const
{
    return FirstWithId(shipRentDefinitionList, engineID);
}

std::shared_ptr<UpgradableShipDefinition> GameConfigurationManager::GetOwnedShipDefinitionById(int engineID) const
{
    return FirstWithId(ownedShipDefinitionList, engineID);
}

// Never triggers the built-in table. On an empty catalogue even 100100201 gives false until
// GetBddShipDefinitionById() has filled the list.
bool GameConfigurationManager::IsShipDefinitionById(int entityID) const
{
    return FirstWithId(shipDefinitionList, entityID) != nullptr;
}

// Goes through Consumables(), so with no downloaded table the built-in ids count as existing:
// 100101101 gives true.
bool GameConfigurationManager::IsConsumableDefinitionById(int entityID) const
{
    return FirstWithId(Consumables(), entityID) != nullptr;
}

std::shared_ptr<ConsumableDefinition> GameConfigurationManager::GetConsumableById(int entityID) const
{
    return FirstWithId(Consumables(), entityID);
}

// Chooses the list the consumable queries read. The built-in rows live in a list of their own, so
// consumableDefinitionList stays empty and a table stored there later takes over at the next call.
// The result is a reference to one of the two lists, so don't keep it across a change to them.
const GameConfigurationManager::ConsumableList& GameConfigurationManager::Consumables() const
{
    if (!consumableDefinitionList.empty())
        return consumableDefinitionList;
    // Built once, on first need. Later calls return the same objects, so a flag changed on one of
    // them is kept.
    if (fallbackConsumables_.empty())
        for (const FallbackItem& row : FALLBACK_ITEMS)
        {
            auto item = std::make_shared<ConsumableDefinition>(row.id);
            item->spriteName = row.key;
            item->entityKeyword = std::string("Bonus.") + row.key;
            // Holds the bare key for now, such as Bonus.Oil. EntityName() replaces it with the
            // localised text of Bonus.Oil.Name.
            item->entityName = item->entityKeyword;
            item->lockedInSaveData = item->lockedInCurrentGame = false;
            item->goldCost = row.price;
            item->duration = row.duration;
            item->coolDownDuration = row.coolDown;
            item->type = row.type;
            fallbackConsumables_.push_back(std::move(item));
        }
    return fallbackConsumables_;
}

// Gives Power for an unknown id, so the result alone doesn't prove that the item exists;
// IsConsumableDefinitionById() does. The loop runs to the end, so with a duplicated id the last
// entry decides, whereas GetConsumableById() returns the first.
ConsumableDefinition::ConsumableType GameConfigurationManager::GetConsumableTypeById(int entityID) const
{
    ConsumableType found = ConsumableType::Power;
    for (const auto& item : Consumables())
        if (item && item->entityID == entityID)
            found = item->type;
    return found;
}

std::shared_ptr<GameConfigurationManager::Friend> GameConfigurationManager::RetrieveFriendByPlayerId(int PlayerID) const
{
    for (const auto& f : friendList)
        if (f && f->playerAccountID == PlayerID)
            return f;
    return nullptr;
}

// Ignores case by lowering both sides, so "ANNE" finds "Anne". The whole name has to match, and if
// two friends differ only in case the first in the list is returned. Null means no match.
std::shared_ptr<GameConfigurationManager::Friend>
GameConfigurationManager::RetrieveFriendByPlayerName(std::string_view PlayerName) const
{
    const std::string wanted = Lower(PlayerName);
    for (const auto& f : friendList)
        if (f && Lower(f->playerName) == wanted)
            return f;
    return nullptr;
}

// ---------------------------------------------------------------- catalogue filters

GameConfigurationManager::ShipList
GameConfigurationManager::RetrieveShipDefinitionByTypeAndUserType(ShipType shipType, UserType userType) const
{
    return Filter(shipDefinitionList,
                  [&](const ShipDefinition& s) { return s.type == shipType && UserTypeMatches(s.userType, userType); });
}

// Asks for agreement between the save flag and the fleet. Unlocked means the flag is clear and the
// ship is owned; locked means the flag is set and it is not. A ship whose flag is clear but which
// isn't in the fleet appears in neither result.
GameConfigurationManager::ShipList
GameConfigurationManager::RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType shipType, UserType userType,
                                                                                 bool isLocked) const
{
    return Filter(shipDefinitionList,
                  [&](const ShipDefinition& s)
                  {
                      // Searches the fleet again for each catalogue ship, which is fine for short
                      // lists but grows with the product of the two sizes.
                      const bool owned = GetOwnedShipDefinitionById(s.entityID) != nullptr;
                      return s.type == shipType && UserTypeMatches(s.userType, userType) &&
                             s.lockedInSaveData == isLocked && owned == !isLocked;
                  });
}

// Looks at the save flag alone. It can therefore return a ship as unlocked that the query above
// leaves out because the fleet doesn't contain it.
GameConfigurationManager::ShipList
GameConfigurationManager::RetrieveShipDefinitionByUserTypeAndLockedStatus(UserType userType, bool isLocked) const
{
    return Filter(shipDefinitionList, [&](const ShipDefinition& s)
                  { return UserTypeMatches(s.userType, userType) && s.lockedInSaveData == isLocked; });
}

// This and the following shortcuts only fix the arguments. Records marked All are returned for
// Player as well as for NPC, so the two results can overlap.
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveSloopShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Sloop, UserType::Player);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveCorvetteShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Corvette, UserType::Player);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveGalleonShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Galleon, UserType::Player);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveSloopShipDefinitionForNPC() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Sloop, UserType::NPC);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveCorvetteShipDefinitionForNPC() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Corvette, UserType::NPC);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveGalleonShipDefinitionForNPC() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Galleon, UserType::NPC);
}
// Searching for All switches the user type test off: player, NPC and shared ships of the type all
// come back.
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveSloopShipDefinition() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Sloop, UserType::All);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveCorvetteShipDefinition() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Corvette, UserType::All);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveGalleonShipDefinition() const
{
    return RetrieveShipDefinitionByTypeAndUserType(ShipType::Galleon, UserType::All);
}
// Needs the fleet to be loaded: with an empty owned list the unlocked queries return nothing,
// whatever the save flags say.
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveUnLockedSloopShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Sloop, UserType::Player, false);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveUnLockedCorvetteShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Corvette, UserType::Player, false);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveUnLockedGalleonShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Galleon, UserType::Player, false);
}
// The counterpart, with the save flag set and no copy in the fleet.
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveLockedSloopShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Sloop, UserType::Player, true);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveLockedCorvetteShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Corvette, UserType::Player, true);
}
GameConfigurationManager::ShipList GameConfigurationManager::RetrieveLockedGalleonShipDefinitionForPlayer() const
{
    return RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipType::Galleon, UserType::Player, true);
}

// ---------------------------------------------------------------- fleet and rent ships

GameConfigurationManager::UpgradableShipList
GameConfigurationManager::RetrieveOwnedShipDefinitionByType(ShipType shipType) const
{
    // The fleet is the player's own, so no user type is compared here.
    return Filter(ownedShipDefinitionList, [&](const UpgradableShipDefinition& s) { return s.type == shipType; });
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveOwnedSloopShipDefinition() const
{
    return RetrieveOwnedShipDefinitionByType(ShipType::Sloop);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveOwnedCorvetteShipDefinition() const
{
    return RetrieveOwnedShipDefinitionByType(ShipType::Corvette);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveOwnedGalleonShipDefinition() const
{
    return RetrieveOwnedShipDefinitionByType(ShipType::Galleon);
}
// The user type has to be equal, without the wildcard of the catalogue queries: a rent ship marked
// All is not found when asking for Player.
GameConfigurationManager::UpgradableShipList
GameConfigurationManager::RetrieveRentShipDefinitionByType(ShipType shipType, UserType userType,
                                                           bool LockedInCurrentGame) const
{
    return Filter(
        shipRentDefinitionList, [&](const UpgradableShipDefinition& s)
        { return s.type == shipType && s.userType == userType && s.lockedInCurrentGame == LockedInCurrentGame; });
}
// The overload without the flag returns rent ships whether or not they have been paid for in this
// match.
GameConfigurationManager::UpgradableShipList
GameConfigurationManager::RetrieveRentShipDefinitionByType(ShipType shipType, UserType userType) const
{
    return Filter(shipRentDefinitionList,
                  [&](const UpgradableShipDefinition& s) { return s.type == shipType && s.userType == userType; });
}
// Passes true for the lock flag, so these are the rent ships still to be paid for in the current
// match, not the ones already in use. InGameShips() asks for the opposite.
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveSloopRentIngameShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Sloop, UserType::Player, true);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveCorvetteRentIngameShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Corvette, UserType::Player, true);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveGalleonRentIngameShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Galleon, UserType::Player, true);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveSloopRentShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Sloop, UserType::Player);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveCorvetteRentShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Corvette, UserType::Player);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveGalleonRentShipDefinition() const
{
    return RetrieveRentShipDefinitionByType(ShipType::Galleon, UserType::Player);
}
// What the player can sail in this match: the fleet first, then the rent ships unlocked during it.
// Duplicates are not removed, so an id present in both lists comes out twice, as two entries.
GameConfigurationManager::UpgradableShipList GameConfigurationManager::InGameShips(ShipType shipType) const
{
    UpgradableShipList out = RetrieveOwnedShipDefinitionByType(shipType);
    for (const auto& rent : RetrieveRentShipDefinitionByType(shipType, UserType::Player, false))
        out.push_back(rent);
    return out;
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveSloopInGameShipDefinition() const
{
    return InGameShips(ShipType::Sloop);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveCorvetteInGameShipDefinition() const
{
    return InGameShips(ShipType::Corvette);
}
GameConfigurationManager::UpgradableShipList GameConfigurationManager::RetrieveGalleonInGameShipDefinition() const
{
    return InGameShips(ShipType::Galleon);
}

// ---------------------------------------------------------------- consumables and friends

GameConfigurationManager::ConsumableList
GameConfigurationManager::RetrieveConsumableDefinitionByType(ConsumableType consumableType) const
{
    // Reads whichever list Consumables() chooses, so the built-in items are filtered in the same
    // way when no table was downloaded.
    return Filter(Consumables(), [&](const ConsumableDefinition& c) { return c.type == consumableType; });
}
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrievePowerConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByType(ConsumableType::Power);
}
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrieveWeaponConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByType(ConsumableType::BulletWeapon);
}
// Only the save flag counts here; there is no ownership test as there is for ships.
GameConfigurationManager::ConsumableList
GameConfigurationManager::RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableType consumableType,
                                                                            bool isLocked) const
{
    return Filter(Consumables(), [&](const ConsumableDefinition& c)
                  { return c.type == consumableType && c.lockedInSaveData == isLocked; });
}
// The built-in items are created unlocked, so while they are in use this returns all six powers
// and the locked query returns none, unless a flag has been changed since.
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrieveUnLockedPowerConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableType::Power, false);
}
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrieveLockedPowerConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableType::Power, true);
}
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrieveUnLockedWeaponConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableType::BulletWeapon, false);
}
GameConfigurationManager::ConsumableList GameConfigurationManager::RetrieveLockedWeaponConsumableDefinition() const
{
    return RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableType::BulletWeapon, true);
}
// Read and unread mail together, in the order of the stored list; nothing is sorted by date here.
GameConfigurationManager::MailList
GameConfigurationManager::RetrievePlayerEmailByType(PlayerMailInGame::PlayerMailType mailType) const
{
    return Filter(playerMailInGameList, [&](const PlayerMailInGame& m) { return m.type == mailType; });
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveSystemPlayerMail() const
{
    return RetrievePlayerEmailByType(MailType::System);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveFriendRequestPlayerMail() const
{
    return RetrievePlayerEmailByType(MailType::FriendRequest);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveFriendMessagePlayerMail() const
{
    return RetrievePlayerEmailByType(MailType::FriendMessage);
}
// With true and false for the same type, the two results together make up what
// RetrievePlayerEmailByType() returns.
GameConfigurationManager::MailList
GameConfigurationManager::RetrievePlayerEmailByTypeAndReadStatus(PlayerMailInGame::PlayerMailType mailType,
                                                                 bool isRead) const
{
    return Filter(playerMailInGameList,
                  [&](const PlayerMailInGame& m) { return m.type == mailType && m.isRead == isRead; });
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveUnReadSystemPlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::System, false);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveReadSystemPlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::System, true);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveUnReadFriendRequestPlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::FriendRequest, false);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveReadFriendRequestPlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::FriendRequest, true);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveUnReadFriendMessagePlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::FriendMessage, false);
}
GameConfigurationManager::MailList GameConfigurationManager::RetrieveReadFriendMessagePlayerMail() const
{
    return RetrievePlayerEmailByTypeAndReadStatus(MailType::FriendMessage, true);
}
// Relies on the status stored in the friend entry and asks nobody for a newer one, so it is as
// recent as friendList.
GameConfigurationManager::FriendList GameConfigurationManager::RetrieveFriendByOnlineStatus(bool onlineStatus) const
{
    return Filter(friendList, [&](const Friend& f) { return f.onlineStatus == onlineStatus; });
}
GameConfigurationManager::FriendList GameConfigurationManager::RetrieveOnlineFriendBy() const
{
    return RetrieveFriendByOnlineStatus(true);
}

// Sets only the per-match flag; lockedInSaveData and the owned list are left out. Once it has run,
// InGameShips() returns the fleet alone until a rent ship is unlocked again. Calling it in
// mid-match would lock the rent ships already paid for.
void GameConfigurationManager::ReinitShipForNewGame()
{
    for (const auto& ship : shipDefinitionList)
        if (ship)
            ship->lockedInCurrentGame = true;
    // The rent copies are what the match's shop sells: one paid in the last match costs again.
    for (const auto& ship : shipRentDefinitionList)
        if (ship)
            ship->lockedInCurrentGame = true;
}

// ---------------------------------------------------------------- experience curve

int GameConfigurationManager::GetDeltaExperienceRequiredForReachLevel(int level)
{
    // Levels from a backend table: beyond this the figure no longer fits an int anyway.
    if (level > 2000 || level < -2000)
        return INT_MAX;
    // The cost of one level, not the total: level 2 costs 500 * 4 + 2500 = 4500 and level 3 costs
    // 7000. At the limit of 2000 the result is 2,000,002,500, which still fits an int.
    return 500 * level * level + 2500;
}

// Sums the cost of each step from level 2 up, since players start at level 1. Level 3 needs 4500 +
// 7000 = 11500 in total; level 1 and below need 0.
int GameConfigurationManager::GetGlobalExperienceRequiredForReachLevel(int level)
{
    int64_t sum = 0;
    for (int k = 2; k <= level; ++k)
    {
        sum += GetDeltaExperienceRequiredForReachLevel(k);
        // Caps the total before it is narrowed to int. The sum first passes INT_MAX at level 234,
        // so the loop ends there at the latest, however large the level.
        if (sum >= INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(sum);
}

// Pays for the levels one after the other and returns what is left over. With 5000 points and a
// maxLvl of 10, level 2 takes 4500, and the remaining 500 don't cover the 7000 for level 3, so the
// result is 500.
int GameConfigurationManager::GetLevelCurrentExperience(int globalExperience, int maxLvl)
{
    if (maxLvl < 2)
        return 0;
    int64_t remaining = globalExperience;
    // Needs no bound of its own: it ends when the points run out or maxLvl is reached, and maxLvl
    // is at least 2 here, so k can't step past it.
    for (int k = 2;; ++k)
    {
        const int delta = GetDeltaExperienceRequiredForReachLevel(k);
        if (remaining < delta)
            return static_cast<int>(remaining);
        remaining -= delta;
        // At the top level there is nothing left to progress towards, so surplus points are
        // reported as 0: 5000 points with a maxLvl of 2 give 0, not 500.
        if (k == maxLvl)
            return 0;
    }
}

// Walks the same steps as GetLevelCurrentExperience(), but writes the result into the given save
// data and returns that same object. It stores nothing on disk itself. A maxLvl below 2 means
// level 1 is the only one.
game::SaveData& GameConfigurationManager::GetPlayerLevelByGlobalExperience(game::SaveData& saveData, int maxLvl)
{
    if (maxLvl < 2)
    {
        saveData.data_PlayerLvl = 1;
        return saveData;
    }
    int64_t remaining = saveData.data_GlobalExperience;
    int reached = 1;
    for (int k = 2;; ++k)
    {
        // Has to be the same formula as in the functions above, or the stored level and the
        // displayed progress would drift apart.
        const int delta = GetDeltaExperienceRequiredForReachLevel(k);
        if (remaining < delta)
        {
            saveData.data_ExperienceOnCurrentLevel = static_cast<int>(remaining);
            // Level k couldn't be paid for, so the player stands one below it. 5000 points fail at
            // k = 3 with 500 left, giving level 2; 0 points fail at k = 2, giving level 1.
            reached = k - 1;
            break;
        }
        remaining -= delta;
        // Tested after the subtraction, so maxLvl counts as reached only once it is fully paid:
        // with a maxLvl of 3, 11500 points give level 3 and 11499 give level 2.
        if (k == maxLvl)
        {
            reached = maxLvl;
            break;
        }
    }
    saveData.data_PlayerLvl = reached;
    return saveData;
}

} // namespace game
