/*
 * Conducts a visit to the merchant, from the offer to the moment the shop can be offered again.
 * OfferShop holds the game; EnterShop opens the upgrades tab, and both NoEnterShop and Back end in
 * ResumeGame, which lets the game go on and brings the shop zone back after a delay. Inside,
 * BonusExplain stores the chosen ID in lastID, Buy checks it and opens a confirmation, and
 * ConfirmBuy leaves the sale itself to the StoreItemInfo row. The sliders, price texts and stack
 * slots are redrawn from the live ship and its record.
 */
#include "solo/StoreManager.h"

#include "core/ConsumableDefinition.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/UIController.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/services/Random.h"
#include "engine/services/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunShopTables.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/PauseOwners.h"
#include "solo/StoreItemInfo.h"
#include "solo/names/GoldRunHudNames.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace game
{
namespace
{
constexpr float SHOP_REARM_SECONDS = 5.0f;
constexpr float PREVIEW_GROWTH = 1.11f;
constexpr float PREVIEW_SHRINK = 0.8f;
constexpr float STAT_STEP = 0.11f;
constexpr float TIMER_STEP = 0.2f;
// Brings the configured reload and repair maxima to the scale of the sliders, for example 60 to 2.
constexpr float LOADER_SLIDER_DIVISOR = 30.0f;
constexpr const char* BONUS_SPRITES = "Bonus/images/";
const engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string TwoDecimals(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return buffer;
}

void SetActive(const engine::Handle<engine::GameObject>& handle, bool on)
{
    if (engine::GameObject* o = handle.Get())
        o->SetActive(on);
}

bool IsActive(const engine::Handle<engine::GameObject>& handle)
{
    engine::GameObject* o = handle.Get();
    return o && o->ActiveSelf();
}

// Slot number from the digits at `from` in an object name ("Weapon01" from 6 is 1).
std::optional<int> SlotNumber(const std::string& name, std::size_t from)
{
    if (name.size() <= from)
        return std::nullopt;
    int value = 0;
    const char* begin = name.data() + from;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Reading stops at the first character after the number, so "Bonus03" from 5 gives 3. No
    // digits, or a number too large for int, gives an empty result.
    if (ec != std::errc() || ptr == begin)
        return std::nullopt;
    return value;
}

} // namespace

StoreManager* StoreManager::Find(engine::Scene& scene)
{
    return scene.FindObjectOfType<StoreManager>(true);
}

// Writes the same two keys that StoreItemInfo::ApplyUpgrade raises when Speed or Turn is bought,
// so a run starts from the ship's own values.
void StoreManager::ResetBasePreferences(engine::GameInstance& game, float shipSpeed, float turnRate)
{
    engine::Preferences& prefs = game.Service<engine::Preferences>();
    prefs.SetFloat(SPEED_KEY, shipSpeed);
    prefs.SetFloat(TURN_KEY, turnRate);
    (void)prefs.Save(); // logged on failure; the values hold for this launch
}

// Resolves the panels from the scene. A missing shop panel leaves the handles below it as they
// were, and the methods that use them test for null.
void StoreManager::OnCreate()
{
    engine::Scene& scene = GetScene();
    shopPanel = goldrun::FindAny(scene, named::goldrun_hud::SHOP_PANEL);
    shopEnterPanel = goldrun::FindAny(scene, named::goldrun_hud::SHOP_ENTER_PANEL);
    shopZone = goldrun::FindAny(scene, "StoreZone");
    if (engine::GameObject* store = shopPanel.Get())
    {
        upgradesPanel = store->FindChild("Shop_UpgradePanel");
        itemsPanel = store->FindChild("Shop_ItemsPanel");
        upgradeConfirm = store->FindChild("Upgrade_ConfirmBuy");
        itemsConfirm = store->FindChild("Item_ConfirmBuy");
        buyButton = store->FindChild("BuyButton");
        for (StoreItemInfo* row : store->GetComponentsInChildren<StoreItemInfo>(true))
            if (row->GetObject().Name() == "HPUpgrade")
                itemInfo = row;
    }
    // Looked up under the items tab, so itemsPanel has to be resolved first.
    if (engine::GameObject* items = itemsPanel.Get())
        stacks = items->FindChild("CentralMenu/StackPanel");
    SetActive(upgradesPanel, false);
    SetActive(itemsPanel, false);
    SetActive(upgradeConfirm, false);
    SetActive(itemsConfirm, false);
}

void StoreManager::OnStart()
{
    PickGreeting();
}

void StoreManager::OnUpdate(float)
{
    GoldTracker* tracker = GoldTracker::instance();
    if (tracker)
        goldrun::SetText(goldLairText.Get(), std::to_string(tracker->goldLair));
    // Once the ship is loaded (its own start step has run by now), this run's base values
    // replace whatever an earlier run or ship left in the preference store.
    if (!basePrefsReset_)
        if (HealthController* health = FindGoldRunShipHealth(GetScene()))
        {
            // Set once the ship's health is found; until then the search repeats every frame.
            // Without the flag, each frame would write the live values over the preferences and
            // save them again.
            basePrefsReset_ = true;
            ResetBasePreferences(Instance(), health->ShipSpeed, static_cast<float>(health->TurningRadius));
        }
}

// Loads the four lines, MerchantText1 to MerchantText4, and shows one at random; the pick runs
// from 0 to 3, as the upper bound is excluded. ActivateShop calls this again, so the next visit
// may open with another line.
void StoreManager::PickGreeting()
{
    for (int i = 0; i < 4; ++i)
        MerchantTexts[static_cast<std::size_t>(i)] =
            goldrun::Tr(GetScene(), "GoldenRun.MerchantText" + std::to_string(i + 1));
    const auto pick = static_cast<std::size_t>(Instance().GetRandom().Range(0, 4));
    goldrun::SetText(charaText.Get(), MerchantTexts[pick]);
}

std::shared_ptr<UpgradableShipDefinition> StoreManager::SailedShip() const
{
    GoldRunShip* ship = FindGoldRunShip(GetScene());
    return ship ? ship->currentShip() : nullptr;
}

StoreItemInfo* StoreManager::RowById(std::string_view id) const
{
    engine::GameObject* store = shopPanel.Get();
    if (!store)
        return nullptr;
    for (StoreItemInfo* row : store->GetComponentsInChildren<StoreItemInfo>(true))
        if (row->ID == id)
            return row;
    return nullptr;
}

bool StoreManager::OnUpgradesTab() const
{
    return IsActive(upgradesPanel);
}

// True when the next HP purchase is the last one, at level 4 of 5 for instance. It is asked before
// the purchase, whereas ApplyUpgrade tests level == maxLevel after raising the level; both
// describe the same step.
bool StoreManager::HpRowOneBelowMax() const
{
    StoreItemInfo* row = itemInfo.Get();
    return row && row->level == row->maxLevel - 1;
}

// Asks whether to enter, with the game held. The hold and the disabled HUD buttons last through
// the visit until ResumeGame undoes them, so a way out of the shop has to pass through it.
void StoreManager::OfferShop()
{
    engine::Scene& scene = GetScene();
    SetActive(shopEnterPanel, true);
    if (engine::GameObject* hudStack = GetObject().FindChild("StackPanel"))
        hudStack->SetActive(false);
    if (engine::GameObject* enter = shopEnterPanel.Get())
        goldrun::Select(scene, enter->FindChild("YesButton"));
    PauseOwners::Hold(Instance(), PauseOwners::SHOP);
    goldrun::SetHudButtonsInteractable(scene, false);
}

void StoreManager::EnterShop()
{
    engine::Scene& scene = GetScene();
    SetActive(shopEnterPanel, false);
    SetActive(shopPanel, true);
    goldrun::BringToFront(shopPanel.Get());
    isStoreActive = true;
    goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, welcomeClips);
    goldrun::StopSource(scene, CHOIRS_SOURCE);
    goldrun::StopSource(scene, GAME_MUSIC_SOURCE);
    goldrun::PlaySource(scene, SHOP_MUSIC_SOURCE);
    SwitchToUpgrades();
    if (auto ship = SailedShip())
        LoadShipStackAvailable(*ship);
}

