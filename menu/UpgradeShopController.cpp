/*
 * Runs the screen where the lair's gold buys better statistics for an owned ship. Opening it
 * rebuilds the list of ships, picks one by index, fills the widgets and tells the switch shop
 * which ship is shown. A purchase takes two steps: BuyUpgrade checks it and opens the confirmation
 * panel, then ConfirmBuyUpgrade sends the request. Gold and ship change in OnFleetAnswer, after a
 * positive answer. currentUpgradeID and pendingShip_ carry the purchase between these steps, and
 * loading a ship resets the first of them.
 */
#include "menu/UpgradeShopController.h"

#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/SaveData.h"
#include "core/SaveDataManager.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"
#include "menu/LairController.h"
#include "menu/MenuManager.h"
#include "menu/SwitchShopController.h"

#include <cstdio>

namespace game
{

namespace
{

using engine::GameObject;

constexpr const char* TAG = "upgradeshop";
// Path below CentralMenu. The focus comes here after a ship is loaded and after the confirmation
// panel closes, so it must follow any renaming of the widget.
constexpr const char* FIRST_BUTTON = "Column 1/HP/BuyUpgrade_HP";
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

struct Statistic
{
    const char* name; // "HP", "Armor"...: the part of the widgets' names
    int index;        // the seventh digit of its upgrade ids
};
// Sliders are matched by searching for the name inside the object's name, so no entry may begin
// with another: "_CurrentCannons" would also match an entry called "Cannon".
constexpr Statistic STATS[] = {{"HP", 1},        {"Armor", 2},   {"Speed", 3},  {"Rotate", 4},
                               {"Inventory", 5}, {"Cannons", 6}, {"Reload", 7}, {"Repair", 8}};

std::string Decimals(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    return buffer;
}

// The ship's present upgrade id for a statistic from 1 to 8. BuyUpgrade asks for the level before
// it checks the number, so an unknown statistic does get here and receives 0.
int IdOf(const UpgradableShipDefinition& s, int statistic)
{
    switch (statistic)
    {
    case 1:
        return s.maxHealthUpgradeID;
    case 2:
        return s.maxShieldUpgradeID;
    case 3:
        return s.speedUpgradeID;
    case 4:
        return s.turningRadiusUpgradeID;
    case 5:
        return s.itemStackNumberUpgradeID;
    case 6:
        return s.cannonNumberUpgradeID;
    case 7:
        return s.reloadSpeedUpgradeID;
    case 8:
        return s.repairSpeedUpgradeID;
    default:
        return 0;
    }
}

// The figure a statistic's widgets show: display figures for the bars, true ones for the texts.
float Figure(const UpgradableShipDefinition& s, int statistic, bool forBar)
{
    switch (statistic)
    {
    case 1:
        return static_cast<float>(s.MaxHealth());
    case 2:
        return static_cast<float>(s.MaxShield());
    case 3:
        return forBar ? s.speedForDisplay : s.Speed();
    case 4:
        return static_cast<float>(s.TurningRadius());
    case 5:
        return static_cast<float>(s.ItemStackNumber());
    case 6:
        return static_cast<float>(s.CannonNumber());
    case 7:
        return forBar ? s.reloadSpeedForDisplay : s.ReloadSpeed();
    case 8:
        return forBar ? s.repairSpeedForDisplay : s.RepairSpeed();
    default:
        return 0.0f;
    }
}

void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

} // namespace

int UpgradeShopController::LevelOf(const UpgradableShipDefinition& ship, int statistic)
{
    return UpgradableShipDefinition::GetUpgradeLevelByID(IdOf(ship, statistic));
}

// Starts at 40 percent of the catalogue price and adds half again for each level from 2 to
// MAX_LEVEL. With goldCost 99 the base is 792 / 20 = 39, then level 2 costs 58, level 3 costs 87
// and level 4 costs 130. The multiplication comes first because 8 / 20 alone is 0 in integers.
int UpgradeShopController::CalculGoldCost(int level, int goldCost)
{
    int p = goldCost * 8 / 20;
    for (int l = 2; l <= std::min(level, MAX_LEVEL); ++l)
        p = p * 15 / 10;
    // Past the last level the price is doubled, 260 in that example. ShowStatistics does ask for
    // level 5 when a statistic is full, but MarkPrice then shows the word for maximum instead.
    return level > MAX_LEVEL ? 2 * p : p;
}

// The order of the tests decides which reason the player reads: a ship both too low in level and
// too poor is told about its level. A ship needs at least the level being bought, so level 3 is
// refused to a level 2 ship.
UpgradeShopController::Marking UpgradeShopController::MarkPrice(int nextLevel, int shipLevel, int gold, int price,
                                                                const std::string& maximum,
                                                                const std::string& levelRequired,
                                                                const std::string& notEnoughGold)
{
    // A statistic at its last level has nothing more to sell, whatever the ship's level.
    if (nextLevel > MAX_LEVEL)
        return {maximum, false};
    if (shipLevel < nextLevel)
    {
        // Works on a copy of the translation. One without the placeholder is shown as it stands,
        // and just the first occurrence is replaced.
        std::string text = levelRequired;
        const std::string placeholder = "#requiredLvl#";
        if (auto at = text.find(placeholder); at != std::string::npos)
            text.replace(at, placeholder.size(), std::to_string(nextLevel));
        return {text, true};
    }
    if (gold >= price)
        return {std::to_string(price), false};
    return {notEnoughGold, true};
}

void UpgradeShopController::OnCreate()
{
    isRunningInbackground = false;
    if (GameObject* canvas = GetScene().FindWithTag("Canvas"))
        menuManager = canvas->GetComponent<MenuManager>();
    // The confirmation panel is a sibling of this object, so the search starts from the parent.
    if (GameObject* parent = GetObject().Parent())
        buyPanel = parent->FindChild("Upgrade_ConfirmBuy");
    SetShown(buyPanel.Get(), false);
    CentralMenu = GetObject().FindChild("CentralMenu");
    ChosenShip = GetObject().FindChild("ShopPanel/ChosenShip");
}

// The list comes first because LoadShipByIndex uses it as it finds it. Passing false lets a ship
// chosen on another screen replace the old index.
void UpgradeShopController::OnEnable()
{
    RefreshList();
    LoadShipByIndex(false);
}

// Keeps the owned ships with a tier above 0. The entries share the fleet's records instead of
// copying them, so a change to a record is seen here too.
void UpgradeShopController::RefreshList()
{
    // The fleet's own records, read again: after a purchase elsewhere they are new objects.
    ownedShipDefinitionListForShop.clear();
    for (const auto& s : GameConfigurationManager::Of(Instance()).ownedShipDefinitionList)
        if (s->tierNumber > 0)
            ownedShipDefinitionListForShop.push_back(s);
    if (currentIndex >= static_cast<int>(ownedShipDefinitionListForShop.size()))
        currentIndex = 0;
}

// Null for an empty list or an index out of range. The result shares ownership, so a record stays
// alive for its caller even if RefreshList clears the list.
std::shared_ptr<UpgradableShipDefinition> UpgradeShopController::ShownShip() const
{
    if (currentIndex < 0 || currentIndex >= static_cast<int>(ownedShipDefinitionListForShop.size()))
        return nullptr;
    return ownedShipDefinitionListForShop[static_cast<std::size_t>(currentIndex)];
}

// An id that isn't in the list leaves the index alone. Passing true keeps the switch shop's ship
// from overriding the one asked for here.
void UpgradeShopController::LoadShipByEntiyID(int EntityID)
{
    RefreshList();
    for (std::size_t i = 0; i < ownedShipDefinitionListForShop.size(); ++i)
        if (ownedShipDefinitionListForShop[i]->EntityID() == EntityID)
            currentIndex = static_cast<int>(i);
    LoadShipByIndex(true);
}

void UpgradeShopController::LoadShipByIndex(bool forceUseIndex)
{
    if (ownedShipDefinitionListForShop.empty())
        return;
    MenuManager* menu = menuManager.Get();
    SwitchShopController* switcher = menu ? menu->switchShop.Get() : nullptr;
    LairController* lair = menu ? menu->lairController.Get() : nullptr;
    auto indexOf = [&](int id)
    {
        for (std::size_t i = 0; i < ownedShipDefinitionListForShop.size(); ++i)
            if (ownedShipDefinitionListForShop[i]->EntityID() == id)
                return static_cast<int>(i);
        return currentIndex;
    };
    // The switch shop's ship goes first, and clearing the lair's selection stops the second test
    // from replacing it. The lair's ship counts when the switch shop has none. A ship missing from
    // the list leaves the index unchanged.
    if (!forceUseIndex)
    {
        if (switcher && switcher->CurrentShipDefinition)
        {
            if (lair)
                lair->selectedShipDefinition = nullptr;
            currentIndex = indexOf(switcher->CurrentShipDefinition->EntityID());
        }
        if (lair && lair->selectedShipDefinition)
            currentIndex = indexOf(lair->selectedShipDefinition->EntityID());
    }
    auto ship = ShownShip();
    if (!ship)
        return;
    if (switcher)
        switcher->CurrentShipDefinition = ship;
    CentralMenu = GetObject().FindChild("CentralMenu");
    ChosenShip = GetObject().FindChild("ShopPanel/ChosenShip");
    if (GameObject* chosen = ChosenShip.Get())
    {
        if (GameObject* o = chosen->FindChild("ShipName"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = ship->EntityName();
        if (GameObject* o = chosen->FindChild("ShipPlacement/ShipBackground/ShipImage"))
            if (auto* image = o->GetComponent<engine::Image>())
            {
                image->sprite = FleetArt::ShipSprite(Instance(), *ship, false);
                image->preserveAspect = true;
            }
        if (GameObject* o = chosen->FindChild("ShipXP/Slider/LevelBackground/Text"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = std::to_string(ship->Level());
        if (GameObject* o = chosen->FindChild("ShipXP/Slider/Experience"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = std::to_string(ship->ExperienceGainForCurrentLevel()) + "/" +
                          std::to_string(ship->ExperienceForReachLevelRequired());
    }
    GetMaxValueSliders(CentralMenu.Get(), GameConfigurationManager::Of(Instance()), true);
    ShowStatistics(*ship);
    GameGenericMethods::SelectGameObject(CentralMenu ? CentralMenu.Get()->FindChild(FIRST_BUTTON) : nullptr);
    // Loading a ship drops the upgrade being bought, so OnFleetAnswer has to use the id before it
    // reloads.
    currentUpgradeID = 0;
}

// Widgets are found by object name below CentralMenu and every match is written, so one figure may
// appear in several places.
void UpgradeShopController::ShowStatistics(UpgradableShipDefinition& ship)
{
    GameObject* central = CentralMenu.Get();
    if (!central)
        return;
    const auto& loc = Instance().Service<engine::Localisation>();
    const std::string knots = loc.Text("Stats.Knots");
    const std::string seconds = loc.Text("Stats.Seconds");
    const int gold = SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair;
    const int shipLevel = ship.Level();
    for (const Statistic& stat : STATS)
    {
        const int level = LevelOf(ship, stat.index);
        const bool canGrow = level + 1 <= MAX_LEVEL;
        // The next level's figures from the ship itself, so every preview is the real gain.
        UpgradableShipDefinition next = ship;
        if (canGrow)
        {
            // The id adds up family, statistic and level: Speed at level 1 gives 100102000 + 300 +
            // 2 = 100102302. It goes to next, and BuildStats follows as it does for a real
            // purchase.
            next.UpgradeStat(FAMILY_BASE + 100 * stat.index + level + 1);
            next.BuildStats();
        }
        const bool decimals = stat.index == 3 || stat.index == 7 || stat.index == 8;
        const std::string unit = stat.index == 3 ? knots : (stat.index == 7 || stat.index == 8) ? seconds : "";
        const float now = Figure(ship, stat.index, false);
        std::string value = decimals ? Decimals(now) + unit : std::to_string(static_cast<int>(now));
        if (canGrow)
        {
            // A gain may be negative, so the sign is written apart from the size: -0.25 becomes
            // "-" and 0.25. Whole figures get 0.5 added because the cast alone would cut 2.9 to 2.
            const float gain = Figure(next, stat.index, false) - now;
            const std::string sign = gain < 0.0f ? "-" : "+";
            const float size = gain < 0.0f ? -gain : gain;
            value += " <color=magenta>(" + sign +
                     (decimals ? Decimals(size) + unit : std::to_string(static_cast<int>(size + 0.5f))) + ")</color>";
        }
        const std::string valueName = std::string("StatValue_") + stat.name;
        for (engine::Text* t : central->GetComponentsInChildren<engine::Text>(true))
            if (t->GetObject().Name() == valueName)
                t->text = value;
        const std::string buttonName = std::string("BuyUpgrade_") + stat.name;
        const int price = CalculGoldCost(level + 1, ship.goldCost);
        const Marking mark = MarkPrice(level + 1, shipLevel, gold, price, loc.Text("Menu.Maximum"),
                                       loc.Text("Menu.ShipLevelRequired"), loc.Text("Menu.NotEnoughGold"));
        for (engine::Text* t : central->GetComponentsInChildren<engine::Text>(true))
            if (t->GetObject().Name() == "GoldAmount" && t->GetObject().Parent() &&
                t->GetObject().Parent()->Name() == buttonName)
            {
                t->text = mark.text;
                t->color = mark.red ? RED : WHITE;
            }
        for (engine::Slider* s : central->GetComponentsInChildren<engine::Slider>(true))
        {
            const std::string& n = s->GetObject().Name();
            if (n.find(std::string("_Current") + stat.name) != std::string::npos)
                s->SetValueWithoutNotify(Figure(ship, stat.index, true));
            else if (n.find(std::string("_Update") + stat.name) != std::string::npos)
                s->SetValueWithoutNotify(canGrow ? Figure(next, stat.index, true) : 0.0f);
        }
    }
}

void UpgradeShopController::SwitchNextShip()
{
    if (ownedShipDefinitionListForShop.empty() || RequestStatus() != 0)
        return;
    currentIndex = (currentIndex + 1) % static_cast<int>(ownedShipDefinitionListForShop.size());
    LoadShipByIndex(true);
}

void UpgradeShopController::SwitchLastShip()
{
    if (ownedShipDefinitionListForShop.empty() || RequestStatus() != 0)
        return;
    const int n = static_cast<int>(ownedShipDefinitionListForShop.size());
    // Adding n keeps the index from going negative, since -1 % 3 is -1 in C++. With 3 ships, index
    // 0 goes to (0 - 1 + 3) % 3 = 2.
    currentIndex = (currentIndex - 1 + n) % n;
    LoadShipByIndex(true);
}

// Checks a purchase and asks for confirmation; nothing is sent or paid yet. The limits are those
// MarkPrice puts into words, so the two must change together.
void UpgradeShopController::BuyUpgrade(int UpgradeID)
{
    auto ship = ShownShip();
    if (!ship || RequestStatus() != 0)
        return;
    // The hundreds digit is the statistic: 100102300 % 1000 = 300, then 300 / 100 = 3, Speed.
    // Level digits in the id are ignored, as the level comes from the ship.
    const int statistic = (UpgradeID % 1000) / 100;
    const int next = LevelOf(*ship, statistic) + 1;
    const int price = CalculGoldCost(next, ship->goldCost);
    const int gold = SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair;
    // Exactly the price in the lair is enough.
    if (statistic < 1 || statistic > 8 || ship->Level() < next || next > MAX_LEVEL || gold < price)
        return;
    currentUpgradeID = UpgradeID;
    SetShown(buyPanel.Get(), true);
    if (GameObject* panel = buyPanel.Get())
    {
        if (GameObject* o = panel->FindChild("Background/PriceText"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = std::to_string(price);
        GameGenericMethods::SelectGameObject(panel->FindChild("Background/Buy"));
    }
    GameGenericMethods::SwitchSelectableInteractibility(CentralMenu.Get(), false);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = buyPanel;
}

void UpgradeShopController::ConfirmBuyUpgrade()
{
    auto ship = ShownShip();
    if (ship && currentUpgradeID != 0 && RequestStatus() == 0)
    {
        const int statistic = (currentUpgradeID % 1000) / 100;
        const int next = LevelOf(*ship, statistic) + 1;
        upgradeShopStatus = UpgradeShopStatus::WaitingForBuyUpgradeResponse;
        // The family id becomes the id of the exact level: Cannons at level 2 gives 100102000 +
        // 600 + 3 = 100102603. OnFleetAnswer applies this same id.
        currentUpgradeID = FAMILY_BASE + 100 * statistic + next;
        pendingShip_ = ship->EntityID();
        SendShopAction(
            "BuyUpgrade",
            {{"EntityID", std::to_string(pendingShip_)}, {"UpgradeEntityID", std::to_string(currentUpgradeID)}}, false);
    }
    CancelBuyUpgrade();
}

// ConfirmBuyUpgrade also closes the panel through here, after sending. currentUpgradeID must
// therefore survive this call, or OnFleetAnswer would have no upgrade to apply.
void UpgradeShopController::CancelBuyUpgrade()
{
    SetShown(buyPanel.Get(), false);
    GameGenericMethods::SwitchSelectableInteractibility(CentralMenu.Get(), true);
    GameGenericMethods::SelectGameObject(CentralMenu ? CentralMenu.Get()->FindChild(FIRST_BUTTON) : nullptr);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = &GetObject();
}

void UpgradeShopController::OnFleetAnswer()
{
    upgradeShopStatus = UpgradeShopStatus::standBy;
    if (statusRequest)
    {
        // The amount taken is IntegerValue, not a price worked out again here, and it leaves the
        // gold only on success.
        SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair -= IntegerValue;
        engine::Log::Warning(TAG, "currentUpgradeID " + std::to_string(currentUpgradeID));
        // The ship the upgrade was bought for, even if another one is shown now.
        if (auto ship = GameConfigurationManager::Of(Instance()).GetOwnedShipDefinitionById(pendingShip_))
        {
            // The same two calls in the same order as the preview in ShowStatistics, so the two
            // must stay alike.
            ship->UpgradeStat(currentUpgradeID);
            ship->BuildStats();
        }
    }
    else
        engine::Log::Info(TAG, "upgrade refused: " + informationRequest);
    // Comes last because it sets currentUpgradeID to 0. Passing true keeps the ship now on view,
    // whichever one was upgraded.
    LoadShipByIndex(true);
}

} // namespace game
