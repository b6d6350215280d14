/*
 * Gives the lair's object look-ups compile-time constants, each a single name or a slash-separated
 * path that steps from a parent to a child. The text must match the scene's object names exactly,
 * since nothing here checks it and a wrong one shows up only when a look-up finds nothing at run
 * time.
 */
#pragma once
// The names the lair looks up under "LairPanel", spelled once.
namespace game::lair
{

// LAIR_FOCUS in the main menu's names starts with this same name, so the two must change together.
inline constexpr const char* MAIN_PANEL = "LairMainPanel";
inline constexpr const char* SHIPS_PANEL = "LairShipsPanel";
inline constexpr const char* CHANGE_SHIP_PANEL = "ChangeShipPanel";
inline constexpr const char* VIEW_SHIP_PANEL = "ViewSelectedShipPanel";
inline constexpr const char* SET_SAIL_PANEL = "SetSailPanel";
inline constexpr const char* REPAIR_PANEL = "ConfirmRepair";
inline constexpr const char* CATEGORY_TEXT = "CategoryText";
inline constexpr const char* SLOOP_BACKGROUND = "Background_Sloop";
inline constexpr const char* CORVETTE_BACKGROUND = "Background_Corvette";
inline constexpr const char* GALLEON_BACKGROUND = "Background_Galleon";
inline constexpr const char* VIEW_SHIP = "ViewShip_Button";
inline constexpr const char* CHANGE_SHIP = "ChangeShip_Button";
inline constexpr const char* SET_SAIL = "SetSail_Button";
inline constexpr const char* BACK_TO_MENU = "BackToMenu_Button";
inline constexpr const char* PARKED_IMAGE = "ParkedShipImage";
inline constexpr const char* EMPTY_TEXT = "NoShipText";
inline constexpr const char* DETAILS = "SelectedShipDescription_Details";
inline constexpr const char* NAME_TEXT = "Name_Text";
inline constexpr const char* DESCRIPTION_TEXT = "Description_Text";
inline constexpr const char* LEVEL_TEXT = "LevelBackground/Text";
// XP_TEXT below extends this path by one step, so renaming either part means editing both lines.
inline constexpr const char* XP_SLIDER = "ShipXP/Slider";
inline constexpr const char* XP_TEXT = "ShipXP/Slider/Experience";
inline constexpr const char* CONDITION_SLIDER = "Slider_BoatState";
// The price sits under the button, so REPAIR_COST repeats this name as its first step.
inline constexpr const char* REPAIR_BUTTON = "RepairButton";
inline constexpr const char* REPAIR_COST = "RepairButton/GoldAmount";
inline constexpr const char* TIER_TEXT = "TierImage/TierText";
inline constexpr const char* STACK_PANEL = "StackPanel";
inline constexpr const char* STATS = "ShipStats/RightMenu";
inline constexpr const char* UPGRADE_BUTTON = "UpgradeButton";
inline constexpr const char* JOIN_ROOM = "BackgroundSetSail/JoinRoomButton";
inline constexpr const char* FREE_SAIL = "BackgroundSetSail/FreeSailButton";
inline constexpr const char* REPAIR_BUY = "Background/Buy";

} // namespace game::lair