// Common end of NoEnterShop and Back. The zone goes off at once and returns through ActivateShop,
// which gives the ship SHOP_REARM_SECONDS to sail away before it can meet the zone again.
void StoreManager::ResumeGame()
{
    PauseOwners::Release(Instance(), PauseOwners::SHOP);
    goldrun::SetHudButtonsInteractable(GetScene(), true);
    SetActive(shopZone, false);
    StartRoutine(ActivateShop());
}

void StoreManager::NoEnterShop()
{
    SetActive(shopEnterPanel, false);
    SetActive(shopPanel, false);
    ResumeGame();
}

void StoreManager::Back()
{
    engine::Scene& scene = GetScene();
    goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, byeClips);
    goldrun::StopSource(scene, SHOP_MUSIC_SOURCE);
    goldrun::PlaySource(scene, GAME_MUSIC_SOURCE);
    isStoreActive = false;
    ResumeGame();
    SetActive(shopPanel, false);
}

engine::Routine StoreManager::ActivateShop()
{
    co_await engine::WaitSeconds(SHOP_REARM_SECONDS);
    SetActive(shopZone, true);
    PickGreeting();
}

void StoreManager::SwitchToUpgrades()
{
    SetActive(upgradesPanel, true);
    SetActive(itemsPanel, false);
    auto setSprite = [](const engine::Handle<engine::Button>& button, const engine::SpritePtr& sprite)
    {
        if (engine::Button* b = button.Get())
            if (auto* image = b->GetObject().GetComponent<engine::Image>(); image && sprite)
                image->sprite = sprite;
    };
    setSprite(upgradeButton, selected);
    setSprite(itemsButton, unselected);
    if (engine::GameObject* tab = upgradesPanel.Get())
    {
        // The order matters: GetSlidersValue sets the maximum of a fully upgraded row's preview to
        // 0, and GetMaxValueSliders run afterwards would put the normal maximum back.
        GetMaxValueSliders(*tab);
        GetSlidersValue(*tab);
    }
    if (auto ship = SailedShip())
        LoadShipStackAvailable(*ship);
    if (engine::GameObject* tab = upgradesPanel.Get())
        if (engine::Button* first = tab->GetComponentInChildren<engine::Button>())
            goldrun::Select(GetScene(), &first->GetObject());
}

