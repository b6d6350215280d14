/*
 * Keeps one row of the merchant's shop up to date and carries out its purchase. The update step
 * redraws price and colour from the gold in GoldTracker. A confirmed sale arrives from
 * StoreManager::ConfirmBuy, either in BuyUpgrade, which raises the level and lets ApplyUpgrade
 * change the live ship, or in BuyBonus, which puts an item into the ship's hold. Both ask
 * CurrentPrice first, and a missing tracker, a missing price or too little gold refuses the sale
 * before anything is charged.
 */
#include "solo/StoreItemInfo.h"

#include "core/BonusAndStackController.h"
#include "core/GameConfigurationManager.h"
#include "core/HealthController.h"
#include "core/PlayerCannonsManager.h"
#include "core/UIController.h"
#include "core/UpgradableShipDefinition.h"
#include "core/names/SceneNames.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Preferences.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "solo/GoldRunShip.h"
#include "solo/GoldRunUi.h"
#include "solo/GoldTracker.h"
#include "solo/StoreManager.h"

#include <cmath>
#include <string>

namespace game
{
namespace
{
constexpr float SPEED_STEP = 0.11f;
constexpr float TURN_STEP = 0.11f;
constexpr float RELOAD_FACTOR = 0.8f;
constexpr float REPAIR_FACTOR = 0.8f;
constexpr int CANNONS_STEP = 2;
constexpr std::size_t MAXIMUM_TRIGGER_ENTRY = 2; // the buy button's entry dropped at the maximum
constexpr const char* GOLDEN_RUN_SCENE = named::scene::GOLDEN_RUN;
const engine::Color PRICE_SHORT{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color PRICE_AFFORDABLE{1.0f, 1.0f, 1.0f, 1.0f};

void ShowOnSlider(const engine::Handle<engine::Slider>& handle, int value)
{
    if (engine::Slider* slider = handle.Get())
    {
        slider->SetMaxValue(static_cast<float>(value));
        slider->SetValue(static_cast<float>(value));
    }
}
} // namespace

void StoreItemInfo::OnStart()
{
    level = 1;
    isUpgradable = true;
}

// The object's name decides here, not ID. Rows without "Upgrade" in the name are item rows, whose
// price text StoreManager::CheckInteractiblity writes.
bool StoreItemInfo::IsUpgradeRow() const
{
    return GetObject().Name().find("Upgrade") != std::string::npos;
}

std::optional<int> StoreItemInfo::CurrentPrice()
{
    // Levels count from 1 and the list from 0. With three prices and maxLevel 4, level 3 reads
    // Price[2], while level 4 gives an empty result without logging, as the row is simply at its
    // maximum.
    const int index = level - 1;
    if (index >= 0 && index < static_cast<int>(Price.size()))
        return Price[static_cast<std::size_t>(index)];
    // A level past the price list (the maximum reached, or a list shorter than maxLevel) has no
    // price: the row is shown as unbuyable instead of reading past the list.
    if (!priceGapLogged_ && level < maxLevel)
    {
        priceGapLogged_ = true;
        engine::Log::Error("shop", "row " + ID + " has no price for level " + std::to_string(level));
    }
    return std::nullopt;
}

void StoreItemInfo::OnUpdate(float)
{
    GoldTracker* tracker = GoldTracker::instance();
    const std::optional<int> price = CurrentPrice();
    engine::Text* text = priceText.Get();
    // Runs for item rows as well, before the return below. Upgrade rows turn white again further
    // down; item rows do so in CheckInteractiblity.
    if (GetScene().Name() == GOLDEN_RUN_SCENE && tracker && text && (!price || tracker->goldLair < *price))
        text->color = PRICE_SHORT;
    if (!IsUpgradeRow())
        return;
    if (level < maxLevel && isUpgradable)
    {
        if (text && price)
        {
            text->text = std::to_string(*price);
            if (tracker && tracker->goldLair >= *price)
                text->color = PRICE_AFFORDABLE; // white again once the lair covers it
        }
        if (engine::Button* button = buyBtn.Get())
            button->SetInteractable(true);
    }
    else if (level == maxLevel && isUpgradable)
    {
        if (text)
        {
            text->text = goldrun::Tr(GetScene(), "Menu.Maximum");
            text->color = PRICE_SHORT;
        }
        if (engine::Button* button = buyBtn.Get())
            if (auto* trigger = button->GetObject().GetComponent<engine::EventTrigger>();
                trigger && trigger->triggers.size() > MAXIMUM_TRIGGER_ENTRY)
                (void)trigger->RemoveEntry(MAXIMUM_TRIGGER_ENTRY);
        // Closes this branch for later frames. RemoveEntry would otherwise run again and take the
        // entry that has moved up into that position.
        isUpgradable = false;
    }
}

void StoreItemInfo::Answer(const char* keyStem)
{
    // The upper bound is excluded, giving 1 to 4 and keys such as Shop.MerchantBuy3.
    const int n = Instance().GetRandom().Range(1, 5);
    goldrun::SetText(charaText.Get(), goldrun::Tr(GetScene(), std::string(keyStem) + std::to_string(n)));
}

void StoreItemInfo::BuyText()
{
    Answer("Shop.MerchantBuy");
}

void StoreItemInfo::MaxText()
{
    Answer("Shop.MerchantMax");
}

void StoreItemInfo::NoBuyText()
{
    Answer("Shop.MerchantNoBuy");
}

void StoreItemInfo::BuyUpgrade()
{
    GoldTracker* tracker = GoldTracker::instance();
    const std::optional<int> price = CurrentPrice();
    engine::Scene& scene = GetScene();
    // The level test still matters when the list holds a price for the maximum level. A refusal
    // leaves gold and level untouched.
    if (!tracker || !price || tracker->goldLair < *price || level >= maxLevel)
    {
        if (level == maxLevel)
            MaxText();
        else
            NoBuyText();
        goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, denyClips);
        return;
    }
    goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, buyClips);
    BuyText();
    static constexpr const char* KNOWN[] = {"HP", "Armor", "Speed", "Turn", "Cannons", "Reload", "Repair", "Stack"};
    bool known = false;
    for (const char* id : KNOWN)
        known = known || ID == id;
    if (!known)
        return;
    // The price was read at the old level, so raising the level does not alter the charge.
    // ApplyUpgrade must come after the increment, because its HP branch compares the new level
    // with maxLevel.
    tracker->goldLair -= *price;
    ++level;
    ApplyUpgrade();
}

