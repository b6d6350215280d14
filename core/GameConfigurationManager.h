#pragma once
// The game's configuration and run-time state: launch, device and user types, the player's
// settings copied from the save record, camera and culling constants, tuning values the backend
// tables overwrite, the definition catalogues, mails, friends and the ships in use. One per game
// instance (Get() reaches the running one), so two games in one process never share it.
#include "core/ConsumableDefinition.h"
#include "core/PlayerMailInGame.h"
#include "core/ShipDefinition.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/services/Display.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class GameInstance;
class GameObject;
class Text;
} // namespace engine

namespace game
{

class SaveData;
// Made by the input subsystem; core only keeps them.
class VarnholtControls;
class InputManagerListener;
class ControlsManager;

// Implemented by the input subsystem's device tracker on the "Canvas" object, so rumble knows
// whether the player is on the keyboard.
class ControllerDeviceSource
{
public:
    virtual ~ControllerDeviceSource() = default;
    virtual bool IsCurrentDeviceKeyboard() const = 0;
};

class GameConfigurationManager
{
public:
    enum class AppLaunchType
    {
        Release = 0,
        Debug = 1,
        Dev = 2,
        DevLocal = 3
    };
    enum class AppDeviceType
    {
        PC = 0,
        Mobile = 1,
        Web = 2
    };
    enum class AppUserType
    {
        Demo = 0,
        Guest = 1,
        Login = 2
    };
    enum class HasScreenChanged
    {
        Yes = 0,
        No = 1
    };

    // One friend of friendList.
    struct Friend
    {
        Friend() = default;
        Friend(int playerAccountID, int avatarID, std::string playerName, int currentFrellID, int currentLevel,
               int globalExperience, int goldBarInLair, int goldInLair, std::string moneySpent, int bestGoldInOneRun,
               int gameNumber, int onlineGameNumber, int soloGameNumber, int goldSpent, bool onlineStatus,
               std::string lastActionDate);

        int playerAccountID = 0;
        int avatarID = 0;
        std::string playerName;
        int currentFrellID = 0;
        int currentLevel = 0;
        int globalExperience = 0;
        int goldBarInLair = 0;
        int goldInLair = 0;
        std::string moneySpent;
        int bestGoldInOneRun = 0;
        int gameNumber = 0;
        int onlineGameNumber = 0;
        int soloGameNumber = 0;
        int goldSpent = 0;
        bool onlineStatus = false;
        std::string lastActionDate;
        std::string regionName;
        std::string roomName;
        std::string gameMode;
        std::string gameMap;
        std::string gameState;
    };

    // Filled by the input subsystem (core does not depend on it). Unset hooks are skipped.
    struct InputHooks
    {
        std::function<std::shared_ptr<VarnholtControls>()> createInputActions;
        // The dispatch singleton: enables the action map and applies the stored overrides.
        std::function<std::shared_ptr<InputManagerListener>()> getInputManagerListener;
        std::function<void(InputManagerListener&, const std::string& action, const std::string& displayName)>
            addBindingDisplayName;
    };

    using ShipList = std::vector<std::shared_ptr<ShipDefinition>>;
    using UpgradableShipList = std::vector<std::shared_ptr<UpgradableShipDefinition>>;
    using ConsumableList = std::vector<std::shared_ptr<ConsumableDefinition>>;
    using FriendList = std::vector<std::shared_ptr<Friend>>;
    using MailList = std::vector<std::shared_ptr<PlayerMailInGame>>;

    // Takes the default input hooks, and the build flavour from the instance's settings when the
    // runner installed them.
    explicit GameConfigurationManager(engine::GameInstance& instance);

    // Hooks every configuration made afterwards starts with; the input subsystem sets them once
    // at start-up. They only make objects, so sharing them between instances shares no state.
    static void SetDefaultInputHooks(InputHooks hooks);

    // The configuration of the running game instance (asserts there is one).
    static GameConfigurationManager& Get();
    static GameConfigurationManager& Of(engine::GameInstance& instance);