void StoreManager::SwitchToItems()
{
    SetActive(upgradesPanel, false);
    SetActive(itemsPanel, true);
    auto setSprite = [](const engine::Handle<engine::Button>& button, const engine::SpritePtr& sprite)
    {
        if (engine::Button* b = button.Get())
            if (auto* image = b->GetObject().GetComponent<engine::Image>(); image && sprite)
                image->sprite = sprite;
    };
    setSprite(upgradeButton, unselected);
    setSprite(itemsButton, selected);
    if (engine::GameObject* tab = itemsPanel.Get())
        if (engine::Selectable* first = tab->GetComponentInChildren<engine::Selectable>())
            goldrun::Select(GetScene(), &first->GetObject());
    if (auto ship = SailedShip())
    {
        CheckInteractiblity(*ship);
        LoadShipStackAvailable(*ship);
    }
}

void StoreManager::SwitchMenus()
{
    if (IsActive(upgradesPanel))
        SwitchToItems();
    else if (IsActive(itemsPanel))
        SwitchToUpgrades();
}

// Scales sliders by name. The current and preview bars of a stat both contain its word, such as
// "HP", and so share one maximum, which makes their lengths comparable.
void StoreManager::GetMaxValueSliders(engine::GameObject& root)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    const std::pair<const char*, float> maxima[] = {
        {"HP", config.MaxSliderHP},
        {"Armor", config.MaxSliderArmor},
        {"Speed", config.MaxSliderSpeed},
        {"Rotate", config.MaxSliderRotate},
        {"Cannons", config.MaxSliderCannons},
        {"Reload", config.MaxSliderReload / LOADER_SLIDER_DIVISOR},
        {"Repair", config.MaxSliderRepair / LOADER_SLIDER_DIVISOR},
        {"Inventory", config.MaxSliderInventory},
    };
    // The first matching entry wins, so a name holding two of the words takes the maximum listed
    // earlier.
    for (engine::Slider* slider : root.GetComponentsInChildren<engine::Slider>(true))
        for (const auto& [part, maximum] : maxima)
            if (Contains(slider->GetObject().Name(), part))
            {
                slider->SetMaxValue(maximum);
                break;
            }
}

