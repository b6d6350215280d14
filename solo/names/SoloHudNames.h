/*
 * Gives code one spelling for each widget it looks up in the HUD. Some constants are paths with
 * slashes, others are bare names, so a lookup has to start from the parent that the constant
 * assumes. Several paths repeat the same parent names, and a few values are borrowed from the ship
 * HUD names.
 */
#pragma once
// Widget names of the solo HUD ("ui/solo_hud.json"), shared by the scene kit, the components that
// find them and the tests. A renamed widget is renamed here and in the file.
#include "core/names/ShipHudNames.h"

namespace game::named::solo_hud
{

constexpr const char* FILE = "ui/solo_hud.json";

constexpr const char* GAME_PANEL = "GamePanel";
// The parents are spelled out again in each path below, so renaming LeftColumn touches these four
// and LEFT_COLUMN.
constexpr const char* HEALTH_SLIDER = "GamePanel/Texts/LeftColumn/HealthText/HealthSlider";
constexpr const char* HEALTH_VALUE = "GamePanel/Texts/LeftColumn/HealthText/HealthDisplayValue";
constexpr const char* ARMOR_SLIDER = "GamePanel/Texts/LeftColumn/ArmorText/ArmorSlider";
constexpr const char* ARMOR_VALUE = "GamePanel/Texts/LeftColumn/ArmorText/ArmorDisplayValue";
constexpr const char* TIME_BOX = "GamePanel/Texts/TimeBox";
constexpr const char* MULTIPLIER_BOX = "GamePanel/Texts/MultiplierBox";
constexpr const char* LEFT_COLUMN = "GamePanel/Texts/LeftColumn";
// Bare names of the children of LEFT_COLUMN; the slider and value paths above contain them too.
constexpr const char* HEALTH_TEXT = "HealthText";
constexpr const char* ARMOR_TEXT = "ArmorText";

constexpr const char* PAUSE_BUTTON = "PauseButton";
constexpr const char* MAP_BUTTON = "MapButton";
constexpr const char* STACK_BUTTON = "StackButton";
constexpr const char* STOP_BUTTON = "StopButton";
constexpr const char* REPAIR_BUTTON = "Repair";
// Taken from ship_hud, so a change there reaches this HUD as well.
constexpr const char* LEFT_FIRE = ship_hud::LEFT_FIRE;
constexpr const char* RIGHT_FIRE = ship_hud::RIGHT_FIRE;
constexpr const char* BERTHA_BUTTON = "GrosseBertha/BerthaButton";
constexpr const char* STACK_PANEL = "StackPanel";
constexpr const char* STACK_WEAPONS = "Weapons";
constexpr const char* STACK_POWERS = "Bonus";
constexpr const char* FPS_DISPLAY = "FPSDisplay";
constexpr const char* LEFT_LOADER = "LeftLoader";
constexpr const char* RIGHT_LOADER = "RightLoader";
constexpr const char* STOP_LOADER = "StopLoader";
constexpr const char* REPAIR_LOADER = ship_hud::REPAIR_LOADER;
constexpr const char* BERTHA_LOADER = "GBLoader";
// Also the first part of BERTHA_BUTTON; the two must change together.
constexpr const char* GROSSE_BERTHA = "GrosseBertha";
constexpr const char* SIMPLE_TRIGGERS = "SimpleTriggers";
constexpr const char* DOUBLE_TRIGGERS = "DoubleTriggers";

} // namespace game::named::solo_hud
