// The respawn ship shop of the match HUD: rent ships paid with match gold (the master's scoring
// takes the price) and the player's own fleet, by hull size, as a grid of ship buttons with the
// chosen ship's figures and a confirm panel.
#include "core/GameConfigurationManager.h"
#include "core/GameGenericMethods.h"
#include "core/GameSettings.h"
#include "core/UpgradableShipDefinition.h"
#include "engine/core/GameInstance.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Localisation.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/FleetArt.h"
#include "menu/FleetScreen.h"
#include "net/Client.h"
#include "net/NetworkView.h"
#include "online_ship/OnlineHudNames.h"
#include "online_ship/OnlineShip.h"
#include "online_ship/OnlineUIController.h"
#include "online_ship/ShipsChoiceButton.h"

#include <algorithm>
#include <cstdio>

namespace game
{

namespace
{
// Name of the scene object that SendRent looks up to find the network view its rent message goes
// through.
constexpr const char* SCORE_MANAGER = "ScoreManager";
// Event number passed to CallEvent on the master client. It travels over the network, so the two
// ends have to agree on it.
constexpr int EVENT_BUY_SHIP = 21;
// Ordered as the category numbers are, one lower: index 0 is category 1, index 2 is category 3.
// The text also ends up in the names of the ship buttons.
constexpr const char* CATEGORIES[] = {"Small", "Medium", "Large"};
constexpr engine::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
// Tint of the Background image of the ship button that is chosen. ResetImageIconsShip puts WHITE
// back before another button gets it.
constexpr engine::Color CHOSEN{0.5f, 0.7f, 0.5f, 1.0f};
constexpr engine::Color TOO_DEAR{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color AFFORDABLE{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
// The category buttons' looks while drawn without sprites.
constexpr engine::Color CATEGORY_ON{0.93f, 0.75f, 0.25f, 1.0f};
constexpr engine::Color CATEGORY_OFF{0.45f, 0.45f, 0.5f, 1.0f};

// Rounds to one decimal, so 12.34 gives 12.3. The snprintf call is bounded by the buffer size, so
// an extremely large float is cut short instead of written past the end.
std::string OneDecimal(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
    return buffer;
}

// Null-tolerant lookup: a missing root, a missing child and a missing component all give nullptr,
// so callers need one test only and a layout without the widget is simply skipped.
template <class T> T* Part(engine::GameObject* root, const char* path)
{
    engine::GameObject* o = root ? root->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

void SetButtonCaption(engine::GameObject* button, const std::string& text)
{
    if (!button)
        return;
    if (auto* t = button->GetComponentInChildren<engine::Text>(true))
        t->text = text;
}

engine::Image* BackgroundOf(engine::GameObject& button)
{
    return Part<engine::Image>(&button, "Background");
}

} // namespace

// The one rule for what a ship costs right now, shared by the price colours, the affordability
// tests and the confirm panel. It is the gold cost only while the ship is locked in this match,
// has a positive cost and is not of the Owned store type. A locked ship with cost 400 gives 400;
// once ConfirmBuyShip clears the lock the same ship gives 0.
int OnlineUIController::RentPrice(const UpgradableShipDefinition& ship)
{
    return ship.lockedInCurrentGame && ship.goldCost > 0 &&
                   ship.StoreType() != UpgradableShipDefinition::StoreShipType::Owned
               ? ship.goldCost
               : 0;
}

// Height of the scroll content: rows times cell height plus spacing. Adding 5 before the integer
// division rounds the rows up for a grid of six columns: 7 ships give 12 / 6 = 2 rows, 6 ships
// give 11 / 6 = 1. With cells 100 high and spacing 10, two rows are 220.
float OnlineUIController::GridHeight(int shipCount, int columns, float cellHeight, float spacing)
{
    // Keeps a grid that reports no columns from causing a division by zero.
    if (columns < 1)
        return 0.0f;
    return (cellHeight + spacing) * static_cast<float>((shipCount + 5) / columns);
}

// Fills the shop's widget handles and wires its buttons. shipsPanel and confirmPanel must be set
// before this runs, because most lookups start from them; whatever is not found is left as a null
// handle that the other methods test for.
void OnlineUIController::FindShopWidgets()
{
    namespace n = online_hud;
    engine::GameObject* panel = shipsPanel.Get();
    auto at = [&](engine::GameObject* root, const char* path) -> engine::Handle<engine::GameObject>
    { return root ? root->FindChild(path) : nullptr; };
    goldDisplay = at(panel, n::SHOP_GOLD);
    goldDisplayText = Part<engine::Text>(panel, n::SHOP_GOLD_TEXT);
    stacksDisplay = at(panel, n::SHOP_STACKS);
    sloopCategory = at(panel, n::SLOOP_CATEGORY);
    corvetteCategory = at(panel, n::CORVETTE_CATEGORY);
    galleonCategory = at(panel, n::GALLEON_CATEGORY);
    shipScrollRect = at(panel, n::SHIP_SCROLL);
    // Searched below shipScrollRect, so that handle has to be assigned first.
    shipScrollContent = at(shipScrollRect.Get(), n::SHIP_SCROLL_CONTENT);
    // The ship display is looked up by name in the whole scene and not below the panel; the first
    // match is taken.
    const auto displays = GetScene().FindAllNamed(n::SHIP_DISPLAY, true);
    shipDisplay = displays.empty() ? nullptr : displays.front();
    rentDisplay = at(confirmPanel.Get(), n::CONFIRM_RENT);
    useDisplay = at(confirmPanel.Get(), n::CONFIRM_OWNED);
    stackBtn = at(&GetObject(), n::STACK_BUTTON);
    grosseBerthaBtn = at(&GetObject(), n::MORTAR_BUTTON);

    // Listeners hold a handle and not a plain this pointer. A click that arrives after the HUD
    // object is gone then gets null from Get and does nothing.
    engine::Handle<OnlineUIController> self(this);
    auto onClick = [&](engine::GameObject* root, const char* path, auto action)
    {
        if (auto* b = Part<engine::Button>(root, path))
            b->onClick.AddListener(
                [self, action]
                {
                    if (OnlineUIController* hud = self.Get())
                        action(*hud);
                });
    };
    onClick(panel, n::SLOOP_CATEGORY, [](OnlineUIController& h) { h.SwitchToCategory(1); });
    onClick(panel, n::CORVETTE_CATEGORY, [](OnlineUIController& h) { h.SwitchToCategory(2); });
    onClick(panel, n::GALLEON_CATEGORY, [](OnlineUIController& h) { h.SwitchToCategory(3); });
    onClick(panel, n::SHOP_BACK, [](OnlineUIController& h) { h.BackFromShop(); });
    onClick(&GetObject(), n::TAKE_SHIP_BUTTON, [](OnlineUIController& h) { h.BuyShip(); });
    onClick(&GetObject(), n::RESPAWN_BUTTON, [](OnlineUIController& h) { h.BuyShipForReSpawn(); });
    onClick(confirmPanel.Get(), n::CONFIRM_BUTTON, [](OnlineUIController& h) { h.ConfirmBuyShip(); });
    onClick(confirmPanel.Get(), n::CANCEL_BUTTON, [](OnlineUIController& h) { h.CancelBuyShip(); });
    onClick(&GetObject(), n::RENT_SHOP_BUTTON, [](OnlineUIController& h) { h.DisplayShopType("Rent"); });
    onClick(&GetObject(), n::OWNED_SHOP_BUTTON, [](OnlineUIController& h) { h.DisplayShopType("Owned"); });
    onClick(&GetObject(), n::STACK_BUTTON, [](OnlineUIController& h) { h.DisplayStack(); });
    onClick(&GetObject(), n::MORTAR_BUTTON, [](OnlineUIController& h) { h.GrosseBertha(); });
}

// Opens the shop from any state of the HUD: hides the competing panels, sets the slider ranges,
// takes the input, then builds the grid. Any text other than "Owned" opens the rent shop.
// CloseShopPanels is the counterpart that hands input back and restores the game status.
void OnlineUIController::DisplayShopType(const std::string& shopType)
{
    GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::ShopInGame;
    for (const auto* o :
         {&confirmPanel, &gamePanel, &shopBtn, &ownedShopBtn, &spawnPanel, &VictoryRoadPanel, &buyBtn, &killsList})
        Show(*o, false);
    Show(shipsPanel, true);
    // Done before SwitchToCategory, which writes the slider values, so that those values are
    // measured against the right maxima.
    GetMaxValueSliders();
    TakeInput();
    const engine::Localisation& texts = Instance().Service<engine::Localisation>();
    // Must be set before SwitchToCategory below: the list methods, SetBoatList and
    // DisplayShipInformation all read storeType to decide between the rent and the owned ships.
    storeType = shopType == "Owned" ? "Owned" : "Rent";
    const bool rent = storeType == "Rent";
    Show(stacksDisplay, !rent);
    Show(goldDisplay, rent);
    SetButtonCaption(buyBtn.Get(), texts.Text(rent ? "Multi.Rent" : "Multi.Use"));
    if (rent)
        SetText(goldDisplayText, std::to_string(SpendableGold()));
    // The shop opens on the medium ships. This also brings back buyBtn, hidden above, if the ship
    // shown first can be taken.
    SwitchToCategory(2);
}

// DisplayShopType does not touch reSpawnBtn, so the button shown here stays up until
// CloseShopPanels hides it.
void OnlineUIController::DisplayShopForReSpawn()
{
    Show(reSpawnBtn, true);
    DisplayShopType("Rent");
}

// Single entry for changing category, used by the three buttons and by paging. Numbers outside 1
// to CurrentCategoryMaxIndex are ignored and leave the present grid as it is.
void OnlineUIController::SwitchToCategory(int number)
{
    if (number < 1 || number > CurrentCategoryMaxIndex)
        return;
    CurrentCategoryIndex = number;
    GetTexture(number);
    if (number == 1)
        SwitchToSmallShipList();
    else if (number == 2)
        SwitchToMediumShipList();
    else
        SwitchToLargeShipList();
}

// Wraps round: with a maximum of 3, going back from 1 leads to 3.
void OnlineUIController::SwitchToPreviousPage()
{
    SwitchToCategory(CurrentCategoryIndex <= 1 ? CurrentCategoryMaxIndex : CurrentCategoryIndex - 1);
}

void OnlineUIController::SwitchToNextPage()
{
    SwitchToCategory(CurrentCategoryIndex >= CurrentCategoryMaxIndex ? 1 : CurrentCategoryIndex + 1);
}

// Marks the chosen category button: the highlighted sprite for it, the disabled sprite for the
// others. A button without that sprite keeps its current one, and the tint alone then shows which
// category is on.
void OnlineUIController::GetTexture(int number)
{
    if (number < 1 || number > 3)
        return;
    const engine::Handle<engine::GameObject>* buttons[] = {&sloopCategory, &corvetteCategory, &galleonCategory};
    for (int i = 0; i < 3; ++i)
    {
        engine::GameObject* o = buttons[i]->Get();
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        auto* image = o ? o->GetComponent<engine::Image>() : nullptr;
        // One missing button must not stop the others from being updated.
        if (!button || !image)
            continue;
        const bool chosen = i + 1 == number;
        if (auto sprite = chosen ? button->spriteState.highlightedSprite : button->spriteState.disabledSprite)
            image->sprite = sprite;
        image->color = chosen ? CATEGORY_ON : CATEGORY_OFF;
    }
}

// Loads the sloops for the current store type and rebuilds the grid. shipList has to be replaced
// before SetBoatList runs, because that method filters and draws whatever the list holds.
void OnlineUIController::SwitchToSmallShipList()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    category = CATEGORIES[0];
    CurrentCategoryIndex = 1;
    shipList = storeType == "Rent" ? config.RetrieveSloopRentIngameShipDefinition()
                                   : config.RetrieveSloopInGameShipDefinition();
    // Passes the member itself, so the assignment of category inside SetBoatList is a
    // self-assignment, which std::string allows.
    SetBoatList(category);
}

// Same order of steps for the corvettes; index 2 matches the second button that GetTexture lights.
void OnlineUIController::SwitchToMediumShipList()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    category = CATEGORIES[1];
    CurrentCategoryIndex = 2;
    shipList = storeType == "Rent" ? config.RetrieveCorvetteRentIngameShipDefinition()
                                   : config.RetrieveCorvetteInGameShipDefinition();
    SetBoatList(category);
}

// Same order of steps for the galleons. SwitchToCategory comes here for any accepted number other
// than 1 and 2.
void OnlineUIController::SwitchToLargeShipList()
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    category = CATEGORIES[2];
    CurrentCategoryIndex = 3;
    shipList = storeType == "Rent" ? config.RetrieveGalleonRentIngameShipDefinition()
                                   : config.RetrieveGalleonInGameShipDefinition();
    SetBoatList(category);
}

// Clears the highlight from all buttons, since nothing records which one carried it. Handles whose
// object is gone are skipped.
void OnlineUIController::ResetImageIconsShip()
{
    for (const auto& h : shipButtons_)
        if (engine::GameObject* b = h.Get())
            if (engine::Image* background = BackgroundOf(*b))
                background->color = WHITE;
}

// Takes down the ship buttons but leaves shipList and displayedShip alone, so SetBoatList can call
// it after the new list has been loaded.
void OnlineUIController::ResetBoatList()
{
    for (const auto& h : shipButtons_)
        if (engine::GameObject* b = h.Get())
        {
            b->SetActive(false); // out of the grid's layout at once; gone at the end of the frame
            GetScene().Destroy(*b);
        }
    shipButtons_.clear();
    shipSelected = false;
    listReady = false;
}

// Rebuilds the grid from shipList: filters the list, drops the old buttons, creates one button per
// ship, sizes the scroll content and shows a ship. listReady is false from the reset of an old
// grid until the last line.
void OnlineUIController::SetBoatList(const std::string& categoryName)
{
    const GameConfigurationManager& config = GameConfigurationManager::Of(Instance());
    category = categoryName;
    // Drops empty entries and ships whose tier is zero or below. The null test comes first so the
    // tier is read from real ships only, and the loops below can use each entry without testing it
    // again.
    std::erase_if(shipList, [](const auto& s) { return !s || s->tierNumber <= 0; });
    if (!shipButtons_.empty())
    {
        ResetImageIconsShip();
        ResetBoatList();
    }
    const bool rent = storeType == "Rent";
    engine::GameObject* content = shipScrollContent.Get();
    std::vector<engine::Button*> buttons;
    int i = 0;
    for (const auto& ship : shipList)
    {
        // Counted even when no button can be created, so the number in a button's name is the
        // ship's place in the list, starting at 1, as in RentShip_Small_1.
        ++i;
        engine::GameObject* b =
            content ? GetScene().Instantiate(rent ? RENT_BUTTON_TEMPLATE : OWNED_BUTTON_TEMPLATE, {}, 0.0f, content)
                    : nullptr;
        if (!b)
            continue;
        b->SetName((rent ? "RentShip_" : "OwnedShip_") + categoryName + "_" + std::to_string(i));
        if (auto* picture = Part<engine::Image>(b, "ShipImage"))
        {
            picture->sprite = FleetArt::ShipSprite(Instance(), *ship, false);
            picture->preserveAspect = true;
        }
        // Ties the button to its ship. DisplayShipInformation later reads this definition back to
        // find the button to highlight.
        b->AddComponent<ShipsChoiceButton>().SetDefinition(ship);
        GetShipValues(*ship, *b);
        b->GetTransform().SetLocalScale({1.0f, 1.0f});
        shipButtons_.emplace_back(b);
        if (auto* button = b->GetComponent<engine::Button>())
            buttons.push_back(button);
    }
    // A fixed column count is taken from the constraint, otherwise the grid is asked, and without
    // a grid the buttons are treated as one column.
    auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr;
    const int columns = grid && grid->constraint == engine::GridConstraint::FixedColumnCount ? grid->constraintCount
                        : grid                                                               ? grid->ColumnCount()
                                                                                             : 1;
    // The navigation gets at least one column even if the grid reports none; GridHeight makes its
    // own test for that case.
    GameGenericMethods::BuildButtonNavigation(buttons, std::max(columns, 1));
    if (auto* rect = content ? content->GetComponent<engine::RectTransform>() : nullptr; rect && grid)
        rect->SetSizeWithCurrentAnchors(
            engine::RectAxis::Vertical,
            GridHeight(static_cast<int>(shipList.size()), columns, grid->cellSize.y, grid->spacing.y));
    // The ship in use is shown when it is in the grid, else the first one.
    std::shared_ptr<UpgradableShipDefinition> shown = shipList.empty() ? nullptr : shipList.front();
    // Compared by entity id because the ship in use may be a different object from the one in the
    // list. The list's own pointer is what gets shown, which StepShip relies on when it searches
    // by pointer.
    if (config.CurrentShipInGame)
        for (const auto& s : shipList)
            if (s->EntityID() == config.CurrentShipInGame->EntityID())
                shown = s;
    if (shown)
        DisplayShipInformation(shown);
    else
    {
        // An empty category must not leave the previous category's ship behind, or the buy button
        // would still act on it.
        displayedShip = nullptr;
        shipReady = false;
        Show(buyBtn, false);
        Show(shipDisplay, false);
    }
    listReady = true;
}

// Fills in the part of a ship button that depends on the store: price and colour for rent,
// condition for owned ships.
void OnlineUIController::GetShipValues(const UpgradableShipDefinition& ship, engine::GameObject& shipObject)
{
    if (storeType == "Rent")
    {
        auto* price = shipObject.GetComponentInChildren<engine::Text>(true);
        // Tested against the price due now. With 250 gold a locked ship costing 300 is too dear
        // and gets the red price, while the same ship after being paid for costs 0 and is
        // affordable.
        const bool dear = SpendableGold() < RentPrice(ship);
        if (price)
        {
            price->color = dear ? TOO_DEAR : AFFORDABLE;
            price->text = ship.lockedInCurrentGame ? std::to_string(ship.goldCost) : "0";
        }
        // Enables the first image found on an affordable button. For a ship that is too dear the
        // image is left in the state the template gave it.
        if (!dear)
            if (auto* image = shipObject.GetComponentInChildren<engine::Image>(true))
                image->SetEnabled(true);
        return;
    }
    FleetScreen::ShowCondition(shipObject.FindChild("LifeSlider"), ship.ConditionOfUse());
}

// Copies the configured maxima to the display's sliders, matched by object name. Sliders with
// other names are left untouched, and without a ship display nothing happens.
void OnlineUIController::GetMaxValueSliders()
{
    const GameConfigurationManager& c = GameConfigurationManager::Of(Instance());
    // The slot slider is named after the ship's slots in the display, "Bonus" in older layouts:
    // both take the inventory maximum, or the slot figure would always show full.
    const std::pair<const char*, float> maxima[] = {{"Slider_Speed", c.MaxSliderSpeed},
                                                    {"Slider_Rotate", c.MaxSliderRotate},
                                                    {"Slider_HP", c.MaxSliderHP},
                                                    {"Slider_Armor", c.MaxSliderArmor},
                                                    {"Slider_Cannons", c.MaxSliderCannons},
                                                    {"Slider_Reload", c.MaxSliderReload},
                                                    {"Slider_Repair", c.MaxSliderRepair},
                                                    {"Slider_Bonus", c.MaxSliderInventory},
                                                    {"Slider_SlotNumber", c.MaxSliderInventory}};
    engine::GameObject* display = shipDisplay.Get();
    if (!display)
        return;
    for (engine::Slider* s : display->GetComponentsInChildren<engine::Slider>(true))
        for (const auto& [name, max] : maxima)
            if (s->GetObject().Name() == name)
                s->SetMaxValue(max);
}

void OnlineUIController::LoadShipStackAvailable(engine::GameObject* stacks, const UpgradableShipDefinition& ship)
{
    FleetScreen::LoadShipStackAvailable(stacks, ship, GameConfigurationManager::Of(Instance()));
}

// Makes a ship the displayed one and refreshes everything that depends on it: buy button, picture,
// figures and highlight. A null definition changes nothing, so the earlier ship stays displayed.
// The pointer is taken by value and moved into displayedShip, which keeps the ship alive for the
// reference used below.
void OnlineUIController::DisplayShipInformation(std::shared_ptr<UpgradableShipDefinition> definition)
{
    if (!definition)
        return;
    displayedShip = std::move(definition);
    UpgradableShipDefinition& ship = *displayedShip;
    shipReady = false;
    ResetImageIconsShip();
    const bool rent = storeType == "Rent";
    // A rented ship can be taken when the gold covers its present price, an owned one when it has
    // some condition left. The result drives shipReady, the button's state and the highlight.
    bool canTake = false;
    if (rent)
        canTake = SpendableGold() >= RentPrice(ship);
    else
    {
        LoadShipStackAvailable(stacksDisplay.Get(), ship);
        canTake = ship.ConditionOfUse() > 0;
    }
    shipReady = canTake;
    if (engine::GameObject* b = buyBtn.Get())
        if (auto* button = b->GetComponent<engine::Button>())
        {
            button->SetInteractable(canTake);
            auto* image = b->GetComponent<engine::Image>();
            // The sprite is swapped only if the button has one for this state, so a button drawn
            // without sprites keeps its look.
            if (auto sprite = canTake ? button->spriteState.pressedSprite : button->spriteState.disabledSprite;
                image && sprite)
                image->sprite = sprite;
        }

    Show(shipDisplay, true);
    engine::GameObject* display = shipDisplay.Get();
    if (display)
    {
        const engine::Localisation& texts = Instance().Service<engine::Localisation>();
        const std::string knots = texts.Text("Stats.Knots");
        const std::string seconds = texts.Text("Stats.Seconds");
        const engine::SpritePtr picture = FleetArt::ShipSprite(Instance(), ship, false);
        for (engine::Image* image : display->GetComponentsInChildren<engine::Image>(true))
            if (image->GetObject().Name() == "ShipImage")
            {
                image->sprite = picture;
                image->preserveAspect = true;
            }
        const std::string name = ship.EntityName();
        const std::string description = ship.EntityDescription();
        struct Figure
        {
            const char* text;
            const char* slider;
            std::string shown;
            float value;
        };
        // One row per figure, pairing the text widget and the slider with what each shows. For
        // speed, reload and repair the slider takes a separate display value, while the text shows
        // the ship's computed figure with its unit. A new figure needs a row here and a maximum in
        // GetMaxValueSliders.
        const Figure figures[] = {
            {"ShipName", nullptr, name, 0.0f},
            {"ShipDesc", nullptr, description, 0.0f},
            {"StatValue_Speed", "Slider_Speed", OneDecimal(ship.Speed()) + knots, ship.speedForDisplay},
            {"StatValue_Rotate", "Slider_Rotate", std::to_string(ship.TurningRadius()),
             static_cast<float>(ship.TurningRadius())},
            {"StatValue_HP", "Slider_HP", std::to_string(ship.MaxHealth()), static_cast<float>(ship.MaxHealth())},
            {"StatValue_Armor", "Slider_Armor", std::to_string(ship.MaxShield()), static_cast<float>(ship.MaxShield())},
            {"StatValue_Cannons", "Slider_Cannons", std::to_string(ship.CannonNumber()),
             static_cast<float>(ship.CannonNumber())},
            {"StatValue_Reload", "Slider_Reload", OneDecimal(ship.ReloadSpeed()) + seconds, ship.reloadSpeedForDisplay},
            {"StatValue_Repair", "Slider_Repair", OneDecimal(ship.RepairSpeed()) + seconds, ship.repairSpeedForDisplay},
            {"StatValue_SlotNumber", "Slider_SlotNumber", std::to_string(ship.itemSlotNumber),
             static_cast<float>(ship.itemSlotNumber)}};
        for (engine::Text* t : display->GetComponentsInChildren<engine::Text>(true))
            for (const Figure& f : figures)
                if (t->GetObject().Name() == f.text)
                    t->text = f.shown;
        // Name and description have no slider, and the null test must come before the comparison,
        // as comparing a string with a null pointer is undefined. Values are set without
        // notifying, so filling the display does not trigger the sliders' change handlers.
        for (engine::Slider* s : display->GetComponentsInChildren<engine::Slider>(true))
            for (const Figure& f : figures)
                if (f.slider && s->GetObject().Name() == f.slider)
                    s->SetValueWithoutNotify(f.value);
    }
    // A ship that cannot be taken still shows its figures, but its button gets no highlight and
    // buyBtn is not brought up.
    if (!canTake)
        return;
    for (const auto& h : shipButtons_)
        if (engine::GameObject* b = h.Get())
            if (const auto* holder = b->GetComponent<ShipsChoiceButton>();
                holder && holder->Definition() && holder->Definition()->EntityID() == ship.EntityID())
                if (engine::Image* background = BackgroundOf(*b))
                    background->color = CHOSEN;
    Show(buyBtn, true);
}

// Moves the display by delta places in shipList, wrapping at both ends.
void OnlineUIController::StepShip(int delta)
{
    if (shipList.empty())
        return;
    const auto at = std::find(shipList.begin(), shipList.end(), displayedShip);
    const int n = static_cast<int>(shipList.size());
    // If the displayed ship is not in the list, counting starts from the first one, so a step of 1
    // shows the second ship.
    const int i = at == shipList.end() ? 0 : static_cast<int>(at - shipList.begin());
    // The remainder of a negative number is negative in C++, hence the added n and the second
    // remainder. With 5 ships, going back from index 0 gives -1 % 5 = -1, then 4, the last ship.
    DisplayShipInformation(shipList[static_cast<std::size_t>(((i + delta) % n + n) % n)]);
}

// Swaps the shop for the confirm panel and fills it from displayedShip. No gold is spent and no
// ship is chosen yet; that is left to ConfirmBuyShip, and CancelBuyShip leads back to the grid.
void OnlineUIController::BuyShip()
{
    namespace n = online_hud;
    shipSelected = false;
    shipReady = false;
    Show(confirmPanel, true);
    Show(shipsPanel, false);
    Show(buyBtn, false); // the confirm panel has its own buttons
    engine::GameObject* panel = confirmPanel.Get();
    if (displayedShip)
    {
        if (auto* name = Part<engine::Text>(panel, n::CONFIRM_SHIP_NAME))
            name->text = displayedShip->EntityName();
        if (auto* picture = Part<engine::Image>(panel, n::CONFIRM_SHIP_IMAGE))
        {
            picture->sprite = FleetArt::ShipSprite(Instance(), *displayedShip, false);
            picture->preserveAspect = true;
        }
    }
    const bool rent = storeType == "Rent";
    Show(rentDisplay, rent);
    Show(useDisplay, !rent);
    // The price asked now: a ship paid once in this match (or owned) costs nothing more.
    if (rent && displayedShip && displayedShip->goldCost >= 0)
        if (auto* price = Part<engine::Text>(panel, n::CONFIRM_PRICE))
            price->text = std::to_string(RentPrice(*displayedShip));
    // Moves the selection to the confirm button, since the shop panel that held it before is now
    // hidden.
    if (engine::GameObject* first = panel ? panel->FindChild(n::CONFIRM_BUTTON) : nullptr)
        GameGenericMethods::SelectGameObject(first);
}

// Opens the confirm panel only for a displayed ship with a non-negative cost that the player can
// pay for. The condition of an owned ship is not looked at here; ConfirmBuyShip does that.
void OnlineUIController::BuyShipForReSpawn()
{
    if (!displayedShip || displayedShip->goldCost < 0 || SpendableGold() < RentPrice(*displayedShip))
        return;
    BuyShip();
}

// Tells the master client which ship was rented and by whom. No gold is deducted here.
void OnlineUIController::SendRent(int entityId)
{
    engine::GameObject* manager = GetScene().Find(SCORE_MANAGER);
    auto* view = manager ? manager->GetComponent<net::NetworkView>() : nullptr;
    const engine::GameObject* shipObject = mainPlayer();
    const OnlineShip* ship = shipObject ? shipObject->GetComponent<OnlineShip>() : nullptr;
    const net::Client* client = net::Client::Of(GetScene().Instance());
    // The player's ship supplies the network id if there is one. Without a ship, as may happen
    // while waiting to respawn, the client's own user id is used; with neither the id stays empty
    // and nothing is sent.
    const std::string id = ship ? ship->NetWorkId() : client ? client->LocalPlayer().userId : std::string();
    if (view && !id.empty())
        view->Rpc("CallEvent", net::Target::MasterClient, id, EVENT_BUY_SHIP, id, entityId);
}

// Settles the choice made in the confirm panel. The checks are repeated here because gold or
// condition may have changed since the panel opened. A ship with a price due is paid for first; a
// ship that costs nothing now goes straight to being chosen, unless it is an owned one without
// condition.
void OnlineUIController::ConfirmBuyShip()
{
    shipSelected = false;
    listReady = false;
    GameConfigurationManager& config = GameConfigurationManager::Of(GetScene().Instance());
    if (!displayedShip)
        return;
    if (RentPrice(*displayedShip) > 0)
    {
        // A positive RentPrice equals goldCost, so this tests the same amount the confirm panel
        // showed.
        if (SpendableGold() < displayedShip->goldCost)
            return; // not enough gold: no ship is chosen, the shop stays open
        // Paid once: the ship stays free for the rest of the match on this client.
        displayedShip->lockedInCurrentGame = false;
        SendRent(displayedShip->EntityID());
    }
    else if (storeType == "Owned" && displayedShip->ConditionOfUse() <= 0)
        return; // a wreck stays in port
    // The chosen ship is what SetBoatList shows first next time, and its hold is the one
    // ActivateBonus draws items from.
    config.CurrentShipInGame = displayedShip;
    CloseShopPanels();
}

// Common way out of the shop, after a purchase or by the back button. What appears next depends on
// the respawn countdown: once it is over, the spawn panel and shop buttons return; while it runs
// they stay hidden and the countdown is resumed.
void OnlineUIController::CloseShopPanels()
{
    Show(shipsPanel, false);
    Show(confirmPanel, false);
    Show(buyBtn, false);
    Show(reSpawnBtn, false);
    Show(killsList, true);
    GiveInputBack();
    // If no countdown source is set, the time left counts as zero and the player can spawn at
    // once.
    const float left = respawnTimeLeft ? respawnTimeLeft() : 0.0f;
    if (left <= 0.0f)
    {
        GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::waitingForSpawn;
        Show(shopBtn, true);
        Show(ownedShopBtn, true);
        Show(spawnPanel, true);
        if (engine::GameObject* b = shopBtn.Get())
            GameGenericMethods::SelectGameObject(b);
        return;
    }
    Show(shopBtn, false);
    Show(ownedShopBtn, false);
    Show(gamePanel, false);
    GameSettings::Of(GetScene().Instance()).GameStatus = GameStatus::waitingForSpawn;
    // Called last, when the panels are hidden and the status already says waitingForSpawn, so the
    // callback finds the shop closed.
    if (onCountdownResumed)
        onCountdownResumed();
}

// Returns to the grid, which was only hidden and keeps its buttons. The first ship of the list is
// shown, not the one just cancelled, and this also brings back the buy button that BuyShip hid,
// provided that ship can be taken.
void OnlineUIController::CancelBuyShip()
{
    Show(confirmPanel, false);
    Show(shipsPanel, true);
    DisplayShipInformation(shipList.empty() ? nullptr : shipList.front());
}

// Leaves the shop without choosing: CurrentShipInGame stays as it was. Buttons and list are both
// dropped, so the next opening builds them anew.
void OnlineUIController::BackFromShop()
{
    shipSelected = false;
    listReady = false;
    ResetBoatList();
    shipList.clear();
    CloseShopPanels();
    Show(VictoryRoadPanel, true);
    // Comes after CloseShopPanels, which may have selected shopBtn, so that the selection ends on
    // the owned ships button.
    if (engine::GameObject* b = ownedShopBtn.Get())
        GameGenericMethods::SelectGameObject(b);
}

} // namespace game