// Fills the current and preview bars from the live ship. The preview is the value expected after
// the next purchase; without a health component nothing is touched.
void StoreManager::GetSlidersValue(engine::GameObject& root)
{
    engine::Scene& scene = GetScene();
    HealthController* health = FindGoldRunShipHealth(scene);
    GoldRunShip* ship = FindGoldRunShip(scene);
    std::shared_ptr<UpgradableShipDefinition> record = ship ? ship->currentShip() : nullptr;
    const float damage = static_cast<float>(GameConfigurationManager::Of(Instance()).DefaultBulletDamage);
    if (!health)
        return;
    struct Stat
    {
        const char* part;
        float current;
        float preview;
    };
    // Speed is shown through the record's display figure, not through ShipSpeed. Without a ship or
    // a record these values fall back to 0 and the sliders are still set.
    const float speedShown = record ? record->speedForDisplay : 0.0f;
    const float cannons = ship ? static_cast<float>(ship->cannonNumber()) : 0.0f;
    const float stack = record ? static_cast<float>(record->ItemStackNumber()) : 0.0f;
    const float turn = static_cast<float>(health->TurningRadius);
    // With a MaxHealth of 500 and a damage of 50, the HP preview is 550, or 600 for the last step;
    // a reload of 2 previews as 1.6.
    const Stat stats[] = {
        {"HP", static_cast<float>(health->MaxHealth),
         static_cast<float>(health->MaxHealth) + (HpRowOneBelowMax() ? 2.0f * damage : damage)},
        {"Armor", static_cast<float>(health->MaxArmor), static_cast<float>(health->MaxArmor) + damage},
        {"Speed", speedShown, speedShown * PREVIEW_GROWTH},
        {"Rotate", turn, turn * PREVIEW_GROWTH},
        {"Cannons", cannons, cannons + 2.0f},
        {"Reload", health->ReloadSpeed, health->ReloadSpeed * PREVIEW_SHRINK},
        {"Repair", health->RepairSpeed, health->RepairSpeed * PREVIEW_SHRINK},
        {"Inventory", stack, stack + 1.0f},
    };
    for (engine::Slider* slider : root.GetComponentsInChildren<engine::Slider>(true))
    {
        const std::string& name = slider->GetObject().Name();
        for (const Stat& stat : stats)
        {
            // The stat word must directly follow the marker: "_CurrentHP" gets the present value
            // and "_UpdateHP" the preview.
            if (Contains(name, std::string("_Current") + stat.part))
            {
                slider->SetValue(stat.current);
                break;
            }
            if (Contains(name, std::string("_Update") + stat.part))
            {
                // A row at its maximum has nothing left to preview, so its bar is given a maximum
                // of 0 instead of a value.
                StoreItemInfo* row = slider->GetObject().GetComponentInParent<StoreItemInfo>();
                if (row && row->level >= row->maxLevel)
                    slider->SetMaxValue(0.0f);
                else
                    slider->SetValue(stat.preview);
                break;
            }
        }
    }
}