    // ---- start-up and settings ----
    // Once per game instance; later calls return at once, even after the save record changed.
    void loadConfiguration();
    // Copies the save record's settings into the fields below and applies the zoom limits and
    // the player's frame-rate choice for orientation 1 or 3.
    void ReloadData();
    // Rumble on the current pad, motors 0..1 scaled by RumbleMultiplier, duration in scaled
    // seconds. Start it on one of the caller's components; callers test RumbleSetting.
    engine::Routine PlayHaptics(float leftMotor, float rightMotor, float duration);
    // After duration scaled seconds (0: one frame), sets the alpha of the text and its outline.
    engine::Routine PanelTextsDisappear(engine::Handle<engine::Text> text, float alphaColor, float duration);
    // The same for every image, text and outline under the panel's active rects, itself included.
    engine::Routine PanelMobileDisappear(engine::Handle<engine::GameObject> panel, float alphaColor, float duration);
    bool IsConfigurationLoaded() const { return loaded_; }

    // ---- catalogue look-ups: first match or null ----
    // An empty catalogue is first filled with the built-in table of eight ships.
    std::shared_ptr<ShipDefinition> GetBddShipDefinitionById(int engineID);
    std::shared_ptr<UpgradableShipDefinition> GetRentShipDefinitionById(int engineID) const;
    std::shared_ptr<UpgradableShipDefinition> GetOwnedShipDefinitionById(int engineID) const;
    bool IsShipDefinitionById(int entityID) const;
    bool IsConsumableDefinitionById(int entityID) const;
    std::shared_ptr<ConsumableDefinition> GetConsumableById(int entityID) const;
    // The backend's item table once it has arrived, else the built-in table of the twelve
    // consumables, so items work offline and for guests.
    const ConsumableList& Consumables() const;
    // Type of the last record with that id; Power when there is none.
    ConsumableDefinition::ConsumableType GetConsumableTypeById(int entityID) const;
    std::shared_ptr<Friend> RetrieveFriendByPlayerId(int PlayerID) const;
    // Letter case ignored.
    std::shared_ptr<Friend> RetrieveFriendByPlayerName(std::string_view PlayerName) const;

    // ---- catalogue filters: new lists in list order; All matches either side ----
    ShipList RetrieveShipDefinitionByTypeAndUserType(ShipDefinition::ShipType shipType,
                                                     ShipDefinition::UserTypeAvailable userType) const;
    // Locked and not owned, or unlocked and owned.
    ShipList RetrieveShipDefinitionByTypeAndUserTypeAndLockedStatus(ShipDefinition::ShipType shipType,
                                                                    ShipDefinition::UserTypeAvailable userType,
                                                                    bool isLocked) const;
    ShipList RetrieveShipDefinitionByUserTypeAndLockedStatus(ShipDefinition::UserTypeAvailable userType,
                                                             bool isLocked) const;
    ShipList RetrieveSloopShipDefinitionForPlayer() const;
    ShipList RetrieveCorvetteShipDefinitionForPlayer() const;
    ShipList RetrieveGalleonShipDefinitionForPlayer() const;
    ShipList RetrieveSloopShipDefinitionForNPC() const;
    ShipList RetrieveCorvetteShipDefinitionForNPC() const;
    ShipList RetrieveGalleonShipDefinitionForNPC() const;
    ShipList RetrieveSloopShipDefinition() const;
    ShipList RetrieveCorvetteShipDefinition() const;
    ShipList RetrieveGalleonShipDefinition() const;
    ShipList RetrieveUnLockedSloopShipDefinitionForPlayer() const;
    ShipList RetrieveUnLockedCorvetteShipDefinitionForPlayer() const;
    ShipList RetrieveUnLockedGalleonShipDefinitionForPlayer() const;
    ShipList RetrieveLockedSloopShipDefinitionForPlayer() const;
    ShipList RetrieveLockedCorvetteShipDefinitionForPlayer() const;
    ShipList RetrieveLockedGalleonShipDefinitionForPlayer() const;

    // ---- fleet and rent ships ----
    // The fleet list itself: adding to it adds to the fleet.
    UpgradableShipList& RetrieveUnLockedShipDefinitionForPlayer() { return ownedShipDefinitionList; }
    UpgradableShipList RetrieveOwnedShipDefinitionByType(ShipDefinition::ShipType shipType) const;
    UpgradableShipList RetrieveOwnedSloopShipDefinition() const;
    UpgradableShipList RetrieveOwnedCorvetteShipDefinition() const;
    UpgradableShipList RetrieveOwnedGalleonShipDefinition() const;
    // Exact user type here: All is no wildcard.
    UpgradableShipList RetrieveRentShipDefinitionByType(ShipDefinition::ShipType shipType,
                                                        ShipDefinition::UserTypeAvailable userType,
                                                        bool LockedInCurrentGame) const;
    UpgradableShipList RetrieveRentShipDefinitionByType(ShipDefinition::ShipType shipType,
                                                        ShipDefinition::UserTypeAvailable userType) const;
    UpgradableShipList RetrieveSloopRentIngameShipDefinition() const;
    UpgradableShipList RetrieveCorvetteRentIngameShipDefinition() const;
    UpgradableShipList RetrieveGalleonRentIngameShipDefinition() const;
    UpgradableShipList RetrieveSloopRentShipDefinition() const;
    UpgradableShipList RetrieveCorvetteRentShipDefinition() const;
    UpgradableShipList RetrieveGalleonRentShipDefinition() const;
    // The owned ships of the type, then the rent ships of it already paid for in this match.
    UpgradableShipList RetrieveSloopInGameShipDefinition() const;
    UpgradableShipList RetrieveCorvetteInGameShipDefinition() const;
    UpgradableShipList RetrieveGalleonInGameShipDefinition() const;

