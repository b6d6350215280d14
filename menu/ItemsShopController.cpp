/*
 * Shows one owned ship and one item at a time, and buys that item into the ship's hold for gold.
 * RefreshList builds the list of ships, LoadShipByIndex settles which one is shown, and
 * LoadItemDefinition fills in the item and sets the buy button, whose state BuyItem later reads as
 * its gate. A purchase runs through BuyItem, ConfirmBuyItem and OnFleetAnswer, with the ship and
 * item ids kept in pendingShip_ and pendingItem_ in between. Gold and hold change only once the
 * answer reports success.
 */
#include "menu/ItemsShopController.h"

#include "core/ConsumableDefinition.h"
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
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"
#include "menu/LairController.h"
#include "menu/MenuManager.h"
#include "menu/SwitchShopController.h"

namespace game
{

namespace
{

using engine::GameObject;

constexpr const char* TAG = "itemsshop";
constexpr const char* FIRST_WEAPON = "CentralMenu/ItemPanel/Weapons/DragonShot";
constexpr const char* DESCRIPTION = "CentralMenu/ItemPanel/Description/";
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color RED{1.0f, 0.0f, 0.0f, 1.0f};

void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

engine::Text* TextAt(GameObject& root, const std::string& path)
{
    GameObject* o = root.FindChild(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

} // namespace

void ItemsShopController::OnCreate()
{
    isRunningInbackground = false;
    if (GameObject* canvas = GetScene().FindWithTag("Canvas"))
        menuManager = canvas->GetComponent<MenuManager>();
    // Looked up from the parent because the panel sits beside this object, outside the CentralMenu
    // that BuyItem locks while the panel is open.
    if (GameObject* parent = GetObject().Parent())
        buyPanel = parent->FindChild("Item_ConfirmBuy");
    SetShown(buyPanel.Get(), false);
    stacks = GetObject().FindChild("CentralMenu/StackPanel");
    // Each item button is named after its item: it shows the item's icon.
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    for (const char* group : {"CentralMenu/ItemPanel/Weapons", "CentralMenu/ItemPanel/Bonus"})
        if (GameObject* buttons = GetObject().FindChild(group))
            for (GameObject* button : buttons->Children())
                if (const int id = ItemIdOf(config, button->Name()); id != 0)
                    if (GameObject* o = button->FindChild("Image"))
                        if (auto* icon = o->GetComponent<engine::Image>())
                            icon->sprite = FleetArt::ItemIcon(Instance(), button->Name(), id);
}

// The match is exact and the first one wins. Zero stands for no match, which lets OnCreate leave
// the icon of an unrelated button alone.
int ItemsShopController::ItemIdOf(const GameConfigurationManager& config, std::string_view keyword)
{
    for (const auto& item : config.consumableDefinitionList)
        if (item->spriteName == keyword)
            return item->EntityID();
    return 0;
}

// The list must be rebuilt before a ship is loaded, because LoadShipByIndex searches and indexes
// it.
void ItemsShopController::OnEnable()
{
    RefreshList();
    LoadShipByIndex(false);
}

void ItemsShopController::RefreshList()
{
    ownedShipDefinitionListForShop.clear();
    for (const auto& s : GameConfigurationManager::Of(Instance()).ownedShipDefinitionList)
        if (s->tierNumber > 0)
            ownedShipDefinitionListForShop.push_back(s);
    // The list may have shrunk since the last visit: index 3 with two ships left goes back to 0.
    // With no ships the index is 0 as well, and ShownShip then returns null.
    if (currentIndex >= static_cast<int>(ownedShipDefinitionListForShop.size()))
        currentIndex = 0;
}

std::shared_ptr<UpgradableShipDefinition> ItemsShopController::ShownShip() const
{
    if (currentIndex < 0 || currentIndex >= static_cast<int>(ownedShipDefinitionListForShop.size()))
        return nullptr;
    return ownedShipDefinitionListForShop[static_cast<std::size_t>(currentIndex)];
}

// With forceUseIndex the ship at currentIndex is shown as it stands, which the switch buttons and
// the purchase answer need. Otherwise the choice made on another screen is adopted: the switcher's
// ship comes first and clears the lair's selection, and the lair's ship counts only when the
// switcher has none.
void ItemsShopController::LoadShipByIndex(bool forceUseIndex)
{
    if (ownedShipDefinitionListForShop.empty())
    {
        // Without a ship the item is still described, but LoadItemDefinition finds nothing to
        // store it in and disables buying.
        LoadItemDefinition(DEFAULT_ITEM);
        return;
    }
    MenuManager* menu = menuManager.Get();
    SwitchShopController* switcher = menu ? menu->switchShop.Get() : nullptr;
    LairController* lair = menu ? menu->lairController.Get() : nullptr;
    auto indexOf = [&](int id)
    {
        for (std::size_t i = 0; i < ownedShipDefinitionListForShop.size(); ++i)
            if (ownedShipDefinitionListForShop[i]->EntityID() == id)
                return static_cast<int>(i);
        // A ship that is not in this list, such as one of tier 0, leaves the current index
        // unchanged.
        return currentIndex;
    };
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
    // Written back so that the next unforced load returns to this ship rather than to an older
    // choice.
    if (switcher)
        switcher->CurrentShipDefinition = ship;
    if (GameObject* o = GetObject().FindChild("ShopPanel/ChosenShip/ShipName"))
        if (auto* t = o->GetComponent<engine::Text>())
            t->text = ship->EntityName();
    if (GameObject* o = GetObject().FindChild("ShopPanel/ChosenShip/ShipPlacement/ShipBackground/ShipImage"))
        if (auto* image = o->GetComponent<engine::Image>())
        {
            image->sprite = FleetArt::ShipSprite(Instance(), *ship, false);
            image->preserveAspect = true;
        }
    LoadShipStackAvailable(stacks.Get(), *ship, GameConfigurationManager::Of(Instance()));
    GameGenericMethods::SelectGameObject(GetObject().FindChild(FIRST_WEAPON));
    LoadItemDefinition(DEFAULT_ITEM);
}

void ItemsShopController::LoadItemDefinition(int itemID)
{
    GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    currentConsumableDefinition = config.GetConsumableById(itemID);
    GameObject& self = GetObject();
    const auto& loc = Instance().Service<engine::Localisation>();
    engine::Text* price = TextAt(self, std::string(DESCRIPTION) + "BuyItem/GoldAmount");
    GameObject* buyObject = self.FindChild(std::string(DESCRIPTION) + "BuyItem");
    auto* buy = buyObject ? buyObject->GetComponent<engine::Button>() : nullptr;
    const auto ship = ShownShip();
    // An unknown id has already emptied currentConsumableDefinition, so BuyItem refuses until a
    // known item is loaded, while the panel keeps its former texts.
    if (!currentConsumableDefinition)
        return;
    ConsumableDefinition& item = *currentConsumableDefinition;
    if (engine::Text* t = TextAt(self, std::string(DESCRIPTION) + "ItemName"))
        t->text = item.EntityName();
    if (engine::Text* t = TextAt(self, std::string(DESCRIPTION) + "DescriptionText"))
        t->text = item.EntityDescription();
    if (GameObject* o = self.FindChild(std::string(DESCRIPTION) + "BackgroundItem/ItemIcon"))
        if (auto* icon = o->GetComponent<engine::Image>())
            icon->sprite = FleetArt::ItemIcon(Instance(), item.spriteName, item.EntityID());
    const bool storable = ship && ship->IsItemStocable(itemID);
    const int gold = SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair;
    bool enabled = storable;
    std::string text = std::to_string(item.goldCost);
    // Room is tested before gold, so a ship that cannot take the item shows the maximum text even
    // when the gold is short too. With room and a price of 50, 49 gold disables the purchase and
    // 50 allows it.
    if (!storable)
        text = loc.Text("Menu.Maximum");
    else if (gold < item.goldCost)
    {
        enabled = false;
        text = loc.Text("Menu.NotEnoughGold");
    }
    if (price)
    {
        price->text = text;
        price->color = enabled ? WHITE : RED;
    }
    if (buy)
        buy->SetInteractable(enabled);
}

// The button itself holds the verdict of LoadItemDefinition. A missing button counts as disabled,
// so nothing can be bought without it.
bool ItemsShopController::BuyEnabled() const
{
    GameObject* o = GetObject().FindChild(std::string(DESCRIPTION) + "BuyItem");
    auto* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->Interactable();
}

// The argument is ignored: the item bought is the one last loaded. This step only opens the
// confirmation, and nothing is sent or charged yet.
void ItemsShopController::BuyItem(int /*itemID*/)
{
    const auto ship = ShownShip();
    if (!ship || !currentConsumableDefinition || !BuyEnabled() || RequestStatus() != 0)
        return;
    // Exactly the price in the lair is enough.
    if (SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair < currentConsumableDefinition->goldCost)
        return;
    SetShown(buyPanel.Get(), true);
    if (GameObject* panel = buyPanel.Get())
    {
        if (GameObject* o = panel->FindChild("Background/PriceText"))
            if (auto* t = o->GetComponent<engine::Text>())
                t->text = std::to_string(currentConsumableDefinition->goldCost);
        GameGenericMethods::SelectGameObject(panel->FindChild("Background/Buy"));
    }
    // Locked while the confirmation is open, so the item cannot be changed behind it;
    // CancelBuyItem unlocks it again.
    GameGenericMethods::SwitchSelectableInteractibility(GetObject().FindChild("CentralMenu"), false);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = buyPanel;
}

void ItemsShopController::ConfirmBuyItem()
{
    const auto ship = ShownShip();
    if (ship && currentConsumableDefinition && RequestStatus() == 0)
    {
        // The status and both ids are stored before sending, because OnFleetAnswer depends on them
        // and the player may move to another ship first.
        itemsShopStatus = ItemsShopStatus::WaitingForBuyItemResponse;
        pendingShip_ = ship->EntityID();
        pendingItem_ = currentConsumableDefinition->EntityID();
        SendShopAction(
            "BuyItem",
            {{"EntityID", std::to_string(pendingShip_)}, {"ConsumableEntityID", std::to_string(pendingItem_)}}, false);
    }
    // Closes the panel whether or not a request went out. It does not withdraw one that did.
    CancelBuyItem();
}

void ItemsShopController::CancelBuyItem()
{
    SetShown(buyPanel.Get(), false);
    GameGenericMethods::SwitchSelectableInteractibility(GetObject().FindChild("CentralMenu"), true);
    // Must follow the unlocking above, which covers the buy button too: reloading the item
    // disables that button again if the price or the hold forbids it.
    LoadItemDefinition(currentConsumableDefinition ? currentConsumableDefinition->EntityID() : DEFAULT_ITEM);
    GameGenericMethods::SelectGameObject(GetObject().FindChild(FIRST_WEAPON));
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = &GetObject();
}

void ItemsShopController::OnFleetAnswer()
{
    itemsShopStatus = ItemsShopStatus::standBy;
    if (statusRequest)
    {
        // The amount comes from the answer, not from the item on screen: 500 gold with an
        // IntegerValue of 120 leaves 380.
        SaveDataManager::Of(Instance()).LoadDatas().data_GoldInLair -= IntegerValue;
        // Into the hold of the ship the item was bought for, if it still has room.
        if (auto ship = GameConfigurationManager::Of(Instance()).GetOwnedShipDefinitionById(pendingShip_))
        {
            if (ship->IsItemStocable(pendingItem_))
                (void)ship->AddItemsInStorage(pendingItem_);
        }
    }
    else
        engine::Log::Info(TAG, "purchase refused: " + informationRequest);
    // Forced, so the player stays on the ship now shown, even if the purchase went to another. The
    // reload redraws the stacks and returns to the default item.
    LoadShipByIndex(true);
    GameGenericMethods::SelectGameObject(GetObject().FindChild(FIRST_WEAPON));
}

void ItemsShopController::SwitchNextShip()
{
    if (ownedShipDefinitionListForShop.empty() || RequestStatus() != 0)
        return;
    // Wraps at the end: with three ships, index 2 goes to 0. The empty check above also keeps the
    // divisor from being zero.
    currentIndex = (currentIndex + 1) % static_cast<int>(ownedShipDefinitionListForShop.size());
    LoadShipByIndex(true);
}

void ItemsShopController::SwitchLastShip()
{
    if (ownedShipDefinitionListForShop.empty() || RequestStatus() != 0)
        return;
    const int n = static_cast<int>(ownedShipDefinitionListForShop.size());
    // Adding n keeps the left side from going negative, since C++ would give -1 % 3 as -1. With
    // three ships, index 0 becomes (0 - 1 + 3) % 3 = 2.
    currentIndex = (currentIndex - 1 + n) % n;
    LoadShipByIndex(true);
}

} // namespace game