// Explains the upgrade or item whose object name is given and remembers its ID in lastID, which
// Buy and ConfirmBuy use to find the row. A name in neither table changes nothing.
void StoreManager::BonusExplain(const std::string& name)
{
    engine::Scene& scene = GetScene();
    HealthController* health = FindGoldRunShipHealth(scene);
    const int damage = GameConfigurationManager::Of(Instance()).DefaultBulletDamage;
    for (const goldrun::ShopUpgrade& line : goldrun::SHOP_UPGRADES)
    {
        if (name != line.name)
            continue;
        // Stored before the early return for a maxed HP row, so Buy acts on that row even though
        // the text stays as it was.
        lastID = line.id;
        // Holds the change, not the new total. With a damage of 50 the Armor line shows " +50",
        // and a cooldown of 2 shows " -0.40".
        std::string effect;
        const std::string id = line.id;
        if (id == "HP")
        {
            StoreItemInfo* row = itemInfo.Get();
            if (row && row->level >= row->maxLevel)
                return; // at its maximum the line stays as it was
            effect = " +" + std::to_string(HpRowOneBelowMax() ? 2 * damage : damage);
        }
        else if (id == "Armor")
            effect = " +" + std::to_string(damage);
        else if (id == "Turn")
            effect = " +" + TwoDecimals(health ? static_cast<float>(health->TurningRadius) * STAT_STEP : 0.0f);
        else if (id == "Cannons")
            effect = " +2";
        else if (id == "Reload")
            effect = " -" + TwoDecimals(PlayerCannonsManager::GenericCoolDownForShoooting() * TIMER_STEP);
        else if (id == "Repair")
        {
            const engine::Slider* loader = health ? health->repairLoader.Get() : nullptr;
            effect = " -" + TwoDecimals(loader ? loader->MaxValue() * TIMER_STEP : 0.0f);
        }
        else if (id == "Speed")
            effect = " +" + TwoDecimals(health ? health->ShipSpeed * STAT_STEP : 0.0f);
        else if (id == "Stack")
            effect = " +1";
        goldrun::SetText(charaText.Get(), goldrun::Tr(scene, line.explainKey) + "\n" +
                                              goldrun::Tr(scene, "Shop.UpgradeEffect") + effect + " " +
                                              goldrun::Tr(scene, line.effectKey));
        return;
    }
    for (const goldrun::ShopItem& line : goldrun::SHOP_ITEMS)
        if (name == line.name)
        {
            lastID = line.id;
            goldrun::SetText(charaText.Get(), goldrun::Tr(scene, line.descriptionKey));
            return;
        }
}

// First of two steps: it takes no gold, but checks the price and opens the confirmation;
// ConfirmBuy completes the sale.
void StoreManager::Buy()
{
    StoreItemInfo* row = RowById(lastID);
    GoldTracker* tracker = GoldTracker::instance();
    if (!row || !tracker)
        return;
    const std::optional<int> price = row->CurrentPrice();
    // A missing price and a lack of gold both end here. Below the maximum level the merchant
    // refuses the sale, otherwise he says that the row is at its limit.
    if (!price || tracker->goldLair < *price)
    {
        if (row->level < row->maxLevel)
            row->NoBuyText();
        else
            row->MaxText();
        return;
    }
    if (OnUpgradesTab())
    {
        if (row->level < row->maxLevel)
        {
            SetActive(upgradeConfirm, true);
            if (engine::GameObject* confirm = upgradeConfirm.Get())
                goldrun::Select(GetScene(), confirm->FindChild("Buy"));
        }
        return;
    }
    auto ship = SailedShip();
    // An item the ship has no room for opens no confirmation.
    if (IsActive(itemsPanel) && ship && ship->IsItemStocable(row->entityID))
    {
        SetActive(itemsConfirm, true);
        if (engine::GameObject* confirm = itemsConfirm.Get())
            goldrun::Select(GetScene(), confirm->FindChild("Buy"));
    }
}