    // ---- consumables and friends ----
    ConsumableList RetrieveConsumableDefinitionByType(ConsumableDefinition::ConsumableType consumableType) const;
    ConsumableList RetrievePowerConsumableDefinition() const;
    ConsumableList RetrieveWeaponConsumableDefinition() const;
    ConsumableList
    RetrieveConsumableDefinitionByTypeAndLockedStatus(ConsumableDefinition::ConsumableType consumableType,
                                                      bool isLocked) const;
    ConsumableList RetrieveUnLockedPowerConsumableDefinition() const;
    ConsumableList RetrieveLockedPowerConsumableDefinition() const;
    ConsumableList RetrieveUnLockedWeaponConsumableDefinition() const;
    ConsumableList RetrieveLockedWeaponConsumableDefinition() const;
    MailList RetrievePlayerEmailByType(PlayerMailInGame::PlayerMailType mailType) const;
    MailList RetrieveSystemPlayerMail() const;
    MailList RetrieveFriendRequestPlayerMail() const;
    MailList RetrieveFriendMessagePlayerMail() const;
    MailList RetrievePlayerEmailByTypeAndReadStatus(PlayerMailInGame::PlayerMailType mailType, bool isRead) const;
    MailList RetrieveUnReadSystemPlayerMail() const;
    MailList RetrieveReadSystemPlayerMail() const;
    MailList RetrieveUnReadFriendRequestPlayerMail() const;
    MailList RetrieveReadFriendRequestPlayerMail() const;
    MailList RetrieveUnReadFriendMessagePlayerMail() const;
    MailList RetrieveReadFriendMessagePlayerMail() const;
    FriendList RetrieveFriendByOnlineStatus(bool onlineStatus) const;
    FriendList RetrieveOnlineFriendBy() const;

    // Locks every catalogue ship and every rent copy for the match that starts.
    void ReinitShipForNewGame();

    // ---- experience curve: Delta(n) = 500 n^2 + 2500 from level n - 1 to n ----
    static int GetDeltaExperienceRequiredForReachLevel(int level);
    // Sum of Delta(2..level); 0 below level 2.
    static int GetGlobalExperienceRequiredForReachLevel(int level);
    static int GetLevelCurrentExperience(int globalExperience, int maxLvl);
    // Writes data_PlayerLvl (and data_ExperienceOnCurrentLevel below the maximum).
    static game::SaveData& GetPlayerLevelByGlobalExperience(game::SaveData& saveData, int maxLvl);

    InputHooks inputHooks;