void StoreItemInfo::ApplyUpgrade()
{
    engine::Scene& scene = GetScene();
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    HealthController* health = FindGoldRunShipHealth(scene);
    GoldRunShip* ship = FindGoldRunShip(scene);
    std::shared_ptr<UpgradableShipDefinition> record = ship ? ship->currentShip() : nullptr;
    engine::Preferences& prefs = Instance().Service<engine::Preferences>();
    const int damage = config.DefaultBulletDamage;

    if (ID == "HP" && health)
    {
        // The step into the last level is worth double. With a damage of 50 and maxLevel 5, going
        // from 3 to 4 adds 50 and from 4 to 5 adds 100; GetSlidersValue and BonusExplain in
        // StoreManager announce the same amounts.
        health->MaxHealth += level == maxLevel ? 2 * damage : damage;
        ShowOnSlider(health->HealthSlider, health->MaxHealth);
        health->Health = health->MaxHealth;
        if (ship)
            ship->lifeDisplayUpdate();
    }
    else if (ID == "Armor" && health)
    {
        health->MaxArmor += damage;
        health->FullArmor();
        ShowOnSlider(health->ArmorSlider, health->MaxArmor);
        if (ship)
            ship->lifeDisplayUpdate();
    }
    else if (ID == "Speed" && health)
    {
        // Grows from the current speed, so it compounds: 10 becomes 11.1, then about 12.32.
        health->ShipSpeed += health->ShipSpeed * SPEED_STEP;
        prefs.SetFloat(StoreManager::SPEED_KEY, health->ShipSpeed);
        (void)prefs.Save(); // a failed save is logged; the value stays for this launch
    }
    else if (ID == "Turn" && ship && record)
    {
        // The gain comes from the ship's record, not from the live rate. A radius of 40 gives 4.4:
        // the turn rate rises by 4.4 and the whole-number TurningRadius by 4.
        const float gain = static_cast<float>(record->TurningRadius()) * TURN_STEP;
        ship->rotateSpeed() += gain;
        // The steering ramp pulls the turn rate back to the ship's own, so that one rises too;
        // otherwise the purchase would be undone at the next clamp.
        if (health)
            health->TurningRadius += static_cast<int>(std::lround(gain));
        prefs.SetFloat(StoreManager::TURN_KEY, ship->rotateSpeed());
        (void)prefs.Save();
    }
    else if (ID == "Cannons" && ship)
    {
        ship->cannonNumber() += CANNONS_STEP;
        ship->ReloadBulletSpawnsPoint();
    }
    else if (ID == "Reload")
    {
        PlayerCannonsManager::SetGenericCoolDownForShoooting(PlayerCannonsManager::GenericCoolDownForShoooting() *
                                                             RELOAD_FACTOR);
    }
    else if (ID == "Repair" && health)
    {
        if (engine::Slider* loader = health->repairLoader.Get())
            loader->SetMaxValue(loader->MaxValue() * REPAIR_FACTOR);
    }
    else if (ID == "Stack" && record)
        record->SetItemStackNumber(record->ItemStackNumber() + 1);
}

// Sells one item. The level is not raised here, so the next one costs the same.
void StoreItemInfo::BuyBonus()
{
    GoldTracker* tracker = GoldTracker::instance();
    const std::optional<int> price = CurrentPrice();
    engine::Scene& scene = GetScene();
    if (!tracker || !price || tracker->goldLair < *price)
    {
        goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, denyClips);
        NoBuyText();
        return;
    }
    GoldRunShip* ship = FindGoldRunShip(scene);
    std::shared_ptr<UpgradableShipDefinition> record = ship ? ship->currentShip() : nullptr;
    // Asking and storing are one call: a true result means the item has been taken in, so the gold
    // is charged after it.
    if (!record || !record->AddItemsInStorage(entityID))
    {
        // Nothing is charged for an item the hold cannot take.
        goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, denyClips);
        MaxText();
        return;
    }
    tracker->goldLair -= *price;
    goldrun::PlayRandom(scene, SHOP_VOICE_SOURCE, buyClips);
    if (StoreManager* store = StoreManager::Find(scene))
    {
        // The HUD's stack gets the bought item's button.
        auto* stack = store->GetObject().GetComponent<BonusAndStackController>();
        if (auto* hud = store->GetObject().GetComponent<UIController>(); stack && hud)
            stack->GetStackCases(*record, *hud);
        // Follows GetStackCases so that its counts and click handlers are written to the HUD
        // buttons last. CheckInteractiblity then shows the maximum text if the ship can now take
        // no more of the item.
        store->LoadShipStackAvailable(*record);
        store->CheckInteractiblity(*record);
    }
    BuyText();
}

} // namespace game