// Carries out the sale for the row in lastID. BuyBonus and BuyUpgrade check price and gold again,
// so a confirmation does not by itself guarantee a purchase.
void StoreManager::ConfirmBuy()
{
    StoreItemInfo* row = RowById(lastID);
    if (!row)
        return;
    // Item IDs are told from upgrade IDs by "B_"; none of the upgrade IDs accepted by BuyUpgrade
    // contains it.
    if (Contains(lastID, "B_"))
        row->BuyBonus();
    else
    {
        row->BuyUpgrade();
        GetSlidersValue(GetObject());
    }
    engine::Scene& scene = GetScene();
    if (OnUpgradesTab())
    {
        SetActive(upgradeConfirm, false);
        // Builds the buy button's name from the row's: "HPUpgrade" loses "Upgrade" and gives
        // "BuyUpgrade_HP". Renaming either object in the scene breaks the return of the selection.
        std::string rowName = row->GetObject().Name();
        if (const std::size_t at = rowName.find("Upgrade"); at != std::string::npos)
            rowName.erase(at, std::string_view("Upgrade").size());
        goldrun::Select(scene, row->GetObject().FindChild("BuyUpgrade_" + rowName));
    }
    else
    {
        SetActive(itemsConfirm, false);
        goldrun::Select(scene, &row->GetObject());
        // The HUD stack buttons are refreshed by LoadShipStackAvailable, which the purchase ran.
    }
}

// Closes the open confirmation without touching gold or lastID. The selection goes to a fixed
// entry of the tab, not to the row that was being bought.
void StoreManager::CancelBuy()
{
    engine::Scene& scene = GetScene();
    if (OnUpgradesTab())
    {
        SetActive(upgradeConfirm, false);
        if (engine::GameObject* tab = upgradesPanel.Get())
            goldrun::Select(scene, tab->FindChild("CentralMenu/HP/BuyUpgrade_HP"));
        return;
    }
    SetActive(itemsConfirm, false);
    if (engine::GameObject* tab = itemsPanel.Get())
        goldrun::Select(scene, tab->FindChild("CentralMenu/ItemPanel/Weapons/DragonShot"));
}

// Rewrites the price texts of the item rows for what the ship can still store; it leaves the
// buttons alone. Gold is not considered here: StoreItemInfo::OnUpdate turns a price red when the
// lair does not cover it.
void StoreManager::CheckInteractiblity(UpgradableShipDefinition& ship)
{
    engine::GameObject* tab = itemsPanel.Get();
    if (!tab)
        return;
    for (const char* group : {"CentralMenu/ItemPanel/Weapons", "CentralMenu/ItemPanel/Bonus"})
    {
        engine::GameObject* parent = tab->FindChild(group);
        if (!parent)
            continue;
        for (StoreItemInfo* row : parent->GetComponentsInChildren<StoreItemInfo>(true))
        {
            engine::Text* text = row->priceText.Get();
            if (!text)
                continue;
            const std::optional<int> price = row->CurrentPrice();
            if (ship.IsItemStocable(row->entityID) && price)
            {
                text->text = std::to_string(*price);
                text->color = WHITE;
            }
            else
            {
                text->text = goldrun::Tr(GetScene(), "Menu.Maximum");
                text->color = RED;
            }
        }
    }
}