    AppLaunchType appLaunchType = AppLaunchType::Release;
    std::string appUserPlayerName;
    std::string appUserLoginName; // empty when logged out
    bool shipDefinitionDisplayReading = false;
    AppDeviceType appDevice = AppDeviceType::PC;
    AppUserType appUserType = AppUserType::Guest;
    HasScreenChanged screenChanged = HasScreenChanged::No;
    std::shared_ptr<VarnholtControls> varnholtCtrl;
    std::shared_ptr<ControlsManager> controlsManager;
    std::shared_ptr<InputManagerListener> lastInputManagerListener;
    ShipList shipDefinitionList;
    UpgradableShipList shipRentDefinitionList;
    UpgradableShipList ownedShipDefinitionList;
    ConsumableList consumableDefinitionList;
    MailList playerMailInGameList;
    FriendList friendList;
    std::string RoomName;
    std::string RegionName;
    std::string GameMap;
    std::string GameState;
    bool IsJoiningFriend = false;
    std::string FriendRoomName;
    std::string FriendRegionName;
    int MailNumberPerPage = 7;
    float InGameGroupFarmingSize = 0.0f;
    float InGameOrthoSizeMax = 0.0f;
    float InGameOrthoSizeMin = 0.0f;
    float MiniMapViewOrthoSize = 0.0f;
    float PointerMaxArea = 0.0f;
    float TargetGroupWeightForPlayers = 0.0f;
    float TargetGroupRadiusForPlayers = 70.0f;
    float TargetGroupWeightForLocalPlayers = 0.0f;
    float TargetGroupRadiusForLocalPlayers = 0.0f;
    float DistanceMaxForExcludePlayerOnTargetGroup = 0.0f;
    float DistanceMinForExcludePlayerOnTargetGroup = 25.0f;
    float InGameOrthoSizeFozZoomEventEffect = 15.0f;
    float ClassicBufferDistance = 140.0f;
    float MinimapBufferDistance = 9999.0f;
    engine::FullScreenMode screenMode = engine::FullScreenMode::ExclusiveFullScreen;
    int screenWidth = 0;
    int screenHeight = 0;
    int screenOrient = 0;
    int NPCScale = 0;
    int refreshRate = 0; // -1 unlimited
    bool bloomState = false;
    float MusicVolumeSetting = 0.0f;
    float SFXVolumeSetting = 0.0f;
    float VoicesVolumeSetting = 0.0f;
    bool RumbleSetting = false;
    float RumbleMultiplier = 0.0f;
    int controlsSet = 0;
    std::optional<std::string> data_Langage; // none: the system language
    std::string data_CaptName;
    bool data_TutoComplete = false;
    // Kept for completeness; the save record's own fields are the ones in use.
    int data_TimePassed = 0;
    int data_KillPirates = 0;
    int data_KillMerchants = 0;
    int data_KillGuards = 0;
    int data_Deaths = 0;
    int data_Cannons = 0;
    int data_Hits = 0;
    int data_Multiplier = 0;
    int data_BestLair = 0;
    int data_GoldInLair = 0;
    int CurrentLevel = 0;
    int currentGoldInLair = 0;
    int currentIngotInLair = 0;
    int IngotRequiredForNextLvl = 0;
    int XPRequiredForNextLvl = 0;
    std::shared_ptr<ShipDefinition> CurrentTryShip;
    std::shared_ptr<UpgradableShipDefinition> CurrentShip;
    std::shared_ptr<UpgradableShipDefinition> CurrentShipInGame;
    std::optional<std::string> currentRegion;
    // The 0-255 figures in a 0-1 colour: the plates show full red and full green.
    engine::Color EnemyPlayerNameColor{170.0f, 0.0f, 0.0f, 255.0f};
    engine::Color FriendlyPlayerNameColor{0.0f, 255.0f, 0.0f, 255.0f};
    int GoldOnStart = 0;
    int DefaultEngineId = 0;
    float MaxTimeForDisappearingTexts = 8.0f;
    float MaxSliderSpeed = 200.0f;
    float MaxSliderRotate = 230.0f;
    float MaxSliderHP = 1200.0f;
    float MaxSliderArmor = 600.0f;
    float MaxSliderCannons = 50.0f;
    float MaxSliderReload = 252.0f;
    float MaxSliderRepair = 350.0f;
    float MaxSliderInventory = 5.0f;
    int MaxLevelForPlayer = 50;
    int MaxLevelForShip = 5;
    int ConditionOfUsePenalityForDeath = 5;
    int ConditionOfUsePenalityForABattle = 5;
    int ExperienceGainForFFAKill = 250;
    int GoldGainBaseForEndGame = 1000;
    int ExperienceGainForGoldenRunKill = 100;
    int ExperienceGainForGoldDrop = 150;
    int ExperienceGainBaseForCombo = 250;
    int ExperienceGainForBotKill = 100;
    float GrosseBerthaLoading = 60.0f;
    int DefaultBulletDamage = 20;
    int LocalDefaultBulletSpeed = 10;
    int OnlineDefaultBulletSpeed = 5;
    int DefaultRockDamage = 20;
    int DefaultShipDamage = 20;
    int PoweredShipDamage = 300;
    int currentShipDamage = 10;
    int deltaAnchor = 3;
    float timeForHideGold = 13.0f;

private:
    void ApplyOrientationLimits();
    void FillFallbackCatalogue();
    UpgradableShipList InGameShips(ShipDefinition::ShipType shipType) const;

    engine::GameInstance* instance_;
    bool loaded_ = false;
    mutable ConsumableList fallbackConsumables_; // built on first use
};

} // namespace game
