#pragma once
// The merchant's wares in the gold run, once: the eight ship upgrades and the twelve items, in the
// order the shop shows them. The shop builder lays its rows out from these, and StoreManager
// explains and sells by the same names.
namespace game::goldrun
{

struct ShopUpgrade
{
    const char* id;         // StoreItemInfo's ID
    const char* stat;       // the part of its sliders' names ("Slider_UpdateRotate")
    const char* name;       // the explanation's name, as the row's buy button reports it
    const char* explainKey; // the merchant's line
    const char* effectKey;  // what the next level does
    const char* caption;
};

inline constexpr ShopUpgrade SHOP_UPGRADES[] = {
    {"HP", "HP", "HPUp", "ExplainUpgrade1", "Shop.UpgradeHP", "Hull"},
    {"Armor", "Armor", "ArmorUp", "ExplainUpgrade2", "Shop.UpgradeArmor", "Armour"},
    {"Speed", "Speed", "SpeedUp", "ExplainUpgrade7", "Shop.UpgradeSpeed", "Sails"},
    {"Turn", "Rotate", "TurnUp", "ExplainUpgrade3", "Shop.UpgradeRotate", "Rudder"},
    {"Cannons", "Cannons", "CannonsUp", "ExplainUpgrade4", "Shop.UpgradeCannons", "Cannons"},
    {"Reload", "Reload", "ReloadUp", "ExplainUpgrade5", "Shop.UpgradeReload", "Gun crews"},
    {"Repair", "Repair", "RepairUp", "ExplainUpgrade6", "Shop.UpgradeRepair", "Carpenters"},
    {"Stack", "Inventory", "StackUp", "ExplainUpgrade8", "Shop.UpgradeStack", "Hold"},
};

struct ShopItem
{
    const char* name; // the row's object name and the explanation's name
    const char* id;
    int entityID;
    bool weapon; // the weapons column, else the powers column
    const char* descriptionKey;
};

inline constexpr ShopItem SHOP_ITEMS[] = {
    {"Hellfire", "B_HellFire", 100101101, true, "Bonus.HellFire.Description"},
    {"ChainedBullet", "B_Chained", 100101102, true, "Bonus.ChainedBullets.Description"},
    {"Firebrand", "B_Firebrand", 100101103, true, "Bonus.Firebrand.Description"},
    {"DragonShot", "B_Dragon", 100101104, true, "Bonus.DragonShot.Description"},
    {"Mines", "B_Mines", 100101105, true, "Bonus.Mines.Description"},
    {"Oil", "B_Oil", 100101106, true, "Bonus.Oil.Description"},
    {"HolyHammer", "B_Hammer", 100101201, false, "Bonus.HolyHammer.Description"},
    {"ArmoredSoul", "B_Armor", 100101202, false, "Bonus.ArmoredSoul.Description"},
    {"HolyHourglass", "B_Hourglass", 100101203, false, "Bonus.HolyHourglass.Description"},
    {"DragonBreath", "B_Breath", 100101204, false, "Bonus.DragonBreath.Description"},
    {"Choirs", "B_Choirs", 100101205, false, "Bonus.Choirs.Description"},
    {"DamageBoost", "B_Damage", 100101206, false, "Bonus.DamageBoost.Description"},
};

} // namespace game::goldrun
