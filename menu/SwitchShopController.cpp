/*
 * Moves the menu between three shop panels and a switcher panel, keeping one of them shown.
 * Opening the switcher takes the menu's active panel as the current shop, and that shop's index
 * then rotates both the buttons and the icon colours. Leaving goes through ShowOnly for a chosen
 * shop or through BackToCurrentShopScreen for the remembered one. Both ways keep currentShopScreen
 * and the menu's currentActivePanel in step. Bind has to run before any handle is used, so the
 * public methods that change panels call it first.
 */
#include "menu/SwitchShopController.h"

#include "core/GameGenericMethods.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/services/Localisation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/ItemsShopController.h"
#include "menu/MainMenuNames.h"
#include "menu/MenuManager.h"
#include "menu/ShipShopController.h"

namespace game
{

namespace
{

using engine::GameObject;
namespace names = main_menu;

// This order is the shop index used throughout: 0 ships, 1 upgrades, 2 items. The buttons,
// description keys, icon colours and IndexOf must all agree on it.
constexpr const char* BUTTON_NAMES[3] = {"ShipsButton", "UpgradesButton", "ItemsButton"};
constexpr const char* DESCRIPTION_KEYS[3] = {"SwitchShop.Ships", "SwitchShop.Upgrades", "SwitchShop.Items"};
// What each shop's icon looks like in the row: ships blue, upgrades gold, items red.
constexpr engine::Color ICONS[3] = {
    {0.35f, 0.62f, 0.86f, 1.0f}, {1.0f, 0.80f, 0.25f, 1.0f}, {0.86f, 0.35f, 0.30f, 1.0f}};

// Accepts null, so the loops over the panels need no check for one that was not found.
void SetShown(GameObject* o, bool shown)
{
    if (o)
        o->SetActive(shown);
}

} // namespace

void SwitchShopController::OnCreate()
{
    Bind();
}

// The switcher starts hidden, and the shops' tabs use it before it has ever been shown.
void SwitchShopController::Bind()
{
    // The lookups run once. The flag is set before them, so an object missing at that moment stays
    // unbound and is not searched for again.
    if (bound_)
        return;
    bound_ = true;
    GameObject& self = GetObject();
    switchPanel = &self;
    // The shop panels are siblings of the switcher, hence the search from the parent.
    if (GameObject* shops = self.Parent())
    {
        shipsPanel = shops->FindChild(names::SHIP_SHOP);
        upgradesPanel = shops->FindChild(names::UPGRADE_SHOP);
        itemsPanel = shops->FindChild(names::ITEMS_SHOP);
    }
    for (int i = 0; i < 3; ++i)
    {
        // Object names count from 1 and the arrays from 0: index 0 holds Place1 and Icons/Icon1.
        places[static_cast<std::size_t>(i)] = self.FindChild("Place" + std::to_string(i + 1));
        buttons[static_cast<std::size_t>(i)] = self.FindChild(BUTTON_NAMES[i]);
        if (GameObject* icon = self.FindChild("Icons/Icon" + std::to_string(i + 1)))
            spritePlaces[static_cast<std::size_t>(i)] = icon->GetComponent<engine::Image>();
    }
    if (GameObject* o = self.FindChild("DescriptionText"))
        descriptionText = o->GetComponent<engine::Text>();
    if (GameObject* canvas = GetScene().FindWithTag("Canvas"))
        menuManager = canvas->GetComponent<MenuManager>();
}

void SwitchShopController::OnUpdate(float /*dt*/)
{
    engine::EventSystem* events = engine::EventSystem::Current(Instance());
    if (events && GetObject().ActiveInHierarchy() && events->CurrentInput().cancel)
        BackToCurrentShopScreen();
}

int SwitchShopController::IndexOf(const GameObject* shop) const
{
    // Without this check a null shop would match a panel handle that is empty too and pass for a
    // real shop.
    if (!shop)
        return -1;
    if (shop == shipsPanel.Get())
        return 0;
    if (shop == upgradesPanel.Get())
        return 1;
    if (shop == itemsPanel.Get())
        return 2;
    return -1;
}

std::array<GameObject*, 3> SwitchShopController::Rotation(const GameObject* current) const
{
    const int first = IndexOf(current);
    if (first < 0)
        return {};
    std::array<GameObject*, 3> order{};
    // With upgrades current, first is 1 and the sums 1, 2 and 3 modulo 3 pick buttons 1, 2 and 0.
    for (int i = 0; i < 3; ++i)
        order[static_cast<std::size_t>(i)] = buttons[static_cast<std::size_t>((first + i) % 3)].Get();
    return order;
}

void SwitchShopController::SwitchToTriChoiceButton()
{
    Bind();
    MenuManager* menu = menuManager.Get();
    SetShown(switchPanel.Get(), true);
    for (GameObject* shop : {shipsPanel.Get(), upgradesPanel.Get(), itemsPanel.Get()})
        SetShown(shop, false);
    // Must be read before the active panel is replaced by the switcher at the end, or the shop to
    // return to would be lost.
    currentShopScreen = menu ? menu->currentActivePanel : engine::Handle<GameObject>{};
    const auto order = Rotation(currentShopScreen.Get());
    // When the active panel is none of the shops, the rotation is empty and the buttons, focus and
    // description stay as they were.
    if (order[0])
    {
        // The buttons themselves move: each takes the position of its place in the rotated order,
        // so the current shop's button lands on Place1.
        for (int i = 0; i < 3; ++i)
        {
            GameObject* place = places[static_cast<std::size_t>(i)].Get();
            auto* to = place ? place->GetComponent<engine::RectTransform>() : nullptr;
            auto* rect = order[static_cast<std::size_t>(i)]
                             ? order[static_cast<std::size_t>(i)]->GetComponent<engine::RectTransform>()
                             : nullptr;
            if (to && rect)
                rect->anchoredPosition = to->anchoredPosition;
        }
        GameGenericMethods::SelectGameObject(order[0]);
        ShopDescription(order[0]);
    }
    CheckSpritePlacement();
    if (menu)
        menu->currentActivePanel = switchPanel;
}

void SwitchShopController::CheckSpritePlacement()
{
    Bind();
    if (engine::Image* first = spritePlaces[0].Get())
        first->GetObject().GetTransform().SetLocalScale({FIRST_ICON_SCALE, FIRST_ICON_SCALE});
    // The enlarged first slot does not depend on the shop, but the colours do. With items current
    // the index is 2 and the row reads red, blue, gold, matching the rotated buttons.
    const int current = IndexOf(currentShopScreen.Get());
    if (current < 0)
        return;
    for (int i = 0; i < 3; ++i)
        if (engine::Image* icon = spritePlaces[static_cast<std::size_t>(i)].Get())
            icon->color = ICONS[(current + i) % 3];
}

void SwitchShopController::ShopDescription(GameObject* selectedButton)
{
    Bind();
    // The null test keeps a missing selection from matching a missing button. An object that is
    // not one of the three leaves the old description in place.
    for (int i = 0; i < 3; ++i)
        if (selectedButton && selectedButton == buttons[static_cast<std::size_t>(i)].Get())
            if (engine::Text* text = descriptionText.Get())
                text->text = Instance().Service<engine::Localisation>().Text(DESCRIPTION_KEYS[i]);
}

// Shared by the three ways into a chosen shop. A null shop hides every panel and clears both the
// current shop and the menu's active panel. The icons come last because they are coloured from
// currentShopScreen.
void SwitchShopController::ShowOnly(GameObject* shop)
{
    Bind();
    SetShown(switchPanel.Get(), false);
    for (GameObject* s : {shipsPanel.Get(), upgradesPanel.Get(), itemsPanel.Get()})
        SetShown(s, s == shop);
    currentShopScreen = shop;
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = shop;
    CheckSpritePlacement();
}

void SwitchShopController::SwitchToShipShopScreen()
{
    Bind();
    ShowOnly(shipsPanel.Get());
    if (GameObject* ships = shipsPanel.Get())
        if (auto* shop = ships->GetComponent<ShipShopController>())
        {
            shop->SwitchToCorvetteShip();
            // The price button, not the confirmation panel that is hidden now.
            GameGenericMethods::SelectGameObject(shop->tryButton.Get());
        }
}

void SwitchShopController::SwitchToUpgradeShopScreen()
{
    Bind();
    ShowOnly(upgradesPanel.Get());
    if (GameObject* shop = upgradesPanel.Get())
        GameGenericMethods::SelectGameObject(shop->FindChild("CentralMenu/Column 1/HP/BuyUpgrade_HP"));
}

void SwitchShopController::SwitchToItemsShopScreen()
{
    Bind();
    ShowOnly(itemsPanel.Get());
    if (GameObject* shop = itemsPanel.Get())
    {
        GameGenericMethods::SelectGameObject(shop->FindChild("CentralMenu/ItemPanel/Weapons/DragonShot"));
        // Entering from the switcher always resets the details to the default item, as the ship
        // shop resets to its corvette; going back does neither.
        if (auto* items = shop->GetComponent<ItemsShopController>())
            items->LoadItemDefinition(ItemsShopController::DEFAULT_ITEM);
    }
}

void SwitchShopController::BackToCurrentShopScreen()
{
    Bind();
    GameObject* current = currentShopScreen.Get();
    // With no shop remembered the switcher stays open, since closing it would leave nothing on
    // screen.
    if (IndexOf(current) < 0)
        return;
    SetShown(switchPanel.Get(), false);
    // Only this way out stamps the frame; choosing a shop through ShowOnly does not.
    closedFrame = Instance().GetTime().frameCount;
    for (GameObject* s : {shipsPanel.Get(), upgradesPanel.Get(), itemsPanel.Get()})
        SetShown(s, s == current);
    if (MenuManager* menu = menuManager.Get())
        menu->currentActivePanel = current;
    // Hiding the switcher takes the focused button off screen, so the focus moves to the same
    // control each shop starts on, while the ship or item on view is left alone.
    if (current == shipsPanel.Get())
    {
        if (auto* shop = current->GetComponent<ShipShopController>())
            GameGenericMethods::SelectGameObject(shop->tryButton.Get());
    }
    else if (current == upgradesPanel.Get())
        GameGenericMethods::SelectGameObject(current->FindChild("CentralMenu/Column 1/HP/BuyUpgrade_HP"));
    else
        GameGenericMethods::SelectGameObject(current->FindChild("CentralMenu/ItemPanel/Weapons/DragonShot"));
}

} // namespace game