// Rebuilds the shop's view of the hold and, for filled slots, the matching HUD buttons. EnterShop,
// both tab switches and a bonus purchase run it, so whatever it sets must bear being set again.
void StoreManager::LoadShipStackAvailable(UpgradableShipDefinition& ship)
{
    engine::GameObject* view = stacks.Get();
    if (!view)
        return;
    // Weapons and bonuses share the slots equally. With 6 slots, numbers 1 to 3 of each kind are
    // available; an odd count rounds down, 7 giving 3 as well.
    const int half = ship.itemSlotNumber / 2;
    const int stackSize = ship.ItemStackNumber();
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    engine::Resources& resources = Instance().GetResources();
    UIController* hud = GetObject().GetComponent<UIController>();
    engine::Handle<UIController> hudHandle(hud);

    std::size_t w = 0;
    std::size_t p = 0;
    for (engine::Image* slotImage : view->GetComponentsInChildren<engine::Image>(true))
    {
        engine::GameObject& slot = slotImage->GetObject();
        const std::string& name = slot.Name();
        const bool weapon = Contains(name, "Weapon0");
        const bool power = !weapon && Contains(name, "Bonus0");
        if (!weapon && !power)
            continue;
        // The index is the slot's order in the view and picks the stored item, while the number in
        // the name decides whether the slot is available. The view must therefore list its slots
        // in the order of their numbers. The index advances before the checks, so a skipped slot
        // still uses up its position.
        const std::size_t index = weapon ? w++ : p++;
        const std::optional<int> number = SlotNumber(name, weapon ? 6 : 5);
        if (!number)
        {
            engine::Log::Warning("shop", "stack slot without a number: " + name);
            continue;
        }
        const bool available = *number <= half;
        // This also switches the icon on for an available slot, which is why it is switched off
        // again below until an item is found.
        for (engine::Image* image : slot.GetComponentsInChildren<engine::Image>(true))
            image->SetEnabled(available);
        if (!available)
        {
            for (engine::Text* text : slot.GetComponentsInChildren<engine::Text>(true))
                text->SetEnabled(false);
            continue;
        }
        const UpgradableShipDefinition::ItemStorage& storage =
            weapon ? ship.StorageWeaponItemList : ship.StoragePowerItemList;
        int count = 0;
        engine::GameObject* icon = slot.FindChild("Image");
        engine::Image* iconImage = icon ? icon->GetComponent<engine::Image>() : nullptr;
        if (iconImage)
            iconImage->SetEnabled(false);
        // Entries are pairs of item id and count. A count below 1 is treated like an empty slot
        // and shows 0.
        if (index < storage.size() && storage[index].second >= 1)
        {
            const int entityID = storage[index].first;
            count = storage[index].second;
            std::shared_ptr<ConsumableDefinition> item = config.GetConsumableById(entityID);
            engine::SpritePtr sprite = item ? resources.TryGetSprite(BONUS_SPRITES + item->spriteName) : nullptr;
            if (iconImage)
            {
                iconImage->sprite = sprite;
                iconImage->SetEnabled(true);
            }
            // The HUD's matching stack button uses this item; its click is replaced, not added
            // to, so a tap uses one item however often the stack is rebuilt.
            engine::GameObject* panel = hud ? (weapon ? hud->weaponsPanel.Get() : hud->bonusPanel.Get()) : nullptr;
            std::vector<engine::Button*> buttons;
            if (panel)
                buttons = panel->GetComponentsInChildren<engine::Button>(true);
            // The HUD may have fewer buttons than the view has slots; the surplus is then shown in
            // the shop alone.
            if (index < buttons.size())
            {
                engine::Button* button = buttons[index];
                if (engine::GameObject* hudIcon = button->GetObject().FindChild("Image"))
                    if (auto* image = hudIcon->GetComponent<engine::Image>())
                    {
                        image->sprite = sprite;
                        image->color = WHITE;
                    }
                if (engine::GameObject* hudText = button->GetObject().FindChild("Text"))
                    goldrun::SetText(hudText->GetComponent<engine::Text>(),
                                     std::to_string(count) + "/" + std::to_string(stackSize));
                button->SetInteractable(true);
                // The listener outlives this call, so it holds a handle, checked at the click, and
                // its own copy of the id instead of a pointer or a reference.
                button->onClick.SetListener(
                    [hudHandle, entityID]
                    {
                        if (UIController* ui = hudHandle.Get())
                            ui->ActivateBonus(entityID);
                    });
            }
        }
        // Also reached by empty slots, which read "0/5" for a stack size of 5. Enabling is needed
        // because an earlier pass may have hidden the text while the slot was unavailable.
        for (engine::Text* text : slot.GetComponentsInChildren<engine::Text>(true))
        {
            text->SetEnabled(true);
            text->text = std::to_string(count) + "/" + std::to_string(stackSize);
        }
    }
}

} // namespace game
